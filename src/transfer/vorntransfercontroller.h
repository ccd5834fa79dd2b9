#pragma once

#include "app/vorncontroller.h"
#include "core/vornpendingdeclaration.h"
#include "transfer/vornbackgroundwalk.h"
#include "transfer/vorntransfersource.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cryptopp/secblock.h>

#include <atomic>
#include <functional>
#include <ostream>
#include <vector>

class QDateTime;
class QFile;

namespace kestrane {

class VornDescriptorOutput;
class VornTransferEnlistment;
class VornTransferDetails;
class VornTransferEntry;
class VornTransferExceed;
class VornTransferPres;
class VornTransferIODevice;
class VornTransferOutput;
class VornTransferSelectFile;
class VornTransferWalk;
struct s_index;

// The controller of the TRANSFER mode: files and folders named on the command
// line, checked against the account's limits after sign-in, named and
// reviewed on the transfer's own screens, then handed to the recipients step.
//
//   login --connectUserDone--> size-exceeded page (quit only)
//   login --connectUserDone--> presentation --closeTransferRes--> file step
//   login --connectUserDone (TransferPres set)----------------> file step
//   file step --showTransferDetails--> contents --closeTransferDetails--> file step
//   file step --setFilename--> recipients --backToFileSelection--> file step
//   recipients --validateEnlistment--> [protection] --> progress screen --> transfer build
//   any screen after sign-in --disconnectUser--> login (entries rebuilt at the next sign-in)
class VornTransferController : public VornController
{
    Q_OBJECT

public:
    explicit VornTransferController(const QStringList& a_lPaths, QObject* a_pParent = nullptr);
    ~VornTransferController() override;

    void setAdditionalArgs(const QString& a_sNote, const QString& a_sSubject, const QStringList& a_lUsers);
    void launch();
    void hideVersion();

    // Entries and limits (vorntransfercontroller_entries.cpp).
    qint64 getTransferSize(const QStringList& a_lPaths, bool& a_rbTooLarge, QList<VornTransferEntry*>& a_rlEntries);
    QString getFirstFilename() const;
    // The notice naming paths left out because they are not regular files.
    static QString specialFilesText(const QStringList& a_lPaths);
    // The notice naming files left out because they cannot be read.
    static QString unreadableFilesText(const QStringList& a_lPaths);
    // The notice naming all that a walk left out, empty when nothing was.
    static QString leftOutText(const VornTransferWalk& a_oWalk);
    // What the transfer is estimated to weigh on the service: the files, the
    // service address and a fixed overhead.
    qint64 estimateOf(qint64 a_nFilesSize) const;
    // The per-file limit for a file of the given size (the size itself when
    // the account sets none).
    qint64 maxFileSize(qint64 a_nDefault) const;
    qint64 maxUploadSize() const;
    // The account refuses a transfer whose estimate reaches its limit.
    bool isOverUploadLimit(qint64 a_nEstimate) const { return a_nEstimate >= maxUploadSize(); }
    static bool isWide(qint64 a_nEstimate);

    // The command-line paths that name nothing on disk, in their order.
    static QStringList missingPaths(const QStringList& a_lPaths);
    // The notice naming them (at most ten, then an ellipsis).
    static QString missingPathsText(const QStringList& a_lMissing);
    // Checked before anything else, so the user is not asked to sign in for a
    // transfer that cannot be made: false, once the notice is read, when a
    // path is missing.
    static bool checkPaths(const QStringList& a_lPaths, QWidget* a_pParent = nullptr);

    // The longest mail note kept from the command line.
    static const int MAX_NOTE_LENGTH = 1000;
    // Fixed part of the size estimate, added to the files and the address.
    static const int ESTIMATE_OVERHEAD = 164;

    // Fields, in the order of the transfer's life.
    int m_nFileCount = 0;
    bool m_bHasFolder = false;
    QList<VornTransferEntry*> m_lEntries;
    bool m_bWide = false;
    bool m_bCompress = false;
    QStringList m_lPaths;
    VornTransferSelectFile* m_pSelectFileScreen = nullptr;
    VornTransferDetails* m_pDetailsScreen = nullptr;
    VornTransferEnlistment* m_pEnlistmentScreen = nullptr;
    VornTransferPres* m_pPresScreen = nullptr;
    VornTransferExceed* m_pExceedScreen = nullptr;
    int m_nStep = 0;
    bool m_bDone = false;
    // The notice naming what the last walk of the command-line paths left
    // out (links leaving the folders, FIFOs and devices, folders that cannot
    // be listed, files that cannot be read, names that are not UTF-8, paths
    // too deep); empty when nothing was.
    QString m_sLeftOut;
    // What names the command-line paths' files as the last walk found them
    // (VornTransferEntry::identityOf); empty before a walk.
    QString m_sFilesIdentity;
    // Whether the walk of the command-line paths was told to stop (any
    // thread asks).
    bool walkStopAsked() const;
    VornTransferOutput* m_pOutputScreen = nullptr;

    // --- The build (vorntransfercontroller_build.cpp) ---------------------------
    // Starts the build on the pool unless one is running; false when it was.
    bool startBuild();
    // One run of the build, from the step counter on.
    void generateTransfer();
    int generateHeader(qint64& a_rnOffset, std::ostream& a_roStream);
    int getMailEntries(QSet<VornTransferEntry*>& a_roEntries);
    s_index* generateIndex(const QList<VornTransferEntry*>& a_roEntries, qint64& a_rnOffset, QString& a_rsError,
                           bool a_bAssign);
    int hashArchiveFiles(s_index* a_poIndex);
    int compressFile();
    int cryptDataToFile(std::ostream& a_roStream);
    // The integrity value of the work file, read through its folder.
    int computeHMACAndSign();
    static bool intComparator(const qint64& a, const qint64& b) { return a < b; }
    // The archive's file name for a title: letters, digits, ".", "_" and "-"
    // only, never "." or "..", "Transfer" when nothing is left, then ".zip".
    static QString archiveName(const QString& a_sTitle);
    // The folder of the work files.
    static QString cacheFolder();

    // --- A declaration whose outcome is unknown (vorntransfercontroller_pending.cpp)
    // The folder, in the program's data folder, where a transfer whose
    // declaration leaves keeps what names it until its outcome is known
    // ("<identity of the files>.<run>.declaring", VornPendingDeclaration):
    // a later TRANSFER of the same files asks the service about it first.
    static QString pendingFolder();
    // Keeps what names the declaration about to leave, over the run's
    // claim; false, with the error reported, when it could not be kept.
    bool keepPendingDeclaration();
    // What the user reads when the record cannot be written.
    static QString recordNotWrittenText();
    // The outcome is known: the record goes.
    void forgetPendingDeclaration();
    // The service refused the declaration: the record is the run's claim
    // again.
    void declarationRefused();
    // The service took the sending: the run's record and those it was sent
    // over go, and every other window of the files is told when.
    void sendingTaken();
    // What the user reads when the declaration's outcome is unknown.
    static QString mayHaveReceivedText();
    // What a later TRANSFER of the same files tells: the earlier one was
    // received, was not, cannot be asked about now, or was made with the
    // account a_sAccount.
    static QString alreadyReceivedText();
    static QString notReceivedText();
    static QString cannotAskText();
    static QString otherAccountText(const QString& a_sAccount);
    // What a TRANSFER of the same files tells at its start, and at ENVOYER,
    // while another run sends them (that run holds its record).
    static QString sentElsewhereText();
    static QString beingSentElsewhereText();
    // What ENVOYER tells when another window's sending of the same files was
    // taken at a_oWhen, since this one looked for their records.
    static QString sentFromAnotherWindowOnText(const QDateTime& a_oWhen);
    // What it tells of a record (a_sFile) that is there but cannot be read
    // (a_eFound), owned by a_nOwner for NotTheUsers.
    static QString unreadableRecordText(const QString& a_sFile, VornPendingDeclaration::Found a_eFound,
                                        qint64 a_nOwner = -1);
    // What it tells of a record (a_sFile) whose lock its folder's file system
    // refuses, so that whether another window is still sending cannot be
    // told, once the service said that it did not receive it (or the record
    // is a claim, which names nothing to ask about), or could not be asked.
    enum class UnsureRecord { NotReceived, NoAnswer };
    static QString unsureRecordText(const QString& a_sFile, UnsureRecord a_eSaid);

    // --- Upload and local copy (vorntransfercontroller_upload.cpp) ------------
    void uploadFile();
    void updateDocumentStep();
    // Moves the upload past the request just accepted, the multiplier adapted
    // to the time it took by the clock.
    void adaptChunk();

    // Pause after each block read by the build and the local copy.
    static std::atomic<int> s_nBlockPauseMs;
    static constexpr int kBlockSize = 8000000;

    // The work file (the container) by a path through the descriptor of its
    // folder, which the build holds from the folder's check on: whatever is
    // done to the names above that folder, the file is reached, written and
    // removed in the folder that was checked.
    QString m_sWorkFile;
    qint64 m_nRunningOffset = 0;
    s_index* m_pTransferIndex = nullptr;
    s_index* m_pArchiveIndex = nullptr;
    QMap<qint64, s_index*> m_mOffsets;
    CryptoPP::SecByteBlock m_oIntegrity;
    // The entries the user chose, kept aside while the archive replaces them.
    QList<VornTransferEntry*> m_lChosenEntries;
    // The plain archive's path, as messages name it; it is reached only
    // through the descriptor of its folder.
    QString m_sArchivePath;
    VornTransferIODevice* m_pIODevice = nullptr;
    qint64 m_nRequestStart = 0;
    // Seconds since the epoch; tests put a clock of their own.
    std::function<qint64()> m_fClock;

Q_SIGNALS:
    void vornFileTooBig(bool a_bBuyAccount, qint64 a_nSize);
    void generateTransferError(const QString&);
    void vornTransferDone();
    void transferStep(const QString&);
    void transferProgress(float);
    void saveTransferLocalDone();

public Q_SLOTS:
    void closeTransferRes();
    void connectUserDone();
    void closeVornPrinter(bool a_bForce = false) override;
    void disconnectUser() override;
    void setFilename(const QString& a_rsFilename);
    void validateEnlistment(const kestrane::VornEnlistmentContactList& a_roEnlistment, const QString& a_rsMailNote);
    void validateOptions(bool a_bPrintable, bool a_bDownloadable);
    void backToFileSelection(const kestrane::VornEnlistmentContactList& a_roEnlistment, const QString& a_rsMailNote);
    void saveProfile() override;
    void showTransferDetails();
    void closeTransferDetails();
    void transferDone();
    void nextChunk();
    void destroyIODevice();

private Q_SLOTS:
    void saveTransferLocalDoneSlot();
    void buildEnded();
    void uploadErrorSlot(const QString& a_sError);

private:
    // What quitting does now: before the sending, while it runs, once its
    // outcome is unknown, or once it ended.
    QString quitQuestion() const;

    // Once the walk is through: each record of an earlier transfer of the
    // same files whose outcome was unknown is settled with the service (on
    // the pool) before the first screen shows.
    void settlePendingTransfer();
    void settleNextRecord();
    void pendingTransferChecked(int a_nResult);
    // The question of a record met at the start: true when the user sends
    // anyway; otherwise the program ends.
    bool sendAnyway(const QString& a_sText);
    // At ENVOYER: false when the same files were sent from another window
    // since this one looked, or a record of them that this window was not
    // told of is there, and the user chose not to send.
    bool mayBeSentHere();
    // The run's claim on its files, from the moment its sending begins
    // (the folder made when missing): false when it could not be written.
    bool claimFiles();
    // A sending that does not go on lets its claim go (a record that names
    // a declaration stays).
    void giveUpClaim();
    // The run's own base name of records for the files walked.
    void ensureRunBase();
    // This window's file of the files (VornPendingDeclaration::holdWindow),
    // which goes with the window however it ends (a signal too).
    void watchFiles();
    void leaveWindowFile();
    // Whether this run wrote the record a_sBase, holds it, or told the user
    // of it.
    bool knowsRecord(const QString& a_sBase) const;
    static QString recordFile(const QString& a_sBase);
    void showFirstScreen();
    // A question with two or three answers (a_lAnswers: yes, no, third);
    // the index of the one chosen. a_nReturn (0 or 1) is the one Return
    // presses; only a button answers.
    int choose(const QString& a_sText, const QStringList& a_lAnswers, int a_nReturn);

    // The walk of the command-line paths runs on a thread of its own; its
    // result comes back to walkEnded() on this one.
    void startWalk();
    // Stops a walk under way and waits for it (at most one entry); false when
    // none was.
    bool stopWalk();
    void walkEnded(qint64 a_nTotal, bool a_bTooLarge);
    void takeWalk(const VornTransferWalk& a_oWalk);
    VornBackgroundWalk m_oWalk{this};

    // The steps of one run of the build, in order (see the diagram at the top
    // of vorntransfercontroller_build.cpp); false stops the run.
    bool startWorkFile(VornDescriptorOutput& a_roStream);
    bool reserveContentName();
    void writeHeader(std::ostream& a_roStream);
    bool packArchive();
    bool indexTransfer();
    bool encryptFiles(VornDescriptorOutput& a_roStream);
    bool signContainer();
    bool protectContentKeys();

    void saveTransferLocal();
    void restoreChosenEntries();
    // The work folder (the cache) opened through its checked levels and
    // kept, and the folder of pendingFolder() with it: -1 with the notice
    // given when either cannot be used.
    int holdWorkFolder(QString& a_rsUnusable);
    // Opens the work file, by its name in the held folder and not through a
    // link; -1 when it is not there.
    int openWorkFile(int a_nFlags) const;
    // The work file's size as it lies in its folder, -1 when it is not there.
    qint64 workFileSize() const;
    void removeArchive();
    // Removes the ciphertext work file (it may stay named for a retry).
    void removeWorkFile();
    // Reads a file in blocks with the build's pause; fills the SHA-256 text.
    int hashFile(const s_index* a_pNode, std::string& a_rsHash);
    // Opens the file of an index node as the walk saw it; otherwise reports
    // why with fail() and returns false.
    bool openSource(const s_index* a_pNode, QFile& a_rFile);
    static QString sourceError(VornTransferSource::Result a_eResult, const QString& a_sPath);
    void fail(const QString& a_sText);
    // Holds the folder of pendingFolder() when it was not held yet: made and
    // checked when missing (a window's first look, its claim), or only when
    // it is there (forgetting a record).
    void holdPendingFolder();
    void holdExistingPendingFolder();

    // The work folder, the work file's name in it; the archive's folder (in
    // the work folder, named after the content) and the archive's name.
    int m_nWorkFolder = -1;
    // The folder of pendingFolder(), held as the work folder is.
    int m_nPendingFolder = -1;
    // This run's own record of the files in that folder
    // (VornPendingDeclaration): its base name, made at the first look, its
    // hold from the claim until the outcome is known, and whether it names
    // a declaration (or only claims the files).
    QString m_sRecordBase;
    VornHold m_oPendingHold;
    bool m_bRecordDeclares = false;
    // This window's file of the files, and how much of it was read; the
    // folder it lies in, held for as long as the file (an ending by a signal
    // removes it through that folder), and its path through it.
    VornHold m_oWindowHold;
    qint64 m_nSentRead = 0;
    int m_nWindowFolder = -1;
    QString m_sWindowFile;
    // ENVOYER found records of an earlier sending of the files whose run
    // ended: they are settled as at a start, then the sending goes on.
    bool m_bSendAfterSettling = false;
    // Earlier runs' records at the start: those left to settle, the one
    // being asked about (held while it is), those the user chose to send
    // over (held until this run's own is written, and then removed), and
    // those the user was told of and left as they are.
    QStringList m_lToSettle;
    QString m_sSettling;
    bool m_bSettlingUnsure = false;
    VornHold m_oSettlingHold;
    struct TakenOver
    {
        QString base;
        VornHold hold;
    };
    std::vector<TakenOver> m_lTakenOver;
    QSet<QString> m_lToldRecords;
    QByteArray m_oWorkFileName;
    int m_nArchiveFolder = -1;
    QByteArray m_oArchiveFolderName;
    QByteArray m_oArchiveName;

    std::atomic<bool> m_bBuilding{false};
    QRecursiveMutex m_oRunMutex;

    // The file step; back from the contents, its focus on their button.
    void showSelectFile(bool a_bFromContents = false);
    void showEnlistment();
    void startTransfer();
    void updateWindowTitle();
    // Shows a notice over the window.
    void tell(const QString& a_sText);
    // Releases a screen of the window and forgets it.
    template <typename Screen>
    void releaseScreen(Screen*& a_rpScreen)
    {
        if (!a_rpScreen)
            return;
        a_rpScreen->deleteLater();
        a_rpScreen = nullptr;
    }
};

} // namespace kestrane
