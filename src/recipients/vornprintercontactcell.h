#pragma once

#include <QWidget>

#include <memory>

class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class contactCell;
}

namespace kestrane {

class VornEnlistmentContact;

// One row of the recipients tree: the address with its state, then the
// acknowledgement check, the private check, the right-to-share switch and the
// delete button. The row writes its record's private and acknowledgement
// flags itself; a change of rights or a deletion is only asked of the editor.
// A row builds the rows of its record's children and passes their requests
// on as its own, so that the editor hears every row through the one it made.
class VornPrinterContactCell : public QWidget
{
    Q_OBJECT

public:
    // The controls a row shows beside its address and its delete button; the
    // rows of its children show the same. The sender's own row shows none.
    struct Controls
    {
        // The switch of the right to share.
        bool rights = true;
        // The private box, shown once the directories are known.
        bool privateBox = true;
        // The acknowledgement box, which a free account has not.
        bool acknowledgement = true;
    };

    VornPrinterContactCell(VornEnlistmentContact* a_pContact, const Controls& a_oControls,
                           QWidget* a_pParent = nullptr);
    ~VornPrinterContactCell() override;

    void updateContactText();
    // A recipient without an account protected by password or link only may
    // not share further.
    void setAlternateSecurity();
    // Binds the row to its item and builds the rows of the children below it.
    void setWidgetItem(QTreeWidget* a_pTree, QTreeWidgetItem* a_pItem, int a_nDepth);
    QTreeWidgetItem* widgetItem() const { return m_pItem; }
    QString mail() const;
    VornEnlistmentContact* contact() const { return m_pContact; }

    // Bulk changes; with a_bRecursive the rows of the children follow.
    void setPrivateState(QTreeWidget* a_pTree, bool a_bPrivate, bool a_bRecursive);
    void setRightsState(QTreeWidget* a_pTree, bool a_bRights, bool a_bRecursive);
    void showPrivate(QTreeWidget* a_pTree);
    // 0 on for all, 1 on but the sender's company, 2 on but the sender's
    // team, 3 off for all.
    void acknowledge(QTreeWidget* a_pTree, int a_nChoice);

Q_SIGNALS:
    void deleteContact(VornPrinterContactCell* a_poReceiver);
    void toggleRights(VornPrinterContactCell* a_poReceiver, bool a_bChecked);
    void togglePrivate();

protected:
    void paintEvent(QPaintEvent* a_pEvent) override;

private:
    // The row shown in column 0 of a child item.
    static VornPrinterContactCell* rowOf(QTreeWidget* a_pTree, QTreeWidgetItem* a_pItem);
    template <class Visit>
    void forEachChildRow(QTreeWidget* a_pTree, Visit a_fVisit);
    void placeControls();
    void nameControls();

    std::unique_ptr<Ui::contactCell> m_pUi;
    QTreeWidgetItem* m_pItem = nullptr;
    VornEnlistmentContact* m_pContact;
    int m_nDepth = 0;
    QTreeWidget* m_pTree = nullptr;
    Controls m_oControls;
};

} // namespace kestrane
