#include "vornapplication.h"

#include "vornbuildsettings.h"
#include "vornprintjoblaunch.h"
#include "core/vornprinterconfiguration.h"
#include "core/vornsettingsfile.h"
#include "core/vornstartup.h"
#include "core/vorntranslations.h"
#include "core/vornworkfiles.h"
#include "protection/vornmanagercontroller.h"
#include "protection/vornprintercontroller.h"
#include "protection/vornprinterconverter.h"
#include "transfer/vorntransfercontroller.h"
#include "webservice/kswebserviceutilities.h"
#include "widgets/ksfocusring.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksutilities.h"
#include "widgets/vornstoragenotices.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLocale>
#include <QMainWindow>
#include <QThreadPool>

#include <cstdio>
#include <cstdlib>

namespace kestrane {

namespace {

// The program writes no toolkit output at all.
void disableMsgOutput(QtMsgType, const QMessageLogContext&, const QString&) {}

int runTransfer(const VornLaunchRequest& a_oRequest)
{
    if (!VornTransferController::checkPaths(a_oRequest.paths))
        return 1;
    // The work folder is checked before the sign-in: one that cannot be used
    // would only stop the transfer once everything is chosen.
    VornSafeFolder::Finding oUnusable;
    if (!VornWorkFiles::makePrivateFolder(VornTransferController::cacheFolder(), &oUnusable)) {
        KSMessageBox oNotice(VornStorageNotices::workFolderText(oUnusable));
        oNotice.exec();
        return 1;
    }
    VornWorkFiles::removeOnTermination();
    VornTransferController oController(a_oRequest.paths);
    oController.setAdditionalArgs(a_oRequest.note, a_oRequest.subject, a_oRequest.users);
    oController.launch();
    return QApplication::exec();
}

int runManage(const VornLaunchRequest& a_oRequest)
{
    VornManagerController oController(a_oRequest.managePath, true);
    return runManage(oController);
}

int runMode(const VornLaunchRequest& a_oRequest)
{
    switch (a_oRequest.mode) {
    case VornLaunchRequest::Manage:
        return runManage(a_oRequest);
    case VornLaunchRequest::Transfer:
        return runTransfer(a_oRequest);
    case VornLaunchRequest::PrintJob:
        break;
    }
    return VornPrintJobLaunch::run(VornStartup::spoolFolder());
}

} // namespace

int runManage(VornManagerController& a_oController)
{
    // The document asked for was not opened: whoever started the program
    // learns it from the status too.
    if (!a_oController.init())
        return 1;
    a_oController.launch();
    return QApplication::exec();
}

void registerVornFonts()
{
    static const char* const s_aFonts[] = {
        "://font/Resources/OpenSans-Bold.ttf",       "://font/Resources/OpenSans-BoldItalic.ttf",
        "://font/Resources/OpenSans-ExtraBold.ttf",  "://font/Resources/OpenSans-ExtraBoldItalic.ttf",
        "://font/Resources/OpenSans-Italic.ttf",     "://font/Resources/OpenSans-Light.ttf",
        "://font/Resources/OpenSans-LightItalic.ttf", "://font/Resources/OpenSans-Regular.ttf",
        "://font/Resources/OpenSans-Semibold.ttf",   "://font/Resources/OpenSans-SemiboldItalic.ttf",
        "://font/Resources/VornPrinter.ttf",
    };
    for (const char* sFont : s_aFonts)
        QFontDatabase::addApplicationFont(QString::fromLatin1(sFont));
}

int runVornApplication(int argc, char** argv)
{
    qInstallMessageHandler(disableMsgOutput);
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrane"));
    QCoreApplication::setOrganizationDomain(QString::fromLatin1(buildsettings::kOrganisationDomain));
    QCoreApplication::setApplicationName(QStringLiteral("VornFilesPrinter"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(buildsettings::kApplicationVersion));

    QApplication oApplication(argc, argv);

    const QString sLanguage = VornStartup::languageOf(QLocale::system().name());
    VornTranslations::install(sLanguage, QCoreApplication::applicationDirPath(), &oApplication);
    KSWebServiceUtilities::translateTexts();
    VornPrinterConverter::translateTexts();

    QThreadPool::globalInstance()->setMaxThreadCount(32);
    registerVornFonts();
    KSFocusRing::install();
    KSUtilities::setReadablePlaceholders();

    // The application object has taken its own options out of argc/argv; every
    // argument left is UTF-8 whatever the locale says.
    QStringList oArguments;
    for (int nIndex = 0; nIndex < argc; ++nIndex)
        oArguments << QString::fromUtf8(argv[nIndex]);
    const int nCode = runVornMode(oArguments);
    // The run is over: its controller has gone, with every task it started.
    // An exchange that the close stopped may have left its server's name
    // being looked up, for as long as the system's resolver takes to give up
    // on a name server that does not answer; the application object and the
    // network library would wait for that look-up as they go. Nothing is left
    // to do that could need them: the process ends here.
    if (KSWebServiceUtilities::exchangeAbandoned()) {
        std::fflush(nullptr);
        std::_Exit(nCode);
    }
    return nCode;
}

VornUnsavedNotice::VornUnsavedNotice()
{
    VornSettingsFile::whenUnsaved([this](const VornSettingsFile::UnsavedFinding& a_oMissed) {
        QMetaObject::invokeMethod(
            this, [this, a_oMissed] { show(VornStorageNotices::unsavedText(a_oMissed)); }, Qt::QueuedConnection);
    });
}

VornUnsavedNotice::~VornUnsavedNotice()
{
    VornSettingsFile::whenUnsaved({});
    delete m_pShown;
}

void VornUnsavedNotice::show(const QString& a_sNotice)
{
    if (m_pShown)
        return;
    // Over the window, not over a question that is closing as its choice is
    // saved.
    QWidget* pWindow = nullptr;
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(pWidget) && pWidget->isVisible())
            pWindow = pWidget;
    }
    m_pShown = new KSMessageBox(a_sNotice, pWindow);
    m_pShown->setAttribute(Qt::WA_DeleteOnClose);
    m_pShown->open();
}

int runVornMode(const QStringList& a_oArguments)
{
    // Nothing is read from a settings file that another user could have
    // written, the service's address least of all.
    VornSafeFolder::Finding oRefused;
    if (!VornSettingsFile::keepPrivate(&oRefused)) {
        KSMessageBox oNotice(VornStorageNotices::settingsText(oRefused));
        oNotice.exec();
        return 1;
    }
    // The system proxy until the user chooses otherwise. On a first run this is
    // the moment the settings key is created in the Secret Service. Not
    // saved, it is the default still for this run and is written at the next
    // start: it is no choice of the user's to tell him of.
    if (!VornSettings().contains(VornPrinterConfiguration::KEY_PROXY_CONF))
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_PROXY_CONF, 1);
    const VornUnsavedNotice oUnsaved;
    return runMode(VornStartup::parseCommandLine(a_oArguments));
}

} // namespace kestrane
