// The program's language reaches Qt's own dialogs too: a file chooser opened
// on a French or Spanish screen speaks French or Spanish.
#include "core/vorntranslations.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace kestrane;

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a language code with the texts Qt's file dialog should show in that language,
    // plus one of the program's own texts, so both translation sources are checked together.
    void fileDialogInTheProgramsLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("lookIn");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("programText");
        // The '&' in each expected text is the shortcut marker that Qt keeps inside label and
        // button texts, so it is compared as written.
        QTest::newRow("French") << "fr" << QString::fromUtf8("Voir dans :") << QString::fromUtf8("&Nom de fichier :")
                                << "&Enregistrer"
                                << "Annuler" << "Sauvegarde d'une copie";
        QTest::newRow("Spanish") << "es" << "Ver en:" << "&Nombre de fichero:" << "&Guardar" << "Cancelar"
                                 << "Guardar una copia";
        QTest::newRow("English") << "en" << "Look in:" << "File &name:" << "&Save" << "Cancel" << "Saving a copy";
    }

    // Runs once per data row, after installing that row's language for the whole application.
    void fileDialogInTheProgramsLanguage()
    {
        QFETCH(QString, language);
        QObject oOwner;
        // The translation files are looked for in the absolute directory of the program file.
        VornTranslations::install(language, QFileInfo(QStringLiteral(VORN_PROGRAM)).absolutePath(), &oOwner);

        QFileDialog oDialog(nullptr, QStringLiteral("copie"));
        // Only Qt's own widget dialog has child widgets that findChild can reach by object name.
        oDialog.setOption(QFileDialog::DontUseNativeDialog);
        // Save mode is what gives the button box a Save button rather than an Open one.
        oDialog.setAcceptMode(QFileDialog::AcceptSave);
        oDialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oDialog));
        QTEST(oDialog.findChild<QLabel*>("lookInLabel")->text(), "lookIn");
        QTEST(oDialog.findChild<QLabel*>("fileNameLabel")->text(), "fileName");
        auto* pButtons = oDialog.findChild<QDialogButtonBox*>("buttonBox");
        QTEST(pButtons->button(QDialogButtonBox::Save)->text(), "save");
        QTEST(pButtons->button(QDialogButtonBox::Cancel)->text(), "cancel");
        // The program's own texts are there alongside.
        QTEST(QCoreApplication::translate("kestrane::VornPrinterOutputs", "Sauvegarde d'une copie"), "programText");
    }
};

// A full application rather than a GUI-less one, because this test opens and shows a dialog.
QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
