#pragma once

#include "core/vornaccount.h"
#include "core/vornprinterconfiguration.h"
#include "protection/vorndocumentdraft.h"
#include "protection/vorndocumentstate.h"
#include "recipients/vornenlistmentcontact.h"
#include "webservice/vorncalloutcome.h"
#include "webservice/vornservices_declarationcheck.h"
#include "webservice/vornservices_saveprofile.h"
#include "webservice/vornservices_updatedocument.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QStringList>

#include <cryptopp/rsa.h>
#include <cryptopp/secblock.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace vorntest {
class ControllerProbe;
}

namespace kestrane {

class KSFileDownloader;
class KSMessageBoxYN;
class KSUpdateDownloadDialog;
class KSWebServiceUtilities;
class VornAlternateSecurity;
class VornChunkedIODevice;
class VornKeyCrypto;
class VornPrinterAccessPoint;
class VornPrinterAccountVal;
class VornPrinterLogin;
class VornPrinterPeriod;
class VornPrinterProfile;
class VornPrinterProxy;
class VornPrinterTags;
class VornPrinterWindow;

using VornEnlistmentContactList = QList<VornEnlistmentContact*>;
using QListStringList = QList<QStringList>;

// The session of one run, whatever the mode: the account signed in
// (account()), the document being prepared (document()), the screens it put
// in the main window. Screens, dialogs and background tasks work on the
// account and the document, and on its own state through its functions; a
// field is handed from one thread to another in sequence (written before the
// task starts or the signal is emitted), except the few flags that a worker
// polls while the interface thread writes them, which are atomic.
class VornController : public QObject
{
    Q_OBJECT

public:
    explicit VornController(QObject* a_pParent = nullptr);
    ~VornController() override;

    virtual bool windowClosable();
    virtual void getProfileDatas(QMap<QString, QString>& a_oDatas);

public Q_SLOTS:
    virtual void saveProfile() = 0;
    virtual void closeVornPrinter(bool a_bForce);
    void closeVornPrinter() { closeVornPrinter(false); }
    // The header's sign-out button: back to the login screen. A mode that
    // never signs out (MANAGE) shows no such button.
    virtual void disconnectUser() {}

public:
    virtual void resetConfiguration();
    virtual void loadProfileData();
    // The document rights a sending starts with, before any profile or
    // stored document: here those in hand, which no profile change resets.
    virtual void startingRights(bool& a_bPrintable, bool& a_bDownloadable) const;

    QString generateOutputFilename() const;
    // Where a dialog that saves a local copy opens: the folder of the last copy,
    // else the user's documents folder, else the home folder. A folder that is
    // gone (or, on a fresh account, never was) is passed over, as the dialog
    // would fall back to the process's current folder.
    QString localCopyFolder() const;
    void setContacts(const QList<VornEnlistmentContact*>& a_oContacts);
    void setPreviousContacts(QList<VornEnlistmentContact*>& a_oContacts);
    void setSecurityMode(int a_nMode, const QString& a_sPassword);
    // Every field that a stored document's options fill goes back to what a
    // new document has: no protection mode, stored or chosen, no content
    // password nor its key material, no description, keywords, period,
    // tracking or reading restriction, nothing remembered of the stored
    // document's rights, recipients, keys, integrity value or state.
    void resetDocument();
    // The period and keywords in hand are those the document gave: what
    // documentFieldsByHand() compares with from now on.
    void keepGivenPeriodAndKeywords();

    // Recipients' keys: false when the user chose to quit; a screen in the out
    // parameter means the caller waits for its validate().
    bool alternateSecurity(VornAlternateSecurity*& a_rpScreen);
    // One attempt at every recipient's public key, waited for with the
    // window live; false when it failed (its text, when it has one, in
    // a_rFailure) or the user quit meanwhile.
    bool fetchRecipientKeys(QString& a_rFailure);
    // What the window says while those keys are fetched, on screen and to a
    // reader whose focus waits meanwhile.
    static QString recipientKeysWait();
    // Wraps the content keys for every recipient tree; 0, or 1 at the first
    // failure.
    int cryptEnlistmentUserKeys();

    // Profiles (vorncontroller_profiles.cpp). Applies the profile of that name
    // and identifier, fetched from the service, or no profile for -1; runs on
    // a pool thread and ends with profileLoaded(), or with the fetch's
    // loadProfileError(QString) and nothing changed.
    // a_bAsFetched: the profile held by startProfileFetch is the one to
    // apply, as it was when the user was asked about it.
    void loadProfileThread(const QString& a_sName, int a_nId, bool a_bAsFetched = false);
    // The file step's profile choice and deletion on the thread pool,
    // answered by profileLoaded() / loadProfileError(QString) and
    // deleteProfileDone() / deleteProfileError(QString).
    void startProfileLoad(const QString& a_sName, int a_nId, bool a_bAsFetched = false);
    void startProfileDelete(const QString& a_sName, int a_nId);
    // The deletion itself, on this thread: true once the service deleted it,
    // the name gone from the profile list and deleteProfileDone() emitted;
    // else false after deleteProfileError(QString).
    bool deleteProfile(const QString& a_sName, int a_nId);
    void postProfileLoad();
    int profileID() const;
    // What the sending holds that the current profile, with the stored
    // document being updated, did not give: a recipient added, or given with
    // other rights, other document rights chosen on the options step, and
    // (print) the options set in their editors. One short text for each
    // kind, in the order of the steps; empty when nothing was set by hand.
    // Applying another profile or none, or choosing another document, would
    // replace it.
    virtual QStringList choicesByHand() const;
    // The consultation period and the keywords, when the user set them to
    // other values than the stored document, or a new one, gave: one short
    // text for each. Choosing another document, or none, puts them back; a
    // profile leaves them.
    QStringList documentFieldsByHand() const;
    // What a change gives the sending again: its profile's choices, or with
    // them those of its document.
    enum class Replacing { Profile, Document };
    // Before a change that gives the sending its profile's choices again:
    // asks the question a_fQuestion makes of what would be replaced, starting
    // on keeping it. True when nothing was set by hand or the user chose a_sYes.
    // a_lAlso: what else the change would replace, which the caller knows.
    bool confirmReplacingChoices(const std::function<QString(const QString&)>& a_fQuestion, const QString& a_sYes,
                                 QWidget* a_pParent, Replacing a_eReplacing = Replacing::Profile,
                                 const QStringList& a_lAlso = {}) const;
    // The sending updates a stored document whose own recipients a profile
    // with recipients would replace (the recipients step puts the profile's
    // below the sender's record in their place): they are in hand, or not
    // read yet. A profile picked then is fetched before anything is asked
    // (startProfileFetch), so that the question can name them.
    bool storedRecipientsAtStake() const;
    // Fetches the profile on the thread pool and holds it: profileFetched()
    // once it is held, or loadProfileError(QString). startProfileLoad of
    // that profile, as fetched, then applies it; dropFetchedProfile() lets it
    // go unapplied (any other load lets it go too).
    void startProfileFetch(const QString& a_sName, int a_nId);
    void dropFetchedProfile();
    // What applying the profile held would replace beyond what was set by
    // hand: the stored document's recipients, when it has recipients that
    // the profile does not give.
    QStringList storedChoicesReplacedByFetched() const;
    // The saved profile in use was deleted: the sending goes on without a
    // profile, its recipients and options as they are.
    void forgetProfile();
    // What follows one chunk request of an upload: progress is told the share
    // of the whole upload sent, on the pool thread; one of the three others
    // runs afterwards on the interface thread (vorncontroller_chunks.cpp).
    struct ChunkSteps
    {
        std::function<void(float)> progress;
        std::function<void()> next;
        std::function<void()> done;
        std::function<void(const QString&)> error;
    };
    // Sends the device's current chunk request from this pool thread and
    // waits until its exchange has ended.
    void sendChunk(VornChunkedIODevice* a_pDevice, const ChunkSteps& a_oSteps);

    // A declaration whose answer may be lost on its way back
    // (vorncontroller_declaration.cpp). a_fDeclare makes one declaration and
    // gives its outcome: refused (Refused, told by the declaration in the
    // service's words), taken, or unknown, no answer of the service's own
    // (none, or one that is not the service's, whatever its HTTP status).
    // Taken or unknown, the service is then asked what it holds
    // (VornServices_DeclarationCheck, one rule for every road): the
    // declaration (Declared); exactly what this run read before (Refused,
    // the transport's text, or notHeldAfterAllText() after a "taken" that was
    // not the service's word about it, reported through a_fReport); a later
    // state that is neither (MANAGE, a_pUnsure set: the document is read
    // again, Declared when it holds what the update would make, else shown
    // through documentChangedOverUnsure, Refused; elsewhere Unknown with
    // laterStateText()); no answer (Unknown, a_sMayHaveText reported).
    // A declaration stopped by quitting once its body had left is Unknown,
    // reported to nobody. While the outcome is unknown, the next call asks
    // the service again before it declares anything: a declaration is never
    // sent a second time on a guess, and is sent again only when the service
    // still holds what this run read before.
    // a_eContent says whether the content key was drawn for this declaration
    // (a first sending, a new version): the service holding it under any
    // wrapping proves the declaration taken.
    // a_fDeclare is handed the draft it declares, document(). When the
    // draft is over a stored document (its stored state, what the user last
    // saw of it, is not empty), the document is read again right before the
    // declaration leaves (storedDocumentAsSeen), with a_pUnsure (when the
    // caller has one), what it would hold with this run's own declaration
    // whose outcome is not known; a change made meanwhile, or a read that
    // fails, declares nothing (Refused, told there).
    enum class DeclarationOutcome
    {
        Declared,
        Refused,
        Unknown
    };
    enum class Content
    {
        New,
        Stored
    };
    DeclarationOutcome declareOnce(const std::function<VornCallOutcome(const VornDocumentDraft&)>& a_fDeclare,
                                   const std::function<void(const QString&)>& a_fReport,
                                   const QString& a_sMayHaveText, Content a_eContent = Content::New,
                                   VornDocumentState* a_pUnsure = nullptr);
    // What the user reads when the service's read after a declaration that
    // was said taken does not hold it: the answer was not the service's
    // word about this request.
    static QString notHeldAfterAllText();
    // What the user reads when the service holds a later state of the
    // document that is neither the declaration nor what this run read.
    static QString laterStateText();
    // On the declaring thread, before a declaration over a stored document
    // (a MANAGE update, a print job sent as its new version, a retry of
    // either): reads what the service holds of it again
    // (VornServices_DocumentOptions::fetch; nothing of it is kept) and compares
    // it with the draft's stored state and a_rUnsure. True when the service
    // holds either (the latter then becomes the stored state; with the
    // former, a_rUnsure is dropped). Otherwise nothing may be declared: a
    // read that fails is told through a_fReport (nobody is told once the
    // session closes); a change made meanwhile becomes the stored state,
    // a_rUnsure is dropped, and documentChangedElsewhere says what the
    // service holds (documentChangedOverUnsure, against a_rUnsure, when
    // there was one). Either way the owner's key it holds is what the next
    // declaration is made over (the draft's sStoredOwnerKey).
    bool storedDocumentAsSeen(VornDocumentState& a_rUnsure, const std::function<void(const QString&)>& a_fReport);
    // The sender's wrapped content key in the declaration being made, which
    // names it on the service (empty without a sender's record).
    QString ownerWrappedKey() const;
    // A declaration's outcome is unknown: its body has left and no answer of
    // the service's own has said what became of it yet (it is awaited, the
    // service is being asked, or could not be). Quitting then keeps what a
    // later run needs to ask. Set by the declaring pool thread (and for a
    // print job found with a pending declaration, by the start), read by the
    // interface thread's quit question: written through
    // setDeclarationUncertain, which announces each change.
    bool declarationUncertain() const { return m_bDeclarationUncertain; }
    void setDeclarationUncertain(bool a_bUncertain);
    // The body of a declaration that declareOnce drives has left (called on
    // the thread that the network layer reads it on).
    void declarationBodyLeft() { setDeclarationUncertain(true); }

    // Drops the current profile (a sign-out: the next user starts without it).
    void clearProfile();
    // Reads what the service keeps of the document (its content name) and
    // keeps it, on this thread: 0 once kept (documentOptionsRetrieved()), 1
    // after documentPreparationError(QString).
    int retrieveDocumentOptions(bool a_bRetrieveKey);
    // Keeps a checked answer of that read in the document (the account takes
    // the company): its options, recipients, period, with a_bRetrieveKey its
    // keys, and the stored state the user sees from now on; 0 then
    // documentOptionsRetrieved(), or 1 after documentPreparationError(QString).
    int keepDocumentOptions(const rapidjson::Value& a_oAnswer, bool a_bRetrieveKey);

    // What a declaration says of a_oDocument: the stored version and
    // integrity value, or with a_pContent the next version and the new
    // content's. The content-password material goes with a password mode
    // that is new or over new content, made by cryptPassword.
    VornDeclarationBody declarationBody(const VornDocumentDraft& a_oDocument,
                                        const VornServices_UpdateDocument::sContent* a_pContent);

    // Saves the current options (getProfileDatas) as the profile a_sName,
    // on this thread: 0 once saved (this run's profile lists get the
    // service's list first, then saveProfileDone()) or when a profile of that
    // name exists (saveProfileDouble()); 1 after saveProfileError(QString).
    int saveProfileAs(const QString& a_sName, bool a_bOverwrite);

    // Password and content-key cryptography (vornkeycrypto.h holds the details).
    QString generatePasswordScrypt(QByteArray a_sLogin, const char* a_sPassword) const;
    bool derivatePasswordKey();
    bool protectContentByPassword(const CryptoPP::SecByteBlock& a_oAesKey, const CryptoPP::SecByteBlock& a_oHmacKey);
    // Once the document is declared the content keys have no further use here.
    void wipeContentKeys();
    bool encryptContentKeys(const CryptoPP::SecByteBlock& a_oAesKey, const CryptoPP::SecByteBlock& a_oHmacKey);
    bool cryptPassword(QStringList& a_lStrings);
    bool uncryptPassword(const QStringList& a_lStrings);
    void setAESKeyAndHMAC(const CryptoPP::SecByteBlock& a_oRsaWrappedAesKey,
                          const CryptoPP::SecByteBlock& a_oRsaWrappedHmacKey);
    bool uncryptContentKey();
    bool decryptGCMKeyWithPassword(CryptoPP::SecByteBlock& a_oKey);
    // Checks a content password's digest with the service, on this thread:
    // 0 once accepted, the document's password-key material taken; 1 with
    // the message in a_sError, the material untouched.
    int checkContentPassword(const QString& a_sDigest, QString& a_sError);
    // Reserves a new printed document's content name with the service, on
    // this thread: 0 once the document holds it (version "0.0") and
    // documentOptionsRetrieved() is emitted; 1 after documentPreparationError.
    int reserveDocument();
    // Fetches the keys of the document's recipients into their records, on
    // this thread: false when every recipient was served; true after a
    // failure, told through a_fReport (when it is set).
    bool fetchRecipientKeys(const std::function<void(const QString&)>& a_fReport);

    // 64 upper-case hexadecimal characters naming this device and user account.
    QString getHardwareId() const;

    // Sign-in (vorncontroller_signin.cpp). The worker shows screens and
    // dialogs through signals and waits for their answers in the atomic flags.
    void connectUserThread(const QString& a_sUsername, void* a_sPassword, bool a_bAutoConnect,
                           bool a_bManualConnexion);
    int validateAccessPoint(const QString& a_sServerUrl, const char* a_sPassword);
    int validateAccount(const QString& a_sServerUrl, const char* a_sPassword, bool a_bIdentityNotValidated);
    int validateAccessPointTOTP(const QString& a_sServerUrl, const char* a_sPassword);
    int validateTwoFactorTOTP(const QString& a_sServerUrl, const char* a_sPassword);
    const std::vector<sSharedUser>& getSharedUserList() const;
    // The look-ups themselves, on this thread.
    // The look-ups themselves, on this thread: 0 once addContacts was
    // emitted, 1 after addContactsError.
    int lookUpContact(const QString& a_sContact);
    // The suggestions for a typed text, on this thread: 0 once
    // updateCompleter was emitted; 1, nothing said, when they failed.
    int lookUpCompletion(const QString& a_sInput);
    int lookUpGroup(int a_nGroup);
    // The sign-in's authentication of the identity confirmed: the content
    // being printed learns whether a content password protects it, the
    // account whether it is shared. A refusal is told (connectUserError), an
    // unknown outcome left to the caller.
    VornCallOutcome authenticate(const char* a_sPassword);
    // The sign-in's last step: asks the service whether another version is
    // offered, then emits updateApplication with the offer, or
    // connectUserDoneSig when there is none (or no answer).
    void offerUpdate(const QString& a_sServerUrl);
    // The shared account's dialog has answered (a_bAccepted when its person
    // signed in) or is gone: the worker waiting for it goes on.
    void answerSharedLogin(bool a_bAccepted);
    // The content password was proven (its dialog), which opens the content
    // keys wrapped by it.
    bool contentPasswordOk() const { return m_bContentPasswordOk; }
    void setContentPasswordOk(bool a_bOk) { m_bContentPasswordOk = a_bOk; }

    // Steps every mode takes alike (vorncontroller_steps.cpp). The sign-in with
    // the stored credentials when the settings ask for it, on the login screen.
    void startStoredSignIn();
    // A new login screen after a sign-out, with no automatic sign-in.
    void showLoginAfterSignOut();
    // The sender's own record heads the recipients and holds the others.
    void putOwnerFirst();
    // The save-profile dialog over the current screen.
    void runSaveProfileDialog();

    // The account this run is signed in to, and the service it speaks to.
    VornAccount& account() { return m_oAccount; }
    const VornAccount& account() const { return m_oAccount; }
    // The document this run prepares: its steps fill it, its declaration
    // declares it (declareOnce). Handed between threads like every field.
    VornDocumentDraft& document() { return m_oDocument; }
    const VornDocumentDraft& document() const { return m_oDocument; }

    // The main window, once the mode's launch made it.
    VornPrinterWindow* window() const { return m_pWindow; }
    // The session is closing (stopTasks): work in progress stops.
    bool cancelled() const { return m_bCancel; }

    // After connectUserAnswerLost, on the interface thread: runs a_fTake with
    // the password the sign-in kept (a NUL-terminated buffer, valid for the
    // call only, then wiped); false, a_fTake not run, when none is kept.
    bool giveBackPassword(const std::function<void(const char*)>& a_fTake);

Q_SIGNALS:
    void updateCompleter(QStringList a_sList, bool a_bAddGroup);
    void addContacts(kestrane::VornEnlistmentContactList a_oContacts);
    void connectUserError(QString a_sError);
    // The sign-in's answer was lost (the text says so): the sign-in kept its
    // password, which giveBackPassword hands to the login screen for a retry.
    void connectUserAnswerLost(QString a_sText);
    void connectUserDoneSig();
    void showValidateAccessPoint();
    void showValidateAccessPointTOTP(bool);
    void showValidateTwoFactorTOTP(QString, const char*);
    void hideValidateAccessPoint();
    void showValidateAccount(bool);
    void hideValidateAccount();
    void documentOptionsRetrieved();
    void documentPreparationError(QString a_sError);
    void addContactsError(QString a_rsError, QString a_rsContact);
    void getEligibleCertificateError(QString a_rsError);
    void usedCertificateIdentity(QString);
    void updateApplication(QString, QString, QString);
    void profileLoaded();
    // The profile of that identifier is held, fetched (startProfileFetch).
    void profileFetched(int a_nId);
    void loadProfileError(QString a_sErrorMsg);
    void saveProfileError(QString);
    void saveProfileDone();
    void saveProfileDouble();
    void deleteProfileDone();
    void deleteProfileError(QString);
    void saveProfileVisible(bool a_bVisible);
    // The header's sign-out button shows, or goes (a mode that signs out).
    void disconnectVisible(bool a_bVisible);
    void showSaveProfile();
    void hideSaveProfile();
    void showBandSuccess(QString);
    void showBandError(QString);
    void showContentPasswordMsgBox();
    void showSharedAccountLogin();
    void authCancelled();
    // m_bDeclarationUncertain changed (emitted on the thread that changed it).
    void declarationUncertaintyChanged();
    // Read again before a declaration, the stored document was not what the
    // user last saw of it (storedDocumentAsSeen, on the declaring thread):
    // a_oAnswer is the service's answer (JSON), a_lChanges says what
    // changed, one sentence each. Nothing was declared.
    void documentChangedElsewhere(QByteArray a_oAnswer, QStringList a_lChanges);
    // The same, over this run's own update whose outcome is not known
    // (MANAGE): a_lChanges says how the service's state differs from what
    // that update would have made; whether it was taken before the other
    // change cannot be told. Nothing more was declared.
    void documentChangedOverUnsure(QByteArray a_oAnswer, QStringList a_lChanges);

public Q_SLOTS:
    void connectUser(const QString& a_sUsername, void* a_sPassword, bool a_bAutoConnect, bool a_bManualConnexion);
    void showValidateAccessPointSlot();
    void hideValidateAccessPointSlot();
    void showValidateAccessPointTOTPSlot(bool a_bNoPassword);
    void showValidateTwoFactorTOTPSlot(const QString& a_sServerUrl, const char* a_sPassword);
    void showValidateAccountSlot(bool a_bIdentityNotValidated);
    void hideValidateAccountSlot();
    // The look-ups of a typed address or tag and of a directory group, on a
    // pool task; their answer comes back as addContacts or addContactsError.
    void addContactTag(const QString& a_sContact);
    void addGroup(int a_nGroup);
    void openProxyScreen();
    void closeProxyScreen();
    void openPeriod();
    void closePeriod();
    void openTags();
    void closeTags();
    // The update offered at the end of the sign-in (vorncontroller_update.cpp).
    void updateApplicationSlot(const QString& a_sVersion, const QString& a_sUrl, const QString& a_sText);
    void updateVornReaderDownloadComplete();
    void updateDownloadError(const QString& a_sError);
    void updateDownloadCancelled();

public:
    void download(const QString& a_sUrl);
    // The product's download web page, named when a download failed.
    QString downloadPageUrl() const;

    // Closes the session to requests (those in flight end at once, none
    // starts any more) and waits until every background task has ended. The
    // tasks call into the whole controller, so a derived controller calls
    // this first in its destructor, before any of its own part goes; the base
    // destructor calls it again for the others.
    void stopTasks();

protected:
    // Set once by stopTasks, read by every task.
    std::atomic<bool> m_bCancel{false};
    // The window and the screens this base shows in it; a mode's controller
    // shows its own besides.
    VornPrinterWindow* m_pWindow = nullptr;
    QWidget* m_pSavedScreen = nullptr;
    VornPrinterAccountVal* m_pAccountValScreen = nullptr;
    VornPrinterAccessPoint* m_pAccessPointScreen = nullptr;
    VornPrinterLogin* m_pLoginScreen = nullptr;
    VornPrinterPeriod* m_pPeriodScreen = nullptr;
    VornPrinterTags* m_pTagsScreen = nullptr;
    VornAlternateSecurity* m_pAlternateSecurity = nullptr;
    // The sending profile in use (none: nullptr).
    VornPrinterProfile* m_pProfile = nullptr;

private:
    // Tests set up and look at what the screens do not reach.
    friend class ::vorntest::ControllerProbe;

    // Closes the progress window and lets the downloader go, cancelling it
    // first when asked; nothing of either reaches the controller afterwards.
    void endDownload(bool a_bCancel);

    VornAccount m_oAccount;
    VornDocumentDraft m_oDocument;
    std::atomic<bool> m_bDeclarationUncertain{false};
    // Names the declaration of unknown outcome and what it was made over
    // (declaring thread only).
    VornServices_DeclarationCheck::Declared m_oUncertain;
    // declareOnce's parts: MANAGE's update of unknown outcome (a_rUnsure,
    // what it would make) met a later state; the document read again, and
    // its change told against a_rUnsure.
    DeclarationOutcome laterThanUnsure(VornDocumentState& a_rUnsure,
                                       const std::function<void(const QString&)>& a_fReport);
    void tellChangedOverUnsure(const rapidjson::Document& a_oAnswer, const VornDocumentState& a_oHeld,
                               VornDocumentState& a_rUnsure);
    static QByteArray answerText(const rapidjson::Document& a_oAnswer);
    // What the user reads of a read before a declaration that failed.
    static QString readFailedText(const VornCallOutcome& a_oOutcome, const QString& a_sError);
    // One profile load at a time: a screen may start one while another runs.
    QMutex m_oProfileMutex;
    // A profile fetched for a pick that asks once it is known; null when none.
    VornPrinterProfile* m_pFetchedProfile = nullptr;
    // The profile's fetch (the load's, on its task): the profile, or null
    // after loadProfileError.
    VornPrinterProfile* fetchProfile(const QString& a_sName, int a_nId);
    // The parts of keepDocumentOptions: the consultation period (two texts
    // or two integers, seconds since 1970 UTC), and the stored keys,
    // integrity value and content password (0, or 1 after the report).
    void keepStoredPeriod(const rapidjson::Value& a_oAnswer);
    int keepStoredKeys(const rapidjson::Value& a_oAnswer);
    // A profile save whose answer was lost, kept until the service answers a
    // save of that name. Only the save task uses it, one save at a time.
    VornServices_SaveProfile::Unsure m_oUnsureProfileSave;
    // The sign-in worker waits for these dialogs' answers.
    std::atomic<bool> m_bContentPasswordOk{false};
    std::atomic<int> m_nTotpAnswer{0};
    std::atomic<bool> m_bSharedLoginAccepted{false};
    std::atomic<bool> m_bSharedLoginPending{false};
    // Time between two identity requests while a validation by e-mail is
    // pending; tests shorten it.
    std::atomic<int> m_nValidationIntervalMs{10000};
    // The password handed to the next connectUser() is the stored one, to
    // release once copied.
    bool m_bOwnsPassword = false;
    VornPrinterProxy* m_pProxyScreen = nullptr;
    KSUpdateDownloadDialog* m_pDownloadDialog = nullptr;
    KSFileDownloader* m_pDownloader = nullptr;

    // The quit question is open: a download's failure waits for its answer.
    bool m_bQuitAsked = false;
    bool m_bDownloadErrorHeld = false;
    QString m_sHeldDownloadError;

protected:
    // Runs a mode's quit question (its answer returned). A declaration goes
    // on behind it: whenever its outcome becomes unknown or known, the
    // question takes the text a_fText gives for that moment. One box at a
    // time: a download failure that comes meanwhile is told once the user
    // has chosen to stay, and not at all when he quits.
    int askToQuit(KSMessageBoxYN& a_oQuestion, const std::function<QString()>& a_fText);

    // The dialogs that the sign-in worker waits for; a test can replace them.
    virtual void runContentPasswordDialog();
    virtual void runSharedAccountDialog();
    // The two code dialogs; true when the code was accepted.
    virtual bool runAccessPointTOTPDialog(bool a_bNoPassword);
    virtual bool runTwoFactorTOTPDialog(const QString& a_sServerUrl, const char* a_sPassword);

private:
    // Waits until a_fDone holds or the cancel flag is set, checking every
    // a_nStepMs; false when the cancel flag ended the wait.
    template <class Done>
    bool waitUntil(Done a_fDone, int a_nStepMs);
    // Asks the identity again every validation interval while a_fPending
    // holds for the result (a_nResult the first time); the last result.
    template <class Pending>
    int reaskWhile(const QString& a_sServerUrl, const char* a_sPassword, int a_nResult, Pending a_fPending);
    // Authentication, dialogs, configuration, stored credentials, update
    // check; 0 when the update check has ended the sign-in.
    // A lost answer gives the transport's text in a_rsLostAnswerText.
    int finishSignIn(const QString& a_sServerUrl, const char* a_sPassword, bool a_bAutoConnect,
                     bool a_bManualConnexion, QString& a_rsLostAnswerText);
    // The user's key and the draft's key material, bound for one operation.
    VornKeyCrypto keyCrypto();
    // Takes the password of a sign-in whose answer was lost (released by the
    // next sign-in, the hand-back or the controller's end).
    void keepForRetry(char* a_pPassword);

    // The password of the last sign-in when its answer was lost: the service
    // may have acted on it, and the user signs in again with it.
    QMutex m_oRetryPasswordMutex;
    char* m_pRetryPassword = nullptr;
};

} // namespace kestrane

Q_DECLARE_METATYPE(kestrane::VornEnlistmentContactList)
Q_DECLARE_METATYPE(kestrane::QListStringList)
