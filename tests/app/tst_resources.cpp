// The pictures and fonts the program loads from its embedded resources: every
// name the forms and screens use must be there, at the size its label or button
// was laid out for, and the start-up font registration must bring all eleven
// faces in.
#include "app/vornapplication.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QPixmap>
#include <QSet>
#include <QtTest>

namespace {

// Checks that the program's embedded pictures and fonts are present and usable. The g_aImages
// table lists every picture with its expected pixel size. images_data turns each entry into a test
// row, and images loads each one and checks its size. noStrayImages walks the resource folder the
// other way, rejecting any file the table does not name. fonts runs the start-up font registration
// and needs a process in which no application font was added before it, because it reads font ids
// from 0.
struct ImageEntry
{
    // Bare file name. It serves both as the data row's tag and as the suffix appended to
    // g_sPrefix, so it must match the embedded name exactly, spaces included.
    const char* m_pName;
    // Expected width in pixels, compared with the loaded QPixmap's size.
    int m_nWidth;
    int m_nHeight;
};

// Names exactly as the forms spell them (two of them hold a space).
const ImageEntry g_aImages[] = {
        {"Envoi_vornfilesTRANFERT_01.png", 790, 586},
        {"Envoi_vornfilesTRANFERT_01_EN.png", 790, 586},
        {"Envoi_vornfilesTRANFERT_01_ES.png", 790, 586},
        {"Envoi_vornfilesTRANFERT_02.png", 790, 586},
        {"Envoi_vornfilesTRANFERT_02_EN.png", 790, 586},
        {"Envoi_vornfilesTRANFERT_02_ES.png", 790, 586},
        {"Envoi_vornfilesTRANFERT_03.png", 790, 586},
        {"Envoi_vornfilesTRANFERT_03_EN.png", 790, 586},
        {"Envoi_vornfilesTRANFERT_03_ES.png", 790, 586},
        {"Envoi_vornfilesTRANFERT_04.png", 790, 586},
        {"Envoi_vornfilesTRANFERT_04_EN.png", 790, 586},
        {"Envoi_vornfilesTRANFERT_04_ES.png", 790, 586},
        {"Envoi_vornfiles_01.png", 790, 534},
        {"Envoi_vornfiles_01_EN.png", 790, 534},
        {"Envoi_vornfiles_01_ES.png", 790, 534},
        {"Envoi_vornfiles_02.png", 790, 534},
        {"Envoi_vornfiles_02_EN.png", 790, 534},
        {"Envoi_vornfiles_02_ES.png", 790, 534},
        {"Envoi_vornfiles_03.png", 790, 534},
        {"Envoi_vornfiles_03_EN.png", 790, 534},
        {"Envoi_vornfiles_03_ES.png", 790, 534},
        {"Envoi_vornfiles_04.png", 790, 534},
        {"Envoi_vornfiles_04_EN.png", 790, 534},
        {"Envoi_vornfiles_04_ES.png", 790, 534},
        {"Watermark_export_attention.png", 18, 18},
        {"ackMenu.png", 24, 21},
        {"ack_off.png", 32, 24},
        {"ack_on.png", 32, 24},
        {"arrow_sort_down.png", 18, 24},
        {"arrow_sort_down_off.png", 18, 24},
        {"arrow_sort_up.png", 18, 24},
        {"arrow_sort_up_off.png", 18, 24},
        {"authentification_fond.png", 790, 244},
        {"authentification_icon_mail.png", 31, 23},
        {"btn_droit_lecture_blanc.png", 18, 18},
        {"btn_position_centercenter_dis.png", 26, 29},
        {"btn_position_centercenter_off.png", 26, 29},
        {"btn_position_centercenter_on.png", 26, 29},
        {"btn_position_centerleft_dis.png", 26, 29},
        {"btn_position_centerleft_off.png", 26, 29},
        {"btn_position_centerleft_on.png", 26, 29},
        {"btn_position_centerright_dis.png", 26, 29},
        {"btn_position_centerright_off.png", 26, 29},
        {"btn_position_centerright_on.png", 26, 29},
        {"btn_position_downcenter_dis.png", 26, 29},
        {"btn_position_downcenter_off.png", 26, 29},
        {"btn_position_downcenter_on.png", 26, 29},
        {"btn_position_downleft_dis.png", 26, 29},
        {"btn_position_downleft_off.png", 26, 29},
        {"btn_position_downleft_on.png", 26, 29},
        {"btn_position_downright_dis.png", 26, 29},
        {"btn_position_downright_off.png", 26, 29},
        {"btn_position_downright_on.png", 26, 29},
        {"btn_position_topcenter_dis.png", 26, 29},
        {"btn_position_topcenter_off.png", 26, 29},
        {"btn_position_topcenter_on.png", 26, 29},
        {"btn_position_topleft_dis.png", 26, 29},
        {"btn_position_topleft_off.png", 26, 29},
        {"btn_position_topleft_on.png", 26, 29},
        {"btn_position_topright_dis.png", 26, 29},
        {"btn_position_topright_off.png", 26, 29},
        {"btn_position_topright_on.png", 26, 29},
        {"btn_supprimer.png", 18, 18},
        {"btn_supprimer_contact.png", 24, 24},
        {"btn_supprimer_gray.png", 20, 20},
        {"btn_tous_lecteurs.png", 27, 27},
        {"btn_tous_lecteurs_bg_non.png", 61, 31},
        {"btn_tous_lecteurs_bg_oui.png", 61, 31},
        {"cannot_be_private.png", 42, 16},
        {"closeCross_white.png", 17, 17},
        {"combo_arrow.png", 8, 16},
        {"connexion_icon_reglages.png", 23, 23},
        {"down_arrow.png", 12, 12},
        {"envoi_icon_sucess.png", 70, 70},
        {"eye.png", 24, 16},
        {"filter.png", 24, 24},
        {"folder.png", 20, 20},
        {"font_bold_dis.png", 26, 29},
        {"font_bold_off.png", 26, 29},
        {"font_bold_on.png", 26, 29},
        {"font_italic_dis.png", 26, 29},
        {"font_italic_off.png", 26, 29},
        {"font_italic_on.png", 26, 29},
        {"font_souligne_dis.png", 26, 29},
        {"font_souligne_off.png", 26, 29},
        {"font_souligne_on.png", 26, 29},
        {"greenLock.png", 20, 20},
        {"greenLockMini.png", 10, 12},
        {"group_user.png", 24, 24},
        {"ico_deconnection.png", 17, 20},
        {"icon_infos.png", 32, 32},
        {"icon_infos_vorn.png", 24, 24},
        {"icon_moins.png", 16, 16},
        {"icon_plus.png", 16, 16},
        {"loader.png", 85, 85},
        {"loupe.png", 24, 24},
        {"options_icon_capture.png", 94, 94},
        {"options_icon_filigrane.png", 90, 90},
        {"options_icon_impression.png", 94, 94},
        {"options_icon_mentions.png", 94, 94},
        {"options_icon_motscles.png", 44, 44},
        {"options_icon_periode.png", 94, 94},
        {"options_icon_telechargement.png", 94, 94},
        {"precedent blanc.png", 16, 16},
        {"precedent.png", 16, 16},
        {"private-gray.png", 42, 16},
        {"private.png", 42, 16},
        {"proxy_checkbox-.png", 23, 23},
        {"proxy_checkbox-checked.png", 23, 23},
        {"proxy_checkbox-circle-.png", 20, 20},
        {"proxy_checkbox-circle-checked.png", 20, 20},
        {"proxy_checkbox-vorn.png", 23, 23},
        {"single_user.png", 24, 24},
        {"sort.png", 24, 24},
        {"suivant blanc.png", 16, 16},
        {"suivant.png", 16, 16},
        {"transfer_circle.png", 156, 156},
        {"tutoriel_fond_chiffrement.png", 513, 475},
        {"tutoriel_icon_checkx3.png", 29, 29},
        {"tutoriel_icon_listex3.png", 7, 13},
        {"tutoriel_illu_impression.png", 156, 156},
        {"up_arrow.png", 12, 12},
        {"vertlogo.png", 106, 108},
        {"vornFilesLogo.png", 220, 66},
        {"vornpass.png", 92, 108},
};

// The ":/" scheme reads from Qt's compiled-in resources. images relies on the first two characters
// being ":/" when it rewrites the path, and noStrayImages lists this same folder.
const QString g_sPrefix = QStringLiteral(":/images/Resources/");

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    // One row per table entry: {"eye.png", 24, 16} becomes row "eye.png" with path
    // ":/images/Resources/eye.png" and size QSize(24, 16).
    void images_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        for (const ImageEntry& oEntry : g_aImages)
            QTest::newRow(oEntry.m_pName) << g_sPrefix + QString::fromUtf8(oEntry.m_pName)
                                          << QSize(oEntry.m_nWidth, oEntry.m_nHeight);
    }

    // Runs once per row of images_data.
    void images()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        const QPixmap oPixmap(path);
        // A null pixmap means the resource is absent or could not be decoded; the path is given as
        // the failure message so the row names the file.
        QVERIFY2(!oPixmap.isNull(), qPrintable(path));
        // Checked only after the null test, since a null pixmap has an empty size and would fail
        // here with a less telling message.
        QCOMPARE(oPixmap.size(), size);
        // Some screens spell the same resource "://images/...".
        QVERIFY(!QPixmap(QStringLiteral("://") + path.mid(2)).isNull());
    }

    // The opposite check to images: images proves every listed name exists, and this proves
    // nothing exists that is unlisted.
    void noStrayImages()
    {
        // A picture embedded under a name no screen asks for is almost always a
        // misspelt copy of one that is missing.
        QSet<QString> oKnown;
        // Names are kept bare to match QDirIterator::fileName, which drops the folder.
        for (const ImageEntry& oEntry : g_aImages)
            oKnown.insert(QString::fromUtf8(oEntry.m_pName));
        QStringList oStray;
        // Without the Subdirectories flag only the direct entries of the prefix folder are
        // visited.
        QDirIterator oIt(g_sPrefix);
        while (oIt.hasNext()) {
            oIt.next();
            if (!oKnown.contains(oIt.fileName()))
                oStray << oIt.fileName();
        }
        QVERIFY2(oStray.isEmpty(), qPrintable(oStray.join(QStringLiteral(", "))));
        // std::size counts table entries, including any name written twice, while entryList counts
        // distinct files. A duplicated table name therefore makes the counts differ even though
        // the set check above passes.
        QCOMPARE(QDir(g_sPrefix).entryList(QDir::Files).size(), int(std::size(g_aImages)));
    }

    void fonts()
    {
        // Snapshot taken before registration so the last check can show that VornPrinter came from
        // registerVornFonts and not from the system.
        const QStringList oBefore = QFontDatabase().families();
        kestrane::registerVornFonts();

        // A fresh process numbers its application fonts from 0: the eleven
        // faces must each have come in with a family.
        QStringList oLoaded;
        // Ids 0 to 10 are the eleven faces. applicationFontFamilies returns an empty list for an
        // id that was never handed out or failed to load, which is what the message reports.
        for (int nId = 0; nId < 11; ++nId) {
            const QStringList oFamilies = QFontDatabase::applicationFontFamilies(nId);
            QVERIFY2(!oFamilies.isEmpty(), qPrintable(QStringLiteral("font %1 did not load").arg(nId)));
            oLoaded << oFamilies;
        }
        // An empty list at id 11 shows that registration added no twelfth face.
        QVERIFY(QFontDatabase::applicationFontFamilies(11).isEmpty());
        // Counts entries, not distinct names, so ten faces each reporting the single family "Open
        // Sans" give 10. A face reporting two families would change the count.
        QCOMPARE(oLoaded.count(QStringLiteral("Open Sans")), 10);
        // The last collected family comes from the highest id, so the printer face must be
        // registered after the ten Open Sans faces.
        QCOMPARE(oLoaded.last(), QStringLiteral("VornPrinter"));

        // Reads the database again to confirm that the registered families are visible to ordinary
        // font lookup, not only through their ids.
        const QStringList oFamilies = QFontDatabase().families();
        QVERIFY(oFamilies.contains(QStringLiteral("Open Sans")));
        QVERIFY(oFamilies.contains(QStringLiteral("VornPrinter")));
        // Without this, VornPrinter being installed on the machine would let the checks above pass
        // even if registration had brought nothing in.
        QVERIFY(!oBefore.contains(QStringLiteral("VornPrinter")));
    }
};

// QTEST_MAIN supplies main, builds the application object QPixmap needs, and runs every private
// slot with its _data rows.
QTEST_MAIN(TestResources)
#include "tst_resources.moc"
