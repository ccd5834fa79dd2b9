// Pauses held to a schedule: over many pauses the system's late wake-ups do
// not add up, and the pauses never total less than their lengths.
#include "core/vornpacer.h"

#include <QElapsedTimer>
#include <QtTest>

#include <chrono>

using namespace kestrane;

class TestPacer : public QObject
{
    Q_OBJECT

private slots:
    void lateWakeUpsDoNotAddUp_data()
    {
        QTest::addColumn<int>("pauses");
        QTest::addColumn<int>("lengthMs");
        QTest::newRow("300 x 1 ms") << 300 << 1;
        QTest::newRow("60 x 5 ms") << 60 << 5;
    }

    void lateWakeUpsDoNotAddUp()
    {
        QFETCH(int, pauses);
        QFETCH(int, lengthMs);
        VornPacer oPacer;
        QElapsedTimer oTimer;
        oTimer.start();
        for (int i = 0; i < pauses; ++i)
            oPacer.pause(lengthMs);
        const double fElapsedMs = oTimer.nsecsElapsed() / 1e6;
        const double fLateMs = std::chrono::duration<double, std::milli>(oPacer.lateness()).count();
        const double fSumMs = double(pauses) * lengthMs;
        QVERIFY2(fElapsedMs >= fSumMs, qPrintable(QString::number(fElapsedMs)));
        // Only the last pause's lateness is left over, not every pause's: a
        // plain sleep per pause oversleeps each time (a tenth of a
        // millisecond or more, far more on a busy machine), tens of
        // milliseconds over these runs.
        QVERIFY2(fElapsedMs - fSumMs - fLateMs < 5.0,
                 qPrintable(QStringLiteral("%1 ms over %2 ms, %3 ms late at the end").arg(fElapsedMs).arg(fSumMs).arg(fLateMs)));
    }

    void noPauseForNothing()
    {
        VornPacer oPacer;
        QElapsedTimer oTimer;
        oTimer.start();
        for (int i = 0; i < 1000; ++i)
            oPacer.pause(0);
        QVERIFY(oTimer.elapsed() < 1000);
        QCOMPARE(oPacer.lateness().count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPacer)
#include "tst_pacer.moc"
