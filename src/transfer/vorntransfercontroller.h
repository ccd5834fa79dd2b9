#pragma once

#include "app/vorncontroller.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kestrane {

class VornTransferEnlistment;
class VornTransferDetails;
class VornTransferEntry;
class VornTransferExceed;
class VornTransferPres;
class VornTransferSelectFile;

// The controller of the TRANSFER mode: files and folders named on the command
// line, checked against the account's limits after sign-in, named and
// reviewed on the transfer's own screens, then handed to the recipients step.
//
//   login --connectUserDone--> size-exceeded page (quit only)
//   login --connectUserDone--> presentation --closeTransferRes--> file step
//   login --connectUserDone (TransferPres set)----------------> file step
//   file step --showTransferDetails--> contents --closeTransferDetails--> file step
//   file step --setFilename--> recipients --backToFileSelection--> file step
//   recipients --validateEnlistment--> [protection] --> transfer build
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
    // Links that the last walk of the command-line paths left out.
    QStringList m_lSkippedLinks;

Q_SIGNALS:
    void vornFileTooBig(bool a_bBuyAccount, qint64 a_nSize);
    void disconnectVisible(bool a_bVisible);
    void generateTransferError(const QString&);
    void vornTransferDone();
    void transferStep(const QString&);
    void transferProgress(float);
    void saveTransferLocalDone();

public Q_SLOTS:
    void closeTransferRes();
    void connectUserDone();
    void closeVornPrinter(bool a_bForce = false) override;
    void disconnectUser();
    void setFilename(const QString& a_rsFilename);
    void validateEnlistment(const kestrane::VornEnlistmentContactList& a_roEnlistment, const QString& a_rsMailNote);
    void validateOptions(bool a_bPrintable, bool a_bDownloadable);
    void backToFileSelection(const kestrane::VornEnlistmentContactList& a_roEnlistment, const QString& a_rsMailNote);
    void saveProfile() override;
    void showTransferDetails();
    void closeTransferDetails();

public:
    // Profile tasks of the file step, registered with the tasks the close
    // path waits for.
    void startProfileLoad(const QString& a_sName, int a_nId);
    void startProfileDelete(const QString& a_sName, int a_nId);

private:
    void showSelectFile();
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
