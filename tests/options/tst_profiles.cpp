// Sending profiles against the local service: saved through the save-profile
// dialog (and saved again under the same name: the question, then the
// replacement), loaded into the print controller's rights, recipients and
// option records, dropped, deleted; and a table of profile answers whose
// members have the wrong JSON kind, numbers out of range or roots that are no
// object, each falling back to the current values; a save whose answer was
// lost, recognised when saved again; a save answered with another request's
// signed answer, not taken for saved.
#include "app/vornprinterwindow.h"
#include "core/vornprinterconfiguration.h"
#include "core/vorntasks.h"
#include "options/vornprinterprofile.h"
#include "options/vornsaveprofile.h"
#include "protection/vornprintercontroller.h"
#include "recipients/vornenlistmentcontact.h"
#include "webservice/vornservices_authenticateuser.h"
#include "webservice/vornservices_deleteprofile.h"
#include "webservice/vornservices_profile.h"
#include "webservice/vornservices_saveprofile.h"
#include "webservice/vornservices_serverpublickey.h"
#include "webservice/vornservices_userconfiguration.h"
#include "webservice/vornservices_useridentity.h"
#include "widgets/ksmessageboxyn.h"

#include "common/controllerprobe.h"
#include "common/localservice.h"
#include "common/servicefront.h"
#include "common/testsupport.h"
#include "signin/dialogdriver.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QJsonArray>
#include <QLabel>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

#include <memory>

using namespace kestrane;

namespace {

// Account the local service is started with in initTestCase; every sign-in, every save and every
// control call on the service's stored profiles in this class goes through this login.
const char* const kLogin = "profiles@vornfiles.test";
const char* const kPassword = "Profiles-Password-1";

// A claimed print job, as the print controller needs one to exist.
struct SpoolJob
{
    QTemporaryDir folder;
    SpoolJob()
    {
        // job.info is built as one byte 'x', then the title's length as a 4-byte little-endian
        // integer, then the title bytes: "Profils" has 7 bytes, so the length field is 07 00 00
        // 00. qToLittleEndian keeps that byte order on any host, since the raw bytes of nLength
        // are appended as they sit in memory.
        const QByteArray oTitle("Profils");
        QByteArray oInfo(1, 'x');
        const qint32 nLength = qToLittleEndian<qint32>(oTitle.size());
        oInfo.append(reinterpret_cast<const char*>(&nLength), 4);
        oInfo.append(oTitle);
        // The "working" subfolder is created next to job.info and job.ps, inside the temporary
        // folder that the controller is later built on.
        QDir(folder.path()).mkpath(QStringLiteral("working"));
        vorntest::writeFile(folder.path() + "/job.info", oInfo);
        vorntest::writeFile(folder.path() + "/job.ps", "%!PS\n");
    }
};

QStringList names(const QList<VornEnlistmentContact*>& a_lContacts)
{
    QStringList lNames;
    for (const VornEnlistmentContact* pContact : a_lContacts)
        lNames << QStringLiteral("%1/%2/%3").arg(pContact->m_sUserName).arg(pContact->m_nId).arg(
                      pContact->m_bCanAddRights ? "add" : "-");
    lNames.sort();
    return lNames;
}

// Types the text key by key, accented letters included.
void typeText(QWidget* a_pWidget, const QString& a_sText)
{
    for (const QChar cLetter : a_sText) {
        // Characters below 128 go through keyClick as a plain char. Any other character, such as
        // the accents in "été", is sent as a key event with Key_unknown that carries the character
        // as its text.
        if (cLetter.unicode() < 128)
            QTest::keyClick(a_pWidget, cLetter.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, a_pWidget, Qt::Key_unknown, QString(cLetter), Qt::NoModifier);
    }
}

} // namespace

// Every slot shares one controller, which is signed in once in initTestCase. The options in hand,
// the account's configuration and the service's stored profiles therefore carry over from one slot
// to the next, and each slot sets what it relies on.
class TestProfiles : public QObject
{
    Q_OBJECT

private:
    // This member is declared before m_oJob and m_pController, so on destruction the controller
    // goes first and the service last; cleanupTestCase also resets the controller explicitly
    // before that.
    vorntest::LocalService m_oService;
    SpoolJob m_oJob;
    // Created in initTestCase only after the service has started and the job files exist. Every
    // slot reaches it through controller().
    std::unique_ptr<VornPrinterController> m_pController;

    VornPrinterController& controller() { return *m_pController; }

    // Reloads the account's configuration from the service. After a save, the slots call this
    // before reading getProfiles(), so that the new name and the id the service gave it are known
    // on the client's side.
    bool loadConfiguration()
    {
        return VornServices_UserConfiguration::load(m_pController->account(), m_oService.baseUrl(), {}).isTaken();
    }

    // Reads what the service itself holds for kLogin through its control endpoint, not through the
    // client. If "profiles" is absent, toObject() yields an empty object, so the callers'
    // contains() and isEmpty() checks still work.
    QJsonObject storedProfiles()
    {
        return m_oService.control("profiles", {{"login", kLogin}}).value("profiles").toObject();
    }

    // Options in hand that a profile will be saved from.
    void setCurrentOptions(bool a_bPrintable)
    {
        // Starts from resetConfiguration() and then fills every option a profile carries: two
        // recipients with different rights, accented watermark text, size 40, alignment 2 and an
        // overlay colour. Only the printable flag varies, so a second save under the same name can
        // be told from the first.
        VornPrinterController& c = controller();
        c.resetConfiguration();
        c.document().bPrintable = a_bPrintable;
        c.document().bDownloadable = true;
        c.document().lContacts << new VornEnlistmentContact("ann@vornfiles.test", 11, true)
                      << new VornEnlistmentContact("bob@vornfiles.test", 12, false);
        c.getWatermarkProperties().Text = QString::fromUtf8("Secret été");
        c.getWatermarkProperties().TextSize = 40;
        c.getPrintTextProperties().Align = 2;
        c.getPrintTextProperties().Text = "Copie";
        c.getInfoFilterProperties().Enabled = true;
        c.getInfoFilterProperties().Model = 2;
        // -16777216 is the 32-bit pattern 0xFF000000 read as a signed int. profileAnswers checks
        // that the same pattern written unsigned, 4278190080, is not taken.
        c.getInfoFilterProperties().BackColor = -16777216;
    }

    // Runs the dialog without blocking, types the name and saves.
    void typeAndSave(VornSaveProfile& a_oDialog, const QString& a_sName, bool a_bReturn)
    {
        // Return on the field or a click on yesBtn both start the save. The three checks that
        // follow run straight after the keystroke or click, before any answer is waited for. A
        // failed QVERIFY here returns from this helper only; the test is still marked as failed.
        a_oDialog.show();
        auto* pName = a_oDialog.findChild<QLineEdit*>("profileName");
        typeText(pName, a_sName);
        if (a_bReturn)
            QTest::keyClick(pName, Qt::Key_Return);
        else
            QTest::mouseClick(a_oDialog.findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
        QVERIFY(!pName->isEnabled());
        QVERIFY(!a_oDialog.findChild<QPushButton*>("yesBtn")->isEnabled());
        QVERIFY(!a_oDialog.findChild<QPushButton*>("noBtn")->isEnabled());
    }

private slots:
    void initTestCase()
    {
        // Order matters here: the service starts with the login, then the controller is built, the
        // server's public key is fetched, the identity is registered with the password, the user
        // authenticates, and only then is the configuration loaded.
        QVERIFY(vorntest::startService(m_oService, {kLogin}, kPassword));

        // Built on the folder and base name "job" of the files SpoolJob wrote.
        m_pController = std::make_unique<VornPrinterController>(m_oJob.folder.path(), "job");
        VornPrinterController& c = controller();
        c.account().sLogin = kLogin;
        QString sError;
        // The public key call is expected to return a false value and the identity call 0; these
        // tests take both as success.
        QVERIFY(!VornServices_ServerPublicKey::callService(c.account(), m_oService.baseUrl()));
        QCOMPARE(VornServices_UserIdentity::callService(c.account(), m_oService.baseUrl(), {}, kPassword, true, sError,
                                                        QString()),
                 0);
        QVERIFY(c.authenticate(kPassword).isTaken());
        QVERIFY(loadConfiguration());
    }

    void cleanupTestCase()
    {
        m_pController.reset();
    }

    void savedAskedReplacedLoadedDeleted()
    {
        VornPrinterController& c = controller();
        // The name carries accents, so that typing it, storing it on the service and looking it up
        // in getProfiles() all have to keep them intact.
        const QString sName = QString::fromUtf8("Équipe été");
        setCurrentOptions(false);
        {
            VornSaveProfile oDialog(c, nullptr);
            QSignalSpy oSuccess(&oDialog, &VornSaveProfile::showBandSuccess);
            typeAndSave(oDialog, sName, false);
            QTRY_VERIFY_WITH_TIMEOUT(!oDialog.isVisible(), 15000);
            QCOMPARE(oDialog.result(), int(QDialog::Accepted));
            QCOMPARE(oSuccess.count(), 1);
            QCOMPARE(oSuccess.at(0).at(0).toString(), QString("Le profil a été correctement enregistré"));
        }
        // The service stores params as strings: the rights as "true" or "false", and the
        // recipients and option records as JSON text inside a string. Each one is therefore parsed
        // again here before its members are compared.
        QJsonObject oParams = storedProfiles().value(sName).toObject().value("params").toObject();
        QCOMPARE(oParams.value("canprint").toString(), QString("false"));
        QCOMPARE(oParams.value("candownload").toString(), QString("true"));
        QCOMPARE(QJsonDocument::fromJson(oParams.value("enlistmentusers").toString().toUtf8()).array().size(), 2);
        const QJsonObject oWatermark =
            QJsonDocument::fromJson(oParams.value("watermark").toString().toUtf8()).object();
        QCOMPARE(oWatermark.value("Text").toString(), QString::fromUtf8("Secret été"));
        QCOMPARE(QJsonDocument::fromJson(oParams.value("printtext").toString().toUtf8()).object().value("Align"),
                 QJsonValue(2));

        // The same name again: the question; ANNULER goes back to the name.
        c.document().bPrintable = true;
        {
            VornSaveProfile oDialog(c, nullptr);
            typeAndSave(oDialog, sName, true);
            auto* pOverwrite = oDialog.findChild<QWidget*>("overwriteContainer");
            // The question page takes the place of the name page, and keyboard focus starts on
            // noOverwrite rather than on the replace button.
            QTRY_VERIFY_WITH_TIMEOUT(pOverwrite->isVisible(), 15000);
            QVERIFY(!oDialog.findChild<QWidget*>("nameContainer")->isVisible());
            QCOMPARE(oDialog.focusWidget(), oDialog.findChild<QWidget*>("noOverwrite"));
            QTest::mouseClick(oDialog.findChild<QPushButton*>("noOverwrite"), Qt::LeftButton);
            QVERIFY(!pOverwrite->isVisible());
            QVERIFY(oDialog.findChild<QWidget*>("nameContainer")->isVisible());
            QVERIFY(oDialog.findChild<QLineEdit*>("profileName")->isEnabled());
            QVERIFY(oDialog.findChild<QPushButton*>("yesBtn")->isEnabled());

            // ENREGISTRER again, then the replacement.
            QTest::mouseClick(oDialog.findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(pOverwrite->isVisible(), 15000);
            QTest::mouseClick(oDialog.findChild<QPushButton*>("yesOverwrite"), Qt::LeftButton);
            // The replace button goes disabled at once after the click and stays so while the
            // replacement is under way.
            QVERIFY(!oDialog.findChild<QPushButton*>("yesOverwrite")->isEnabled());
            QTRY_VERIFY_WITH_TIMEOUT(!oDialog.isVisible(), 15000);
            QCOMPARE(oDialog.result(), int(QDialog::Accepted));
        }
        oParams = storedProfiles().value(sName).toObject().value("params").toObject();
        QCOMPARE(oParams.value("canprint").toString(), QString("true"));
        // A single entry means the replacement overwrote the profile and did not add a second one
        // under the same name.
        QCOMPARE(storedProfiles().size(), 1);

        // Loaded on top of other options in hand.
        QVERIFY(loadConfiguration());
        // getProfiles() maps a name to a pair whose first member is the service's id. The test
        // needs it to be positive before loading by id.
        const int nId = c.account().oConfiguration.getProfiles().value(sName).first;
        QVERIFY(nId > 0);
        // Every option is changed to a different value first, so the load is shown to replace each
        // one: for example, recipient zoe with id 99 has to disappear.
        c.resetConfiguration();
        c.document().lContacts << new VornEnlistmentContact("zoe@vornfiles.test", 99, false);
        c.getWatermarkProperties().Text = "autre";
        c.getPrintTextProperties().Align = 0;
        c.getInfoFilterProperties().BackColor = 5;
        QSignalSpy oLoaded(&c, &VornController::profileLoaded);
        c.loadProfileThread(sName, nId);
        // The signal is counted right after the call with no waiting, so in this setup
        // loadProfileThread has emitted profileLoaded before it returns.
        QCOMPARE(oLoaded.count(), 1);
        QCOMPARE(c.profileID(), nId);
        QCOMPARE(names(c.document().lContacts), QStringList({"ann@vornfiles.test/11/add", "bob@vornfiles.test/12/-"}));
        QVERIFY(c.document().bPrintable);
        QVERIFY(c.document().bDownloadable);
        QCOMPARE(c.getWatermarkProperties().Text, QString::fromUtf8("Secret été"));
        QCOMPARE(c.getWatermarkProperties().TextSize, 40);
        QCOMPARE(c.getPrintTextProperties().Align, 2);
        QCOMPARE(c.getPrintTextProperties().Text, QString("Copie"));
        QCOMPARE(c.getInfoFilterProperties().Model, 2);
        QCOMPARE(c.getInfoFilterProperties().BackColor, -16777216);

        // The same profile again changes nothing; no profile drops it.
        c.document().bPrintable = false;
        c.loadProfileThread(sName, nId);
        QCOMPARE(oLoaded.count(), 2);
        // Loading the profile already in hand emits profileLoaded again but does not reapply its
        // options, so the printable flag set to false just before stays false.
        QVERIFY(!c.document().bPrintable);
        // An empty name with id -1 drops the profile: profileID() goes back to -1 and the
        // recipients list is emptied.
        c.loadProfileThread(QString(), -1);
        QCOMPARE(oLoaded.count(), 3);
        QCOMPARE(c.profileID(), -1);
        QVERIFY(c.document().lContacts.isEmpty());

        // A profile that the service does not know: reported, nothing changed.
        QSignalSpy oLoadError(&c, &VornController::loadProfileError);
        // Id 4242 is unknown to the service. The error signal fires once, profileLoaded stays at 3
        // and the profile id stays -1.
        c.loadProfileThread("Inconnu", 4242);
        QCOMPARE(oLoadError.count(), 1);
        QCOMPARE(oLoaded.count(), 3);
        QCOMPARE(c.profileID(), -1);

        // Deleted after the confirmation page.
        {
            VornSaveProfile oDialog(c, nullptr);
            // In delete mode only the delete page shows. Accepting it does not delete anything by
            // itself here: the test deletes through deleteProfile afterwards, and that first call
            // succeeds.
            oDialog.deleteMode(sName);
            oDialog.show();
            QVERIFY(!oDialog.findChild<QWidget*>("nameContainer")->isVisible());
            QVERIFY(!oDialog.findChild<QWidget*>("overwriteContainer")->isVisible());
            QVERIFY(oDialog.findChild<QWidget*>("deleteContainer")->isVisible());
            QTest::mouseClick(oDialog.findChild<QPushButton*>("yesDelete"), Qt::LeftButton);
            QCOMPARE(oDialog.result(), int(QDialog::Accepted));
        }
        QSignalSpy oDeleted(&c, &VornController::deleteProfileDone);
        QSignalSpy oDeleteError(&c, &VornController::deleteProfileError);
        QVERIFY(c.deleteProfile(sName, nId));
        QCOMPARE(oDeleted.count(), 1);
        QVERIFY(!c.account().oConfiguration.getProfiles().contains(sName));
        QVERIFY(storedProfiles().isEmpty());
        // A second delete with the same id fails and passes on the service's own text, "Profil
        // inconnu.".
        QVERIFY(!c.deleteProfile(sName, nId));
        QCOMPARE(oDeleteError.count(), 1);
        QCOMPARE(oDeleteError.at(0).at(0).toString(), QString("Profil inconnu."));
    }

    void dialogDetails()
    {
        VornPrinterController& c = controller();
        setCurrentOptions(true);
        // An empty name is saved as "(sans titre)"; blanks as typed.
        {
            VornSaveProfile oDialog(c, nullptr);
            // With nothing typed, the dialog's name is "(sans titre)", and that is the name the
            // save stores. Two blanks are stored as typed, not trimmed.
            QCOMPARE(oDialog.profileName(), QString("(sans titre)"));
            typeAndSave(oDialog, QString(), false);
            QTRY_VERIFY_WITH_TIMEOUT(!oDialog.isVisible(), 15000);
        }
        {
            VornSaveProfile oDialog(c, nullptr);
            typeAndSave(oDialog, "  ", false);
            QTRY_VERIFY_WITH_TIMEOUT(!oDialog.isVisible(), 15000);
        }
        // QJsonObject::keys() returns keys sorted: the space (0x20) sorts before '(' (0x28), which
        // gives this order. The list also shows that the profile deleted in the previous slot is
        // gone.
        QCOMPARE(storedProfiles().keys(), QStringList({"  ", "(sans titre)"}));

        // The names of the user's profiles are offered whatever the case.
        QVERIFY(loadConfiguration());
        VornSaveProfile oDialog(c, nullptr);
        oDialog.show();
        auto* pName = oDialog.findChild<QLineEdit*>("profileName");
        // The name field shows whole in its band, border included, between
        // the title and the buttons.
        QVERIFY(QTest::qWaitForWindowExposed(&oDialog));
        {
            auto* pBand = oDialog.findChild<QWidget*>("nameContainer");
            // Maps each child's origin into the band's coordinates, so that the rectangles can be
            // compared with the band's own rect().
            const auto rectOf = [pBand](const char* a_sName) {
                auto* pWidget = pBand->findChild<QWidget*>(QString::fromLatin1(a_sName));
                return QRect(pWidget->mapTo(pBand, QPoint(0, 0)), pWidget->size());
            };
            const QRect oField = rectOf("profileName");
            QCOMPARE(oField.height(), pName->minimumHeight());
            QVERIFY(pBand->rect().contains(oField));
            QVERIFY(!oField.intersects(rectOf("label")));
            QVERIFY(!oField.intersects(rectOf("nameButtons")));
            QVERIFY(pBand->rect().contains(rectOf("nameButtons")));
        }
        // Typing "(SANS" in upper case still completes to "(sans titre)", which shows the
        // completer matches regardless of case.
        QTest::keyClicks(pName, "(SANS");
        QTRY_VERIFY(pName->completer()->popup()->isVisible());
        QCOMPARE(pName->completer()->currentCompletion(), QString("(sans titre)"));
        pName->completer()->popup()->hide();

        // A failed save: the service's text in the band, everything enabled.
        QSignalSpy oError(&oDialog, &VornSaveProfile::showBandError);
        // The service is set to answer the next single save with HTTP 500. After the error, the
        // name field and both buttons must be enabled again so the user can retry.
        m_oService.control("fail", {{"path", "/v1/printer/saveprofile"}, {"status", 500}, {"times", 1}});
        QTest::mouseClick(oDialog.findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(oError.count(), 1, 15000);
        QVERIFY(oDialog.isVisible());
        QVERIFY(pName->isEnabled());
        QVERIFY(oDialog.findChild<QPushButton*>("yesBtn")->isEnabled());
        QVERIFY(oDialog.findChild<QPushButton*>("noBtn")->isEnabled());
        QVERIFY(!oError.at(0).at(0).toString().isEmpty());

        // One help bubble however often the pointer enters.
        auto* pIcon = oDialog.findChild<QWidget*>("infoBulle");
        // Enter is sent twice without a Leave in between, and still only one bubble may exist. The
        // count after Leave is polled, because the bubble may be removed only once the event loop
        // has run.
        QEvent oEnter(QEvent::Enter);
        QApplication::sendEvent(pIcon, &oEnter);
        QApplication::sendEvent(pIcon, &oEnter);
        QCOMPARE(oDialog.findChildren<QLabel*>("infoBubble").size(), 1);
        QEvent oLeave(QEvent::Leave);
        QApplication::sendEvent(pIcon, &oLeave);
        QTRY_COMPARE(oDialog.findChildren<QLabel*>("infoBubble").size(), 0);
        // noBtn closes the dialog with Rejected.
        QTest::mouseClick(oDialog.findChild<QPushButton*>("noBtn"), Qt::LeftButton);
        QCOMPARE(oDialog.result(), int(QDialog::Rejected));
    }

    // A save whose answer was lost on its way back, once the service had
    // acted: the user reads that the profile may have been saved, and
    // ENREGISTRER again, which meets the name taken, asks the service what
    // it holds under that name: exactly what was sent is the lost save, done
    // without a question; other options (a profile of that name was there
    // before, and the lost save only met it) bring the question as usual.
    // A service that cannot say leaves it unknown, and the next try asks again.
    // A service that refuses to say in its own words (the profile deleted
    // between the read of the list and the read of the profile) is told as
    // it speaks, and the next try asks again.
    void lostAnswerOfASave_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("saved by the save whose answer was lost") << "saved";
        QTest::newRow("another profile of that name held before") << "other";
        QTest::newRow("saved, the service not asked at once") << "unasked";
        QTest::newRow("saved, deleted before the service is asked") << "deleted";
    }

    void lostAnswerOfASave()
    {
        QFETCH(QString, fault);
        VornPrinterController& c = controller();
        // The row name is part of the profile name, so the rows of this table don't meet each
        // other's profiles on the service.
        const QString sName = QString::fromUtf8("Réponse perdue ") + fault;
        const QString sMayHave = QString::fromUtf8(
            "Le profil a peut-être été enregistré : la réponse du serveur VornFiles n'est pas parvenue. Un nouvel "
            "enregistrement du même profil vérifie d'abord s'il l'a été.");
        // For the "other" row, a profile with printable off is first saved under the name directly
        // through the controller. The options then in hand (printable on) differ from it, and
        // oBefore records what the service holds before the lost save.
        if (fault == "other") {
            setCurrentOptions(false);
            QSignalSpy oSaved(&c, &VornController::saveProfileDone);
            QCOMPARE(c.saveProfileAs(sName, false), 0);
            QCOMPARE(oSaved.count(), 1);
        }
        setCurrentOptions(true);
        const QJsonObject oBefore = storedProfiles().value(sName).toObject();
        vorntest::ServiceFront oFront;
        // The front stands between the client and the service. dropAnswers makes it lose the
        // answers to saves on their way back, once the service has acted on them.
        QVERIFY(oFront.standBefore(m_oService));
        QVERIFY(oFront.dropAnswers("/v1/printer/saveprofile"));

        VornSaveProfile oDialog(c, nullptr);
        QSignalSpy oError(&oDialog, &VornSaveProfile::showBandError);
        QSignalSpy oSuccess(&oDialog, &VornSaveProfile::showBandSuccess);
        auto* pYes = oDialog.findChild<QPushButton*>("yesBtn");
        auto* pOverwrite = oDialog.findChild<QWidget*>("overwriteContainer");
        typeAndSave(oDialog, sName, false);
        QTRY_COMPARE_WITH_TIMEOUT(oError.count(), 1, 15000);
        QCOMPARE(oError.at(0).at(0).toString(), sMayHave);
        // Told in the dialog itself, which covers the screens' bands.
        auto* pShown = oDialog.findChild<QLabel*>("errorMessage");
        QVERIFY(pShown && pShown->isVisible());
        QCOMPARE(pShown->text(), sMayHave);
        QVERIFY(oDialog.isVisible());
        QVERIFY(pYes->isEnabled());
        // After the lost answer, the dialog stays on the name page with focus back on the name
        // field and ENREGISTRER enabled, so the user can simply save again.
        QCOMPARE(oDialog.focusWidget(), oDialog.findChild<QWidget*>("profileName"));
        QVERIFY(!pOverwrite->isVisible());
        if (fault == "unasked") {
            // The next read of the configuration fails once, so the check on the taken name cannot
            // be made. The band's first line then repeats the lost-answer text; section('\n', 0,
            // 0) keeps only the text before the first newline.
            m_oService.control("fail", {{"path", "/v1/printer/configuration/"}, {"status", 500}, {"times", 1}});
            QTest::mouseClick(pYes, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(oError.count(), 2, 15000);
            QCOMPARE(oError.at(1).at(0).toString().section('\n', 0, 0), sMayHave);
            QVERIFY(oDialog.isVisible());
            QVERIFY(!pOverwrite->isVisible());
        }
        if (fault == "deleted") {
            // The list still names it; the profile's own read then gets
            // the service's signed answer for a profile it no longer holds.
            m_oService.control("fail", {{"path", "/v1/printer/profile"},
                                        {"status", 200},
                                        {"answer", QJsonObject{{"status", 40}, {"error", "Profil inconnu."}}},
                                        {"times", 1}});
            QTest::mouseClick(pYes, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(oError.count(), 2, 15000);
            QCOMPARE(oError.at(1).at(0).toString(), QString("Profil inconnu."));
            QCOMPARE(pShown->text(), QString("Profil inconnu."));
            QVERIFY(oDialog.isVisible());
            QVERIFY(pYes->isEnabled());
            QVERIFY(!pOverwrite->isVisible());
        }

        // The last try: in the "other" row the stored profile differs from what was sent, so the
        // replace question comes up and the stored profile is still oBefore; every other row
        // closes Accepted without a question.
        QTest::mouseClick(pYes, Qt::LeftButton);
        if (fault == "other") {
            QTRY_VERIFY_WITH_TIMEOUT(pOverwrite->isVisible(), 15000);
            QCOMPARE(storedProfiles().value(sName).toObject(), oBefore);
            QTest::mouseClick(oDialog.findChild<QPushButton*>("noOverwrite"), Qt::LeftButton);
            QTest::mouseClick(oDialog.findChild<QPushButton*>("noBtn"), Qt::LeftButton);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!oDialog.isVisible(), 15000);
        QCOMPARE(oDialog.result(), int(QDialog::Accepted));
        QCOMPARE(oSuccess.count(), 1);
        // One error band for the lost answer, plus one more in the rows where a middle try met a
        // failed or refused check.
        QCOMPARE(oError.count(), fault == "unasked" || fault == "deleted" ? 2 : 1);
        QVERIFY(!pOverwrite->isVisible());
        // Stored once, as sent: the print text's alignment, which the
        // service answers by another name, included.
        QCOMPARE(oFront.forwarded("/v1/printer/saveprofile"), fault == "unasked" || fault == "deleted" ? 3 : 2);
        const QJsonObject oParams = storedProfiles().value(sName).toObject().value("params").toObject();
        QCOMPARE(oParams.value("canprint").toString(), QString("true"));
        QCOMPARE(QJsonDocument::fromJson(oParams.value("printtext").toString().toUtf8()).object().value("Align"),
                 QJsonValue(2));
    }

    // The sign-in's signed answer ({"status":0}), given in place of a save's
    // by a party that reads the exchanges: the service never got the save.
    // It is not said saved: the service's list does not hold the profile,
    // and the user reads what a lost answer says. Saved again, it is.
    void saveAnsweredWithAnotherRequestsAnswer()
    {
        VornPrinterController& c = controller();
        // The accent in the name is typed through typeText's key-event branch.
        const QString sName = QString::fromUtf8("Rejoué");
        const QString sMayHave = QString::fromUtf8(
            "Le profil a peut-être été enregistré : la réponse du serveur VornFiles n'est pas parvenue. Un nouvel "
            "enregistrement du même profil vérifie d'abord s'il l'a été.");
        setCurrentOptions(true);
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        // Signed in again through the front, whose log keeps the answers.
        QString sError;
        // Identity and authentication are done again against the front's address, so that the
        // front's log holds the authentication answer it is about to replay.
        QCOMPARE(VornServices_UserIdentity::callService(c.account(), oFront.baseUrl(), {}, kPassword, true, sError,
                                                        QString()),
                 0);
        QVERIFY(c.authenticate(kPassword).isTaken());
        // From here on, the front answers saves with the answer it logged for the authenticate
        // request.
        QVERIFY(oFront.replayAnswers("/v1/printer/saveprofile", "/v1/account/vornpass/authenticate/"));

        VornSaveProfile oDialog(c, nullptr);
        QSignalSpy oError(&oDialog, &VornSaveProfile::showBandError);
        QSignalSpy oSuccess(&oDialog, &VornSaveProfile::showBandSuccess);
        typeAndSave(oDialog, sName, false);
        QTRY_COMPARE_WITH_TIMEOUT(oError.count(), 1, 15000);
        QCOMPARE(oError.at(0).at(0).toString(), sMayHave);
        QCOMPARE(oSuccess.count(), 0);
        QVERIFY(oDialog.isVisible());
        // The service's list is read directly, so the first save is known not to have been stored,
        // not just not reported as stored.
        QVERIFY(!storedProfiles().contains(sName));

        QTest::mouseClick(oDialog.findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!oDialog.isVisible(), 15000);
        QCOMPARE(oDialog.result(), int(QDialog::Accepted));
        QCOMPARE(oSuccess.count(), 1);
        QVERIFY(storedProfiles().contains(sName));
        // Two saves, the first answered by the front alone.
        QCOMPARE(oFront.forwarded("/v1/printer/saveprofile"), 2);
        QCOMPARE(oFront.taken("/v1/printer/saveprofile", "replay"), 1);
    }

    // The service's own signed answer to a save, whatever HTTP status a
    // gateway put on it (a rate limiter's 429, a firewall's 403): taken, the
    // dialog says saved and closes, the profile stored once; refused, the
    // service's words, never the transport's, and nothing stored.
    void saveAnsweredUnderAnHttpError_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("httpStatus");
        for (const int nStatus : {400, 403, 409, 429})
            QTest::addRow("its own answer under %d", nStatus) << "taken" << nStatus;
        for (const int nStatus : {403, 429})
            QTest::addRow("refused in its own words under %d", nStatus) << "refused" << nStatus;
    }

    void saveAnsweredUnderAnHttpError()
    {
        QFETCH(QString, fault);
        QFETCH(int, httpStatus);
        VornPrinterController& c = controller();
        // The name carries both the status and the kind of row, so each row saves under its own
        // name.
        const QString sName = QStringLiteral("Sous %1 %2").arg(httpStatus).arg(fault);
        const QString sRefusal = QString::fromUtf8("Nombre de profils maximal atteint pour votre société.");
        setCurrentOptions(true);
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        // Clears the service's fail settings on any exit from the slot, including an early return
        // from a failed QVERIFY, so that a refusal left unused cannot reach later slots.
        const auto oClear = qScopeGuard([this] { m_oService.control("fail/clear"); });
        // In "taken" rows the front only changes the HTTP status of the service's real answer. In
        // "refused" rows the service answers once with its own refusal (status 2 and its text)
        // under that status.
        if (fault == "taken")
            QVERIFY(oFront.restatusAnswers("/v1/printer/saveprofile", httpStatus));
        else
            m_oService.control("fail", {{"path", "/v1/printer/saveprofile"},
                                        {"status", httpStatus},
                                        {"answer", QJsonObject{{"status", 2}, {"error", sRefusal}}},
                                        {"times", 1}});

        VornSaveProfile oDialog(c, nullptr);
        QSignalSpy oError(&oDialog, &VornSaveProfile::showBandError);
        QSignalSpy oSuccess(&oDialog, &VornSaveProfile::showBandSuccess);
        typeAndSave(oDialog, sName, false);
        // Waits for whichever band signal comes first; a sum of exactly 1 rules out both signals
        // firing at once.
        QTRY_COMPARE_WITH_TIMEOUT(oError.count() + oSuccess.count(), 1, 15000);
        // Exactly one save reached the service, so an HTTP error status does not make the client
        // send the save again.
        QCOMPARE(oFront.forwarded("/v1/printer/saveprofile"), 1);
        if (fault == "taken") {
            QCOMPARE(oSuccess.count(), 1);
            QTRY_VERIFY_WITH_TIMEOUT(!oDialog.isVisible(), 15000);
            QCOMPARE(oDialog.result(), int(QDialog::Accepted));
            QVERIFY(storedProfiles().contains(sName));
            return;
        }
        QCOMPARE(oError.at(0).at(0).toString(), sRefusal);
        QVERIFY(!storedProfiles().contains(sName));
        QTest::mouseClick(oDialog.findChild<QPushButton*>("noBtn"), Qt::LeftButton);
    }

    void profileAnswers_data()
    {
        // Each row changes the service's next answer for the profile "Table": "set" replaces
        // members of its params and "remove" deletes members. The expected columns hold the saved
        // value wherever a member is taken, and the current value wherever it falls back.
        QTest::addColumn<QJsonObject>("set");
        QTest::addColumn<QStringList>("remove");
        QTest::addColumn<bool>("printable");
        QTest::addColumn<bool>("downloadable");
        QTest::addColumn<QString>("watermarkText");
        QTest::addColumn<int>("textSize");
        QTest::addColumn<int>("align");
        QTest::addColumn<int>("backColor");
        QTest::addColumn<QStringList>("recipients");

        // Current values: not printable, not downloadable, watermark "courant"
        // at 21, alignment 1, overlay colour 5. Saved: rights true, watermark
        // "Profil" at 30, alignment 3, colour 7, one recipient.
        const QStringList lAnn{"ann@vornfiles.test/11/add"};
        // With nothing changed, every saved value comes back: rights true, watermark "Profil" at
        // 30, alignment 3, colour 7, and ann as the only recipient.
        QTest::newRow("as saved") << QJsonObject{} << QStringList() << true << true << "Profil" << 30 << 3 << 7 << lAnn;
        // "true" as text and 1 as a number are not JSON booleans, so both rights fall back to the
        // current false.
        QTest::newRow("rights as a text and a number")
            << QJsonObject{{"canprint", "true"}, {"candownload", 1}} << QStringList() << false << false << "Profil" << 30
            << 3 << 7 << lAnn;
        QTest::newRow("rights absent") << QJsonObject{} << QStringList({"canprint", "candownload"}) << false << false
                                       << "Profil" << 30 << 3 << 7 << lAnn;
        // Members are judged one by one within a record: Text "P2" is taken while the fractional
        // size 12.5 falls back to the current 21.
        QTest::newRow("size with a fraction") << QJsonObject{{"watermark", R"({"Text": "P2", "TextSize": 12.5})"}}
                                              << QStringList() << true << true << "P2" << 21 << 3 << 7 << lAnn;
        QTest::newRow("size as a string") << QJsonObject{{"watermark", R"({"TextSize": "12"})"}} << QStringList()
                                          << true << true << "courant" << 21 << 3 << 7 << lAnn;
        // 3000000000 exceeds the 32-bit maximum of 2147483647, so the size falls back to 21 and
        // the whole watermark stays "courant".
        QTest::newRow("size beyond 32 bits") << QJsonObject{{"watermark", R"({"TextSize": 3000000000})"}}
                                             << QStringList() << true << true << "courant" << 21 << 3 << 7 << lAnn;
        QTest::newRow("size as a boolean") << QJsonObject{{"watermark", R"({"TextSize": true, "Text": 5})"}}
                                           << QStringList() << true << true << "courant" << 21 << 3 << 7 << lAnn;
        QTest::newRow("option text with an array root") << QJsonObject{{"watermark", R"([{"Text": "x"}])"}}
                                                        << QStringList() << true << true << "courant" << 21 << 3 << 7
                                                        << lAnn;
        // "12" parses to a number rather than an object, so the print text record falls back and
        // alignment comes back as the current 1, while the other records keep their saved values.
        QTest::newRow("option text with a number root") << QJsonObject{{"printtext", "12"}} << QStringList() << true
                                                        << true << "Profil" << 30 << 1 << 7 << lAnn;
        QTest::newRow("option text not JSON") << QJsonObject{{"watermark", "Text=x"}} << QStringList() << true << true
                                              << "courant" << 21 << 3 << 7 << lAnn;
        // An option record must arrive as a string carrying JSON; a JSON object in its place is
        // not read.
        QTest::newRow("option text sent as an object")
            << QJsonObject{{"watermark", QJsonObject{{"Text", "x"}}}} << QStringList() << true << true << "courant" << 21
            << 3 << 7 << lAnn;
        QTest::newRow("alignment named Align") << QJsonObject{{"printtext", R"({"Align": 2})"}} << QStringList() << true
                                               << true << "Profil" << 30 << 2 << 7 << lAnn;
        // Both "Align" and "TextAlign" are read as the alignment, so 4 under the second name comes
        // through.
        QTest::newRow("alignment named TextAlign") << QJsonObject{{"printtext", R"({"TextAlign": 4})"}}
                                                   << QStringList() << true << true << "Profil" << 30 << 4 << 7 << lAnn;
        QTest::newRow("opaque colour, signed") << QJsonObject{{"screenshothinder", R"({"BackColor": -16777216})"}}
                                               << QStringList() << true << true << "Profil" << 30 << 3 << -16777216
                                               << lAnn;
        // 4278190080 (0xFF000000 unsigned) exceeds the int range, so the colour falls back to the
        // current 5; the signed form of the same pattern is taken.
        QTest::newRow("opaque colour, unsigned") << QJsonObject{{"screenshothinder", R"({"BackColor": 4278190080})"}}
                                                 << QStringList() << true << true << "Profil" << 30 << 3 << 5 << lAnn;
        // A recipients text whose root is an object yields an empty list. That is also what the
        // current options hold here, since resetConfiguration() leaves no recipients.
        QTest::newRow("recipients with an object root")
            << QJsonObject{{"enlistmentusers", R"({"username": "c@vornfiles.test", "id": 1, "canAddRights": true})"}}
            << QStringList() << true << true << "Profil" << 30 << 3 << 7 << QStringList();
        // Only d survives: 3 is not an object, a spells the rights key in lower case, b's id
        // 4294967296 is 2^32 and out of 32-bit range, and c's id is a string. A negative id such
        // as -1 is taken.
        QTest::newRow("recipients of the wrong kinds")
            << QJsonObject{{"enlistmentusers",
                            R"([3, {"username": "a@vornfiles.test", "id": 1, "canaddrights": true},
                                {"username": "b@vornfiles.test", "id": 4294967296, "canAddRights": true},
                                {"username": "c@vornfiles.test", "id": "2", "canAddRights": true},
                                {"username": "d@vornfiles.test", "id": -1, "canAddRights": false}])"}}
            << QStringList() << true << true << "Profil" << 30 << 3 << 7 << QStringList({"d@vornfiles.test/-1/-"});
        QTest::newRow("recipients sent as an array")
            << QJsonObject{{"enlistmentusers", QJsonArray{QJsonObject{{"username", "c@vornfiles.test"}, {"id", 1},
                                                                       {"canAddRights", true}}}}}
            << QStringList() << true << true << "Profil" << 30 << 3 << 7 << QStringList();
        QTest::newRow("recipients absent") << QJsonObject{} << QStringList({"enlistmentusers"}) << true << true
                                           << "Profil" << 30 << 3 << 7 << QStringList();
    }

    void profileAnswers()
    {
        QFETCH(QJsonObject, set);
        QFETCH(QStringList, remove);
        VornPrinterController& c = controller();
        // Only the first row saves "Table" from the saved values and reloads the configuration.
        // Later rows find the name in getProfiles() and reuse the same profile.
        if (!c.account().oConfiguration.getProfiles().contains("Table")) {
            c.resetConfiguration();
            c.document().bPrintable = true;
            c.document().bDownloadable = true;
            c.document().lContacts << new VornEnlistmentContact("ann@vornfiles.test", 11, true);
            c.getWatermarkProperties().Text = "Profil";
            c.getWatermarkProperties().TextSize = 30;
            c.getPrintTextProperties().Align = 3;
            c.getInfoFilterProperties().Enabled = true;
            c.getInfoFilterProperties().Model = 1;
            c.getInfoFilterProperties().BackColor = 7;
            QSignalSpy oSaved(&c, &VornController::saveProfileDone);
            QCOMPARE(c.saveProfileAs("Table", true), 0);
            QCOMPARE(oSaved.count(), 1);
            QVERIFY(loadConfiguration());
        }
        // The current values are set after the save, so any member that falls back shows
        // "courant", 21, 1, 5 or false, and can be told from the saved ones.
        c.resetConfiguration();
        c.document().bPrintable = false;
        c.document().bDownloadable = false;
        c.getWatermarkProperties().Text = "courant";
        c.getWatermarkProperties().TextSize = 21;
        c.getPrintTextProperties().Align = 1;
        c.getInfoFilterProperties().BackColor = 5;

        QJsonArray oRemove;
        for (const QString& sName : remove)
            oRemove.append(sName);
        // The service's next profile answer is shaped by the row; "remove" is turned into a JSON
        // array of member names first.
        m_oService.control("profiles/answer", {{"login", kLogin}, {"set", set}, {"remove", oRemove}});
        VornPrinterProfile oProfile("Table", c.account().oConfiguration.getProfiles().value("Table").first);
        rapidjson::Document oAnswer;
        // The profile is fetched directly and filled into a separate VornPrinterProfile, with the
        // controller passed as the source of current values. The checks below read that object,
        // not the controller.
        QCOMPARE(VornServices_Profile::callService(c.account(), oProfile.m_sName, oProfile.m_nId, oAnswer, {}), 0);
        oProfile.fill(oAnswer, &c);

        QTEST(oProfile.m_bPrintable, "printable");
        QTEST(oProfile.m_bDownloadable, "downloadable");
        QTEST(oProfile.m_oWatermark.Text, "watermarkText");
        QTEST(oProfile.m_oWatermark.TextSize, "textSize");
        QTEST(oProfile.m_oPrintText.Align, "align");
        QTEST(oProfile.m_oInfoFilter.BackColor, "backColor");
        QTEST(names(oProfile.m_lContacts), "recipients");
    }

    void transferProfilesOnlyTakeTheirOwnMembers()
    {
        // Outside print jobs there are no current records to start from.
        VornPrinterProfile oProfile("T", 1);
        // With no controller to fall back on, Text "Seul" is taken and the string size "x" leaves
        // TextSize at 0.
        oProfile.watermark(R"({"Text": "Seul", "TextSize": "x"})", nullptr);
        QCOMPARE(oProfile.m_oWatermark.Text, QString("Seul"));
        QCOMPARE(oProfile.m_oWatermark.TextSize, 0);
        // A null text leaves the record as it was, and text that is not JSON leaves the recipients
        // list empty.
        oProfile.watermark(nullptr);
        QCOMPARE(oProfile.m_oWatermark.Text, QString("Seul"));
        oProfile.enlistmentUsers("not json");
        QVERIFY(oProfile.m_lContacts.isEmpty());
    }

    void savedFromTheWindowButton()
    {
        VornPrinterController& c = controller();
        // The window is launched only if this slot is the first to need it; later slots reuse it.
        if (!c.window())
            c.launch();
        setCurrentOptions(true);
        emit c.saveProfileVisible(true);
        QSignalSpy oShow(&c, &VornController::showSaveProfile);
        QSignalSpy oHide(&c, &VornController::hideSaveProfile);
        QSignalSpy oBand(&c, &VornController::showBandSuccess);
        // The hook types the name and clicks ENREGISTRER as soon as the dialog shows. The checks
        // after the button click don't poll, so the whole save has finished by the time mouseClick
        // returns.
        auto pWatch = vorntest::whenShown<VornSaveProfile>([](VornSaveProfile* a_pDialog) {
            typeText(a_pDialog->findChild<QLineEdit*>("profileName"), QString::fromUtf8("Fenêtre"));
            QTest::mouseClick(a_pDialog->findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
        });
        QTest::mouseClick(c.window()->findChild<QPushButton*>("saveProfile"), Qt::LeftButton);
        QVERIFY(*pWatch);
        QCOMPARE(oShow.count(), 1);
        // The controller asks once to show and once to hide the dialog, and its own success band
        // fires once.
        QCOMPARE(oHide.count(), 1);
        QCOMPARE(oBand.count(), 1);
        QVERIFY(storedProfiles().contains(QString::fromUtf8("Fenêtre")));
    }

    // The window's button from the keys: Return, Enter and Space each open
    // the dialog (closed here with its cancel button, nothing saved).
    void windowButtonFromTheKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    void windowButtonFromTheKeys()
    {
        QFETCH(int, key);
        VornPrinterController& c = controller();
        if (!c.window())
            c.launch();
        // The header's controls show on the wizard's steps.
        emit c.disconnectVisible(true);
        emit c.saveProfileVisible(true);
        QWidget* pWindow = c.window();
        pWindow->show();
        QApplication::setActiveWindow(pWindow);
        QVERIFY(QTest::qWaitForWindowActive(pWindow));
        auto* pButton = pWindow->findChild<QPushButton*>("saveProfile");
        QVERIFY(pButton && pButton->isVisible());
        pButton->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), pButton);
        QSignalSpy oShow(&c, &VornController::showSaveProfile);
        const int nBefore = storedProfiles().size();
        auto pWatch = vorntest::whenShown<VornSaveProfile>([](VornSaveProfile* a_pDialog) {
            QTest::mouseClick(a_pDialog->findChild<QPushButton*>("noBtn"), Qt::LeftButton);
        });
        // Qt::Key_Enter is the keypad key, so it is sent with KeypadModifier; Return and Space go
        // without a modifier.
        QTest::keyClick(pButton, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QTRY_VERIFY(*pWatch);
        QCOMPARE(oShow.count(), 1);
        // The hook cancels the dialog, so the number of profiles the service holds is unchanged.
        QCOMPARE(storedProfiles().size(), nBefore);
        // The button is hidden again at the end of each row.
        emit c.saveProfileVisible(false);
    }

    // Escape drops no name typed without the question of the option editors,
    // whose safe answer keeps the dialog and the name where it was; on the
    // question of replacing a profile it goes back to the name page, name
    // kept. With nothing typed, it closes at once.
    void escapeKeepsTheTypedName()
    {
        VornPrinterController& c = controller();
        setCurrentOptions(true);
        const QString sName = QString::fromUtf8("Brouillon été");
        {
            // The name is saved first, so that Return later meets a taken name and brings the
            // replace question.
            VornSaveProfile oDialog(c, nullptr);
            typeAndSave(oDialog, sName, true);
            QTRY_VERIFY_WITH_TIMEOUT(!oDialog.isVisible(), 15000);
            QCOMPARE(oDialog.result(), int(QDialog::Accepted));
        }
        // Deletes the saved profile on any exit from the slot, reloading the configuration first
        // to get its current id.
        const auto deleteSaved = qScopeGuard([this, &c, sName] {
            if (loadConfiguration())
                c.deleteProfile(sName, c.account().oConfiguration.getProfiles().value(sName).first);
        });

        VornSaveProfile oDialog(c, nullptr);
        oDialog.show();
        QApplication::setActiveWindow(&oDialog);
        QVERIFY(QTest::qWaitForWindowActive(&oDialog));
        auto* pName = oDialog.findChild<QLineEdit*>("profileName");
        pName->setFocus(Qt::TabFocusReason);
        typeText(pName, sName);
        QString sAsked;
        {
            // The hook records the question's text and presses Return on the box's focus widget.
            // The checks below show that this answer keeps the dialog open and the typed name in
            // place. The hook is held only for this block.
            auto pWatch = vorntest::whenShown<KSMessageBoxYN>([&sAsked](KSMessageBoxYN* a_pBox) {
                sAsked = a_pBox->findChild<QLabel*>("message")->text();
                QTest::keyClick(a_pBox->focusWidget(), Qt::Key_Return);
            });
            QTest::keyClick(pName, Qt::Key_Escape);
        }
        QCOMPARE(sAsked, QString::fromUtf8("Vos modifications ne sont pas enregistrées. Quitter sans les enregistrer ?"));
        QVERIFY(oDialog.isVisible());
        QCOMPARE(pName->text(), sName);
        // The keyboard comes back to the name once the question has gone.
        QTRY_COMPARE(QApplication::focusWidget(), pName);

        // The name taken: Escape on the question is its ANNULER.
        QTest::keyClick(pName, Qt::Key_Return);
        auto* pOverwrite = oDialog.findChild<QWidget*>("overwriteContainer");
        QTRY_VERIFY_WITH_TIMEOUT(pOverwrite->isVisible(), 15000);
        // Escape is sent to whichever widget has focus on the replace page and acts as its
        // ANNULER.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(oDialog.isVisible());
        QVERIFY(!pOverwrite->isVisible());
        QVERIFY(pName->isVisible());
        QCOMPARE(pName->text(), sName);
        QTRY_COMPARE(QApplication::focusWidget(), pName);

        // Nothing typed, nothing to lose.
        pName->clear();
        // The watch records whether any confirmation box shows within 5000 ms; with an empty field
        // none may appear, and the dialog closes Rejected at once.
        auto pNone = vorntest::refuseWhenShown<KSMessageBoxYN>(5000);
        QTest::keyClick(pName, Qt::Key_Escape);
        QVERIFY(!*pNone);
        QVERIFY(!oDialog.isVisible());
        QCOMPARE(oDialog.result(), int(QDialog::Rejected));
    }

    void signingOutDropsTheProfile()
    {
        VornPrinterController& c = controller();
        // The probe writes the controller's profile directly, so profileID() reads the id 77 given
        // here without any call to the service.
        vorntest::ControllerProbe::profile(c) = new VornPrinterProfile("P", 77);
        QCOMPARE(c.profileID(), 77);
        if (!c.window())
            c.launch();
        // Signing out, with the window launched, drops the profile, so the id goes back to -1.
        c.showLoginAfterSignOut();
        QCOMPARE(c.profileID(), -1);
    }
};

// QTEST_MAIN builds the application and runs the private slots in the order they are declared,
// which is the order the carried-over state depends on. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestProfiles)
#include "tst_profiles.moc"
