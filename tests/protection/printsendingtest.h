#pragma once

// What the print sending tests share (tst_printsending, tst_printanswers,
// tst_printinterrupted): the local service with a front before it, a
// print job sent without screens from its claim up to each step of its
// sending (sign-in, recipients, conversion, encryption, upload or local
// copy, declaration), and what the service holds opened the way a
// recipient would: the content keys unwrapped from the declared "users"
// with a private key, the container checked against the declared "hmac"
// and read through the declared "index".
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
#include "common/signedinsession.h"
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

// The fixture of each of those programs, whose test class derives from it.
class PrintSendingTest : public QObject
{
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

protected:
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
        if (!vorntest::signedInAs(*pController, kSender, kPassword))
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

    // The service with the sender's and the reader's accounts, and the front
    // before it: each program's initTestCase.
    void initFixture()
    {
        QVERIFY(vorntest::startService(m_oService, {kSender, kReader}, kPassword));
        QVERIFY(m_oFront.start(m_oService));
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
};

// The main of each program of these tests: it runs the tests, or a job's
// sending as a child of a test (--send-in-child FOLDER JOB).
template <class Test>
int printSendingMain(int argc, char** argv)
{
    QApplication oApplication(argc, argv);
    oApplication.setAttribute(Qt::AA_Use96Dpi, true);
    Test oTest;
    if (argc == 4 && std::strcmp(argv[1], "--send-in-child") == 0) {
        vorntest::setProgramIdentity();
        VornPrinterController::g_nStartPauseMs = 0;
        return oTest.sendInChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&oTest, argc, argv);
}
