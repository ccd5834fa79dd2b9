#include "vornprinterwindow.h"

#include "ui_vornprinterwindow.h"

#include "vornbuildsettings.h"
#include "app/vorncontroller.h"
#include "widgets/ksbusyfocus.h"
#include "widgets/ksfocusring.h"
#include "widgets/kshoverlabel.h"
#include "widgets/kstabstop.h"
#include "widgets/ksutilities.h"

#include <QCloseEvent>

namespace kestrane {

namespace {
constexpr int kBuildNumber = 2067;
}

VornPrinterWindow::VornPrinterWindow(VornController& a_oController, bool a_bWithDisconnect, QWidget* a_pParent)
    : QMainWindow(a_pParent), m_pUi(new Ui::vpwindow), m_bClosable(a_oController.windowClosable())
{
    m_pUi->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);

    KSUtilities::adjust(m_pUi->centralwidget);
    const QSize oSize = KSUtilities::adjustSizeForCurrentDPI(KSUtilities::MAIN_WINDOW_SIZE);
    setMinimumSize(oSize);
    setMaximumSize(oSize);

    m_pUi->disconnectContainer->hide();
    m_pUi->saveProfile->hide();

    connect(&a_oController, &VornController::saveProfileVisible, m_pUi->saveProfile, &QWidget::setVisible);
    connect(&a_oController, &VornController::saveProfileVisible, m_pUi->saveProfilSep, &QWidget::setVisible);
    connect(m_pUi->saveProfile, &QAbstractButton::clicked, this, &VornPrinterWindow::saveProfile);
    // Return and Enter press it as Space does.
    KSTabStop::add(m_pUi->saveProfile);
    KSFocusRing::markDarkGround(m_pUi->header);
    if (a_bWithDisconnect) {
        // MANAGE mode passes false: its header never shows these controls.
        connect(&a_oController, &VornController::disconnectVisible, m_pUi->disconnectContainer, &QWidget::setVisible);
        connect(m_pUi->disconnectButton, &QAbstractButton::clicked, &a_oController, &VornController::disconnectUser);
        KSTabStop::add(m_pUi->disconnectButton);
        // An icon: named for screen readers.
        m_pUi->disconnectButton->setAccessibleName(tr("Se déconnecter"));
    }

    const QString sVersion = QString::fromLatin1(buildsettings::kApplicationVersion);
    m_pUi->version->setText(tr("Version %1 (Build %2)").arg(sVersion).arg(kBuildNumber));
    m_pUi->versionLabel->setText(sVersion);

    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

VornPrinterWindow::~VornPrinterWindow()
{
    delete m_pUi;
}

void VornPrinterWindow::setScreen(QWidget* a_pWidget)
{
    QLayout* pLayout = m_pUi->screen->layout();
    QWidget* pReplaced = currentScreen != a_pWidget ? currentScreen : nullptr;
    if (pReplaced)
        pLayout->removeWidget(pReplaced);
    currentScreen = a_pWidget;
    if (a_pWidget) {
        pLayout->addWidget(a_pWidget);
        a_pWidget->show();
        focusScreen(a_pWidget);
    }
    // Hidden once the focus has left it (hiding the focused screen would send
    // the focus on by itself, selecting a field's text): a replaced screen that
    // is kept for later must not take keys meanwhile.
    if (pReplaced)
        pReplaced->hide();
}

void VornPrinterWindow::focusScreen(QWidget* a_pScreen)
{
    // The first field of the new screen that takes keys, else the screen
    // itself (which takes none): typed text never lands in a screen that is
    // gone, hidden or disabled. A screen that chose its field as it showed
    // keeps that choice. A help icon is a Tab stop but no field: a title's
    // icon does not take the place of the field below it. A focus waiting
    // on the window's holder keeps waiting there for a screen that waits as
    // it shows, or that has no field yet.
    QWidget* pFocus = a_pScreen->window()->focusWidget();
    if (pFocus && a_pScreen->isAncestorOf(pFocus) && pFocus->isVisible() && pFocus->isEnabled())
        return;
    if (KSBusyFocus::waitsIn(a_pScreen))
        return;
    for (QWidget* pNext = a_pScreen->nextInFocusChain(); pNext && pNext != a_pScreen;
         pNext = pNext->nextInFocusChain()) {
        if (!a_pScreen->isAncestorOf(pNext))
            continue;
        if ((pNext->focusPolicy() & Qt::TabFocus) && pNext->isEnabled() && pNext->isVisibleTo(a_pScreen)
            && !qobject_cast<KSHoverLabel*>(pNext)) {
            pNext->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    if (!KSBusyFocus::holding(a_pScreen))
        a_pScreen->setFocus(Qt::OtherFocusReason);
}

void VornPrinterWindow::hideVersion()
{
    m_bVersionHidden = true;
    m_pUi->versionContainer->hide();
    QWidget* pScreen = m_pUi->screen;
    pScreen->setMinimumHeight(pScreen->minimumHeight() + m_pUi->versionContainer->minimumHeight());
    pScreen->setMaximumHeight(pScreen->maximumHeight() + m_pUi->versionContainer->maximumHeight());
}

void VornPrinterWindow::showVersion()
{
    if (!m_bVersionHidden)
        return;
    m_bVersionHidden = false;
    QWidget* pScreen = m_pUi->screen;
    pScreen->setMinimumHeight(pScreen->minimumHeight() - m_pUi->versionContainer->minimumHeight());
    pScreen->setMaximumHeight(pScreen->maximumHeight() - m_pUi->versionContainer->maximumHeight());
    m_pUi->versionContainer->show();
}

void VornPrinterWindow::closeEvent(QCloseEvent* a_pEvent)
{
    if (m_bClosable)
        return;
    a_pEvent->ignore();
    emit closeVornPrinter();
}

} // namespace kestrane
