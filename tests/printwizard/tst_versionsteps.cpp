// What the steps of a print job sent as a new version hold, through the real
// screens against the local service. Once another computer has changed the
// stored document, the steps hold what the service holds and nothing else
// (no profile applied again: the profile box shows none), the notice names
// what the user had changed in this window that was not sent, and ENVOYER
// sends just that; a service's answer that cannot be kept still tells the
// change. A profile whose recipients would take the place of the stored
// document's asks first, as recipients set by hand do.
#include "recipients/vornenlistmentcontact.h"
#include "recipients/vornprintercontactcell.h"
#include "webservice/kswebserviceutilities.h"
#include "widgets/ksmessageboxyn.h"

#include "common/signedinsession.h"

#include "wizardfixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace kestrane;
using namespace vorntest;

namespace {

const QString kSender = QStringLiteral("etapes@vornfiles.test");
// Removed by another computer while the print job is prepared.
const QString kReader = QStringLiteral("lecteur@vornfiles.test");
const QString kColleague = QStringLiteral("collegue@vornfiles.test");
// A profile whose one recipient is the reader, and one without recipients.
const QString kReaders = QStringLiteral("Lecteurs");
const QString kBare = QStringLiteral("Sans destinataires");

QString isolated(const QString& a_sText)
{
    return QChar(0x2068) + a_sText + QChar(0x2069);
}

// The stored document's recipients: the sender, holding a_lNames.
QString storedUsers(const QStringList& a_lNames)
{
    QJsonArray oChildren;
    for (const QString& sName : a_lNames)
        oChildren.append(QJsonObject{{"username", sName}, {"id", 200 + oChildren.size()}, {"children", QJsonArray()}});
    return QString::fromUtf8(QJsonDocument(QJsonArray{QJsonObject{
                                               {"username", kSender}, {"id", -1}, {"canaddrights", true},
                                               {"children", oChildren}}})
                                 .toJson(QJsonDocument::Compact));
}

// Every address a declaration's recipients hold below the sender, sorted.
QStringList declaredBelowTheSender(const QJsonObject& a_oParams)
{
    QStringList lNames;
    QJsonArray oStack = QJsonDocument::fromJson(a_oParams.value("users").toString().toUtf8()).array();
    while (!oStack.isEmpty()) {
        const QJsonObject oUser = oStack.takeAt(oStack.size() - 1).toObject();
        if (oUser.value("username").toString() != kSender)
            lNames << oUser.value("username").toString();
        for (const QJsonValue& oChild : oUser.value("children").toArray())
            oStack.append(oChild);
    }
    lNames.sort();
    return lNames;
}

// Every recipient below the sender in the records, sorted.
QStringList belowTheSender(const QList<VornEnlistmentContact*>& a_lContacts)
{
    QStringList lNames;
    QList<VornEnlistmentContact*> lStack = a_lContacts;
    while (!lStack.isEmpty()) {
        const VornEnlistmentContact* pContact = lStack.takeLast();
        if (pContact->m_sUserName != kSender)
            lNames << pContact->m_sUserName;
        lStack.append(pContact->m_lChildren);
    }
    lNames.sort();
    return lNames;
}

// The rows of the recipients step's list, each a recipient's cell.
QList<VornPrinterContactCell*> rowsOf(QWidget* a_pRecipients)
{
    QList<VornPrinterContactCell*> lRows;
    auto* pList = a_pRecipients->findChild<QTreeWidget*>("contactList");
    for (QTreeWidgetItemIterator it(pList); *it; ++it) {
        if (auto* pRow = qobject_cast<VornPrinterContactCell*>(pList->itemWidget(*it, 0)))
            lRows << pRow;
    }
    return lRows;
}

// The recipients the step shows, the sender left out, sorted.
QStringList rowsShown(QWidget* a_pRecipients)
{
    QStringList lNames;
    for (VornPrinterContactCell* pRow : rowsOf(a_pRecipients)) {
        if (pRow->mail() != kSender)
            lNames << pRow->mail();
    }
    lNames.sort();
    return lNames;
}

const QString kToldFirst = QString::fromUtf8("Le document a été modifié depuis que vous l'avez choisi, dans une autre "
                                             "fenêtre ou sur un autre ordinateur :\n– Destinataires retirés : ")
                           + isolated(kReader);
const QString kToldOwn = QString::fromUtf8("Vos propres modifications n'ont pas été envoyées et les étapes ne les "
                                           "montrent plus (refaites-les si vous le souhaitez) :");
const QString kToldLast = QString::fromUtf8("Votre document n'a pas été envoyé. Les étapes montrent maintenant le "
                                            "document tel que le serveur VornFiles le détient : vérifiez ses "
                                            "destinataires et ses options, puis envoyez-le.");

QString profileQuestion(const QString& a_sProfile)
{
    return QString::fromUtf8("Appliquer le profil « %1 » remplace ce que vous avez choisi vous-même pour cet envoi : "
                             "les destinataires du document que vous mettez à jour. Voulez-vous appliquer ce profil ?")
        .arg(isolated(a_sProfile));
}

// What a question showed and which button answered it.
struct Asked
{
    int count = 0;
    QString text;
};

// Answers the next question with its yes (a_bYes) or no button, keeping its
// text.
std::unique_ptr<DialogAction<KSMessageBoxYN>> answer(bool a_bYes, Asked& a_rAsked)
{
    return std::make_unique<DialogAction<KSMessageBoxYN>>([a_bYes, &a_rAsked](KSMessageBoxYN* a_pQuestion) {
        ++a_rAsked.count;
        a_rAsked.text = a_pQuestion->findChild<QLabel*>("message")->text();
        QTest::mouseClick(a_pQuestion->findChild<QPushButton*>(a_bYes ? "yesBtn" : "noBtn"), Qt::LeftButton);
    });
}

} // namespace

class TestVersionSteps : public QObject
{
    Q_OBJECT

private:
    LocalService m_oService;
    WizardStarter m_oStarter;
    int m_nJobs = 0;

    QJsonObject lastDeclared(const QString& a_sContentName)
    {
        return m_oService.declarations(a_sContentName).last().toObject().value("params").toObject();
    }

    // A document the sender sent to the reader and the colleague.
    QString storedDocument()
    {
        return m_oService
            .control("documents/add", {{"login", kSender},
                                       {"title", "Rapport annuel"},
                                       {"params", QJsonObject{{"users", storedUsers({kReader, kColleague})},
                                                              {"printable", "true"},
                                                              {"downloadable", "true"}}}})
            .value("contentname")
            .toString();
    }

    // The reader removed from the document by another computer.
    bool readerRemovedElsewhere(const QString& a_sContentName)
    {
        return m_oService
            .control("declarations/add",
                     {{"contentname", a_sContentName}, {"params", QJsonObject{{"users", storedUsers({kColleague})}}}})
            .value("ok")
            .toBool();
    }

    // A new print job on the document step, the document chosen in the
    // picker for its new version.
    std::unique_ptr<WizardController> atDocumentOf(const QString& a_sContentName, PrintJob& a_oJob)
    {
        auto pController = atDocumentStep(m_oStarter, a_oJob, kSender);
        if (!pController)
            return nullptr;
        pController->m_bCountCloses = true;
        return chooseInPicker(*pController, a_sContentName) ? std::move(pController) : nullptr;
    }

    // The profile picked in the document step's box by the keys, a question
    // answered as a_bYes says; true once the box may be used again.
    bool pickProfile(WizardController& a_oController, const QString& a_sName, bool a_bYes, Asked& a_rAsked)
    {
        auto pAnswer = answer(a_bYes, a_rAsked);
        return applyProfile(a_oController, a_sName);
    }

    // The document step's profile box.
    QComboBox* profileBox(WizardController& a_oController)
    {
        return child<QComboBox>(a_oController.window()->currentScreen, "profiles");
    }

    // ENVOYER MAINTENANT from the recipients step: the new version, the
    // third declaration after the stored one and the other computer's, goes
    // to the colleague alone.
    bool sentToTheColleagueAlone(WizardController& a_oController, QWidget* a_pRecipients, const QString& a_sContentName)
    {
        QString sError;
        if (!clickOn(a_pRecipients, "sendNow") || !sendingEnds(a_oController, sError)) {
            qWarning("%s", qPrintable(sError));
            return false;
        }
        const QJsonObject oLast = lastDeclared(a_sContentName);
        return m_oService.declarations(a_sContentName).size() == 3
               && declaredBelowTheSender(oLast) == QStringList{kColleague}
               && oLast.value("version").toString() == QLatin1String("2.0")
               && clickOn(a_oController.window()->currentScreen, "quitBtn");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startService(m_oService, {kSender, kReader, kColleague}, kWizardPassword));
        VornPrinterConfiguration::remove(VornPrinterConfiguration::KEY_PRINT_TUTO);
        SessionController oSaver;
        QVERIFY(signInSession(m_oService, oSaver, kSender, kWizardPassword));
        QCOMPARE(oSaver.saveProfileAs(kBare, true), 0);
        oSaver.document().lContacts << new VornEnlistmentContact(kReader, 31, false);
        QCOMPARE(oSaver.saveProfileAs(kReaders, true), 0);
    }

    void cleanup() { waitForTasks(); }

    // The user changed the recipients in this window (a profile whose
    // recipient took the place of the document's, or a recipient removed by
    // hand), then the other computer removed the reader. The steps show the
    // service's recipients alone, the box no profile; the notice names the
    // user's own change that was not sent, unless the service holds it
    // already; ENVOYER sends what the steps show.
    void ownChangesNotSent_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("removedByHand");
        QTest::addColumn<QStringList>("own");
        const QStringList lColleagueRemoved{QString::fromUtf8("Destinataires retirés : ") + isolated(kColleague)};
        QTest::newRow("a profile's recipient in place of the document's") << kReaders << QString() << lColleagueRemoved;
        QTest::newRow("a recipient removed by hand") << QString() << kColleague << lColleagueRemoved;
        QTest::newRow("removed by hand as the other computer did") << QString() << kReader << QStringList();
    }

    void ownChangesNotSent()
    {
        QFETCH(QString, profile);
        QFETCH(QString, removedByHand);
        QFETCH(QStringList, own);
        const QString sContentName = storedDocument();
        QVERIFY(!sContentName.isEmpty());
        PrintJob oJob(QStringLiteral("job%1").arg(++m_nJobs), kAnnualReport);
        std::unique_ptr<WizardController> pController = atDocumentOf(sContentName, oJob);
        QVERIFY(pController);
        if (!profile.isEmpty()) {
            Asked oAsked;
            QVERIFY(pickProfile(*pController, profile, true, oAsked));
            QCOMPARE(oAsked.count, 1);
        }
        QWidget* pRecipients = toRecipients(*pController);
        QVERIFY(pRecipients);
        if (!removedByHand.isEmpty()) {
            VornPrinterContactCell* pRow = nullptr;
            for (VornPrinterContactCell* pCell : rowsOf(pRecipients)) {
                if (pCell->mail() == removedByHand)
                    pRow = pCell;
            }
            QVERIFY(pRow);
            QTest::mouseClick(pRow->findChild<QPushButton*>("deleteContact"), Qt::LeftButton);
            QTRY_VERIFY(!rowsShown(pRecipients).contains(removedByHand));
        }
        const int nWatermarkSize = pController->getWatermarkProperties().TextSize + 2;
        pController->getWatermarkProperties().TextSize = nWatermarkSize;

        QVERIFY(readerRemovedElsewhere(sContentName));
        QStringList lTold;
        pRecipients = sendNowUntilToldBack(*pController, pRecipients, lTold);
        QString sExpected = kToldFirst + "\n\n";
        if (!own.isEmpty())
            sExpected += kToldOwn + QString::fromUtf8("\n– ") + own.join(QString::fromUtf8("\n– ")) + "\n\n";
        if (!profile.isEmpty())
            sExpected += QString::fromUtf8("Le profil « %1 » n'est plus appliqué à cet envoi.\n\n").arg(isolated(profile));
        QCOMPARE(lTold, QStringList{sExpected + kToldLast});
        QVERIFY(pRecipients);
        QVERIFY(!pController->m_bSent);

        // What the service holds, and no profile; the print options stay.
        QCOMPARE(belowTheSender(pController->document().lContacts), QStringList{kColleague});
        QCOMPARE(rowsShown(pRecipients), QStringList{kColleague});
        QCOMPARE(pController->profileID(), -1);
        QCOMPARE(pController->getWatermarkProperties().TextSize, nWatermarkSize);
        QVERIFY(clickOn(pRecipients, "backButton"));
        QTRY_VERIFY(profileBox(*pController));
        QCOMPARE(profileBox(*pController)->currentIndex(), -1);
        if (!profile.isEmpty()) {
            // Picked again, it asks as it would over any stored document.
            Asked oAsked;
            QVERIFY(pickProfile(*pController, profile, false, oAsked));
            QCOMPARE(oAsked.count, 1);
            QVERIFY2(oAsked.text.contains(QString::fromUtf8(": les destinataires du document que vous mettez à jour")),
                     qPrintable(oAsked.text));
            QCOMPARE(pController->profileID(), -1);
        }
        pRecipients = toRecipients(*pController);
        QVERIFY(pRecipients);
        QCOMPARE(rowsShown(pRecipients), QStringList{kColleague});

        QVERIFY(sentToTheColleagueAlone(*pController, pRecipients, sContentName));
    }

    // A profile picked in the box while the job updates a stored document:
    // when its recipients would take the place of the document's, it asks
    // first, starting on keeping them, whether the document's recipients
    // were seen on the recipients step or not yet read; a profile without
    // recipients replaces none and applies at once.
    void profilePickedForAnUpdate_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("seenFirst");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QStringList>("recipients");
        const QStringList lStored{kColleague, kReader};
        QTest::newRow("asked, kept") << kReaders << false << false << true << lStored;
        QTest::newRow("asked, applied") << kReaders << false << true << true << QStringList{kReader};
        QTest::newRow("recipients seen first: asked, kept") << kReaders << true << false << true << lStored;
        QTest::newRow("no recipients of its own: applied") << kBare << false << true << false << lStored;
    }

    void profilePickedForAnUpdate()
    {
        QFETCH(QString, profile);
        QFETCH(bool, seenFirst);
        QFETCH(bool, yes);
        QFETCH(bool, asked);
        QFETCH(QStringList, recipients);
        const QString sContentName = storedDocument();
        PrintJob oJob(QStringLiteral("job%1").arg(++m_nJobs), kAnnualReport);
        std::unique_ptr<WizardController> pController = atDocumentOf(sContentName, oJob);
        QVERIFY(pController);
        if (seenFirst) {
            QWidget* pRecipients = toRecipients(*pController);
            QVERIFY(pRecipients);
            QCOMPARE(rowsShown(pRecipients), QStringList({kColleague, kReader}));
            QVERIFY(clickOn(pRecipients, "backButton"));
            QTRY_VERIFY(profileBox(*pController));
        }
        const int nProfile = pController->account().oConfiguration.getProfiles().value(profile).first;
        Asked oAsked;
        QVERIFY(pickProfile(*pController, profile, yes, oAsked));
        QCOMPARE(oAsked.count, int(asked));
        if (asked)
            QCOMPARE(oAsked.text, profileQuestion(profile));
        QCOMPARE(pController->profileID(), yes ? nProfile : -1);
        QCOMPARE(profileBox(*pController)->currentText(), yes ? profile : QString());
        QWidget* pRecipients = toRecipients(*pController);
        QVERIFY(pRecipients);
        QCOMPARE(rowsShown(pRecipients), recipients);
        QCOMPARE(belowTheSender(pController->document().lContacts), recipients);
        QVERIFY(clickOn(pRecipients, "backButton"));
        QTRY_VERIFY(profileBox(*pController));
    }

    // The other computer's change comes with an answer that cannot be kept
    // (its password material cut short): the change is told with the
    // failure, and "Réessayer" reads the document again, the print options
    // kept, for the steps to show what the service holds and ENVOYER to
    // send it.
    void changeToldWhenItsAnswerCannotBeKept()
    {
        const QString sContentName = storedDocument();
        PrintJob oJob(QStringLiteral("job%1").arg(++m_nJobs), kAnnualReport);
        std::unique_ptr<WizardController> pController = atDocumentOf(sContentName, oJob);
        QVERIFY(pController);
        QWidget* pRecipients = toRecipients(*pController);
        QVERIFY(pRecipients);
        const int nWatermarkSize = pController->getWatermarkProperties().TextSize + 2;
        pController->getWatermarkProperties().TextSize = nWatermarkSize;
        QVERIFY(readerRemovedElsewhere(sContentName));
        // The next read of the document's options: the one before the
        // declaration.
        m_oService.control("documents/answer",
                           {{"call", "documentsecurity"}, {"set", QJsonObject{{"content_password_crypted", "QUFBQQ=="}}}});

        Asked oAsked;
        auto pRetry = answer(true, oAsked);
        QVERIFY(clickOn(pRecipients, "sendNow"));
        QTRY_COMPARE_WITH_TIMEOUT(oAsked.count, 1, 120000);
        QCOMPARE(oAsked.text, kToldFirst
                                  + QString::fromUtf8("\n\nVotre document n'a pas été envoyé, et le document tel que le "
                                                      "serveur VornFiles le détient maintenant n'a pas pu être "
                                                      "préparé :\n")
                                  + KSWebServiceUtilities::ERROR_MISSING_DATA);
        pRecipients = recipientsReady(*pController);
        QVERIFY(pRecipients);
        QCOMPARE(rowsShown(pRecipients), QStringList{kColleague});
        QCOMPARE(pController->getWatermarkProperties().TextSize, nWatermarkSize);
        QCOMPARE(pController->m_nCloses, 0);

        QVERIFY(sentToTheColleagueAlone(*pController, pRecipients, sContentName));
    }
};

QTEST_MAIN(TestVersionSteps)
#include "tst_versionsteps.moc"
