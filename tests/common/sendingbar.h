#pragma once

// Follows the bar of a sending step while a real sending runs: every value it
// takes, with the stage named over it then, and the colours of the bar seen
// once part-way, against the picture behind it.

#include "common/colours.h"

#include <QLabel>
#include <QProgressBar>
#include <QStringList>
#include <QWidget>

namespace vorntest {

class SendingBarWatch
{
public:
    // a_pScreen: the sending step, which holds "progressBar" and, over it,
    // "stepMessage".
    // a_pSteps, a_fStep: the controller's signal that tells the screen of a
    // new stage; the bar is looked at again once the screen has taken it.
    template <class Sender, class Signal>
    SendingBarWatch(QWidget* a_pScreen, Sender* a_pSteps, Signal a_fStep)
        : m_pScreen(a_pScreen), m_pBar(a_pScreen->findChild<QProgressBar*>(QStringLiteral("progressBar"))),
          m_pStage(a_pScreen->findChild<QLabel*>(QStringLiteral("stepMessage")))
    {
        record(m_pBar->value());
        QObject::connect(m_pBar, &QProgressBar::valueChanged, m_pBar, [this](int a_nValue) { record(a_nValue); });
        QObject::connect(a_pSteps, a_fStep, m_pBar, [this] { newStage(); });
    }

    // The stages that did not start from an empty bar ("stage: 1000"): the
    // value the bar holds once the screen has taken a new stage's name,
    // where the bar shows a value then. Empty when every such stage started
    // at 0.
    QStringList unclearedStarts() const { return m_lUncleared; }
    // How many new stages were looked at that way.
    int startsSeen() const { return m_nStarts; }

    // Where the bar went back under the same stage name ("stage: 1000 -> 0"),
    // empty when it never did.
    QStringList backwards() const
    {
        QStringList lFaults;
        for (int i = 1; i < m_lValues.size(); ++i) {
            if (m_lValues.at(i) < m_lValues.at(i - 1) && m_lStages.at(i) == m_lStages.at(i - 1))
                lFaults << QStringLiteral("%1: %2 -> %3").arg(m_lStages.at(i)).arg(m_lValues.at(i - 1)).arg(m_lValues.at(i));
        }
        return lFaults;
    }

    const QStringList& stages() const { return m_lStages; }
    // Measured once, the first time the bar stood between 5 and 85 %: the
    // empty track against the picture just above and below the bar (the worst
    // pixel), and the filled part against the track; 0 until then.
    double trackContrast() const { return m_fTrack; }
    double fillContrast() const { return m_fFill; }

private:
    void newStage()
    {
        const int nValue = m_pBar->value();
        const QString sStage = m_pStage->text();
        if (m_pBar->maximum() > 0 && sStage != m_sLastStart) {
            ++m_nStarts;
            if (nValue != 0)
                m_lUncleared << QStringLiteral("%1: %2").arg(sStage).arg(nValue);
        }
        m_sLastStart = sStage;
        record(nValue);
    }

    void record(int a_nValue)
    {
        if (a_nValue < 0 || m_pBar->maximum() == 0)
            return; // a bar without value (activity only)
        m_lValues << a_nValue;
        m_lStages << m_pStage->text();
        if (m_fTrack == 0 && a_nValue * 100 >= m_pBar->maximum() * 5 && a_nValue * 100 <= m_pBar->maximum() * 85
            && m_pScreen->isVisible())
            measure();
    }

    void measure()
    {
        const QImage oImage = m_pScreen->grab().toImage();
        const QRect oBar(m_pBar->mapTo(m_pScreen, QPoint(0, 0)), m_pBar->size());
        const int nMiddle = oBar.center().y();
        const QColor oTrack = oImage.pixelColor(oBar.right() - 4, nMiddle);
        const QColor oFill = oImage.pixelColor(oBar.left() + 4, nMiddle);
        double fWorst = 21.0;
        for (int x = oBar.left(); x <= oBar.right(); ++x) {
            for (int y : {oBar.top() - 4, oBar.bottom() + 4})
                fWorst = std::min(fWorst, contrast(oTrack, oImage.pixelColor(x, y)));
        }
        m_fTrack = fWorst;
        m_fFill = contrast(oFill, oTrack);
    }

    QWidget* m_pScreen;
    QProgressBar* m_pBar;
    QLabel* m_pStage;
    QList<int> m_lValues;
    QStringList m_lStages;
    QStringList m_lUncleared;
    QString m_sLastStart;
    int m_nStarts = 0;
    double m_fTrack = 0;
    double m_fFill = 0;
};

} // namespace vorntest
