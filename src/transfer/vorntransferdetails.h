#pragma once

#include "transfer/vornbackgroundwalk.h"

#include <QPair>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <memory>

class QTimer;

namespace Ui {
class transferDetails;
}

namespace kestrane {

class VornTransferController;
class VornTransferDetailModel;
class VornTransferDetailsDelegate;
class VornTransferEntry;

// The contents of the transfer as a tree, with a view and a delete button
// per row and buttons to add files or a folder. From the keyboard the tree
// is a Tab stop whose current row is the chosen entry: Return or the open
// button opens it, Delete or the remove button removes it. Every change goes at once
// into the controller's entries; additions over the account's limits and a
// removal that would leave no file are refused.
//
// A folder is read on a thread of its own: the screen stays alive, shows how
// many names were read so far, and can cancel the reading (its own button or
// Escape, leaving the screen, quitting), which stops at the next entry.
class VornTransferDetails : public QWidget
{
    Q_OBJECT

public:
    VornTransferDetails(VornTransferController& a_oController, QWidget* a_pParent = nullptr);
    ~VornTransferDetails() override;

    // Whether a folder chosen with "Add a folder" is being read.
    bool isAdding() const { return m_oAdding.isRunning(); }
    // Stops the reading under way and waits for it (at most one entry);
    // false when none was. resumeAdding() reads that folder again.
    bool stopAdding();
    void resumeAdding();

    // Adds chosen paths, each identified once when it comes.
    void addFiles(const QStringList& a_lPaths);
    // Adds entries already identified (without children), within the
    // account's limits and the names a recipient can extract; the tree takes
    // over those it adds, the others are released.
    void addEntries(const QList<VornTransferEntry*>& a_lItems);
    void updateTransferFileList();
    qint64 getDirSize(VornTransferEntry* a_pEntry);
    void adjustColumns();

    VornTransferDetailModel* model() const { return m_pModel; }

    // Test seams: the next file and folder choices, instead of the dialogs.
    // Each answer is used once.
    static void setNextFiles(const QStringList& a_lPaths);
    static void setNextFolder(const QString& a_sPath);

Q_SIGNALS:
    // The reading of a chosen folder ended (added, refused or cancelled).
    void addingEnded();

protected:
    void showEvent(QShowEvent* a_pEvent) override;
    bool eventFilter(QObject* a_pWatched, QEvent* a_pEvent) override;

private:
    void chooseFiles();
    void chooseFolder();
    // Reads the folder on a thread; walkEnded() takes its result here.
    void startAdding(const QString& a_sFolder);
    void walkEnded(VornBackgroundWalk::Result& a_rWalk);
    void showAdding(bool a_bAdding);
    void showProgress();
    void deleteEntry(VornTransferEntry* a_pEntry);
    // The entry of the tree's current row, or null.
    VornTransferEntry* chosenEntry() const;
    // Makes a_pEntry's row the current one, or the first row when it is
    // not in the tree.
    void chooseEntry(const VornTransferEntry* a_pEntry);
    void openChosen();
    void removeChosen();
    void showChoice();
    // Names that the additions would bring and that a recipient could not
    // extract safely; empty when every addition is fine.
    QStringList refusedNames(const QStringList& a_lPaths) const;
    // The device and inode of every file and folder in the tree.
    QSet<QPair<quint64, quint64>> identitiesInTransfer() const;
    void tell(const QString& a_sText);

    std::unique_ptr<Ui::transferDetails> m_pUi;
    VornTransferController& m_oController;
    VornTransferDetailModel* m_pModel;
    VornTransferDetailsDelegate* m_pDelegate;

    VornBackgroundWalk m_oAdding;
    QString m_sAddedFolder;
    QTimer* m_pProgressTimer;
};

} // namespace kestrane
