#pragma once

// What the option screens' tests share: a print controller with its window
// showing a screen that an editor replaces, and a catcher that reads and
// closes the next notice with a click.

#include "app/vornprinterwindow.h"
#include "protection/vornprintercontroller.h"
#include "widgets/ksmessagebox.h"
#include "common/controllerprobe.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace vorntest {

struct EditorFixture
{
    QTemporaryDir folder;
    std::unique_ptr<kestrane::VornPrinterController> controller;
    QLabel* previous = nullptr;

    EditorFixture()
    {
        kestrane::VornPrinterController::g_nStartPauseMs = 0;
        controller.reset(new kestrane::VornPrinterController(folder.path(), QStringLiteral("job")));
        vorntest::ControllerProbe::window(*controller) = new kestrane::VornPrinterWindow(*controller, true);
        previous = new QLabel(QStringLiteral("options"), controller->window());
        controller->window()->setScreen(previous);
        controller->window()->show();
    }

    QWidget* current() const { return controller->window()->currentScreen; }
};

template <typename T>
T* child(QWidget* a_pRoot, const char* a_sName)
{
    T* pChild = a_pRoot->findChild<T*>(QString::fromLatin1(a_sName));
    if (!pChild)
        qWarning("no child %s", a_sName);
    return pChild;
}

inline void click(QWidget* a_pWidget)
{
    QTest::mouseClick(a_pWidget, Qt::LeftButton, Qt::NoModifier, a_pWidget->rect().center());
}

// Reads the text of the next notice and presses its OK button.
class MessageCatcher : public QObject
{
public:
    QStringList texts;

    MessageCatcher()
    {
        auto* pTimer = new QTimer(this);
        pTimer->setInterval(10);
        connect(pTimer, &QTimer::timeout, this, [this] {
            auto* pBox = qobject_cast<kestrane::KSMessageBox*>(QApplication::activeModalWidget());
            if (!pBox)
                return;
            if (auto* pText = pBox->findChild<QLabel*>(QStringLiteral("message")))
                texts.append(pText->text());
            if (auto* pOk = pBox->findChild<QPushButton*>(QStringLiteral("okBtn")))
                click(pOk);
        });
        pTimer->start();
    }
};

} // namespace vorntest
