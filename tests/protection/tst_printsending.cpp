// A print job sent without screens, from the claimed job to the document the
// service keeps: sign-in, recipients, conversion, encryption, upload or local
// copy, declaration. What the service holds is opened the way a recipient
// would: the content keys unwrapped from the declared "users" with a private
// key, the container checked against the declared "hmac" and read through the
// declared "index". Then the size limit at its bound and a fault at each step,
// each retried to exactly one declaration; a declaration whose answer a front
// before the service loses; a job given back by SIGTERM while its
// declaration's answer is awaited.
#include "app/vornprintjoblaunch.h"
#include "app/vornprinterwindow.h"
#include "core/vornjoblock.h"
#include "core/vornspoolfolder.h"
#include "protection/vornprintercontroller.h"
#include "protection/vornprinterconverter.h"
#include "recipients/vornalternatesecurity.h"
#include "recipients/vornenlistmentcontact.h"
#include "core/vornstartup.h"
#include "core/vorntasks.h"
#include "core/vornpendingdeclaration.h"
#include "webservice/vornprinterfileuploader.h"
#include "webservice/vornservices_reservedocumentid.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornservices_useridentity.h"

#include "common/controllerprobe.h"
#include "common/localservice.h"
#include "common/nfslocks.h"
#include "common/servicefront.h"
#include "common/testsupport.h"
#include "protection/containerreader.h"
#include "protection/declaredkeys.h"
#include "signin/dialogdriver.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTranslator>
#include <QRandomGenerator>
#include <QJsonObject>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <cryptopp/oaep.h>
#include <cryptopp/osrng.h>
#include <cryptopp/pwdbased.h>
#include <cryptopp/rsa.h>

#include <csignal>
#include <cstring>
#include <memory>

#include <sys/stat.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace kestrane;

namespace {

const char* const kPassword = "Sender-Password-1";
const QString kSender = QStringLiteral("sender@vornfiles.test");
const QString kReader = QStringLiteral("reader@vornfiles.test");
const QString kContentPassword = QStringLiteral("Mot-de-passe-contenu-1");
// A recipient without an account: the service gave it a temporary identity.
const QString kGuest = QStringLiteral("invite@ailleurs.test");

// A page of text, as the print back end would hand it over.
const QByteArray kPostScript = "%!PS-Adobe-3.0\n/Helvetica findfont 24 scalefont setfont\n"
                               "72 700 moveto (Rapport annuel) show showpage\n";

class SendingController : public VornPrinterController
{
public:
    using VornPrinterController::VornPrinterController;
    QString m_sNextPath;
    int m_nPathQuestions = 0;
    QStringList m_lNotices;

protected:
    QString localCopyPath(const QString&) override
    {
        ++m_nPathQuestions;
        return m_sNextPath;
    }
    void tell(const QString& a_sText) override { m_lNotices << a_sText; }
    // The questions read, with their answers and the one Return presses
    // ("Réessayer|Plus tard|Abandonner, Return: Réessayer"); each takes the
    // next of m_lAnswers (the answer's index), the no answer once they run out.
    int choose(const QString& a_sText, const QStringList& a_lAnswers, int a_nReturn) override
    {
        m_lNotices << a_sText;
        m_lAnswersShown << a_lAnswers.join('|') + ", Return: " + a_lAnswers.value(a_nReturn);
        return m_lAnswers.isEmpty() ? 1 : m_lAnswers.takeFirst();
    }

public:
    QList<int> m_lAnswers;
    QStringList m_lAnswersShown;
};

// The folder of a stand-in for Ghostscript; gives the converter its
// Ghostscript back when it goes.
struct GhostscriptStandIn
{
    QTemporaryDir m_oBin;
    const QString m_sGhostscript = VornPrinterConverter::g_sGhostscript;
    ~GhostscriptStandIn() { VornPrinterConverter::g_sGhostscript = m_sGhostscript; }
};

using vorntest::fromBase64;
using vorntest::openKeys;

} // namespace

class TestPrintSending : public QObject
{
    Q_OBJECT

public:
    // The sending of a job up to its declaration, in a process of its own
    // that holds the job as the program does (its claim, its lock, its end
    // on SIGTERM). Runs until a signal ends it.
    int sendInChild(const QString& a_sFolder, const QString& a_sJob)
    {
        auto pSpool = std::make_shared<VornSpoolFolder>(a_sFolder);
        if (VornStartup::claimPrintJob(*pSpool) != a_sJob)
            return 10;
        VornJobLock::releaseOnTermination(pSpool->workingDescriptor(),
                                          QFile::encodeName(VornStartup::lockNameOf(a_sJob)));
        auto pController = readyToSend(a_sFolder, a_sJob, 0);
        if (!pController)
            return 11;
        pController->generateVornFile();
        QCoreApplication::exec();
        return 12;
    }

private:
    vorntest::ServiceFront m_oFront;

    // Every request of the program goes through the front from here on.
    void throughTheFront()
    {
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oFront.baseUrl());
        QVERIFY(m_oFront.clearRules());
    }

    void straightToTheService()
    {
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oService.baseUrl());
        m_oFront.clearRules();
        m_oService.control("fail/clear");
    }

    vorntest::LocalService m_oService;
    CryptoPP::RSA::PrivateKey m_oGuestKey;

    // The guest's private key, which the service keeps in its data folder.
    CryptoPP::RSA::PrivateKey guestKey()
    {
        const QJsonObject oRecord =
            m_oService.control("recipient", {{"username", kGuest}}).value("recipient").toObject();
        QString sFile = oRecord.value("private_key_file").toString();
        if (QFileInfo(sFile).isRelative())
            sFile = m_oService.dataFolder() + "/recipient_keys/" + sFile;
        try {
            return vorntest::privateKeyFromPem(vorntest::readFile(sFile));
        } catch (const CryptoPP::Exception&) {
            return CryptoPP::RSA::PrivateKey();
        }
    }

    // Every task of the controller has ended: it may go.
    static void waitForTasks()
    {
        VornTasks::waitAll();
        QCoreApplication::processEvents();
    }

    // SIGTERM (a logout) as the program ends it: the job's lock goes and the
    // program with it, whatever it was doing. A copy of this process, which
    // holds the job as the program does, takes it.
    static bool terminate(const vorntest::PrintJob& a_oJob)
    {
        const pid_t nChild = ::fork();
        if (nChild == 0) {
            VornSpoolFolder oSpool(a_oJob.folder.path());
            VornSafeFolder::Fault eFault = VornSafeFolder::Fault::None;
            const int nWorking = oSpool.workingFolder(eFault);
            const QByteArray oLock = QFile::encodeName(VornStartup::lockNameOf(a_oJob.name));
            ::unlinkat(nWorking, oLock.constData(), 0);
            VornJobLock::create(nWorking, oLock);
            VornJobLock::releaseOnTermination(nWorking, oLock);
            ::raise(SIGTERM);
            ::_exit(3);
        }
        int nStatus = 0;
        return ::waitpid(nChild, &nStatus, 0) == nChild && WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == SIGTERM;
    }

    static QStringList spoolFiles(const vorntest::PrintJob& a_oJob)
    {
        return QDir(a_oJob.folder.path()).entryList(QDir::Files)
               + QDir(a_oJob.folder.filePath("working")).entryList(QDir::Files);
    }

    QJsonObject declared(const QString& a_sContentName)
    {
        return m_oService.control("declarations", {{"contentname", a_sContentName}}).value("document").toObject();
    }

    // How many documents the service holds declared, whoever sent them.
    int declaredDocuments()
    {
        int nCount = 0;
        for (const QJsonValue& oDocument : m_oService.control("declarations").value("declarations").toArray())
            nCount += !oDocument.toObject().value("declarations").toArray().isEmpty();
        return nCount;
    }

    int requestsTo(const QString& a_sPrefix)
    {
        int nCount = 0;
        for (const QJsonValue& oEntry : m_oService.control("log").value("requests").toArray())
            nCount += oEntry.toObject().value("path").toString().startsWith("/v1" + a_sPrefix);
        return nCount;
    }

    void setMaxUploadSize(SendingController& a_oController, qint64 a_nMaximum)
    {
        QVERIFY(vorntest::loadServiceConfiguration(a_oController, "\"Options\":{\"MaxUploadSize64\":\"" +
                                                                  QByteArray::number(a_nMaximum) +
                                                                  "\",\"IsFreeAccount\":false}"));
    }

    // A job in its own spool folder, its sender signed in, one recipient with
    // an account, a content name reserved and the recipients' keys fetched:
    // the state in which the sending screen appears.
    std::unique_ptr<SendingController> readyToSend(vorntest::PrintJob& a_oJob, int a_nMode)
    {
        return readyToSend(a_oJob.folder.path(), a_oJob.name, a_nMode);
    }

    std::unique_ptr<SendingController> readyToSend(const QString& a_sFolder, const QString& a_sJob, int a_nMode)
    {
        auto pController = std::make_unique<SendingController>(a_sFolder, a_sJob);
        // No window: the screens that follow the sign-in and the reservation stay out.
        QObject::disconnect(pController.get(), &VornController::connectUserDoneSig, pController.get(),
                            &VornPrinterController::connectUserDone);
        QObject::disconnect(pController.get(), &VornController::documentOptionsRetrieved, pController.get(),
                            &VornPrinterController::documentReadyToConfigure);
        QSignalSpy oDone(pController.get(), &VornController::connectUserDoneSig);
        QByteArray oPassword(kPassword);
        pController->connectUser(kSender, oPassword.data(), false, true);
        oDone.wait(vorntest::kSignInMs);
        waitForTasks();
        if (oDone.isEmpty())
            return nullptr;

        auto* pOwner = new VornEnlistmentContact(kSender, true);
        pOwner->m_lChildren.append(new VornEnlistmentContact(kReader, false));
        pOwner->m_lChildren.append(new VornEnlistmentContact(kGuest, false));
        pController->document().lContacts = {pOwner};
        pController->document().sMailNote = QStringLiteral("Bonne lecture");
        if (pController->reserveDocument() != 0)
            return nullptr;
        // The guest has no account: the service gives it a temporary
        // identity, and the protection screen would follow.
        VornAlternateSecurity* pScreen = nullptr;
        if (!pController->alternateSecurity(pScreen) || !pScreen)
            return nullptr;
        delete pScreen;
        vorntest::ControllerProbe::alternateSecurity(*pController) = nullptr;
        if (a_nMode != 0)
            pController->setSecurityMode(a_nMode, kContentPassword);
        return pController;
    }

    // The sending of a_oJob up to its declaration, in a process of its own
    // signed in as the sender, whose answer the front holds; SIGTERM ends the
    // process once the service has taken the declaration, as a logout does.
    // The job is given back with what names its declaration (a_rsNamed: its
    // content name).
    void interruptedInChild(const vorntest::PrintJob& a_oJob, QString& a_rsNamed)
    {
        // Declarations the service took whose answers the front held.
        const auto heldDeclarations = [this] { return m_oFront.taken("/v1/printer/updatedocument", "hold"); };
        const int nHeld = heldDeclarations();
        QVERIFY(m_oFront.holdAnswers("/v1/printer/updatedocument", 120));
        QProcess oChild;
        oChild.setProcessChannelMode(QProcess::ForwardedChannels);
        oChild.start(QCoreApplication::applicationFilePath(), {"--send-in-child", a_oJob.folder.path(), a_oJob.name});
        QVERIFY(oChild.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(heldDeclarations(), nHeld + 1, 120000);
        QCOMPARE(::kill(pid_t(oChild.processId()), SIGTERM), 0);
        QVERIFY(oChild.waitForFinished(30000));
        QVERIFY(m_oFront.clearRules());
        QCOMPARE(spoolFiles(a_oJob), (QStringList{"job1.info", "job1.ps", "job1.declaring"}));
        a_rsNamed = QString::fromLatin1(vorntest::readFile(a_oJob.folder.filePath("working/job1.declaring")).split('\n').value(0));
        QCOMPARE(declared(a_rsNamed).value("declarations").toArray().size(), 1);
    }

    // A job named a_sName beside a_oJob in its spool folder, titled a_oTitle.
    static bool addJob(const vorntest::PrintJob& a_oJob, const QString& a_sName, const QByteArray& a_oTitle)
    {
        const QString sBase = a_oJob.folder.filePath(a_sName);
        return vorntest::writeFile(sBase + ".info", QByteArray(1, 'x') + vorntest::lenText(a_oTitle))
               && vorntest::writeFile(sBase + ".ps", kPostScript);
    }

    // The sender's wrapped content key in the declaration the service holds.
    QString declaredOwnerKey(const QString& a_sContentName)
    {
        const QJsonArray oTaken = declared(a_sContentName).value("declarations").toArray();
        const QByteArray oUsers =
            oTaken.last().toObject().value("params").toObject().value("users").toString().toUtf8();
        for (const QJsonValue& oUser : QJsonDocument::fromJson(oUsers).array())
            if (oUser.toObject().value("username").toString() == kSender)
                return oUser.toObject().value("aeskey").toString();
        return QString();
    }

    // Opens what the service holds the way a recipient would.
    // a_oPdf, when given, is the document the content must decrypt to.
    void checkDeclared(SendingController& a_oController, const QByteArray& a_oContainer, const QString& a_sPassword,
                       bool a_bLocal, const QByteArray& a_oPdf = QByteArray())
    {
        const QJsonArray oDeclarations = declared(a_oController.document().sContentName).value("declarations").toArray();
        QCOMPARE(oDeclarations.size(), 1);
        const QJsonObject oParams = oDeclarations.at(0).toObject().value("params").toObject();
        QCOMPARE(oParams.value("savelocal").toString(), QString(a_bLocal ? "true" : ""));
        QCOMPARE(oParams.value("securitymode").toString(), QString::number(a_oController.document().nSecurityMode));

        // The owner and recipients with an account get the content keys; a
        // guest gets them wrapped under the content password in the password modes.
        QJsonObject oOwner;
        QJsonObject oGuest;
        for (const QJsonValue& oUser : QJsonDocument::fromJson(oParams.value("users").toString().toUtf8()).array()) {
            if (oUser.toObject().value("username").toString() == kSender)
                oOwner = oUser.toObject();
            for (const QJsonValue& oChild : oUser.toObject().value("children").toArray())
                if (oChild.toObject().value("username").toString() == kGuest)
                    oGuest = oChild.toObject();
        }
        QByteArray oAesKey;
        QByteArray oHmacKey;
        QVERIFY(openKeys(oOwner, a_oController.account().oUserKey, oParams, QString(), oAesKey, oHmacKey));
        QByteArray oGuestAes;
        QByteArray oGuestHmac;
        QVERIFY(openKeys(oGuest, guestKey(), oParams, a_sPassword, oGuestAes, oGuestHmac));
        QCOMPARE(oGuestAes, oAesKey);
        QCOMPARE(oGuestHmac, oHmacKey);

        QCOMPARE(vorntest::hmacSha256Base64(oHmacKey, a_oContainer), oParams.value("hmac").toString().toLatin1());

        QVector<vorntest::IndexRecord> lRecords;
        QVERIFY(vorntest::readPrintIndex(fromBase64(oParams.value("index")), lRecords));
        QVERIFY(!lRecords.isEmpty());
        QCOMPARE(lRecords.first().name, QByteArray("content.pdf"));
        const vorntest::IndexRecord& oLast = lRecords.last();
        QCOMPARE(qint64(oLast.offset) + oLast.size, qint64(a_oContainer.size()));
        QByteArray oPdf;
        QVERIFY(vorntest::decryptPart(a_oContainer.mid(int(lRecords.first().offset), int(lRecords.first().size)),
                                      oAesKey, lRecords.first().iv, oPdf));
        QVERIFY(oPdf.startsWith("%PDF"));
        if (!a_oPdf.isEmpty())
            QVERIFY(oPdf == a_oPdf);
        QJsonArray oInfos;
        for (const vorntest::IndexRecord& oRecord : lRecords)
            oInfos.append(QJsonObject{{"offset", oRecord.position}, {"hash", ""}});
        QCOMPARE(QJsonDocument::fromJson(oParams.value("files_infos").toString().toUtf8()).array(), oInfos);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(vorntest::startService(m_oService, {kSender, kReader}, kPassword));
        QVERIFY(m_oFront.start(m_oService));
    }

    void sendToTheService_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("local");
        QTest::addColumn<vorntest::LockMode>("locks");
        const vorntest::LockMode eLocal = vorntest::LockMode::Local;
        QTest::newRow("uploaded") << 0 << false << eLocal;
        QTest::newRow("uploaded, account and password") << 1 << false << eLocal;
        QTest::newRow("uploaded, password only") << 2 << false << eLocal;
        QTest::newRow("local copy") << 0 << true << eLocal;
        QTest::newRow("local copy, password only") << 2 << true << eLocal;
        // A home whose file system refuses every lock (NFS without its lock
        // manager): the work folder's marker stays unlocked, and the job is
        // sent all the same.
        QTest::newRow("uploaded, no lock manager") << 0 << false << vorntest::LockMode::NoLockManager;
        QTest::newRow("uploaded, home on NFS") << 0 << false << vorntest::LockMode::Nfs;
    }

    void sendToTheService()
    {
        QFETCH(int, mode);
        QFETCH(bool, local);
        QFETCH(vorntest::LockMode, locks);
        vorntest::setLockMode(locks);
        const auto oLocal = qScopeGuard([] { vorntest::setLockMode(vorntest::LockMode::Local); });
        vorntest::PrintJob oJob("job1", kPostScript);
        QTemporaryDir oCopies;
        auto pController = readyToSend(oJob, mode);
        QVERIFY(pController);
        pController->document().bSaveLocal = local;
        pController->m_sNextPath = oCopies.filePath(QString::fromUtf8("copie été.vorn"));
        QSignalSpy oDone(pController.get(), &VornPrinterController::vornFinalizationDone);
        QSignalSpy oErrors(pController.get(), &VornPrinterController::vornFinalizationError);
        QSignalSpy oFatal(pController.get(), &VornPrinterController::vornConversionError);
        QSignalSpy oProgress(pController.get(), &VornPrinterController::vornConversionProgress);
        const int nChunksBefore = requestsTo("/printer/uploadvornchunked/");

        pController->generateVornFile();
        pController->generateVornFile(); // a second show of the sending screen
        QTRY_VERIFY_WITH_TIMEOUT(oDone.count() + oErrors.count() + oFatal.count() > 0, 60000);
        QCOMPARE(oErrors.count() + oFatal.count(), 0);
        QCOMPARE(oDone.count(), 1);
        QVERIFY(pController->m_bSent);
        QCOMPARE(pController->m_nFinalizationStep, 6);
        QCOMPARE(pController->m_nPathQuestions, local ? 1 : 0);
        QCOMPARE(oProgress.last().at(0).toFloat(), 1.0f);
        // Declared: neither the controller nor the conversion holds the
        // content keys any longer.
        QVERIFY(pController->document().oAesKey.empty() && pController->document().oHmacKey.empty());
        QVERIFY(pController->m_pConverter->contentKey().empty() && pController->m_pConverter->hmacKey().empty());

        QByteArray oContainer;
        if (local) {
            QCOMPARE(requestsTo("/printer/uploadvornchunked/"), nChunksBefore);
            oContainer = vorntest::readFile(pController->m_sNextPath);
        } else {
            QCOMPARE(requestsTo("/printer/uploadvornchunked/") - nChunksBefore, 1);
            oContainer = vorntest::readFile(declared(pController->document().sContentName).value("container").toString());
        }
        QCOMPARE(qint64(oContainer.size()), pController->containerSize());
        checkDeclared(*pController, oContainer, mode == 0 ? QString() : kContentPassword, local);
        waitForTasks();
    }

    // Ghostscript stands aside while the stand-in lives: the document it
    // makes is a_oPdf. Null when it could not be made.
    static std::unique_ptr<GhostscriptStandIn> ghostscriptMaking(const QByteArray& a_oPdf)
    {
        auto pStandIn = std::make_unique<GhostscriptStandIn>();
        const QString sPdf = pStandIn->m_oBin.filePath("large.pdf");
        const QString sStandIn = pStandIn->m_oBin.filePath("gs");
        if (!vorntest::writeFile(sPdf, a_oPdf)
            || !vorntest::writeFile(
                sStandIn, "#!/bin/sh\nfor a; do case \"$a\" in -sOutputFile=*) out=\"${a#-sOutputFile=}\";; esac; done\n"
                          "exec cp '" + sPdf.toUtf8() + "' \"$out\"\n")
            || !QFile::setPermissions(sStandIn, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return nullptr;
        VornPrinterConverter::g_sGhostscript = sStandIn;
        return pStandIn;
    }

    // A document large and incompressible enough for a container of three
    // chunks.
    static QByteArray largePdf()
    {
        QByteArray oPdf("%PDF-1.4\n");
        QByteArray oNoise(9 * 1000 * 1000, Qt::Uninitialized);
        QRandomGenerator oRandom(32);
        oRandom.fillRange(reinterpret_cast<quint32*>(oNoise.data()), oNoise.size() / int(sizeof(quint32)));
        return oPdf + oNoise + "\n%%EOF\n";
    }

    // A container of several chunks goes through the controller's own
    // upload, chunk after chunk, and the service puts it back together whole.
    // Ghostscript stands aside: the document it would make is given, large
    // and incompressible.
    void containerOfSeveralChunks()
    {
        const QByteArray oPdf = largePdf();
        auto pGhostscript = ghostscriptMaking(oPdf);
        QVERIFY(pGhostscript);

        vorntest::PrintJob oJob("job1", kPostScript);
        auto pController = readyToSend(oJob, 1);
        QVERIFY(pController);
        QSignalSpy oDone(pController.get(), &VornPrinterController::vornFinalizationDone);
        QSignalSpy oErrors(pController.get(), &VornPrinterController::vornFinalizationError);
        QSignalSpy oFatal(pController.get(), &VornPrinterController::vornConversionError);
        QSignalSpy oProgress(pController.get(), &VornPrinterController::vornConversionProgress);
        const int nChunksBefore = requestsTo("/printer/uploadvornchunked/");
        pController->generateVornFile();
        QTRY_VERIFY_WITH_TIMEOUT(oDone.count() + oErrors.count() + oFatal.count() > 0, 120000);
        pGhostscript.reset();
        QCOMPARE(oErrors.count() + oFatal.count(), 0);
        QCOMPARE(oDone.count(), 1);

        const QByteArray oContainer =
            vorntest::readFile(declared(pController->document().sContentName).value("container").toString());
        QVERIFY(oContainer.size() > 2 * 4000000);
        QCOMPARE(qint64(oContainer.size()), pController->containerSize());
        QCOMPARE(requestsTo("/printer/uploadvornchunked/") - nChunksBefore, (oContainer.size() + 3999999) / 4000000);
        QCOMPARE(oProgress.last().at(0).toFloat(), 1.0f);
        checkDeclared(*pController, oContainer, kContentPassword, false, oPdf);
        waitForTasks();
    }

    // The service takes a chunk that went on a kept connection, then the
    // connection closes before its answer: the chunk is not sent again (the
    // service would refuse it as out of turn; after the last one it holds
    // the whole container), the user reads that the answer was lost, and
    // "Réessayer" sends the container again from its first chunk: the
    // service holds it once, whole, and it is declared once. The text is the
    // program's, in the user's language. The same when the service holds
    // its answer back past the limit instead of closing at once.
    void chunkTakenAnswerLost_data()
    {
        QTest::addColumn<int>("chunk");
        QTest::addColumn<QString>("mode");     // of the service's fault
        QTest::addColumn<QString>("language"); // empty: French, the source
        QTest::addColumn<QString>("text");
        QTest::newRow("second chunk") << 1 << "store_drop" << ""
                                      << QString::fromUtf8("Une partie du document a été envoyée, mais la connexion a "
                                                           "été coupée avant que le serveur ne confirme l'avoir "
                                                           "reçue.\nVeuillez réessayer ou contacter votre support.");
        QTest::newRow("last chunk, in English")
            << 2 << "store_drop" << "en"
            << "Part of the document was sent, but the connection was cut before the server confirmed receiving "
               "it.\nPlease try again or contact your support.";
        QTest::newRow("second chunk, answer held")
            << 1 << "store_stall" << ""
            << QString::fromUtf8("Une partie du document a été envoyée, mais le serveur n'a pas confirmé l'avoir "
                                 "reçue dans le temps alloué : il l'a peut-être reçue.\nVeuillez réessayer ou "
                                 "contacter votre support.");
        QTest::newRow("last chunk, answer held, in Spanish")
            << 2 << "store_stall" << "es"
            << QString::fromUtf8("Se ha enviado una parte del documento, pero el servidor no ha confirmado haberla "
                                 "recibido en el tiempo asignado: puede que la haya recibido.\nVuelva a intentarlo "
                                 "o póngase en contacto con su soporte.");
    }

    void chunkTakenAnswerLost()
    {
        QFETCH(int, chunk);
        QFETCH(QString, mode);
        QFETCH(QString, language);
        QFETCH(QString, text);
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        auto fFrench = qScopeGuard([&oTranslator] { QCoreApplication::removeTranslator(&oTranslator); });
        auto pGhostscript = ghostscriptMaking(largePdf());
        QVERIFY(pGhostscript);
        vorntest::PrintJob oJob("job1", kPostScript);
        auto pController = readyToSend(oJob, 1);
        QVERIFY(pController);
        QSignalSpy oDone(pController.get(), &VornPrinterController::vornFinalizationDone);
        QSignalSpy oErrors(pController.get(), &VornPrinterController::vornFinalizationError);
        QSignalSpy oFatal(pController.get(), &VornPrinterController::vornConversionError);
        const QString sChunks = "/printer/uploadvornchunked/" + pController->document().sContentName;
        m_oService.control("upload/fail", {{"chunk", chunk}, {"mode", mode}, {"seconds", 120}, {"times", 1}});
        auto fClear = qScopeGuard([this] { m_oService.control("upload/fail/clear"); });
        // A held answer is waited for this long (the service would hold it
        // for two minutes).
        if (mode == "store_stall")
            qputenv("VORN_TEST_EXCHANGE_LIMIT_MS", "3000");
        auto fLimit = qScopeGuard([] { qunsetenv("VORN_TEST_EXCHANGE_LIMIT_MS"); });

        pController->generateVornFile();
        QTRY_VERIFY_WITH_TIMEOUT(oDone.count() + oErrors.count() + oFatal.count() > 0, 120000);
        waitForTasks();
        qunsetenv("VORN_TEST_EXCHANGE_LIMIT_MS");
        QCOMPARE(oErrors.count(), 1);
        QCOMPARE(oErrors.at(0).at(0).toString(), text);
        QCOMPARE(requestsTo(sChunks), chunk + 1);
        QCOMPARE(declared(pController->document().sContentName).value("declarations").toArray().size(), 0);

        // What the sending screen's "Réessayer" does.
        pController->retryFinalization();
        QTRY_VERIFY_WITH_TIMEOUT(oDone.count() + oErrors.count() + oFatal.count() > 1, 120000);
        pGhostscript.reset();
        waitForTasks();
        QCOMPARE(oErrors.count() + oFatal.count(), 1);
        QCOMPARE(oDone.count(), 1);
        QCOMPARE(requestsTo(sChunks), chunk + 1 + 3);
        const QByteArray oContainer =
            vorntest::readFile(declared(pController->document().sContentName).value("container").toString());
        QCOMPARE(qint64(oContainer.size()), pController->containerSize());
        checkDeclared(*pController, oContainer, kContentPassword, false);
    }

    // Equal to the limit is sent; one byte over is refused with the limit page.
    void sizeLimit()
    {
        vorntest::PrintJob oJob("job1", kPostScript);
        auto pController = readyToSend(oJob, 0);
        QVERIFY(pController);
        QSignalSpy oDone(pController.get(), &VornPrinterController::vornFinalizationDone);
        QSignalSpy oTooBig(pController.get(), &VornPrinterController::vornFileTooBig);
        QSignalSpy oErrors(pController.get(), &VornPrinterController::vornFinalizationError);
        setMaxUploadSize(*pController, 1);
        pController->generateVornFile();
        QTRY_COMPARE_WITH_TIMEOUT(oTooBig.count(), 1, 60000);
        const qint64 nSize = pController->containerSize();
        QVERIFY(nSize > 1);

        setMaxUploadSize(*pController, nSize - 1);
        pController->retryFinalization();
        QTRY_COMPARE_WITH_TIMEOUT(oTooBig.count(), 2, 20000);
        QCOMPARE(oTooBig.last().at(0).toBool(), false);
        QCOMPARE(oTooBig.last().at(1).toLongLong(), nSize - 1);
        waitForTasks();
        QCOMPARE(pController->m_nFinalizationStep, 0);
        QCOMPARE(requestsTo("/printer/uploadvornchunked/" + pController->document().sContentName), 0);

        setMaxUploadSize(*pController, nSize);
        pController->retryFinalization();
        QTRY_COMPARE_WITH_TIMEOUT(oDone.count(), 1, 20000);
        QCOMPARE(oTooBig.count(), 2);
        QCOMPARE(oErrors.count(), 0);
        QCOMPARE(declared(pController->document().sContentName).value("declarations").toArray().size(), 1);
        waitForTasks();
    }

    // A fault at each step ends in the retry dialog; the retry goes on from
    // there and the document is declared once.
    void faultThenRetry_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("chunkRequests");
        QTest::newRow("conversion") << "conversion" << 1;
        QTest::newRow("chunk") << "chunk" << 2;
        QTest::newRow("declaration") << "declaration" << 1;
        QTest::newRow("local copy") << "local copy" << 0;
    }

    void faultThenRetry()
    {
        QFETCH(QString, fault);
        QFETCH(int, chunkRequests);
        vorntest::PrintJob oJob("job1", kPostScript);
        QTemporaryDir oCopies;
        auto pController = readyToSend(oJob, 1);
        QVERIFY(pController);
        QSignalSpy oDone(pController.get(), &VornPrinterController::vornFinalizationDone);
        QSignalSpy oErrors(pController.get(), &VornPrinterController::vornFinalizationError);
        QSignalSpy oFatal(pController.get(), &VornPrinterController::vornConversionError);
        const QString sGhostscript = VornPrinterConverter::g_sGhostscript;
        if (fault == "conversion")
            VornPrinterConverter::g_sGhostscript = QStringLiteral("false");
        if (fault == "chunk")
            m_oService.control("upload/fail", {{"chunk", 0}, {"mode", "status"}, {"times", 1}});
        if (fault == "declaration")
            m_oService.control("fail", {{"path", "/v1/printer/updatedocument"}, {"status", 500}, {"times", 1}});
        if (fault == "local copy") {
            pController->document().bSaveLocal = true;
            pController->m_sNextPath = oCopies.filePath("missing/copie.vorn");
        }

        pController->generateVornFile();
        QTRY_COMPARE_WITH_TIMEOUT(oErrors.count(), 1, 60000);
        waitForTasks();
        VornPrinterConverter::g_sGhostscript = sGhostscript;
        QCOMPARE(oDone.count(), 0);
        QCOMPARE(declared(pController->document().sContentName).value("declarations").toArray().size(), 0);
        if (fault == "local copy") {
            QVERIFY(!QFile::exists(pController->m_sNextPath));
            pController->document().sLocalPath = oCopies.filePath("copie.vorn");
        }

        // What the sending screen's "Réessayer" does.
        pController->retryFinalization();
        QTRY_COMPARE_WITH_TIMEOUT(oDone.count() + oErrors.count() + oFatal.count(), 2, 60000);
        QCOMPARE(oDone.count(), 1);
        QCOMPARE(oFatal.count(), 0);
        waitForTasks();
        const QJsonObject oDocument = declared(pController->document().sContentName);
        QCOMPARE(oDocument.value("declarations").toArray().size(), 1);
        QCOMPARE(requestsTo("/printer/uploadvornchunked/" + pController->document().sContentName), chunkRequests);
        const QByteArray oContainer = fault == "local copy"
                                          ? vorntest::readFile(pController->document().sLocalPath)
                                          : vorntest::readFile(oDocument.value("container").toString());
        checkDeclared(*pController, oContainer, kContentPassword, fault == "local copy");
    }

    // The declaration's answer lost on its way back, or replaced by one that
    // is not the service's (a captive portal's page, a gateway's 4xx page,
    // an answer whose signature fails), once the service had acted: the
    // program never sends the signed request again (the service would refuse
    // the replay, and the user read its raw text), asks the service whether
    // it holds the declaration, and declares again only once the service has
    // said it does not. An answer of the check that speaks of another
    // document (a stale answer of another call) says nothing: the outcome
    // stays unknown. The service's own signed answer is read by its own
    // status whatever HTTP status carries it (a rate limiter's 429, a
    // firewall's 403): taken, the job is sent, nothing asked; refused, no
    // question, the service's words (never the transport's), and a retry
    // declares. Exactly one declaration in the end.
    void declarationAnswerLost_data()
    {
        QTest::addColumn<QString>("fault");
        // What the user reads first: nothing (success), the text of an unknown
        // outcome, the network's text, or the refusal's.
        QTest::addColumn<QString>("firstText");
        QTest::addColumn<int>("declarationRequests");
        // "Quitter" after the first text instead of "Réessayer".
        QTest::addColumn<bool>("quit");
        // How often the service was asked whether it holds the declaration.
        QTest::addColumn<int>("checks");
        QTest::newRow("service holds it") << "lost" << "" << 1 << false << 1;
        QTest::newRow("service holds it, cannot be asked at once") << "lost, unasked" << "unknown" << 1 << false << 2;
        QTest::newRow("cannot be asked, the user quits") << "lost, unasked" << "unknown" << 1 << true << 1;
        QTest::newRow("service never took it") << "not taken" << "network" << 2 << false << 1;
        QTest::newRow("a gateway's page, service holds it") << "page" << "" << 1 << false << 1;
        QTest::newRow("signature fails, service holds it") << "tamper" << "" << 1 << false << 1;
        QTest::newRow("a gateway's page, cannot be asked, the user quits")
            << "page, unasked" << "unknown" << 1 << true << 1;
        for (const int nStatus : {401, 403, 407, 408, 429})
            QTest::addRow("a gateway's %d page, service holds it", nStatus)
                << QStringLiteral("page %1").arg(nStatus) << "" << 1 << false << 1;
        QTest::newRow("a stale check answer, service holds it") << "lost, stale check" << "unknown" << 1 << false << 2;
        QTest::newRow("the check's own answer under 429, service holds it")
            << "lost, check under 429" << "" << 1 << false << 1;
        // Only the service's word that it knows no such document (status
        // 30) is a "not held": another refusal of the check tells nothing.
        QTest::newRow("the check refused by the service with status 12, service holds it")
            << "lost, check refused 12" << "unknown" << 1 << false << 2;
        for (const int nStatus : {400, 403, 404, 409, 429})
            QTest::addRow("its own answer under %d", nStatus)
                << QStringLiteral("under %1").arg(nStatus) << "" << 1 << false << 0;
        for (const int nStatus : {403, 409, 429})
            QTest::addRow("refused in its own words under %d once its body left", nStatus)
                << QStringLiteral("refused %1").arg(nStatus) << "refused" << 2 << false << 0;
    }

    void declarationAnswerLost()
    {
        QFETCH(QString, fault);
        QFETCH(QString, firstText);
        QFETCH(int, declarationRequests);
        QFETCH(bool, quit);
        QFETCH(int, checks);
        throughTheFront();
        const auto oBack = qScopeGuard([this] { straightToTheService(); });
        vorntest::PrintJob oJob("job1", kPostScript);
        auto pController = readyToSend(oJob, 0);
        QVERIFY(pController);
        QSignalSpy oDone(pController.get(), &VornPrinterController::vornFinalizationDone);
        QSignalSpy oErrors(pController.get(), &VornPrinterController::vornFinalizationError);
        const int nBefore = requestsTo("/printer/updatedocument");
        const int nChecksBefore = requestsTo("/printer/documentsecurity");
        // Another document's key, wrapped for the sender as the service
        // gives it back.
        const QString sOtherKey = vorntest::wrapKey(pController->account().oUserKey, QByteArray(32, 'k'));
        QVERIFY(m_oFront.applyDeclarationFault(fault, "/v1/printer/updatedocument", m_oService, sOtherKey));

        pController->generateVornFile();
        QTRY_VERIFY_WITH_TIMEOUT(oDone.count() + oErrors.count() > 0, 60000);
        waitForTasks();
        if (firstText.isEmpty()) {
            QCOMPARE(oErrors.count(), 0);
        } else {
            QCOMPARE(oErrors.count(), 1);
            const QString sRead = oErrors.first().at(0).toString();
            if (firstText == "unknown")
                QCOMPARE(sRead, VornPrinterController::mayHaveReceivedText());
            else if (firstText == "refused")
                QCOMPARE(sRead, vorntest::ServiceFront::refusedText());
            else
                QCOMPARE(sRead, KSWebServiceUtilities::errorMessage(7));
            QCOMPARE(oDone.count(), 0);
            QCOMPARE(bool(pController->declarationUncertain()), firstText == "unknown");
            if (quit) {
                // The job stays, with what names its declaration, for a
                // start that can ask the service.
                QVERIFY(vorntest::runUntilQuit([&] { pController->closeVornPrinter(true); }));
                QCOMPARE(spoolFiles(oJob), (QStringList{"job1.info", "job1.ps", "job1.declaring"}));
                QCOMPARE(requestsTo("/printer/updatedocument") - nBefore, declarationRequests);
                QCOMPARE(requestsTo("/printer/documentsecurity") - nChecksBefore, checks);
                return;
            }
            // What the sending screen's "Réessayer" does.
            pController->retryFinalization();
            QTRY_COMPARE_WITH_TIMEOUT(oDone.count() + oErrors.count(), 2, 60000);
        }
        QCOMPARE(oDone.count(), 1);
        QVERIFY(pController->m_bSent);
        waitForTasks();
        QCOMPARE(requestsTo("/printer/updatedocument") - nBefore, declarationRequests);
        QCOMPARE(requestsTo("/printer/documentsecurity") - nChecksBefore, checks);
        const QString sContainer = declared(pController->document().sContentName).value("container").toString();
        checkDeclared(*pController, vorntest::readFile(sContainer), QString(), false);
        // Sent: the job and what named its declaration are gone.
        QCOMPARE(spoolFiles(oJob), QStringList());
    }

    // A chunk's refusal is told in the service's words only when the service
    // signed it: chunk answers need not be signed, and a gateway that
    // refuses a chunk in the service's name (call this number, type your
    // password) gets the program's own text with the status it gave.
    void chunkRefusalInTheServicesWordsOnly_data() { vorntest::ServiceFront::addChunkRefusalRows(); }

    void chunkRefusalInTheServicesWordsOnly()
    {
        QFETCH(QString, answer);
        throughTheFront();
        const auto oBack = qScopeGuard([this] {
            straightToTheService();
            m_oService.control("upload/fail/clear");
        });
        vorntest::PrintJob oJob("job1", kPostScript);
        auto pController = readyToSend(oJob, 0);
        QVERIFY(pController);
        QSignalSpy oDone(pController.get(), &VornPrinterController::vornFinalizationDone);
        QSignalSpy oErrors(pController.get(), &VornPrinterController::vornFinalizationError);
        const QString sServiceText = QString::fromUtf8("Quota mensuel dépassé pour votre société.");
        QVERIFY(m_oFront.applyChunkRefusal(answer, sServiceText, m_oService, 0));

        pController->generateVornFile();
        QTRY_COMPARE_WITH_TIMEOUT(oErrors.count(), 1, 60000);
        waitForTasks();
        QCOMPARE(oErrors.first().at(0).toString(),
                 answer == "signed" ? sServiceText : VornPrinterFileUploader::unsignedRefusalText(9));
        QCOMPARE(oDone.count(), 0);
        QCOMPARE(declared(pController->document().sContentName).value("declarations").toArray().size(), 0);
    }

    // SIGTERM (a logout) while the declaration's answer is awaited gives the
    // job back; the service holds the document all the same. The next start
    // asks the service before anything else, says the document was sent and
    // removes the job: no second document.
    void jobGivenBackWhileItsDeclarationIsAwaited()
    {
        throughTheFront();
        const auto oBack = qScopeGuard([this] { straightToTheService(); });
        vorntest::PrintJob oJob("job1", kPostScript);
        const int nDeclared = declaredDocuments();
        QVERIFY(m_oFront.holdAnswers("/v1/printer/updatedocument", 120));
        // This sending's: the front's log keeps what the tests before sent.
        const int nLogged = m_oFront.log().size();
        QProcess oChild;
        oChild.setProcessChannelMode(QProcess::ForwardedChannels);
        oChild.start(QCoreApplication::applicationFilePath(), {"--send-in-child", oJob.folder.path(), oJob.name});
        QVERIFY(oChild.waitForStarted());
        const auto heldDeclaration = [this, nLogged] {
            const QJsonArray oLog = m_oFront.log();
            for (int i = nLogged; i < oLog.size(); ++i) {
                const QJsonObject oEntry = oLog.at(i).toObject();
                if (oEntry.value("path").toString() == "/v1/printer/updatedocument"
                    && oEntry.value("rule").toString() == "hold")
                    return oEntry.value("status").toInt(-1);
            }
            return -1;
        };
        // The service took it; its answer waits in the front.
        QTRY_COMPARE_WITH_TIMEOUT(heldDeclaration(), 0, 120000);
        QCOMPARE(::kill(pid_t(oChild.processId()), SIGTERM), 0);
        QVERIFY(oChild.waitForFinished(30000));
        QCOMPARE(oChild.exitStatus(), QProcess::CrashExit);
        QCOMPARE(spoolFiles(oJob), (QStringList{"job1.info", "job1.ps", "job1.declaring"}));
        QVERIFY(m_oFront.clearRules());

        // Beside the lock: the content name, the sender's wrapped key of the
        // declaration the service took and the sender's account; the user's
        // alone.
        const QString sPending = oJob.folder.filePath("working/job1.declaring");
        struct stat oPendingInfo;
        QCOMPARE(::lstat(QFile::encodeName(sPending).constData(), &oPendingInfo), 0);
        QVERIFY(S_ISREG(oPendingInfo.st_mode));
        QCOMPARE(oPendingInfo.st_mode & 07777, mode_t(0600));
        const QList<QByteArray> lPending = vorntest::readFile(sPending).split('\n');
        // Content name, key and the account that declared it, each on its line.
        QCOMPARE(lPending.size(), 4);
        QCOMPARE(QString::fromUtf8(lPending.at(2)), kSender);
        const QString sNamed = QString::fromLatin1(lPending.at(0));
        const QJsonArray oTaken = declared(sNamed).value("declarations").toArray();
        QCOMPARE(oTaken.size(), 1);
        QString sDeclaredKey;
        const QByteArray oUsers = oTaken.at(0).toObject().value("params").toObject().value("users").toString().toUtf8();
        for (const QJsonValue& oUser : QJsonDocument::fromJson(oUsers).array())
            if (oUser.toObject().value("username").toString() == kSender)
                sDeclaredKey = oUser.toObject().value("aeskey").toString();
        QVERIFY(!sDeclaredKey.isEmpty());
        QCOMPARE(QString::fromLatin1(lPending.at(1)), sDeclaredKey);

        // The next start.
        QCOMPARE(VornStartup::claimPrintJob(oJob.folder.path()), oJob.name);
        const int nReservations = requestsTo("/printer/reservedocument");
        auto pController = std::make_unique<SendingController>(oJob.folder.path(), oJob.name);
        pController->launch();
        QByteArray oPassword(kPassword);
        QVERIFY(vorntest::runUntilQuit(
            [&] { pController->connectUser(kSender, oPassword.data(), false, true); }, vorntest::kSignInMs + 60000));
        waitForTasks();
        QCOMPARE(pController->m_lNotices, QStringList{VornPrinterController::alreadySentText("Rapport annuel")});
        QCOMPARE(spoolFiles(oJob), QStringList());
        QCOMPARE(requestsTo("/printer/reservedocument"), nReservations);
        QCOMPARE(declared(sNamed).value("declarations").toArray().size(), 1);
        QCOMPARE(declaredDocuments(), nDeclared + 1);
    }

    // A second start while a running instance's declaration of the job is
    // in flight (its answer held by the front): the job's lock keeps the job
    // that instance's, so the start claims nothing, names the job as held by
    // that process, and neither asks the service about the record beside the
    // lock nor touches it. Once that instance has ended (a logout), the next
    // start claims the job and asks.
    void secondStartWhileTheFirstDeclares()
    {
        throughTheFront();
        const auto oBack = qScopeGuard([this] { straightToTheService(); });
        vorntest::PrintJob oJob("job1", kPostScript);
        const int nHeld = m_oFront.taken("/v1/printer/updatedocument", "hold");
        QVERIFY(m_oFront.holdAnswers("/v1/printer/updatedocument", 120));
        QProcess oFirst;
        oFirst.setProcessChannelMode(QProcess::ForwardedChannels);
        oFirst.start(QCoreApplication::applicationFilePath(), {"--send-in-child", oJob.folder.path(), oJob.name});
        QVERIFY(oFirst.waitForStarted());
        const auto oEnd = qScopeGuard([&oFirst] {
            if (oFirst.state() != QProcess::NotRunning) {
                ::kill(pid_t(oFirst.processId()), SIGTERM);
                oFirst.waitForFinished(30000);
            }
        });
        QTRY_COMPARE_WITH_TIMEOUT(m_oFront.taken("/v1/printer/updatedocument", "hold"), nHeld + 1, 120000);
        const QString sRecord = oJob.folder.filePath("working/job1.declaring");
        const QByteArray oRecord = vorntest::readFile(sRecord);
        QVERIFY(!oRecord.isEmpty());
        const int nChecks = m_oFront.forwarded("/v1/printer/documentsecurity");

        VornSpoolFolder oSpool(oJob.folder.path());
        QCOMPARE(VornStartup::claimPrintJob(oSpool), QString());
        const auto lHeld = VornStartup::heldPrintJobs(oSpool);
        QCOMPARE(lHeld.size(), 1);
        QCOMPARE(lHeld.first().first, QString("job1.info"));
        QCOMPARE(lHeld.first().second, qint64(oFirst.processId()));
        QVERIFY(VornStartup::unclaimablePrintJobs(oSpool).isEmpty());
        QCOMPARE(vorntest::readFile(sRecord), oRecord);
        QCOMPARE(m_oFront.forwarded("/v1/printer/documentsecurity"), nChecks);

        QCOMPARE(::kill(pid_t(oFirst.processId()), SIGTERM), 0);
        QVERIFY(oFirst.waitForFinished(30000));
        QCOMPARE(spoolFiles(oJob), (QStringList{"job1.info", "job1.ps", "job1.declaring"}));
        QCOMPARE(vorntest::readFile(sRecord), oRecord);
        QCOMPARE(VornStartup::claimPrintJob(oSpool), oJob.name);
    }

    // A start that finds the name of an interrupted declaration beside the
    // job asks the service before any screen: a document it does not hold is
    // sent anew (the wizard starts, the name goes); when the service cannot
    // be asked, the user is told and, quitting, keeps the job for later.
    void startAfterAnInterruptedDeclaration_data()
    {
        QTest::addColumn<bool>("serviceAnswers");
        QTest::newRow("service does not hold it") << true;
        QTest::newRow("service cannot be asked") << false;
    }

    void startAfterAnInterruptedDeclaration()
    {
        QFETCH(bool, serviceAnswers);
        vorntest::PrintJob oJob("job1", kPostScript);
        QCOMPARE(VornStartup::claimPrintJob(oJob.folder.path()), oJob.name);
        {
            VornSpoolFolder oSpool(oJob.folder.path());
            VornSafeFolder::Fault eFault = VornSafeFolder::Fault::None;
            QVERIFY(VornPendingDeclaration::write(oSpool.workingFolder(eFault), oJob.name,
                                                  "0123456789abcdef0123456789abcdef", "QUJDRA=="));
        }
        if (!serviceAnswers)
            m_oService.control("fail", {{"path", "/v1/printer/documentsecurity"}, {"status", 500}});
        const auto oClear = qScopeGuard([this] { m_oService.control("fail/clear"); });
        auto pController = std::make_unique<SendingController>(oJob.folder.path(), oJob.name);
        pController->launch();
        QByteArray oPassword(kPassword);
        if (serviceAnswers) {
            pController->connectUser(kSender, oPassword.data(), false, true);
            // The wizard's first screen takes the login screen's place.
            QTRY_VERIFY_WITH_TIMEOUT(
                !vorntest::ControllerProbe::loginScreen(*pController) && pController->window()->currentScreen,
                vorntest::kSignInMs);
            QCOMPARE(pController->m_lNotices, QStringList());
            QCOMPARE(spoolFiles(oJob), (QStringList{"job1.info", "job1.ps", "job1.lock"}));
        } else {
            QVERIFY(vorntest::runUntilQuit([&] { pController->connectUser(kSender, oPassword.data(), false, true); },
                                           vorntest::kSignInMs));
            QCOMPARE(pController->m_lNotices, QStringList{VornPrinterController::cannotAskText("Rapport annuel")});
            QCOMPARE(spoolFiles(oJob), (QStringList{"job1.info", "job1.ps", "job1.declaring"}));
        }
        waitForTasks();
    }

    // A record beside a claimed job that became unreadable after the claim
    // (the claim itself passes over such a job) is not taken for none: after
    // the sign-in the user reads what it means and what to do, and the job
    // stays as it is for a later start, with nothing reserved, asked or
    // declared.
    void unreadableDeclarationAfterTheClaim_data()
    {
        using Found = VornPendingDeclaration::Found;
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("found");
        QTest::newRow("malformed") << "malformed" << int(Found::Damaged);
        QTest::newRow("a FIFO") << "fifo" << int(Found::NotAFile);
        QTest::newRow("another account's") << "theirs" << int(Found::NotTheUsers);
    }

    void unreadableDeclarationAfterTheClaim()
    {
        QFETCH(QString, kind);
        QFETCH(int, found);
        if (kind == "theirs" && ::geteuid() != 0)
            QSKIP("only the superuser gives a file to another account");
        vorntest::PrintJob oJob("job1", kPostScript);
        QCOMPARE(VornStartup::claimPrintJob(oJob.folder.path()), oJob.name);
        const QString sRecord = oJob.folder.filePath("working/job1.declaring");
        QVERIFY(vorntest::plantInPlaceOfAFile(sRecord, kind,
                                              kind == "malformed" ? QByteArray("envoi en cours\n")
                                                                  : QByteArray("0123456789abcdef\nQUJDRA==\n")));
        const int nReservations = requestsTo("/printer/reservedocument");
        const int nChecks = requestsTo("/printer/documentsecurity");
        auto pController = std::make_unique<SendingController>(oJob.folder.path(), oJob.name);
        pController->launch();
        QByteArray oPassword(kPassword);
        QVERIFY(vorntest::runUntilQuit([&] { pController->connectUser(kSender, oPassword.data(), false, true); },
                                       vorntest::kSignInMs));
        waitForTasks();
        const qint64 nOwner = kind == "theirs" ? qint64(vorntest::kOtherUser) : -1;
        QCOMPARE(pController->m_lNotices,
                 QStringList{VornPrintJobLaunch::unreadableDeclarationText(
                     "Rapport annuel", sRecord, VornPendingDeclaration::Found(found), nOwner)});
        // Kept: only the lock went.
        const QDir::Filters eAll = QDir::Files | QDir::System | QDir::Hidden;
        QCOMPARE(QDir(oJob.folder.path()).entryList(eAll, QDir::Name), (QStringList{"job1.info", "job1.ps"}));
        QCOMPARE(QDir(oJob.folder.filePath("working")).entryList(eAll, QDir::Name), QStringList{"job1.declaring"});
        QCOMPARE(requestsTo("/printer/reservedocument"), nReservations);
        QCOMPARE(requestsTo("/printer/documentsecurity"), nChecks);
    }

    // A job given back while its declaration's answer was awaited, sent with
    // one account, and the next start signed in with another: to that
    // account the service knows no such document, whether it holds it or
    // not. The user reads that the other account (named) may have sent it,
    // and chooses: kept for later (Return: nothing is declared, and the next
    // start with that account finds it sent), sent anyway (the wizard
    // starts, what names the earlier declaration kept until a new one
    // replaces it), or given up after a question whose Return keeps it.
    void keptJobUnderAnotherAccount_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("kept for later") << QList<int>{0} << "kept";
        QTest::newRow("sent anyway") << QList<int>{1} << "sent anyway";
        QTest::newRow("given up, once asked again") << QList<int>{2, 1, 2, 0} << "given up";
    }

    void keptJobUnderAnotherAccount()
    {
        QFETCH(QList<int>, answers);
        QFETCH(QString, outcome);
        throughTheFront();
        const auto oBack = qScopeGuard([this] { straightToTheService(); });
        vorntest::PrintJob oJob("job1", kPostScript);
        const int nDeclared = declaredDocuments();
        QString sNamed;
        interruptedInChild(oJob, sNamed);
        if (QTest::currentTestFailed())
            return;

        // The next start, with the other account.
        QCOMPARE(VornStartup::claimPrintJob(oJob.folder.path()), oJob.name);
        auto pController = std::make_unique<SendingController>(oJob.folder.path(), oJob.name);
        pController->m_lAnswers = answers;
        pController->launch();
        QByteArray oPassword(kPassword);
        const auto signIn = [&] { pController->connectUser(kReader, oPassword.data(), false, true); };
        if (outcome == "sent anyway") {
            signIn();
            QTRY_VERIFY_WITH_TIMEOUT(
                !vorntest::ControllerProbe::loginScreen(*pController) && pController->window()->currentScreen,
                vorntest::kSignInMs);
        } else {
            QVERIFY(vorntest::runUntilQuit(signIn, vorntest::kSignInMs));
        }
        waitForTasks();
        const QString sQuestion = VornPrinterController::otherAccountText("Rapport annuel", kSender);
        QVERIFY2(sQuestion.contains(kSender), qPrintable(sQuestion));
        const QString sChoices = QString::fromUtf8("Plus tard|Envoyer quand même|Abandonner, Return: Plus tard");
        const QString sGiveUp = VornPrinterController::giveUpText("Rapport annuel");
        if (outcome == "given up") {
            QCOMPARE(pController->m_lNotices, (QStringList{sQuestion, sGiveUp, sQuestion, sGiveUp}));
            QCOMPARE(pController->m_lAnswersShown,
                     (QStringList{sChoices, "Abandonner|Annuler, Return: Annuler", sChoices,
                                  "Abandonner|Annuler, Return: Annuler"}));
            QCOMPARE(spoolFiles(oJob), QStringList());
        } else {
            QCOMPARE(pController->m_lNotices, QStringList{sQuestion});
            QCOMPARE(pController->m_lAnswersShown, QStringList{sChoices});
            QCOMPARE(spoolFiles(oJob), outcome == "kept"
                                           ? (QStringList{"job1.info", "job1.ps", "job1.declaring"})
                                           : (QStringList{"job1.info", "job1.ps", "job1.declaring", "job1.lock"}));
        }
        // Nothing was declared a second time.
        QCOMPARE(declared(sNamed).value("declarations").toArray().size(), 1);
        QCOMPARE(declaredDocuments(), nDeclared + 1);
        if (outcome != "kept")
            return;

        // Kept: the next start with the account that sent it asks the service.
        QCOMPARE(VornStartup::claimPrintJob(oJob.folder.path()), oJob.name);
        auto pNext = std::make_unique<SendingController>(oJob.folder.path(), oJob.name);
        pNext->launch();
        // The sign-in wipes the password it was given.
        QByteArray oAgain(kPassword);
        QVERIFY(vorntest::runUntilQuit([&] { pNext->connectUser(kSender, oAgain.data(), false, true); },
                                       vorntest::kSignInMs));
        waitForTasks();
        QCOMPARE(pNext->m_lNotices, QStringList{VornPrinterController::alreadySentText("Rapport annuel")});
        QCOMPARE(spoolFiles(oJob), QStringList());
        QCOMPARE(declaredDocuments(), nDeclared + 1);
    }

    // A job whose earlier sending may have gone and whose check never gets
    // an answer (the front loses every answer of the check), a second job
    // behind it. The user asks again, then passes over it: the second job's
    // wizard starts in this run, and once it ends the first job is there for
    // the next start. Or gives it up, after a question that says it may have
    // been sent and whose Return keeps it: the second job's wizard starts.
    void checkThatKeepsFailing_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("givenUp");
        QTest::newRow("asked again, then passed over") << QList<int>{0, 1} << false;
        QTest::newRow("given up, once asked again") << QList<int>{2, 1, 2, 0} << true;
    }

    void checkThatKeepsFailing()
    {
        QFETCH(QList<int>, answers);
        QFETCH(bool, givenUp);
        // A declaration that the service holds: job1's, given back before
        // its answer came.
        const int nDeclared = declaredDocuments();
        QString sContentName;
        {
            vorntest::PrintJob oSent("job1", kPostScript);
            auto pSender = readyToSend(oSent, 0);
            QVERIFY(pSender);
            QSignalSpy oDone(pSender.get(), &VornPrinterController::vornFinalizationDone);
            pSender->generateVornFile();
            QTRY_COMPARE_WITH_TIMEOUT(oDone.count(), 1, 60000);
            waitForTasks();
            sContentName = pSender->document().sContentName;
        }
        vorntest::PrintJob oJob("job1", kPostScript);
        QVERIFY(addJob(oJob, "job2", "Second rapport"));
        {
            VornSpoolFolder oSpool(oJob.folder.path());
            VornSafeFolder::Fault eFault = VornSafeFolder::Fault::None;
            QVERIFY(VornPendingDeclaration::write(oSpool.workingFolder(eFault), oJob.name, sContentName,
                                                  declaredOwnerKey(sContentName), kSender));
        }
        throughTheFront();
        const auto oBack = qScopeGuard([this] { straightToTheService(); });
        QVERIFY(m_oFront.dropAnswers("/v1/printer/documentsecurity", 0));
        const int nChecks = m_oFront.forwarded("/v1/printer/documentsecurity");

        QCOMPARE(VornStartup::claimPrintJob(oJob.folder.path()), oJob.name);
        auto pController = std::make_unique<SendingController>(oJob.folder.path(), oJob.name);
        pController->m_lAnswers = answers;
        pController->launch();
        QByteArray oPassword(kPassword);
        pController->connectUser(kSender, oPassword.data(), false, true);
        // The second job's wizard, not the end of the program.
        const auto secondJobsWizard = [&] {
            return pController->m_sJobName == "job2" && !vorntest::ControllerProbe::loginScreen(*pController)
                   && pController->window()->currentScreen;
        };
        QTRY_VERIFY_WITH_TIMEOUT(secondJobsWizard() || pController->cancelled(), vorntest::kSignInMs);
        QVERIFY(secondJobsWizard());
        QVERIFY(!pController->cancelled());
        waitForTasks();
        QCOMPARE(pController->m_sJobTitle, QString("Second rapport"));
        QVERIFY(pController->window()->windowTitle().endsWith("Second rapport"));
        const QString sCannotAsk = VornPrinterController::cannotAskText("Rapport annuel");
        const QString sChoices = QString::fromUtf8("Réessayer|Plus tard|Abandonner, Return: Réessayer");
        const QString sGiveUp = VornPrinterController::giveUpText("Rapport annuel");
        if (givenUp) {
            QCOMPARE(pController->m_lNotices, (QStringList{sCannotAsk, sGiveUp, sCannotAsk, sGiveUp}));
            QCOMPARE(pController->m_lAnswersShown,
                     (QStringList{sChoices, "Abandonner|Annuler, Return: Annuler", sChoices,
                                  "Abandonner|Annuler, Return: Annuler"}));
            QCOMPARE(m_oFront.forwarded("/v1/printer/documentsecurity") - nChecks, 1);
            QCOMPARE(spoolFiles(oJob), (QStringList{"job2.info", "job2.ps", "job2.lock"}));
        } else {
            QCOMPARE(pController->m_lNotices, (QStringList{sCannotAsk, sCannotAsk}));
            QCOMPARE(pController->m_lAnswersShown, (QStringList{sChoices, sChoices}));
            QCOMPARE(m_oFront.forwarded("/v1/printer/documentsecurity") - nChecks, 2);
            QCOMPARE(spoolFiles(oJob), (QStringList{"job1.info", "job1.ps", "job2.info", "job2.ps", "job1.declaring",
                                                    "job1.lock", "job2.lock"}));
        }

        // Quitting the second job's wizard drops it; the first stays for the
        // next start.
        QVERIFY(vorntest::runUntilQuit([&] { pController->closeVornPrinter(true); }));
        waitForTasks();
        QCOMPARE(spoolFiles(oJob), givenUp ? QStringList() : (QStringList{"job1.info", "job1.ps", "job1.declaring"}));
        QCOMPARE(VornStartup::claimPrintJob(oJob.folder.path()), givenUp ? QString() : oJob.name);
        QCOMPARE(declared(sContentName).value("declarations").toArray().size(), 1);
        QCOMPARE(declaredDocuments(), nDeclared + 1);
    }

    // A job ended by SIGTERM once converted, while its first chunk was on the
    // way, is given back whole and sent by the next start. Once sent, it is
    // gone: a SIGTERM then gives nothing back to be sent a second time.
    void jobGivenBackDuringTheSendingIsSentAgain()
    {
        vorntest::PrintJob oJob("job1", kPostScript);
        QCOMPARE(VornStartup::claimPrintJob(oJob.folder.path()), oJob.name);
        {
            auto pController = readyToSend(oJob, 0);
            QVERIFY(pController);
            m_oService.control("upload/fail", {{"mode", "stall"}, {"seconds", 30}});
            pController->generateVornFile();
            QTRY_COMPARE_WITH_TIMEOUT(requestsTo("/printer/uploadvornchunked/" + pController->document().sContentName), 1,
                                      60000);
            QVERIFY(terminate(oJob));
            // Gone with the process: its stalled chunk, its work folder.
        }
        QCOMPARE(spoolFiles(oJob), (QStringList{"job1.info", "job1.ps"}));

        QCOMPARE(VornStartup::claimPrintJob(oJob.folder.path()), oJob.name);
        auto pController = readyToSend(oJob, 0);
        QVERIFY(pController);
        QSignalSpy oDone(pController.get(), &VornPrinterController::vornFinalizationDone);
        QSignalSpy oErrors(pController.get(), &VornPrinterController::vornFinalizationError);
        QSignalSpy oFatal(pController.get(), &VornPrinterController::vornConversionError);
        pController->generateVornFile();
        QTRY_VERIFY_WITH_TIMEOUT(oDone.count() + oErrors.count() + oFatal.count() > 0, 60000);
        QCOMPARE(oErrors.count() + oFatal.count(), 0);
        const QString sContainer = declared(pController->document().sContentName).value("container").toString();
        checkDeclared(*pController, vorntest::readFile(sContainer), QString(), false);

        QCOMPARE(spoolFiles(oJob), QStringList());
        QVERIFY(terminate(oJob));
        QCOMPARE(VornStartup::claimPrintJob(oJob.folder.path()), QString());
        waitForTasks();
    }

    // Quitting during a chunk the service holds unanswered ends at once, with
    // no retry offered and nothing declared.
    void quittingDuringAStalledChunk()
    {
        vorntest::PrintJob oJob("job1", kPostScript);
        auto pController = readyToSend(oJob, 0);
        QVERIFY(pController);
        QSignalSpy oErrors(pController.get(), &VornPrinterController::vornFinalizationError);
        m_oService.control("upload/fail", {{"mode", "stall"}, {"seconds", 60}});
        pController->generateVornFile();
        QTRY_COMPARE_WITH_TIMEOUT(requestsTo("/printer/uploadvornchunked/" + pController->document().sContentName), 1, 60000);

        // The close quits the program's event loop: it is made from that
        // loop, as in the program, so that the loops of the tests after it
        // still run.
        qint64 nCloseMs = -1;
        QVERIFY(vorntest::runUntilQuit([&] {
            QElapsedTimer oClock;
            oClock.start();
            pController->closeVornPrinter(true);
            nCloseMs = oClock.elapsed();
        }, 60000));
        QVERIFY2(nCloseMs >= 0 && nCloseMs < 10000, qPrintable(QString::number(nCloseMs)));
        QVERIFY(vorntest::handlePostedEvents());
        QCOMPARE(oErrors.count(), 0);
        QCOMPARE(declared(pController->document().sContentName).value("declarations").toArray().size(), 0);
        QVERIFY(!QFile::exists(oJob.path(".ps")));
        m_oService.control("upload/fail/clear");
    }
};

int main(int argc, char** argv)
{
    QApplication oApplication(argc, argv);
    oApplication.setAttribute(Qt::AA_Use96Dpi, true);
    TestPrintSending oTest;
    if (argc == 4 && std::strcmp(argv[1], "--send-in-child") == 0) {
        vorntest::setProgramIdentity();
        VornPrinterController::g_nStartPauseMs = 0;
        return oTest.sendInChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&oTest, argc, argv);
}
#include "tst_printsending.moc"
