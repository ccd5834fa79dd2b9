// Questions whose yes loses something (the print job, unsaved MANAGE changes,
// a transfer, recipients, an address typed but not added, the rights of the
// recipients a reader added, a transfer entry), answered from the keyboard: a
// Return, a keypad Enter, an Escape or a Space struck by habit keep what
// would be lost; only a deliberate Tab to the yes button goes on. Every
// question marks the button that Return presses.
#include "app/vornprinterwindow.h"
#include "protection/vornmanagercontroller.h"
#include "protection/vornprintercontroller.h"
#include "recipients/vornenlistmentcontact.h"
#include "recipients/vornprintercontactcell.h"
#include "recipients/vornprinterenlistment.h"
#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferdetailmodel.h"
#include "transfer/vorntransferdetails.h"
#include "transfer/vorntransferentry.h"
#include "widgets/ksmessageboxyn.h"

#include "common/colours.h"
#include "common/testsupport.h"
#include "signin/dialogdriver.h"
#include "transfer/transferfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtEndian>
#include <QtTest>

#include <functional>

using namespace kestrane;
using vorntest::whenShown;

namespace {

// A claimed print job as the print back end leaves it.
struct SpoolJob
{
    QTemporaryDir folder;
    QString base = QStringLiteral("job1");

    SpoolJob()
    {
        QByteArray oInfo(1, 'x');
        const QByteArray oTitle("Rapport annuel");
        const qint32 nLength = qToLittleEndian<qint32>(oTitle.size());
        oInfo.append(reinterpret_cast<const char*>(&nLength), 4);
        oInfo.append(oTitle);
        QDir(folder.path()).mkpath(QStringLiteral("working"));
        vorntest::writeFile(path(".info"), oInfo);
        vorntest::writeFile(path(".ps"), "%!PS\n");
        vorntest::writeFile(folder.path() + "/working/" + base + ".lock", QByteArray(8, '\0'));
    }
    QString path(const char* a_sSuffix) const { return folder.path() + '/' + base + QLatin1String(a_sSuffix); }
    int filesLeft() const
    {
        return int(QFile::exists(path(".info"))) + int(QFile::exists(path(".ps")))
               + int(QFile::exists(folder.path() + "/working/" + base + ".lock"));
    }
};

// What the question showed before the keys went in.
struct Seen
{
    QString text;
    bool noIsDefault = false;
    bool yesIsDefault = false;
    // Contrast between a button's edge and its fill: the mark of the button
    // that Return presses.
    double noEdge = 1.0;
    double yesEdge = 1.0;
};

double edgeContrast(QPushButton* a_pButton)
{
    const QImage oImage = a_pButton->grab().toImage();
    const int y = oImage.height() / 2;
    return vorntest::contrast(oImage.pixelColor(1, y), oImage.pixelColor(6, y));
}

// Types the keys into the question as soon as it shows.
std::unique_ptr<vorntest::DialogWatch> answerWithKeys(const QString& a_sKeys, Seen& a_rSeen)
{
    return whenShown<KSMessageBoxYN>([a_sKeys, &a_rSeen](KSMessageBoxYN* a_pBox) {
        auto* pNo = a_pBox->findChild<QPushButton*>("noBtn");
        auto* pYes = a_pBox->findChild<QPushButton*>("yesBtn");
        a_rSeen.text = a_pBox->findChild<QLabel*>("message")->text();
        a_rSeen.noIsDefault = pNo->isDefault();
        a_rSeen.yesIsDefault = pYes->isDefault();
        a_rSeen.noEdge = edgeContrast(pNo);
        a_rSeen.yesEdge = edgeContrast(pYes);
        QPointer<KSMessageBoxYN> pAlive(a_pBox);
        for (const QString& sKey : a_sKeys.split(' ', Qt::SkipEmptyParts)) {
            if (!pAlive)
                break;
            const Qt::Key eKey = sKey == "Tab"      ? Qt::Key_Tab
                                 : sKey == "Enter"  ? Qt::Key_Enter
                                 : sKey == "Escape" ? Qt::Key_Escape
                                 : sKey == "Space"  ? Qt::Key_Space
                                                    : Qt::Key_Return;
            QWidget* pTarget = a_pBox->focusWidget() ? a_pBox->focusWidget() : a_pBox;
            QTest::keyClick(pTarget, eKey);
        }
        // Whatever the keys did, the question ends here: a box still open
        // after them is answered no, and the row fails on what it saw.
        if (pAlive && pAlive->isVisible())
            pAlive->done(-1);
    });
}

// Runs the step inside the application's loop, as the program does, so that
// a quit reaches a loop; the loop ends after the step either way.
void runStep(const std::function<void()>& a_fStep)
{
    QTimer::singleShot(0, [a_fStep] {
        a_fStep();
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
}

QPushButton* visibleIn(QWidget* a_pParent, const QString& a_sName)
{
    for (QPushButton* pButton : a_pParent->findChildren<QPushButton*>(a_sName))
        if (pButton->isVisible())
            return pButton;
    return nullptr;
}

} // namespace

class TestSafeQuestions : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_oFiles;

    QString at(const char* a_sName) const { return m_oFiles.path() + '/' + QLatin1String(a_sName); }

    // Asks the question of a_sQuestion with the keys; whether what the yes
    // would lose was lost, and the question's text.
    bool ask(const QString& a_sQuestion, const QString& a_sKeys, Seen& a_rSeen)
    {
        if (a_sQuestion == "print quit") {
            SpoolJob oJob;
            VornPrinterController oController(oJob.folder.path(), oJob.base);
            oController.launch();
            auto pWatch = answerWithKeys(a_sKeys, a_rSeen);
            runStep([&oController] { oController.m_pWindow->close(); });
            return oJob.filesLeft() == 0 && oController.m_bCancel;
        }
        if (a_sQuestion == "manage quit") {
            VornManagerController oController(at("copie.vorn"), true);
            oController.launch();
            auto pWatch = answerWithKeys(a_sKeys, a_rSeen);
            runStep([&oController] { oController.m_pWindow->close(); });
            return oController.m_bCancel;
        }
        if (a_sQuestion == "transfer quit") {
            VornTransferController oController({at("a.txt")});
            oController.launch();
            auto pWatch = answerWithKeys(a_sKeys, a_rSeen);
            runStep([&oController] { oController.m_pWindow->close(); });
            return oController.m_bCancel;
        }
        if (a_sQuestion == "remove all recipients") {
            VornPrinterController oController(m_oFiles.path(), QStringLiteral("none"));
            VornPrinterWindow oWindow(oController, true);
            auto* pScreen = new VornPrinterEnlistment(oController, false);
            oWindow.setScreen(pScreen);
            oWindow.show();
            pScreen->addContactMail({new VornEnlistmentContact("moi@vornfiles.test", true)});
            pScreen->addContactMail({new VornEnlistmentContact("un@exemple.fr", false),
                                     new VornEnlistmentContact("deux@exemple.fr", false)});
            const int nBefore = VornEnlistmentContact::getOwner(pScreen->contacts())->m_lChildren.size();
            auto pWatch = answerWithKeys(a_sKeys, a_rSeen);
            QTest::mouseClick(pScreen->findChild<QPushButton*>("deleteAll"), Qt::LeftButton);
            const int nAfter = VornEnlistmentContact::getOwner(pScreen->contacts())->m_lChildren.size();
            const VornEnlistmentContactList lRecords = pScreen->contacts();
            oWindow.setScreen(nullptr);
            delete pScreen;
            qDeleteAll(lRecords);
            return nBefore == 2 && nAfter == 0;
        }
        if (a_sQuestion == "send without the typed address" || a_sQuestion == "take the rights of those below") {
            VornPrinterController oController(m_oFiles.path(), QStringLiteral("none"));
            VornPrinterWindow oWindow(oController, true);
            auto* pScreen = new VornPrinterEnlistment(oController, false);
            oWindow.setScreen(pScreen);
            oWindow.show();
            // The sender, a reader allowed to share, and one the reader added.
            auto* pOwner = new VornEnlistmentContact("moi@vornfiles.test", true);
            auto* pReader = new VornEnlistmentContact("lectrice@exemple.fr", false);
            auto* pAdded = new VornEnlistmentContact("ajoute@exemple.fr", false);
            pReader->setCanAddRights(true);
            pAdded->setCanAddRights(true);
            pReader->m_lChildren.append(pAdded);
            pOwner->m_lChildren.append(pReader);
            pScreen->addContactMail({pOwner});
            bool bLost = false;
            if (a_sQuestion == "send without the typed address") {
                // The submission goes nowhere: only whether it went counts.
                QObject::disconnect(pScreen, &VornPrinterEnlistment::validateEnlistment, nullptr, nullptr);
                QSignalSpy oSent(pScreen, &VornPrinterEnlistment::validateEnlistment);
                QTest::keyClicks(pScreen->findChild<QLineEdit*>("contactEdit"), "oubli@exemple.fr");
                auto pWatch = answerWithKeys(a_sKeys, a_rSeen);
                QTest::mouseClick(pScreen->findChild<QPushButton*>("validateButton"), Qt::LeftButton);
                bLost = oSent.count() == 1;
            } else {
                VornPrinterContactCell* pRow = nullptr;
                for (auto* pCell : pScreen->findChildren<VornPrinterContactCell*>())
                    if (pCell->contact() == pReader)
                        pRow = pCell;
                if (!pRow)
                    return false;
                auto pWatch = answerWithKeys(a_sKeys, a_rSeen);
                QTest::mouseClick(pRow->findChild<QPushButton*>("rights"), Qt::LeftButton);
                bLost = !pAdded->getCanAddRights();
            }
            const VornEnlistmentContactList lRecords = pScreen->contacts();
            oWindow.setScreen(nullptr);
            delete pScreen;
            qDeleteAll(lRecords);
            return bLost;
        }
        // Removing an entry of a transfer.
        QSettings().remove("WarnToDeleteEntry");
        VornTransferController oController({at("a.txt"), at("b.txt")});
        oController.launch();
        // The entries, as the sign-in reads them.
        bool bTooLarge = false;
        oController.getTransferSize(oController.m_lPaths, bTooLarge, oController.m_lEntries);
        auto* pDetails = new VornTransferDetails(oController, oController.m_pWindow);
        oController.m_pWindow->setScreen(pDetails);
        QApplication::setActiveWindow(oController.m_pWindow);
        const int nBefore = oController.m_lEntries.size();
        VornTransferDetailModel* pModel = pDetails->model();
        const QModelIndexList lFound = pModel->match(pModel->index(0, 0), Qt::DisplayRole, "b.txt (", 1,
                                                     Qt::MatchStartsWith | Qt::MatchRecursive);
        if (lFound.isEmpty())
            return false;
        auto* pTree = pDetails->findChild<QTreeView*>("transferTreeView");
        const QPoint oCentre = pTree->visualRect(lFound.first().siblingAtColumn(2)).center();
        QMouseEvent oMove(QEvent::MouseMove, oCentre, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pTree->viewport(), &oMove);
        QPushButton* pDelete = nullptr;
        for (int i = 0; i < 100 && !pDelete; ++i) {
            pDelete = visibleIn(pTree->viewport(), "deleteButton");
            if (!pDelete)
                QTest::qWait(20);
        }
        if (!pDelete)
            return false;
        auto pWatch = answerWithKeys(a_sKeys, a_rSeen);
        QTest::mouseClick(pDelete, Qt::LeftButton);
        return oController.m_lEntries.size() == nBefore - 1;
    }

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        QVERIFY(m_oFiles.isValid());
        QVERIFY(vorntest::makeFile(at("a.txt"), 10));
        QVERIFY(vorntest::makeFile(at("b.txt"), 10));
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_PRINT_TUTO, true);
    }

    void keys_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("lost");
        // The start of the question's text, which says what yes loses.
        QTest::addColumn<QString>("text");
        const QList<QPair<QString, QString>> lQuestions{
            {"print quit", "Si vous quittez maintenant, le document ne sera pas envoyé et la tâche d'impression sera "
                           "supprimée."},
            {"manage quit", "Si vous quittez maintenant, les modifications des destinataires et des options que vous "
                            "n'avez pas validées seront perdues"},
            {"transfer quit", "Si vous quittez maintenant, le transfert ne sera pas envoyé ; vos fichiers restent sur "
                              "votre disque."},
            {"remove all recipients", "Tous les destinataires seront retirés de la liste."},
            {"send without the typed address", "Vous avez saisi un contact sans confirmer son ajout à la liste."},
            {"take the rights of those below", "Si vous désactivez les droits de ce contact, toutes les personnes "
                                               "ajoutées par lui n'auront plus les droits."},
            {"remove a transfer entry", "Retirer le fichier « b.txt » du transfert ?"}};
        for (const auto& oQuestion : lQuestions) {
            for (const char* sKeys : {"Return", "Enter", "Escape", "Space", "Tab Return"}) {
                const bool bLost = QLatin1String(sKeys) == QLatin1String("Tab Return");
                QTest::newRow(qPrintable(oQuestion.first + ": " + sKeys))
                    << oQuestion.first << QString::fromLatin1(sKeys) << bLost << oQuestion.second;
            }
        }
    }

    void keys()
    {
        QFETCH(QString, question);
        QFETCH(QString, keys);
        QFETCH(bool, lost);
        QFETCH(QString, text);
        Seen oSeen;
        QCOMPARE(ask(question, keys, oSeen), lost);
        QVERIFY2(oSeen.text.startsWith(text), qPrintable(oSeen.text));
        // No is the button Return presses, and it wears the mark; yes does not.
        QVERIFY(oSeen.noIsDefault);
        QVERIFY(!oSeen.yesIsDefault);
        QVERIFY2(oSeen.noEdge >= 3.0, qPrintable(QString::number(oSeen.noEdge)));
        QVERIFY2(oSeen.yesEdge < 1.5, qPrintable(QString::number(oSeen.yesEdge)));
    }

    // A question whose yes loses nothing keeps yes as its Return button, and
    // marks it.
    void otherQuestionsMarkYes()
    {
        KSMessageBoxYN oBox(QStringLiteral("Une mise à jour est disponible. Voulez-vous l'installer ?"),
                            QStringLiteral("Oui"), QStringLiteral("Non"));
        Seen oSeen;
        int nResult = -2;
        {
            auto pWatch = answerWithKeys("Return", oSeen);
            nResult = oBox.exec();
        }
        QCOMPARE(nResult, int(QDialog::Accepted));
        QVERIFY(oSeen.yesIsDefault && !oSeen.noIsDefault);
        QVERIFY2(oSeen.yesEdge >= 3.0, qPrintable(QString::number(oSeen.yesEdge)));
        QVERIFY2(oSeen.noEdge < 1.5, qPrintable(QString::number(oSeen.noEdge)));
    }
};

QTEST_MAIN(TestSafeQuestions)
#include "tst_safequestions.moc"
