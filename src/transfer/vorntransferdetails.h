#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

namespace Ui {
class transferDetails;
}

namespace kestrane {

class VornTransferController;
class VornTransferDetailModel;
class VornTransferDetailsDelegate;
class VornTransferEntry;

// The contents of the transfer as a tree, with a view and a delete button
// per row and buttons to add files or a folder. Every change goes at once
// into the controller's entries; additions over the account's limits and a
// removal that would leave no file are refused.
class VornTransferDetails : public QWidget
{
    Q_OBJECT

public:
    VornTransferDetails(VornTransferController& a_oController, QWidget* a_pParent = nullptr);
    ~VornTransferDetails() override;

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

protected:
    void showEvent(QShowEvent* a_pEvent) override;

private:
    void chooseFiles();
    void chooseFolder();
    void deleteEntry(VornTransferEntry* a_pEntry);
    // Names that the additions would bring and that a recipient could not
    // extract safely; empty when every addition is fine.
    QStringList refusedNames(const QStringList& a_lPaths) const;
    // Whether the file or folder an item was identified as is in the tree.
    bool isInTransfer(const VornTransferEntry* a_pItem) const;
    void tell(const QString& a_sText);

    std::unique_ptr<Ui::transferDetails> m_pUi;
    VornTransferController& m_oController;
    VornTransferDetailModel* m_pModel;
    VornTransferDetailsDelegate* m_pDelegate;
};

} // namespace kestrane
