#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

class QCompleter;
class QStringListModel;

namespace Ui {
class tagsScreen;
}

namespace kestrane {

class VornController;
class VornPrinterTagCell;

// The document's keywords, which the sender's back-office search finds. The
// screen edits a copy of the controller's list: ENREGISTRER hands the copy to
// the controller (asking first about a keyword typed but not added), ANNULER
// drops it (Escape asks first when the list changed or a keyword is typed).
// The service may suggest keywords through its configuration; they are
// offered as completions while the user types.
class VornPrinterTags : public QWidget
{
    Q_OBJECT

public:
    VornPrinterTags(VornController& a_oController, QWidget* a_pParent = nullptr);
    ~VornPrinterTags() override;

    static const int MAXIMUM_LENGTH = 64;

    // The suggestions held by a configuration text: a JSON array of strings.
    // Anything else gives none.
    static QStringList parseSuggestions(const QString& a_sJson);

    void addTag(const QString& a_sTag);
    const QStringList& tags() const { return m_lTags; }
    QStringList suggestions() const;

public Q_SLOTS:
    void validate();
    void addTag();
    void deleteTag(kestrane::VornPrinterTagCell* a_pCell);

private:
    // The row of the list, or null past its ends.
    VornPrinterTagCell* cellAt(int a_nRow) const;
    std::unique_ptr<Ui::tagsScreen> m_pUi;
    VornController& m_oController;
    QStringList m_lTags;
    QCompleter* m_pCompleter = nullptr;
    QStringListModel* m_pModel = nullptr;
};

} // namespace kestrane
