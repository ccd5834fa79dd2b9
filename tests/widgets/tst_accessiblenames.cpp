// The names screen readers get for controls without a text of their own,
// taken from what the forms put beside them, on small forms laid out as the
// program's are.
#include "widgets/ksaccessibility.h"
#include "widgets/kshoverlabel.h"

#include "common/accessibletree.h"

#include <QAccessible>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtTest>

using namespace kestrane;

namespace {

// Each call makes a new QLabel with no parent; the form takes ownership once the layout holding
// the label is set on it, so deleting the form frees the label.
QLabel* label(const QString& a_sText)
{
    return new QLabel(a_sText);
}

// The control whose name is looked at.
template <typename Control>
Control* control(Control* a_pControl)
{
    // Every branch of form() calls this exactly once. namedFromBeside finds the control by this
    // name with findChild, which returns the first match, so a second "control" in one form would
    // be ambiguous.
    a_pControl->setObjectName(QStringLiteral("control"));
    return a_pControl;
}

// A form laid out as a_sForm says, its control named "control".
QWidget* form(const QString& a_sForm)
{
    // The caller owns the returned widget. A key matching no branch returns an empty widget, so
    // the QVERIFY(pControl) in namedFromBeside fails instead of dereferencing null.
    auto* pForm = new QWidget;
    if (a_sForm == "box after its label") {
        auto* pRow = new QHBoxLayout(pForm);
        pRow->addWidget(label("Répéter"));
        pRow->addWidget(control(new QCheckBox));
    } else if (a_sForm == "box before its label") {
        auto* pRow = new QHBoxLayout(pForm);
        pRow->addWidget(control(new QCheckBox));
        pRow->addWidget(label("Compresser"));
    } else if (a_sForm == "field under its label, past a spacer") {
        auto* pGrid = new QGridLayout(pForm);
        // The far label is in row 0 and the expected one in row 1. The spacer in row 2 separates
        // it from the field in row 3, so the row-1 label must still be chosen across the spacer
        // item.
        pGrid->addWidget(label("Titre de la fenêtre, loin"), 0, 0);
        pGrid->addWidget(label("Saisissez votre adresse"), 1, 0);
        pGrid->addItem(new QSpacerItem(10, 10), 2, 0);
        pGrid->addWidget(control(new QLineEdit), 3, 0);
    } else if (a_sForm == "field in a row of a settings grid") {
        // The grid's label column; the field in a row of its own, with a hint.
        auto* pGrid = new QGridLayout(pForm);
        // The label fills the grid's column 0. The field is nested in a row layout at column 1,
        // with a hint to its right, and the expected name is the label's "Opacité" and not the
        // hint.
        pGrid->addWidget(label("Opacité"), 0, 0);
        auto* pRow = new QHBoxLayout;
        pRow->addWidget(control(new QLineEdit));
        pRow->addWidget(label("32 caractères max."));
        pGrid->addLayout(pRow, 0, 1);
    } else if (a_sForm == "tile: box in a panel, title below") {
        // Tiles side by side: the box in a panel of its tile, its title in
        // another one below; the next tile's title is another's.
        auto* pTiles = new QGridLayout(pForm);
        // The box sits alone in a panel at the tile's (0,0), beside an empty label. Its title is
        // in a second panel spanning both tile columns below, while "Période de consultation" sits
        // to the left of the whole tile and is expected to be passed over.
        auto* pTile = new QWidget;
        auto* pGrid = new QGridLayout(pTile);
        auto* pLeft = new QWidget;
        (new QVBoxLayout(pLeft))->addWidget(control(new QCheckBox));
        pGrid->addWidget(pLeft, 0, 0);
        // This label has no text; the expected name skips it and takes the title in the panel
        // below.
        pGrid->addWidget(label(QString()), 0, 1);
        auto* pBottom = new QWidget;
        (new QVBoxLayout(pBottom))->addWidget(label("Interdire l'impression"));
        pGrid->addWidget(pBottom, 1, 0, 1, 2);
        pTiles->addWidget(label("Période de consultation"), 0, 0);
        pTiles->addWidget(pTile, 0, 1);
    } else if (a_sForm == "help mark in the row of its title") {
        auto* pRow = new QHBoxLayout(pForm);
        // The help mark comes first in the row and its title after it; the expected name is "Aide
        // : " followed by that title.
        pRow->addWidget(control(new KSHoverLabel));
        pRow->addWidget(label("Important"));
    } else if (a_sForm == "help mark by an icon named by the program") {
        auto* pRow = new QHBoxLayout(pForm);
        // This button has no text, only a name set by the program. The help mark after it is
        // expected to read that name: "Aide : Accusé de réception".
        auto* pIcon = new QPushButton;
        pIcon->setAccessibleName("Accusé de réception");
        pRow->addWidget(pIcon);
        pRow->addWidget(control(new KSHoverLabel));
    } else if (a_sForm == "help mark laid on a button") {
        auto* pButton = new QPushButton("Mettre à jour");
        (new QHBoxLayout(pForm))->addWidget(pButton);
        // The help mark is a child of the button and in no layout, so the button itself is the
        // only thing beside it; the expected name is "Aide : Mettre à jour".
        control(new KSHoverLabel(pButton));
    } else if (a_sForm == "buddy before the layout") {
        auto* pRow = new QHBoxLayout(pForm);
        pRow->addWidget(label("Voisin"));
        auto* pEdit = control(new QLineEdit);
        pRow->addWidget(pEdit);
        auto* pMessage = label("Saisissez le code");
        pRow->addWidget(pMessage);
        // The buddy is set after the layout is built, with the message to the right of the field.
        // "Voisin" on the left is the other candidate, and the expected name is still the buddy's
        // text.
        pMessage->setBuddy(pEdit);
    } else if (a_sForm == "icon with a tooltip") {
        auto* pRow = new QHBoxLayout(pForm);
        pRow->addWidget(label("Voisin"));
        auto* pIcon = control(new QPushButton);
        // The tooltip is expected to win over the neighbouring label "Voisin".
        pIcon->setToolTip("Supprimer le profil");
        pRow->addWidget(pIcon);
    } else if (a_sForm == "field named by its hint") {
        auto* pColumn = new QVBoxLayout(pForm);
        auto* pPanel = new QWidget;
        auto* pEdit = control(new QLineEdit);
        // The placeholder field is wrapped in its own panel. The label above sits outside that
        // panel, and the placeholder "E-mail" is expected as the name.
        pEdit->setPlaceholderText("E-mail");
        (new QVBoxLayout(pPanel))->addWidget(pEdit);
        pColumn->addWidget(label("avec votre compte"));
        pColumn->addWidget(pPanel);
    } else if (a_sForm == "named by the program") {
        auto* pRow = new QHBoxLayout(pForm);
        pRow->addWidget(label("Voisin"));
        auto* pBox = control(new QCheckBox);
        // A name set by the program is expected unchanged, despite "Voisin" beside the box.
        pBox->setAccessibleName("Contact privé : a@b.c");
        pRow->addWidget(pBox);
    } else if (a_sForm == "switch with the editor's placeholder text") {
        auto* pRow = new QHBoxLayout(pForm);
        pRow->addWidget(label("Autoriser le partage"));
        // The button's own text "PushButton" is expected to be ignored as a name, leaving the
        // label on its left.
        pRow->addWidget(control(new QPushButton("PushButton")));
    } else if (a_sForm == "combo box after its label") {
        auto* pRow = new QHBoxLayout(pForm);
        pRow->addWidget(label("Marge page"));
        auto* pCombo = control(new QComboBox);
        // Index 0, "Petit", is current after addItems; comboBoxNamedByItsEntry moves it to
        // "Moyen".
        pCombo->addItems({"Petit", "Moyen"});
        pRow->addWidget(pCombo);
    } else if (a_sForm == "field under a title with its help and a count") {
        auto* pGrid = new QGridLayout(pForm);
        // Row 0 holds a help mark, its title and a count, and the field spans all three columns
        // below. An empty name is expected, since the title belongs to the help mark.
        pGrid->addWidget(new KSHoverLabel, 0, 0);
        pGrid->addWidget(label("Important"), 0, 1);
        pGrid->addWidget(label("1000"), 0, 2);
        pGrid->addWidget(control(new QLineEdit), 1, 0, 1, 3);
    } else if (a_sForm == "box over the caption of the next field") {
        auto* pColumn = new QVBoxLayout(pForm);
        // The combo box sits right above a caption that leads to the next field; an empty name is
        // expected.
        pColumn->addWidget(control(new QComboBox));
        pColumn->addWidget(label("NOM DU TRANSFERT"));
        pColumn->addWidget(new QLineEdit);
    } else if (a_sForm == "box in a panel over the caption of the next panel's field") {
        // Each in a panel of its own: the box, the caption, then the field.
        auto* pColumn = new QGridLayout(pForm);
        auto* pBoxPanel = new QWidget;
        auto* pBoxRow = new QHBoxLayout(pBoxPanel);
        // The stretch pushes the combo box to the right of its panel. The caption panel below is
        // followed by the field panel that the caption belongs to.
        pBoxRow->addStretch();
        pBoxRow->addWidget(control(new QComboBox));
        auto* pCaptionPanel = new QWidget;
        (new QHBoxLayout(pCaptionPanel))->addWidget(label("NOM DU DOCUMENT"));
        auto* pFieldPanel = new QWidget;
        auto* pFieldGrid = new QGridLayout(pFieldPanel);
        pFieldGrid->addWidget(new QLineEdit, 0, 0);
        pFieldGrid->addWidget(new QPushButton("Mettre à jour un document existant"), 1, 0);
        pColumn->addWidget(pBoxPanel, 0, 0);
        pColumn->addWidget(pCaptionPanel, 1, 0);
        pColumn->addWidget(pFieldPanel, 2, 0);
    } else if (a_sForm == "field in a panel under the caption of its own") {
        // The same form, read from the field: the caption above is its own.
        auto* pColumn = new QGridLayout(pForm);
        auto* pBoxPanel = new QWidget;
        (new QHBoxLayout(pBoxPanel))->addWidget(new QComboBox);
        auto* pCaptionPanel = new QWidget;
        (new QHBoxLayout(pCaptionPanel))->addWidget(label("NOM DU DOCUMENT"));
        auto* pFieldPanel = new QWidget;
        auto* pFieldGrid = new QGridLayout(pFieldPanel);
        // This is the same three-panel column as the previous form, with "control" moved from the
        // combo box to the field, which is expected to get the caption above.
        pFieldGrid->addWidget(control(new QLineEdit), 0, 0);
        pFieldGrid->addWidget(new QPushButton("Mettre à jour un document existant"), 1, 0);
        pColumn->addWidget(pBoxPanel, 0, 0);
        pColumn->addWidget(pCaptionPanel, 1, 0);
        pColumn->addWidget(pFieldPanel, 2, 0);
    } else if (a_sForm == "caption that the form gave to another") {
        auto* pColumn = new QVBoxLayout(pForm);
        auto* pCaption = label("Nom du document");
        pColumn->addWidget(pCaption);
        pColumn->addWidget(control(new QComboBox));
        auto* pEdit = new QLineEdit;
        pColumn->addWidget(pEdit);
        // The caption is directly above the combo box but made the buddy of the field below it, so
        // the combo box is expected to get no name.
        pCaption->setBuddy(pEdit);
    } else if (a_sForm == "help mark beside a field's caption") {
        auto* pColumn = new QVBoxLayout(pForm);
        auto* pRow = new QHBoxLayout;
        auto* pCaption = label("Nom du document");
        pRow->addWidget(pCaption);
        pRow->addWidget(control(new KSHoverLabel));
        pColumn->addLayout(pRow);
        auto* pEdit = new QLineEdit;
        pColumn->addWidget(pEdit);
        // The caption is the field's buddy, yet the help mark in its row is expected to take it:
        // "Aide : Nom du document".
        pCaption->setBuddy(pEdit);
    } else if (a_sForm == "icon beside a status") {
        auto* pRow = new QHBoxLayout(pForm);
        pRow->addWidget(label("Votre transfert inclut 3 fichiers."));
        // A button with no text sits beside a status sentence; an empty name is expected.
        pRow->addWidget(control(new QPushButton));
    } else if (a_sForm == "field past a separator and another field") {
        auto* pRow = new QHBoxLayout(pForm);
        pRow->addWidget(label("Serveur"));
        pRow->addWidget(new QLineEdit);
        // The ":" label lies between the two fields, and "Serveur" names the first field. The
        // second field, which is the control, is expected to get nothing.
        pRow->addWidget(label(":"));
        pRow->addWidget(control(new QLineEdit));
    } else if (a_sForm == "arrow under a list, beside a page count") {
        auto* pColumn = new QVBoxLayout(pForm);
        pColumn->addWidget(label("Liste des contacts"));
        pColumn->addWidget(new QListWidget);
        auto* pRow = new QHBoxLayout;
        // The page count "/ 5" is left of the textless arrow, and the list's title is above the
        // list. Neither is expected as the arrow's name.
        pRow->addWidget(label("/ 5"));
        pRow->addWidget(control(new QPushButton));
        pColumn->addLayout(pRow);
    }
    return pForm;
}

} // namespace

// Each private slot below is run by QTest in declaration order, with its _data slot supplying the
// rows.
class TestAccessibleNames : public QObject
{
    Q_OBJECT

private slots:
    // Called once before the first test function, so every accessible interface queried below is
    // created after the install.
    void initTestCase() { KSAccessibility::install(); }

    void namedFromBeside_data()
    {
        // A row gives the key passed to form() and the expected caption; an empty string expects
        // no caption at all.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("name");
        QTest::newRow("box after its label") << "box after its label" << "Répéter";
        QTest::newRow("box before its label") << "box before its label" << "Compresser";
        QTest::newRow("field under its label, past a spacer")
            << "field under its label, past a spacer" << "Saisissez votre adresse";
        QTest::newRow("field in a row of a settings grid") << "field in a row of a settings grid" << "Opacité";
        QTest::newRow("tile: box in a panel, title below")
            << "tile: box in a panel, title below" << "Interdire l'impression";
        QTest::newRow("help mark in the row of its title") << "help mark in the row of its title" << "Aide : Important";
        QTest::newRow("help mark by an icon named by the program")
            << "help mark by an icon named by the program" << "Aide : Accusé de réception";
        QTest::newRow("help mark laid on a button") << "help mark laid on a button" << "Aide : Mettre à jour";
        // From here some row titles differ from the form keys; only the first value after the
        // title is passed to form().
        QTest::newRow("the buddy first") << "buddy before the layout" << "Saisissez le code";
        QTest::newRow("an icon's tooltip first") << "icon with a tooltip" << "Supprimer le profil";
        QTest::newRow("a field's hint before a text further away") << "field named by its hint" << "E-mail";
        QTest::newRow("a name of the program's own is kept") << "named by the program" << "Contact privé : a@b.c";
        QTest::newRow("a placeholder text is no name") << "switch with the editor's placeholder text"
                                                       << "Autoriser le partage";
        // A combo box is named by its entry; its label is the caption it
        // points to.
        QTest::newRow("a combo box's caption: its label") << "combo box after its label" << "Marge page";
        // No name rather than a wrong one.
        QTest::newRow("not a help's title over a field") << "field under a title with its help and a count" << "";
        QTest::newRow("not the caption of the field below") << "box over the caption of the next field" << "";
        QTest::newRow("not the caption of the next panel's field")
            << "box in a panel over the caption of the next panel's field" << "";
        QTest::newRow("a field's caption in the panel above")
            << "field in a panel under the caption of its own" << "NOM DU DOCUMENT";
        QTest::newRow("not a label the form gave to another") << "caption that the form gave to another" << "";
        QTest::newRow("a help mark explains a field's caption") << "help mark beside a field's caption"
                                                                << "Aide : Nom du document";
        QTest::newRow("not a status beside a button") << "icon beside a status" << "";
        QTest::newRow("not a separator, nor another field's label")
            << "field past a separator and another field" << "";
        QTest::newRow("not a count, nor the title over the list above")
            << "arrow under a list, beside a page count" << "";
    }

    void namedFromBeside()
    {
        QFETCH(QString, form);
        QFETCH(QString, name);
        // The unique_ptr deletes the form and all its children when the function returns,
        // including the early return of a failed QVERIFY or QCOMPARE.
        std::unique_ptr<QWidget> pForm(::form(form));
        pForm->show();
        // Names are asked for only once the window is exposed, with its widgets shown and laid
        // out.
        QVERIFY(QTest::qWaitForWindowExposed(pForm.get()));
        auto* pControl = pForm->findChild<QWidget*>("control");
        QVERIFY(pControl);
        // The control's accessible interface goes to captionOf, and its result must equal the
        // row's expected name, "" included.
        QCOMPARE(vorntest::captionOf(QAccessible::queryAccessibleInterface(pControl)), name);
    }

    // A combo box is named by the entry it shows, as Qt names it on Linux,
    // and points to the label beside it, which readers say before the
    // entry; a caption of the program's own, shown by no label, is its
    // description. With no entry, the hint shown in its place names it.
    void comboBoxNamedByItsEntry()
    {
        std::unique_ptr<QWidget> pForm(form("combo box after its label"));
        auto* pCombo = pForm->findChild<QComboBox*>("control");
        // Index 1 makes the shown entry "Moyen", so the name checked below follows the current
        // entry rather than the first item.
        pCombo->setCurrentIndex(1);
        pForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(pForm.get()));
        QAccessibleInterface* pObject = QAccessible::queryAccessibleInterface(pCombo);
        QCOMPARE(pObject->text(QAccessible::Name), QString("Moyen"));
        // Exactly one Label relation is expected. findChild<QLabel*>() with no name matches the
        // form's only QLabel, "Marge page".
        const auto lLabels = pObject->relations(QAccessible::Label);
        QCOMPARE(lLabels.size(), 1);
        QCOMPARE(lLabels.first().first->object(), pForm->findChild<QLabel*>());
        QCOMPARE(pObject->text(QAccessible::Description), QString());

        // After a name is set by the program, Name still follows the entry and the set text moves
        // to Description.
        pCombo->setAccessibleName("Marge de la page");
        QCOMPARE(pObject->text(QAccessible::Name), QString("Moyen"));
        QCOMPARE(pObject->text(QAccessible::Description), QString("Marge de la page"));

        // Index -1 leaves no current entry, so the placeholder shown in its place becomes the
        // name.
        pCombo->setCurrentIndex(-1);
        pCombo->setPlaceholderText("Choisir une marge");
        QCOMPARE(pObject->text(QAccessible::Name), QString("Choisir une marge"));
    }

    // A field named by the label the form made its buddy is named as that
    // label shows: without the "&" that marks its shortcut ("&&" shows one).
    void buddyNamedAsItShows_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("name");
        // Cases: one "&" before a letter is dropped, and "&&" shows a single "&".
        QTest::newRow("a shortcut") << "&Rouge :" << "Rouge :";
        QTest::newRow("a shortcut inside") << "Te&inte :" << "Teinte :";
        QTest::newRow("an ampersand shown") << "Nom && prénom" << "Nom & prénom";
    }

    void buddyNamedAsItShows()
    {
        QFETCH(QString, label);
        QFETCH(QString, name);
        // The form lives on the stack. Its children are created with new and parented through the
        // layout, so its destructor deletes them.
        QWidget oForm;
        auto* pRow = new QHBoxLayout(&oForm);
        auto* pLabel = new QLabel(label);
        auto* pField = new QLineEdit;
        pLabel->setBuddy(pField);
        pRow->addWidget(pLabel);
        pRow->addWidget(pField);
        oForm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oForm));
        QCOMPARE(QAccessible::queryAccessibleInterface(pField)->text(QAccessible::Name), name);
    }

    // The colour dialog's fields, in the languages of Qt's own texts: named
    // as their labels show, without a shortcut's "&".
    void colourDialogFieldsNamedAsShown_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("French") << "fr";
        // An empty language loads no translator, so Qt's untranslated English texts are shown.
        QTest::newRow("English") << "";
    }

    void colourDialogFieldsNamedAsShown()
    {
        QFETCH(QString, language);
        QTranslator oQt;
        if (!language.isEmpty()) {
            // The row fails here if Qt's French translation file cannot be loaded from Qt's
            // translations directory.
            QVERIFY(oQt.load("qtbase_" + language, QLibraryInfo::location(QLibraryInfo::TranslationsPath)));
            QCoreApplication::installTranslator(&oQt);
        }
        // The option keeps the dialog made of Qt widgets, so findChildren can reach its labels and
        // fields.
        QColorDialog oDialog(QColor("#102030"));
        oDialog.setOption(QColorDialog::DontUseNativeDialog);
        oDialog.show();
        // The exposure result is only checked after the loop and the translator's removal.
        const bool bExposed = QTest::qWaitForWindowExposed(&oDialog);
        QStringList lNames;
        for (const QLabel* pLabel : oDialog.findChildren<QLabel*>()) {
            // The fields: the colour grids have names of their own.
            QWidget* pField = pLabel->buddy();
            // Labels are skipped when they have no buddy, are hidden, or have a buddy that is
            // neither a spin box nor a line edit.
            if (!pField || !pLabel->isVisible() || !(pField->inherits("QAbstractSpinBox") || pField->inherits("QLineEdit")))
                continue;
            QString sShown = pLabel->text();
            // Each "&" with the character after it becomes that character: "&Rouge :" gives "Rouge
            // :" and "&&" gives "&". A lone trailing "&" has nothing after it and stays.
            sShown.replace(QRegularExpression("&(.)"), "\\1");
            // Names are collected so the checks after the loop can count them and look for the red
            // field's label.
            lNames << QAccessible::queryAccessibleInterface(pLabel->buddy())->text(QAccessible::Name);
            QCOMPARE(lNames.last(), sShown);
        }
        // The language stays the dialog's while it is read.
        QCoreApplication::removeTranslator(&oQt);
        QVERIFY(bExposed);
        // Hue, saturation, value, red, green, blue, alpha, HTML.
        QVERIFY2(lNames.size() >= 7, qPrintable(lNames.join(" | ")));
        // The red field's text in the requested language proves the translation reached the
        // dialog.
        QVERIFY2(lNames.contains(language == "fr" ? "Rouge :" : "Red:"), qPrintable(lNames.join(" | ")));
    }

    // A help mark also says its help, the text the mouse shows.
    void helpMarkSaysItsHelp()
    {
        std::unique_ptr<QWidget> pForm(form("help mark in the row of its title"));
        // The form's only KSHoverLabel is the help mark, which is also the control.
        auto* pHelp = pForm->findChild<KSHoverLabel*>();
        // The text is set directly before the form is shown, and the mark's Description must equal
        // it.
        pHelp->m_sText = "Ce message n'est pas chiffré.";
        pForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(pForm.get()));
        QCOMPARE(QAccessible::queryAccessibleInterface(pHelp)->text(QAccessible::Description),
                 QString("Ce message n'est pas chiffré."));
    }
};

// QTEST_MAIN creates the application and runs the class's test slots. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
