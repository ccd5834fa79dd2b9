#pragma once

#include "app/vorncontroller.h"
#include "protection/sinfofilterproperties.h"
#include "protection/sprinttextproperties.h"
#include "protection/swatermarkproperties.h"

#include <QMap>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

#include <sys/stat.h>

namespace kestrane {

class VornIODevice;
class VornPrinterEnlistment;
class VornPrinterFileUploader;
class VornPrinterInfoFilter;
class VornPrinterModify;
class VornPrinterOutputs;
class VornPrinterPres;
class VornPrinterQuality;
class VornPrinterSecurity;
class VornPrinterSelectFile;
class VornPrinterTextPrint;
class VornPrinterConverter;
class VornPrinterWatermark;
class VornSpoolFolder;

// The controller of the print-job mode: one job of the user's spool folder,
// walked through sign-in, presentation, document, recipients, options and
// sending. It adds to the session the job, the wizard's screens and the three
// option records (watermark, printed mentions, overlay), each held twice: the
// current values and the service's defaults.
//
//   login --connectUserDone--> presentation --closePrinterRes--> document
//   login --connectUserDone (PrinterPres set)-----------------> document
//   document --validateDocumentFile / documentOptionsRetrieved--> recipients
//   recipients --validateEnlistment(send now)--> [protection] --> sending
//   recipients --validateEnlistment--> options --validateOptions--> [protection] --> sending
//   options --open*/close*--> option editor --> options
//   sending --a stored document changed meanwhile--> recipients (the service's state)
//   any step --disconnectUser--> login
class VornPrinterController : public VornController
{
    Q_OBJECT

public:
    // The job a_sJobName of the spool folder, opened here (tests), or already
    // opened and checked by the claim.
    VornPrinterController(QString a_sSpoolFolder, QString a_sJobName, QObject* a_pParent = nullptr);
    VornPrinterController(std::shared_ptr<VornSpoolFolder> a_pSpool, QString a_sJobName,
                          QObject* a_pParent = nullptr);
    ~VornPrinterController() override;

    // The notice for the job's files that the close could not remove from the
    // spool folder (a_lPaths), where the document lies in clear.
    static QString filesLeftText(const QStringList& a_lPaths);

    bool windowClosable() override;
    void getProfileDatas(QMap<QString, QString>& a_oDatas) override;
    void resetConfiguration() override;
    void loadProfileData() override;
    void startingRights(bool& a_bPrintable, bool& a_bDownloadable) const override;
    QStringList choicesByHand() const override;

    void init();
    void launch();
    // The account's documents, for the choice of one to send a new version
    // of, on this thread: 0 once documentSelectListDone was emitted, 1 after
    // documentSelectListError.
    int listDocuments();
    QString spoolFile() const;
    // True when the job's PostScript is not in the spool folder at all.
    bool jobDocumentMissing() const;
    // The job's spool folder: its files are opened and removed through it only.
    const VornSpoolFolder& spool() const { return *m_pSpool; }

    sWatermarkProperties& getWatermarkProperties() { return m_oWatermarkProperties; }
    sPrintTextProperties& getPrintTextProperties() { return m_oPrintTextProperties; }
    sInfoFilterProperties& getInfoFilterProperties() { return m_oInfoFilterProperties; }
    const sWatermarkProperties& getDefaultWatermarkProperties() const { return m_oDefaultWatermarkProperties; }
    const sPrintTextProperties& getDefaultPrintTextProperties() const { return m_oDefaultPrintTextProperties; }
    const sInfoFilterProperties& getDefaultInfoFilterProperties() const { return m_oDefaultInfoFilterProperties; }

    void loadWatermarkConfiguration();
    void loadPrintTextConfiguration();
    void loadInfoFilterConfiguration();
    void loadConfiguration();

    void openModifyDocument(const QString& a_sDocumentName);
    // The document fields as a new document has them: those of the session
    // (resetDocument) and the consultation period the organisation sets.
    void resetToNewDocument();

    // Whether choosing a document drops the recipients and options in hand for
    // the profile's and prepares the document again (a new reservation or the
    // stored document's options). a_sDocumentId is empty when the document step
    // validates.
    static bool documentNeedsReset(const QString& a_sContentName, const QString& a_sVersion,
                                   const QString& a_sDocumentId);

    // How long the constructor waits before it reads the job: the print back
    // end may still be writing it. Tests shorten it.
    static const int START_PAUSE_MS = 20000;
    static int g_nStartPauseMs;

    // The sending drive (vornprintercontroller_sending.cpp). The finalisation
    // runs on the thread pool from the stored step; the sending screen's
    // "Réessayer" runs it again (retryFinalization does that for it).
    void finalizeVornGeneration();
    void retryFinalization();
    void sendVornFile();
    void saveLocal();
    void updateDocumentStep();
    // Bytes of the container the conversion made: header, content, option blobs.
    qint64 containerSize() const;
    // What the user reads when the declaration's outcome is unknown.
    static QString mayHaveReceivedText();
    // What the user reads when a new version of a stored document was not
    // declared because the document changed meanwhile (a_lChanges), and the
    // steps show it as the service holds it: with what the user had changed
    // in hand that they no longer show (a_lOwn), and the profile that is no
    // longer applied (a_sProfile, empty for none).
    static QString changedElsewhereText(const QStringList& a_lChanges, const QStringList& a_lOwn = {},
                                        const QString& a_sProfile = {});
    // The same when the service's answer could not be kept (a_sError): the
    // steps were not made from it.
    static QString changedElsewhereNotKeptText(const QStringList& a_lChanges, const QStringList& a_lOwn,
                                               const QString& a_sProfile, const QString& a_sError);
    // What the user reads when a start finds that the job it claimed was
    // already declared before its earlier run was interrupted.
    static QString alreadySentText(const QString& a_sTitle);
    // When the service holds exactly what the earlier run read before it
    // declared (nothing, for a new document): the wizard follows.
    static QString notReceivedText(const QString& a_sTitle);
    // When the service holds a later state of the document than both.
    static QString laterStateAtStartText(const QString& a_sTitle);
    // When the earlier run was interrupted and the service could not be asked.
    static QString cannotAskText(const QString& a_sTitle);
    // When the earlier run that was interrupted was signed in with another
    // account, a_sAccount (only that account can ask the service).
    static QString otherAccountText(const QString& a_sTitle, const QString& a_sAccount);
    // The question before a job that may already have been sent is given up.
    static QString giveUpText(const QString& a_sTitle);

    // Fields, in the order of the job's life.
    QString m_sJobName;
    VornPrinterPres* m_pPresScreen = nullptr;
    VornPrinterEnlistment* m_pEnlistmentScreen = nullptr;
    VornPrinterSecurity* m_pSecurityScreen = nullptr;
    VornPrinterSelectFile* m_pSelectFileScreen = nullptr;
    VornPrinterModify* m_pModifyScreen = nullptr;
    VornPrinterTextPrint* m_pTextPrintScreen = nullptr;
    VornPrinterQuality* m_pQualityScreen = nullptr;
    VornPrinterWatermark* m_pWatermarkScreen = nullptr;
    VornPrinterInfoFilter* m_pInfoFilterScreen = nullptr;
    VornPrinterOutputs* m_pOutputsScreen = nullptr;
    // The job's conversion and encryption; null until the sending starts and
    // after a conversion error.
    VornPrinterConverter* m_pConverter = nullptr;
    bool m_bSent = false;
    QString m_sJobTitle;
    QString m_sSpoolFile;
    std::shared_ptr<VornSpoolFolder> m_pSpool;
    // The ".info" read at the start, which the close removes only while its
    // name still is that file.
    struct stat m_oInfoIdentity = {};
    bool m_bInfoRead = false;
    int m_nImageResolution = 210;
    // The image resolution the configuration gave when it was last applied:
    // what the resolution in hand is compared with to tell a choice of the user's.
    int m_nGivenImageResolution = 210;
    int m_nCoverType = 0;
    QString m_sCoverPath;
    sPrintTextProperties m_oPrintTextProperties;
    sPrintTextProperties m_oDefaultPrintTextProperties;
    sWatermarkProperties m_oWatermarkProperties;
    sWatermarkProperties m_oDefaultWatermarkProperties;
    sInfoFilterProperties m_oInfoFilterProperties;
    sInfoFilterProperties m_oDefaultInfoFilterProperties;
    int m_nFinalizationStep = 0;
    VornIODevice* m_pIODevice = nullptr;
    // One sending converts once; the conversion's products are there (a
    // retry after a failed conversion converts again); the content password's
    // material is made (once per sending, kept for the retries).
    bool m_bSendingStarted = false;
    // The last conversion failed for want of a usable work folder, or the
    // local copy could not be saved: closing gives the job back instead of
    // removing it.
    bool m_bKeepJob = false;
    // The files that a close could not remove were named once to the user.
    bool m_bFilesLeftTold = false;
    // The jobs passed over in this run (passOverJob), whose locks it holds
    // until it ends.
    QStringList m_lPassedOver;
    std::atomic<bool> m_bConverted{false};
    bool m_bContentProtected = false;
    QString m_sExistingDocumentName;
    QString m_sExistingDocumentCreation;
    QString m_sExistingDocumentModification;
    // Set when preparing the chosen document failed: choosing it again must
    // prepare it again rather than go on without its options.
    bool m_bPreparationFailed = false;
    // The stored document, changed meanwhile, is being made the steps'
    // from the service's answer: a failure is told with the change
    // (m_fChangeUntold, until told), and "Réessayer" reads it again with the
    // job's print options kept.
    bool m_bRereadAfterChange = false;
    std::function<QString(const QString&)> m_fChangeUntold;
    // Set while the options of a stored document are fetched: when it keeps a
    // password mode, the recipients' keys are fetched before the recipients
    // step, which then knows who has no account.
    bool m_bRecipientKeysWanted = false;

Q_SIGNALS:
    void vornFileTooBig(bool a_bBuyAccount, qint64 a_nSize);
    void documentSelectListDone(QListStringList a_oContentList);
    void documentSelectListError(QString a_sError);
    void vornConversionProgress(float a_fPercent);
    void vornConversionStep(const QString& a_rsStep);
    void vornConversionError(QString a_sErrorMsg);
    void vornFinalizationError(QString a_sErrorMsg);
    void vornFinalizationDone();
    void saveLocalDone();
    void saveLocalError(QString);

public Q_SLOTS:
    void saveProfile() override;
    void connectUserDone();
    void disconnectUser() override;
    void closeVornPrinter(bool a_bForce = false) override;
    void closePrinterRes();
    void validateDocumentFile(const QString& a_sDocumentId, QString a_sDocumentName);
    void documentReadyToConfigure();
    void backToFileSelection(const kestrane::VornEnlistmentContactList& a_roEnlistment, const QString& a_rsMailNote);
    void validateEnlistment(const kestrane::VornEnlistmentContactList& a_roEnlistment, const QString& a_rsMailNote,
                            bool a_bSendNow);
    void openInfoFilter();
    void openWatermark();
    void openTextPrint();
    void closeInfoFilter();
    void closeWatermark();
    void closeTextPrint();
    void openQuality();
    void closeQuality();
    void closeModifyDocument();
    void backToEnlistment(bool a_bPrintable, bool a_bDownloadable);
    void validateOptions(bool a_bPrintable, bool a_bDownloadable);
    void generateVornFile();
    void vornConversionErrorSlot(QString a_sError);
    void vornConversionDoneSlot();
    void nextChunk();
    void uploadDone();
    void uploadErrorSlot(const QString& a_sError);
    void saveLocalDoneSlot();
    void destroyIODevice();
    void documentPreparationErrorSlot(const QString& a_rsError);
    // A new version's declaration found the stored document changed: the
    // sending goes back to the recipients step, made from what the service
    // holds, then the notice of what changed.
    void documentChangedElsewhereSlot(const QByteArray& a_oAnswer, const QStringList& a_lChanges);

protected:
    // Asks where to write the local copy; empty when the user cancelled. A
    // test can replace it.
    virtual QString localCopyPath(const QString& a_sProposal);
    // Shows a notice over the window and waits for it to be closed. Asks a
    // question with two or three answers (a_lAnswers: the yes button's label,
    // the no button's, then the third's) and returns the index of the one
    // chosen; a_nReturn (0 or 1) is the one Return presses; only a button
    // answers. Tests replace them.
    virtual void tell(const QString& a_sText);
    virtual int choose(const QString& a_sText, const QStringList& a_lAnswers, int a_nReturn);

private:
    // After the sign-in: a job whose earlier run was interrupted while its
    // declaration was in flight is first looked for on the service (on the
    // pool); the wizard starts once that is settled.
    void settleInterruptedSending();
    void interruptedSendingChecked(int a_nResult);
    // The job's earlier sending was made with another account: the user
    // sends it anyway, keeps it for later or gives it up.
    void settleOtherAccountsSending(const QString& a_sAccount);
    // Asks before giving up a job that may already have been sent; true
    // when the user gives it up.
    bool confirmGiveUp();
    // The job whose earlier sending cannot be settled now stays in the spool
    // for a later start (its lock held until this run ends, so that the claim
    // passes over it); the next job is taken, or the program ends.
    void passOverJob();
    // The same job is removed, what named its declaration with it.
    void giveUpJob();
    // Claims the next job of the spool folder and makes it this controller's
    // (a job without its PostScript is named and removed on the way); false
    // when there is none.
    bool takeNextJob();
    // Makes the job a_sJobName this controller's: its names, its title.
    void readJob(const QString& a_sJobName);
    // The job's title, or its name when it has none.
    QString jobTitle() const;
    void startWizard();
    void startConversion();
    bool askLocalCopyPath();
    bool prepareIODevice(QString& a_sError);
    void declareOnPool();
    void showSelectFile();
    void showEnlistment();
    bool goToSending();
    void showOutputs();
    void updateWindowTitle();
    void applyDefaultPeriod();
    void removeJobFiles();
    // A change made meanwhile, in the user's words: what changed
    // (a_lChanges), the user's own changes that the steps no longer hold,
    // the profile no longer applied, then a_sThen.
    static QString changeNotice(const QStringList& a_lChanges, const QStringList& a_lOwn, const QString& a_sProfile,
                                const QString& a_sThen);
    // The steps start again from the stored document as the service holds
    // it (read again on the pool), the job, its print options, title and
    // mail note kept.
    void rereadAfterChange();
    // What quitting means at this moment: before, during or after the
    // sending, or once its declaration has left and the service has not said
    // what became of it; a_pbKept tells whether it says the job is kept.
    QString quitQuestion(bool* a_pbKept = nullptr) const;
    template <typename Screen>
    void releaseScreen(Screen*& a_rpScreen);
};

} // namespace kestrane
