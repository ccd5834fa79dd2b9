/*
 * Runs one session of the controller: the constructor opens the session to requests and routes the
 * controller's own signals to slots on the thread it lives on. The destructor stops every task and
 * releases what the controller owns. Between them, screens are swapped in the main window, and
 * recipient look-ups run on pool tasks that answer through signals. The document draft is reset to
 * a new document's values. A default folder and an ASCII file name are derived for a local copy.
 */
#include "vorncontroller.h"

#include "app/vornprinterwindow.h"
#include "core/vorncryptoutil.h"
#include "core/vorntasks.h"
#include "options/vornprinterperiod.h"
#include "options/vornprinterprofile.h"
#include "options/vornprintertags.h"
#include "recipients/vornenlistmentcontact.h"
#include "recipients/vornpasswordmsgbox.h"
#include "signin/vornprinterlogin.h"
#include "signin/vornprinterproxy.h"
#include "signin/vornsharedaccountlogin.h"
#include "webservice/ksrunningrequests.h"
#include "webservice/vornservices_directorycalls.h"
#include "widgets/ksaccessibility.h"
#include "widgets/ksfocusreturn.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMetaType>
#include <QMutexLocker>
#include <QStandardPaths>

namespace kestrane {


VornController::VornController(QObject* a_pParent) : QObject(a_pParent)
{
    // A new session: the close of a previous one no longer refuses requests.
    KSRunningRequests::reopen();
    // Every dialog of the session gives the keyboard back when it closes.
    KSFocusReturn::install();
    // Every control of the session's windows is named for screen readers.
    KSAccessibility::install();
    // Queued signals can carry these types only once they are registered, and the registered name
    // must match the parameter's type as the signal declares it, e.g.
    // kestrane::VornEnlistmentContactList for addContacts emitted from a pool task.
    qRegisterMetaType<QList<QPair<QString, QString>>>("QList< QPair<QString, QString> >");
    qRegisterMetaType<VornEnlistmentContactList>("kestrane::VornEnlistmentContactList");
    qRegisterMetaType<QListStringList>("QListStringList");
    qRegisterMetaType<const char*>("const char*");

    // With the default automatic connection, an emit from a pool thread is queued, so each slot
    // runs on the controller's own thread, where widgets may be made.
    connect(this, &VornController::showValidateAccessPoint, this, &VornController::showValidateAccessPointSlot);
    connect(this, &VornController::hideValidateAccessPoint, this, &VornController::hideValidateAccessPointSlot);
    connect(this, &VornController::showValidateAccessPointTOTP, this,
            &VornController::showValidateAccessPointTOTPSlot);
    connect(this, &VornController::showValidateTwoFactorTOTP, this, &VornController::showValidateTwoFactorTOTPSlot);
    connect(this, &VornController::showValidateAccount, this, &VornController::showValidateAccountSlot);
    connect(this, &VornController::hideValidateAccount, this, &VornController::hideValidateAccountSlot);
    connect(this, &VornController::updateApplication, this, &VornController::updateApplicationSlot);

    // The sign-in worker emits these from a pool thread and waits for the
    // dialog's answer flag; the dialogs run here, on the interface thread.
    connect(this, &VornController::showContentPasswordMsgBox, this, &VornController::runContentPasswordDialog);
    connect(this, &VornController::showSharedAccountLogin, this, &VornController::runSharedAccountDialog);
}

VornController::~VornController()
{
    // Tasks call into the controller, so they must all have ended before anything below is
    // deleted.
    stopTasks();
    // The event loop has ended when the controller goes: a deferred delete
    // would never run, so everything the controller owns is released here.
    delete m_pWindow;
    // The draft's recipient lists hold owned pointers: setContacts hands its list over as it is,
    // and setPreviousContacts keeps copies.
    qDeleteAll(m_oDocument.lContacts);
    qDeleteAll(m_oDocument.lPreviousContacts);
    delete m_pProfile;
    delete m_pFetchedProfile;
    // A null hand-over releases any password kept for a retry after a lost sign-in answer.
    keepForRetry(nullptr);
    // The session is over; whatever runs after it (a test's next controller)
    // may send again.
    KSRunningRequests::reopen();
}

bool VornController::windowClosable()
{
    // The base never lets the window close by itself; a mode decides through its own override.
    return false;
}

// The force flag is ignored here. The window is hidden first, so it goes at once while stopTasks
// blocks.
void VornController::closeVornPrinter(bool)
{
    if (m_pWindow)
        m_pWindow->hide();
    stopTasks();
    QCoreApplication::quit();
}

void VornController::stopTasks()
{
    // The flag goes up before requests are stopped, so a task that wakes from an ended request
    // sees it and does not go on.
    m_bCancel = true;
    // A task blocked in a request would otherwise hold the wait for as long
    // as the request's inactivity limit, and one queued behind it for the
    // request mutex would then send its own.
    KSRunningRequests::stopAll();
    // Blocks the calling thread until every pool task has returned.
    VornTasks::waitAll();
}

void VornController::runContentPasswordDialog()
{
    // Modal and parented to the current screen, or unparented before a window exists.
    VornPasswordMsgBox oDialog(this, m_pWindow ? m_pWindow->currentScreen : nullptr);
    oDialog.exec();
}

void VornController::runSharedAccountDialog()
{
    VornSharedAccountLogin oDialog(this, m_pWindow ? m_pWindow->currentScreen : nullptr);
    oDialog.exec();
}

// --- Screens ----------------------------------------------------------------

void VornController::openPeriod()
{
    // Remembered so closePeriod can return to the screen the period editor covered.
    m_pSavedScreen = m_pWindow->currentScreen;
    m_pPeriodScreen = new VornPrinterPeriod(*this, m_pWindow);
    m_pWindow->setScreen(m_pPeriodScreen);
}

void VornController::closePeriod()
{
    if (m_pPeriodScreen) {
        // Deletion waits for the event loop, so a close started from the screen's own handler does
        // not destroy it while that handler runs.
        m_pPeriodScreen->deleteLater();
        m_pPeriodScreen = nullptr;
    }
    if (m_pSavedScreen)
        m_pWindow->setScreen(m_pSavedScreen);
}

void VornController::openTags()
{
    m_pSavedScreen = m_pWindow->currentScreen;
    m_pTagsScreen = new VornPrinterTags(*this, m_pWindow);
    m_pWindow->setScreen(m_pTagsScreen);
}

void VornController::closeTags()
{
    if (m_pTagsScreen) {
        m_pTagsScreen->deleteLater();
        m_pTagsScreen = nullptr;
    }
    if (m_pSavedScreen)
        m_pWindow->setScreen(m_pSavedScreen);
}

void VornController::openProxyScreen()
{
    // The login screen is hidden, not destroyed, so closeProxyScreen can show it again with its
    // fields intact.
    if (m_pLoginScreen)
        m_pLoginScreen->hide();
    m_pProxyScreen = new VornPrinterProxy(this, account().oConfiguration, m_pWindow);
    m_pWindow->setScreen(m_pProxyScreen);
}

void VornController::closeProxyScreen()
{
    if (m_pLoginScreen)
        m_pLoginScreen->show();
    // Set even when there is no login screen, passing null to the window.
    m_pWindow->setScreen(m_pLoginScreen);
    if (m_pProxyScreen) {
        m_pProxyScreen->deleteLater();
        m_pProxyScreen = nullptr;
    }
}

// --- Recipients -------------------------------------------------------------

void VornController::addContactTag(const QString& a_sContact)
{
    // The task captures this; the destructor's stopTasks waits for it to end before the controller
    // goes.
    VornTasks::run([this, a_sContact] { lookUpContact(a_sContact); });
}

int VornController::lookUpContact(const QString& a_sContact)
{
    VornEnlistmentContactList lRecords;
    // A failure is told with the text the user typed, so the screen knows which entry failed; 0
    // means records came back.
    const int nResult = VornServices_AddContact::callService(
        account(), a_sContact, lRecords,
        [this, a_sContact](const QString& a_sText) { emit addContactsError(a_sText, a_sContact); });
    if (nResult == 0)
        emit addContacts(lRecords);
    return nResult;
}

void VornController::addGroup(int a_nGroup)
{
    VornTasks::run([this, a_nGroup] { lookUpGroup(a_nGroup); });
}

int VornController::lookUpCompletion(const QString& a_sInput)
{
    QStringList lSuggestions;
    // Filled by the service call and passed on as updateCompleter's second argument.
    bool bFromDirectories = false;
    const int nResult =
        VornServices_AutoCompleteEnlistment::callService(account(), a_sInput, lSuggestions, bFromDirectories);
    if (nResult == 0)
        emit updateCompleter(lSuggestions, bFromDirectories);
    return nResult;
}

int VornController::lookUpGroup(int a_nGroup)
{
    VornEnlistmentContactList lRecords;
    const int nResult =
        VornServices_AddGroup::callService(account(), a_nGroup, lRecords, [this](const QString& a_sText) {
            emit addContactsError(a_sText, QString());
        });
    if (nResult == 0)
        emit addContacts(lRecords);
    return nResult;
}

void VornController::setContacts(const QList<VornEnlistmentContact*>& a_oContacts)
{
    // The pointers themselves are kept, not copies, and the destructor deletes them.
    m_oDocument.lContacts = a_oContacts;
}

void VornController::setPreviousContacts(QList<VornEnlistmentContact*>& a_oContacts)
{
    // Old copies are deleted before new ones are made, so each call leaves exactly one owned copy
    // of each given record, independent of the caller's objects.
    qDeleteAll(m_oDocument.lPreviousContacts);
    m_oDocument.lPreviousContacts.clear();
    for (const VornEnlistmentContact* pContact : a_oContacts)
        m_oDocument.lPreviousContacts.append(new VornEnlistmentContact(*pContact));
}

void VornController::setSecurityMode(int a_nMode, const QString& a_sPassword)
{
    m_oDocument.nSecurityMode = a_nMode;
    m_oDocument.sContentPassword = a_sPassword;
}

void VornController::resetDocument()
{
    m_oDocument.nSecurityMode = 0;
    m_oDocument.nStoredSecurityMode = -1;
    // Each key block drops to size zero; its old bytes are zeroed by Crypto++'s cleanup allocator.
    VornCryptoUtil::wipe(m_oDocument.sContentPassword);
    for (CryptoPP::SecByteBlock* pBlock :
         {&m_oDocument.oPasswordKey, &m_oDocument.oPasswordSalt, &m_oDocument.oPasswordIV, &m_oDocument.oPasswordAAD,
          &m_oDocument.oWrappedAesKey, &m_oDocument.oWrappedHmacKey, &m_oDocument.oAesKey, &m_oDocument.oHmacKey,
          &m_oDocument.oRsaWrappedAesKey, &m_oDocument.oRsaWrappedHmacKey})
        pBlock->CleanNew(0);
    m_oDocument.sDescription.clear();
    m_oDocument.lTags.clear();
    m_oDocument.oPeriodStart = QDateTime();
    m_oDocument.oPeriodEnd = QDateTime();
    m_oDocument.bTrackData = false;
    m_oDocument.bForbidReading = false;
    m_oDocument.bStoredPrintable = false;
    m_oDocument.bStoredDownloadable = false;
    m_oDocument.bStoredTrackData = false;
    m_oDocument.bStoredForbidReading = false;
    qDeleteAll(m_oDocument.lPreviousContacts);
    m_oDocument.lPreviousContacts.clear();
    m_oDocument.sHmac.clear();
    m_oDocument.oStoredState = VornDocumentState();
    m_oDocument.sStoredOwnerKey.clear();
    // Called after the period and tags are cleared, so the given values are empty too, and a
    // period or keyword set later counts as set by hand.
    keepGivenPeriodAndKeywords();
}

void VornController::keepGivenPeriodAndKeywords()
{
    m_oDocument.oGivenPeriodStart = m_oDocument.oPeriodStart;
    m_oDocument.oGivenPeriodEnd = m_oDocument.oPeriodEnd;
    m_oDocument.lGivenTags = m_oDocument.lTags;
}

// --- Default folder and name of a local copy ---------------------------------

QString VornController::localCopyFolder() const
{
    // Read from the local scope of the configuration. An empty or missing value is skipped by the
    // loop below.
    const QString sLast = account().oConfiguration.valueS(QStringLiteral("LAST_SAVE_PATH"), QString(),
                                                  VornPrinterConfiguration::Local);
    // value(0) gives an empty string when the platform reports no documents folder, which the loop
    // passes over.
    const QString sDocuments = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
    for (const QString& sFolder : {sLast, sDocuments}) {
        if (!sFolder.isEmpty() && QFileInfo(sFolder).isDir())
            return sFolder;
    }
    return QDir::homePath();
}

QString VornController::generateOutputFilename() const
{
    // The table is built once, on the first call; a function-local static is initialised exactly
    // once even across threads.
    static const QHash<QChar, QString> s_oTransliteration = [] {
        QHash<QChar, QString> oTable;
        const auto add = [&oTable](const char* a_sCharacters, const char* a_sReplacement) {
            // Each UTF-16 unit of the string maps to the same replacement, e.g. every one of
            // "ÀÁÂÃÄÅ" maps to "A".
            for (const QChar cCharacter : QString::fromUtf8(a_sCharacters))
                oTable.insert(cCharacter, QString::fromLatin1(a_sReplacement));
        };
        add("Š", "S"); add("Œ", "OE"); add("Ž", "Z");
        add("š", "s"); add("œ", "oe"); add("ž", "z");
        add("Ÿ¥", "Y"); add("µ", "u");
        add("ÀÁÂÃÄÅ", "A"); add("Æ", "AE"); add("Ç", "C");
        add("ÈÉÊË", "E"); add("ÌÍÎÏ", "I"); add("Ð", "D"); add("Ñ", "N");
        add("ÒÓÔÕÖØ", "O"); add("ÙÚÛÜ", "U"); add("Ý", "Y"); add("ß", "s");
        add("àáâãäå", "a"); add("æ", "ae"); add("ç", "c");
        add("èéêë", "e"); add("ìíîï", "i"); add("ð", "o"); add("ñ", "n");
        add("òóôõöø", "o"); add("ùúûü", "u"); add("ýÿ", "y");
        return oTable;
    }();

    QString sName;
    // Works unit by unit: a table hit is replaced, and ASCII letters, digits, '_', ' ', '-' and
    // '.' are kept. Everything else is dropped, including each half of a surrogate pair. Example:
    // "Café: Été" gives "Cafe Ete", since ':' is dropped and 'é' and 'É' become 'e' and 'E'. An
    // empty title gives an empty name.
    for (const QChar cUnit : m_oDocument.sTitle) {
        const auto oFound = s_oTransliteration.constFind(cUnit);
        if (oFound != s_oTransliteration.constEnd()) {
            sName += oFound.value();
            continue;
        }
        const ushort nCode = cUnit.unicode();
        const bool bAsciiAlnum = (nCode >= 'a' && nCode <= 'z') || (nCode >= 'A' && nCode <= 'Z') ||
                                 (nCode >= '0' && nCode <= '9');
        if (bAsciiAlnum || nCode == '_' || nCode == ' ' || nCode == '-' || nCode == '.')
            sName += cUnit;
    }
    return sName;
}

} // namespace kestrane
