// A print job sent as a new version of a stored document, through the real
// screens against the local service, while the document changes on the
// service between the document step and the declaration (another computer's
// MANAGE): nothing is declared over the change, the user is told it line by
// line, and the steps show what the service holds, from which the user goes
// on and sends. The same holds with a profile applied on the way; a retry
// after a declaration whose outcome stayed unknown finds it taken, though
// changed since; and a read before the declaration that fails declares
// nothing and says so.
#include "printwizard/vornprinteroutputs.h"
#include "recipients/vornenlistmentcontact.h"
#include "webservice/vornservices_saveprofile.h"
#include "widgets/ksmessageboxyn.h"

#include "common/servicefront.h"
#include "common/signedinsession.h"
#include "common/wrappedkeys.h"

#include "wizardfixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

using namespace kestrane;
using namespace vorntest;

namespace {

const QString kSender = QStringLiteral("versions@vornfiles.test");
// Removed elsewhere while the print job is prepared.
const QString kReader = QStringLiteral("lecteur@vornfiles.test");
const QString kColleague = QStringLiteral("collegue@vornfiles.test");
const QString kProfile = QStringLiteral("Équipe");
const qint64 kStart = 1700000000;
const qint64 kEnd = 1893456000;
const qint64 kShorterEnd = 1800000000;

QWidget* screen(VornPrinterController& a_oController)
{
    return a_oController.window()->currentScreen;
}

QString period(qint64 a_nStart, qint64 a_nEnd)
{
    return QStringLiteral("[\"%1\", \"%2\"]").arg(a_nStart).arg(a_nEnd);
}

// The stored document's recipients: the sender, who may add others as the
// program declares it, holding a_lNames.
QString users(const QStringList& a_lNames)
{
    QJsonArray oChildren;
    for (const QString& sName : a_lNames)
        oChildren.append(QJsonObject{{"username", sName}, {"id", 100 + oChildren.size()}, {"children", QJsonArray()}});
    const QJsonArray oUsers{
        QJsonObject{{"username", kSender}, {"id", -1}, {"canaddrights", true}, {"children", oChildren}}};
    return QString::fromUtf8(QJsonDocument(oUsers).toJson(QJsonDocument::Compact));
}

QJsonArray usersOf(const QJsonObject& a_oParams)
{
    return QJsonDocument::fromJson(a_oParams.value("users").toString().toUtf8()).array();
}

bool holds(const QJsonArray& a_oUsers, const QString& a_sName)
{
    for (const QJsonValue& oUser : a_oUsers) {
        if (oUser.toObject().value("username").toString() == a_sName
            || holds(oUser.toObject().value("children").toArray(), a_sName))
            return true;
    }
    return false;
}

QString dateText(qint64 a_nSeconds)
{
    return QDateTime::fromSecsSinceEpoch(a_nSeconds).toString(QStringLiteral("dd/MM/yyyy HH'h'mm"));
}

const QString kToldFirst = QString::fromUtf8("Le document a été modifié depuis que vous l'avez choisi, dans une autre "
                                             "fenêtre ou sur un autre ordinateur :");
const QString kToldLast = QString::fromUtf8("Votre document n'a pas été envoyé. Les étapes montrent maintenant le "
                                            "document tel que le serveur VornFiles le détient : vérifiez ses "
                                            "destinataires et ses options, puis envoyez-le.");

} // namespace

class TestNewVersion : public QObject
{
    Q_OBJECT

private:
    LocalService m_oService;
    WizardStarter m_oStarter;
    int m_nJobs = 0;

    QJsonArray declarations(const QString& a_sContentName) { return m_oService.declarations(a_sContentName); }

    QJsonObject lastDeclared(const QString& a_sContentName)
    {
        return declarations(a_sContentName).last().toObject().value("params").toObject();
    }

    // A document the sender sent to the reader and the colleague, printing
    // and downloading allowed, under the title of the print jobs.
    QString storedDocument()
    {
        return m_oService
            .control("documents/add", {{"login", kSender},
                                       {"title", "Rapport annuel"},
                                       {"params", QJsonObject{{"users", users({kReader, kColleague})},
                                                              {"printable", "true"},
                                                              {"downloadable", "true"},
                                                              {"period", period(kStart, kEnd)}}}})
            .value("contentname")
            .toString();
    }

    // A new print job on the document step, its document chosen in the
    // picker (and the profile applied when asked), then the recipients step
    // with what the service held.
    QWidget* toRecipientsOf(std::unique_ptr<WizardController>& a_rpController, PrintJob& a_oJob,
                            const QString& a_sContentName, bool a_bProfile = false)
    {
        a_rpController = atDocumentStep(m_oStarter, a_oJob, kSender);
        if (!a_rpController)
            return nullptr;
        a_rpController->m_bCountCloses = true;
        if (!chooseInPicker(*a_rpController, a_sContentName) || (a_bProfile && !applyProfile(*a_rpController, kProfile)))
            return nullptr;
        QWidget* pRecipients = toRecipients(*a_rpController);
        return pRecipients && VornEnlistmentContact::findContact(a_rpController->document().lContacts, kReader) ? pRecipients
                                                                                                       : nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startService(m_oService, {kSender, kReader, kColleague}, kWizardPassword));
        VornPrinterConfiguration::remove(VornPrinterConfiguration::KEY_PRINT_TUTO);
        // A profile without recipients, both rights refused.
        SessionController oSaver;
        QVERIFY(signInSession(m_oService, oSaver, kSender, kWizardPassword));
        QCOMPARE(oSaver.saveProfileAs(kProfile, true), 0);
    }

    void cleanup() { waitForTasks(); }

    // The document changed on the service between the document step and
    // ENVOYER MAINTENANT: a recipient removed, the period shortened, a right
    // taken away. The new version is not declared, the user reads what
    // changed, and the recipients step shows the service's state (the job
    // and the print options kept); ENVOYER MAINTENANT then sends from it.
    void changedBeforeTheDeclaration_data()
    {
        QTest::addColumn<QJsonObject>("meanwhile");
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("profile");
        const QJsonObject oRemoved{{"users", users({kColleague})}};
        const QString sRemoved = QString::fromUtf8("Destinataires retirés : \u2068%1\u2069").arg(kReader);
        QTest::newRow("a recipient removed") << oRemoved << sRemoved << false;
        QTest::newRow("a recipient removed, a profile applied") << oRemoved << sRemoved << true;
        QTest::newRow("the period shortened")
            << QJsonObject{{"period", period(kStart, kShorterEnd)}}
            << QString::fromUtf8("Période de consultation : du %1 au %2").arg(dateText(kStart), dateText(kShorterEnd))
            << false;
        QTest::newRow("printing forbidden") << QJsonObject{{"printable", "false"}}
                                            << QString::fromUtf8("L'impression est maintenant interdite.") << false;
    }

    void changedBeforeTheDeclaration()
    {
        QFETCH(QJsonObject, meanwhile);
        QFETCH(QString, told);
        QFETCH(bool, profile);
        const QString sContentName = storedDocument();
        QVERIFY(!sContentName.isEmpty());
        PrintJob oJob(QStringLiteral("job%1").arg(++m_nJobs), kAnnualReport);
        std::unique_ptr<WizardController> pController;
        QWidget* pRecipients = toRecipientsOf(pController, oJob, sContentName, profile);
        QVERIFY(pRecipients);
        QTest::keyClicks(child<QPlainTextEdit>(pRecipients, "mailNote"), QStringLiteral("Nouvelle version"));
        const int nWatermarkSize = pController->getWatermarkProperties().TextSize + 2;
        pController->getWatermarkProperties().TextSize = nWatermarkSize;

        QVERIFY(m_oService.control("declarations/add", {{"contentname", sContentName}, {"params", meanwhile}})
                    .value("ok")
                    .toBool());
        QStringList lTold;
        pRecipients = sendNowUntilToldBack(*pController, pRecipients, lTold);
        // The profile is no longer applied: the steps hold the service's state alone.
        const QString sProfileTold =
            profile ? QString::fromUtf8("Le profil « \u2068%1\u2069 » n'est plus appliqué à cet envoi.\n\n").arg(kProfile)
                    : QString();
        QCOMPARE(lTold, QStringList{kToldFirst + QString::fromUtf8("\n– ") + told + "\n\n" + sProfileTold + kToldLast});
        QVERIFY(pRecipients);
        QVERIFY(!pController->m_bSent);
        QCOMPARE(declarations(sContentName).size(), 2);

        // The service's state, for the user to go on from; the job, the
        // print options and the mail note stay.
        const bool bRemoved = meanwhile.contains("users");
        const bool bPrintable = meanwhile.value("printable").toString("true") == "true";
        const qint64 nEnd = meanwhile.contains("period") ? kShorterEnd : kEnd;
        QCOMPARE(bool(VornEnlistmentContact::findContact(pController->document().lContacts, kReader)), !bRemoved);
        QVERIFY(VornEnlistmentContact::findContact(pController->document().lContacts, kColleague));
        QCOMPARE(pController->document().bPrintable, bPrintable);
        QCOMPARE(pController->document().oPeriodEnd.toSecsSinceEpoch(), nEnd);
        QCOMPARE(pController->document().sVersion, QString("1.0"));
        QCOMPARE(pController->getWatermarkProperties().TextSize, nWatermarkSize);
        QCOMPARE(child<QPlainTextEdit>(pRecipients, "mailNote")->toPlainText(), QString("Nouvelle version"));
        QVERIFY(QFile::exists(oJob.folder.filePath(oJob.name + ".ps")));
        QVERIFY(!QFile::exists(oJob.folder.filePath("working/" + oJob.name + ".declaring")));

        QVERIFY(clickOn(pRecipients, "sendNow"));
        QString sError;
        QVERIFY2(sendingEnds(*pController, sError), qPrintable(sError));
        QCOMPARE(declarations(sContentName).size(), 3);
        const QJsonObject oLast = lastDeclared(sContentName);
        QCOMPARE(holds(usersOf(oLast), kReader), !bRemoved);
        QVERIFY(holds(usersOf(oLast), kColleague));
        QCOMPARE(oLast.value("printable").toString(), QString(bPrintable ? "true" : "false"));
        QCOMPARE(oLast.value("period").toString(), period(kStart, nEnd));
        QCOMPARE(oLast.value("version").toString(), QString("2.0"));
        QCOMPARE(oLast.value("mailnote").toString(), QString("Nouvelle version"));
        QVERIFY(clickOn(screen(*pController), "quitBtn"));
    }

    // The declaration's answer lost once the service took it, and the
    // service not reachable to say so: the user may retry. Meanwhile another
    // computer's MANAGE removes a recipient over that version (wrapping the
    // sender's content key anew). "Réessayer" finds the service holding
    // this version's content key, drawn by this run alone: it was taken.
    // The job is sent, nothing is declared a second time, and nothing is
    // said of a change.
    void retriedAfterAnUnknownOutcome()
    {
        ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        const auto oClear = qScopeGuard([this] { m_oService.control("fail/clear"); });
        const QString sContentName = storedDocument();
        PrintJob oJob(QStringLiteral("job%1").arg(++m_nJobs), kAnnualReport);
        std::unique_ptr<WizardController> pController;
        QWidget* pRecipients = toRecipientsOf(pController, oJob, sContentName);
        QVERIFY(pRecipients);
        // The declaration comes after one read of the document's options.
        QVERIFY(oFront.applyDeclarationFault("lost, unasked", "/v1/printer/updatedocument", m_oService, QString(), 1));

        QString sAsked;
        bool bChanged = false;
        DialogAction<KSMessageBoxYN> oRetry([&](KSMessageBoxYN* a_pQuestion) {
            sAsked = a_pQuestion->findChild<QLabel*>("message")->text();
            // This version, as the service holds it, with the reader
            // removed and the sender's key wrapped anew.
            QJsonArray oUsers = usersOf(lastDeclared(sContentName));
            QJsonObject oOwner = oUsers.at(0).toObject();
            const QByteArray oKey = unwrapKey(pController->account().oUserKey, 0, oOwner.value("aeskey").toString());
            oOwner.insert("aeskey", wrapKey(pController->account().oUserKey, oKey));
            QJsonArray oChildren;
            for (const QJsonValue& oChild : oOwner.value("children").toArray()) {
                if (oChild.toObject().value("username").toString() != kReader)
                    oChildren.append(oChild);
            }
            oOwner.insert("children", oChildren);
            // No recipients declared: nothing to change, and the test fails
            // on bChanged rather than on a write past the array's end.
            if (!oUsers.isEmpty())
                oUsers.replace(0, oOwner);
            bChanged = !oUsers.isEmpty() && oKey.size() == 32
                       && m_oService
                              .control("declarations/add",
                                       {{"contentname", sContentName},
                                        {"params", QJsonObject{{"users", QString::fromUtf8(QJsonDocument(oUsers).toJson(
                                                                             QJsonDocument::Compact))}}}})
                              .value("ok")
                              .toBool();
            QTest::mouseClick(a_pQuestion->findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
        });
        NoticeReader oNotices;
        QVERIFY(clickOn(pRecipients, "sendNow"));
        QTRY_VERIFY_WITH_TIMEOUT(pController->m_bSent, 120000);
        QCOMPARE(oRetry.m_nSeen, 1);
        QCOMPARE(sAsked, VornPrinterController::mayHaveReceivedText());
        QVERIFY(bChanged);
        QCOMPARE(oNotices.m_lShown, QStringList());
        // The stored one, this run's version and the other computer's change.
        waitForTasks();
        QCOMPARE(declarations(sContentName).size(), 3);
        QCOMPARE(lastDeclared(sContentName).value("version").toString(), QString("2.0"));
        QVERIFY(!holds(usersOf(lastDeclared(sContentName)), kReader));
        QVERIFY(!pController->declarationUncertain());
        QVERIFY(!QFile::exists(oJob.folder.filePath(oJob.name + ".ps")));
    }

    // The read before the declaration loses its answer: nothing is declared,
    // the user is told so, and "Réessayer" reads again and declares once.
    void readBeforeTheDeclarationLost()
    {
        ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        const QString sContentName = storedDocument();
        PrintJob oJob(QStringLiteral("job%1").arg(++m_nJobs), kAnnualReport);
        std::unique_ptr<WizardController> pController;
        QWidget* pRecipients = toRecipientsOf(pController, oJob, sContentName);
        QVERIFY(pRecipients);
        QVERIFY(oFront.dropAnswers("/v1/printer/documentsecurity"));
        QString sAsked;
        int nDeclared = -1;
        DialogAction<KSMessageBoxYN> oRetry([&](KSMessageBoxYN* a_pQuestion) {
            sAsked = a_pQuestion->findChild<QLabel*>("message")->text();
            nDeclared = declarations(sContentName).size();
            QTest::mouseClick(a_pQuestion->findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
        });
        QVERIFY(clickOn(pRecipients, "sendNow"));
        QTRY_VERIFY_WITH_TIMEOUT(pController->m_bSent, 120000);
        QCOMPARE(oRetry.m_nSeen, 1);
        QCOMPARE(sAsked, QString::fromUtf8("Rien n'a été envoyé : le document est relu sur le serveur VornFiles avant "
                                           "chaque mise à jour, et sa réponse n'est pas parvenue. Vous pouvez "
                                           "réessayer."));
        QCOMPARE(nDeclared, 1);
        QCOMPARE(declarations(sContentName).size(), 2);
        QVERIFY(holds(usersOf(lastDeclared(sContentName)), kReader));
        QVERIFY(clickOn(screen(*pController), "quitBtn"));
    }
};

QTEST_MAIN(TestNewVersion)
#include "tst_newversion.moc"
