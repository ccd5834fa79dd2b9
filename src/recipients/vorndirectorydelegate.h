#pragma once

#include "recipients/vorndirectoryentry.h"

#include <QListView>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace kestrane {

class VornDirectoryModel;

// Draws a directory contact: names and address on two lines laid out after
// the sort key, an information icon at the right. The editor it opens over
// the row under the mouse is a transparent toggle button and an information
// spot whose tooltip names the contact and lists its groups.
class VornDirectoryDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    VornDirectoryDelegate(VornDirectoryModel& a_oModel, const VornDirectories& a_mDirectories,
                          QWidget* a_pParent = nullptr);

    void paint(QPainter* a_pPainter, const QStyleOptionViewItem& a_oOption, const QModelIndex& a_oIndex) const override;
    QSize sizeHint(const QStyleOptionViewItem& a_oOption, const QModelIndex& a_oIndex) const override;
    QWidget* createEditor(QWidget* a_pParent, const QStyleOptionViewItem& a_oOption,
                          const QModelIndex& a_oIndex) const override;

    // The information spot's tooltip, as plain text.
    QString toolTipText(const VornDirectoryEntry& a_oEntry) const;
    // The property of an information spot that holds its row (a
    // QPersistentModelIndex).
    static const char* const kInfoRow;
    // The width a row needs to show a_oEntry's lines whole, with its margins
    // and icon; a narrower row ends them with an ellipsis.
    int rowWidth(const VornDirectoryEntry& a_oEntry) const;

private:
    // The two lines of a row in drawing order: (text, bold) on top, then
    // the second line; a contact without names has only its address.
    QList<QPair<QString, bool>> lines(const VornDirectoryEntry& a_oEntry) const;

    VornDirectoryModel& model;
    QPixmap m_oInfoPixmap;
    const VornDirectories& directories;
};

} // namespace kestrane

// The directory's contact list: it opens the overlay of the row under the
// mouse (right of the check boxes) and closes it when the mouse leaves. From
// the keys, the current row's overlay opens while the list has the focus:
// its information spot is the Tab stop after the list. A screen reader finds
// each row as a check box named after the contact, told ticked or not, whose
// toggle ticks it as Space does; each tick is told as it happens. The
// information spot open on a row is that contact's child, a button whose
// description is what its tooltip tells and whose press shows or hides it,
// as Space and Return do. As the focus comes to the list, the contact the
// keys are on is told after the list.
class VornDirectoryListView : public QListView
{
    Q_OBJECT

public:
    explicit VornDirectoryListView(QWidget* a_pParent = nullptr);

protected:
    void dataChanged(const QModelIndex& a_oTopLeft, const QModelIndex& a_oBottomRight,
                     const QVector<int>& a_lRoles = QVector<int>()) override;
    void mouseMoveEvent(QMouseEvent* a_pEvent) override;
    void leaveEvent(QEvent* a_pEvent) override;
    void focusInEvent(QFocusEvent* a_pEvent) override;
    void keyPressEvent(QKeyEvent* a_pEvent) override;
    void currentChanged(const QModelIndex& a_oCurrent, const QModelIndex& a_oPrevious) override;

private:
    // Opens the overlay of a_oIndex (none for an invalid one), closing the
    // one open; an overlay that holds the focus stays unless a_bForce.
    void openOverlay(const QModelIndex& a_oIndex, bool a_bForce);
    // Tells a reader that the focus is on the current contact.
    void tellCurrent();

    QPersistentModelIndex m_oHovered;
    // The focus is coming to the list: the list's own focus is told after
    // this, its contact's after that.
    bool m_bFocusComing = false;
};
