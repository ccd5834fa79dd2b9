#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QTimer>

namespace vorntest {

// Ends a modal dialog nobody answers. A step that opens one by surprise (a
// question or an error notice the test did not expect) would otherwise wait
// in the dialog's own event loop for ever: past a_nPatienceMs the dialog is
// rejected and its texts are kept, for the test to fail on. Keep the object
// for the test function's scope and check unanswered() at its end.
class UnansweredDialogs
{
public:
    explicit UnansweredDialogs(int a_nPatienceMs = 60000)
    {
        QObject::connect(&m_oTimer, &QTimer::timeout, &m_oTimer, [this, a_nPatienceMs]() {
            auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!pDialog || !pDialog->isVisible()) {
                m_pSeen = nullptr;
                return;
            }
            if (pDialog != m_pSeen) {
                m_pSeen = pDialog;
                m_oSince.start();
                return;
            }
            if (m_oSince.elapsed() < a_nPatienceMs)
                return;
            QStringList lTexts;
            for (const QLabel* pLabel : pDialog->findChildren<QLabel*>()) {
                if (!pLabel->text().isEmpty())
                    lTexts << pLabel->text();
            }
            m_lUnanswered << QStringLiteral("%1: %2").arg(QString::fromLatin1(pDialog->metaObject()->className()),
                                                          lTexts.join(QLatin1String(" | ")));
            m_pSeen = nullptr;
            pDialog->done(QDialog::Rejected);
        });
        m_oTimer.start(100);
    }
    QStringList unanswered() const { return m_lUnanswered; }

private:
    QTimer m_oTimer;
    QElapsedTimer m_oSince;
    QPointer<QDialog> m_pSeen;
    QStringList m_lUnanswered;
};

} // namespace vorntest
