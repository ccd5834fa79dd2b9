// A transfer built and sent without screens against the local service: a
// folder tree (an empty file, non-ASCII names, nested folders, a file over
// 8 MB) with and without the ZIP archive, and as a local copy. What the
// service holds is opened the way a recipient would: the owner's wrapped keys
// opened with the owner's key, the container checked against the declared
// integrity value and every record decrypted from the declared index. Then a
// failure at each step, each retried to exactly one declaration.
#include "app/vornprinterwindow.h"
#include "core/vorntasks.h"
#include "core/vornpendingdeclaration.h"
#include "core/vornworkfiles.h"
#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferentry.h"
#include "transfer/vorntransferoutput.h"
#include "protection/s_index.h"
#include "recipients/vornalternatesecurity.h"
#include "recipients/vornenlistmentcontact.h"
#include "recipients/vorntransferenlistment.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornprinterfileuploader.h"
#include "webservice/vornservices_userconfiguration.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksmessageboxyn.h"
#include "widgets/ksoutsidetext.h"
#include "widgets/vornstoragenotices.h"

#include "common/controllerprobe.h"
#include "common/localservice.h"
#include "common/nfslocks.h"
#include "common/servicefront.h"
#include "common/testsupport.h"
#include "common/wrappedkeys.h"
#include "protection/containerreader.h"
#include "transfer/transferfixture.h"
#include "signin/dialogdriver.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>


#include <algorithm>
#include <functional>
#include <memory>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kestrane;
using vorntest::fromBase64;

namespace {

const char* const kPassword = "Sender-Password-1";
const QString kSender = QStringLiteral("sender@vornfiles.test");
const QString kReader = QStringLiteral("reader@vornfiles.test");

// One file record of a declared index, read from the format alone.
struct Record
{
    int position = 0;
    QString path;
    qint64 size = 0;
    qint64 offset = -1;
    QByteArray iv;
};

class IndexReader
{
public:
    IndexReader(const QByteArray& a_oData, int a_nIvLength, bool a_bCompact)
        : m_oData(a_oData), m_nIv(a_nIvLength), m_bCompact(a_bCompact)
    {
    }

    bool read(QVector<Record>& a_lRecords)
    {
        if (u8() != 0xFF || u32() != 2)
            return false;
        m_bWide = u8() == 1;
        while (m_bOk && m_nPos < m_oData.size())
            node(QString(), m_bCompact, u8(), a_lRecords);
        return m_bOk;
    }

private:
    QByteArray take(qint64 n)
    {
        if (n < 0 || m_nPos + n > m_oData.size()) {
            m_bOk = false;
            return QByteArray();
        }
        const QByteArray o = m_oData.mid(int(m_nPos), int(n));
        m_nPos += n;
        return o;
    }
    quint8 u8()
    {
        const QByteArray o = take(1);
        return o.isEmpty() ? 0 : quint8(o.at(0));
    }
    quint32 u32()
    {
        const QByteArray o = take(4);
        return o.size() == 4 ? qFromLittleEndian<quint32>(o.constData()) : 0;
    }
    qint64 number()
    {
        if (!m_bWide)
            return u32();
        const QByteArray o = take(8);
        return o.size() == 8 ? qFromLittleEndian<qint64>(o.constData()) : 0;
    }
    void node(const QString& a_sPrefix, bool a_bCompact, quint8 a_nType, QVector<Record>& a_lRecords)
    {
        if (a_nType == 1) {
            const QString sFolder = a_sPrefix + QString::fromUtf8(take(u32())) + "/";
            const quint32 nChildren = u32();
            for (quint32 i = 0; m_bOk && i < nChildren; ++i) {
                const quint8 nChild = u8();
                node(sFolder, nChild == 0 && a_bCompact, nChild, a_lRecords);
            }
            return;
        }
        if (a_nType != 0) {
            m_bOk = false;
            return;
        }
        Record oRecord;
        oRecord.position = int(m_nPos);
        oRecord.path = a_sPrefix + QString::fromUtf8(take(u32()));
        oRecord.size = number();
        if (!a_bCompact) {
            oRecord.offset = number();
            oRecord.iv = take(m_nIv);
        }
        a_lRecords << oRecord;
    }

    QByteArray m_oData;
    int m_nIv;
    bool m_bCompact;
    bool m_bWide = false;
    qint64 m_nPos = 0;
    bool m_bOk = true;
};

QString sha256Hex(const QByteArray& a_oData)
{
    return QString::fromLatin1(QCryptographicHash::hash(a_oData, QCryptographicHash::Sha256).toHex());
}

QJsonArray infosOf(const QVector<Record>& a_lRecords, const QMap<QString, QByteArray>& a_mFiles)
{
    QJsonArray oInfos;
    for (const Record& oRecord : a_lRecords)
        oInfos.append(QJsonObject{{"offset", oRecord.position}, {"hash", sha256Hex(a_mFiles.value(oRecord.path))}});
    return oInfos;
}

struct SecByteBlockSinkHolder
{
    CryptoPP::SecByteBlock block;
    SecByteBlockSink sink{block};
    QByteArray bytes() const { return QByteArray(reinterpret_cast<const char*>(block.data()), int(block.size())); }
};

bool makeSparse(const QString& a_sPath, qint64 a_nSize)
{
    QFile oFile(a_sPath);
    return oFile.open(QIODevice::WriteOnly) && oFile.resize(a_nSize);
}

} // namespace

class TestTransferSending : public QObject
{
    Q_OBJECT

public:
    // A TRANSFER of a_lPaths up to its declaration, in a process of its own
    // signed in as the sender, as the program runs it (its work files go on
    // SIGTERM). Runs until a signal ends it.
    int sendInChild(const QStringList& a_lPaths)
    {
        m_lPaths = a_lPaths;
        auto pController = readyToSend(QStringLiteral("Rapport 2024-03"), false);
        if (!pController)
            return 11;
        VornWorkFiles::removeOnTermination();
        if (!pController->startBuild())
            return 12;
        QCoreApplication::exec();
        return 13;
    }

    // A TRANSFER of a_lPaths, in a process of its own, signed in as the
    // sender, up to its first screen or its first question, which it
    // answers "Quitter": writes what that question said. 0 when one was
    // asked.
    int settleInChild(const QStringList& a_lPaths)
    {
        VornTransferController oRun(a_lPaths);
        oRun.launch();
        QString sRead;
        auto pWatch = vorntest::whenShown<KSMessageBoxYN>([&sRead](KSMessageBoxYN* a_pBox) {
            sRead = a_pBox->findChild<QLabel*>("message")->text();
            for (QPushButton* pButton : a_pBox->findChildren<QPushButton*>())
                if (pButton->text() == "Quitter")
                    QTest::mouseClick(pButton, Qt::LeftButton);
        });
        QByteArray oPassword(kPassword);
        oRun.connectUser(kSender, oPassword.data(), false, true);
        (void)QTest::qWaitFor(
            [&] {
                return !sRead.isEmpty()
                    || (!vorntest::ControllerProbe::loginScreen(oRun) && oRun.window()->currentScreen);
            },
            vorntest::kSignInMs);
        waitForTasks();
        const QByteArray oRead = sRead.toUtf8();
        std::fwrite(oRead.constData(), 1, size_t(oRead.size()), stdout);
        std::fflush(stdout);
        return sRead.isEmpty() ? 1 : 0;
    }

private:
    vorntest::LocalService m_oService;
    QTemporaryDir m_oTree;
    QStringList m_lPaths;
    // Relative path in the transfer -> content.
    QMap<QString, QByteArray> m_mFiles;

    static void waitForTasks()
    {
        VornTasks::waitAll();
        QCoreApplication::processEvents();
    }

    // The sender's configuration at the service forces the content password or not.
    void setForcedPassword(bool a_bForced)
    {
        QJsonObject oConfiguration =
            m_oService.control("account", {{"login", kSender}}).value("account").toObject().value("configuration").toObject();
        QJsonObject oOptions = oConfiguration.value("Options").toObject();
        oOptions.insert("ForceVornPassword", a_bForced);
        oConfiguration.insert("Options", oOptions);
        QVERIFY(m_oService.control("account", {{"login", kSender}, {"configuration", oConfiguration}})
                    .value("ok")
                    .toBool());
    }

    QJsonObject declared(const QString& a_sContentName)
    {
        return m_oService.control("declarations", {{"contentname", a_sContentName}}).value("document").toObject();
    }

    QJsonArray requestsTo(const QString& a_sPrefix)
    {
        QJsonArray oFound;
        for (const QJsonValue& oEntry : m_oService.control("log").value("requests").toArray())
            if (oEntry.toObject().value("path").toString().startsWith("/v1" + a_sPrefix))
                oFound.append(oEntry);
        return oFound;
    }

    void addFile(const QString& a_sRelative, const QByteArray& a_oContent)
    {
        const QString sPath = m_oTree.filePath(a_sRelative);
        QDir().mkpath(QFileInfo(sPath).absolutePath());
        QVERIFY(vorntest::writeFile(sPath, a_oContent));
        m_mFiles.insert(a_sRelative, a_oContent);
    }

    // Signed in, the entries walked from the paths, the recipients' keys
    // fetched: the state in which the progress screen appears.
    std::unique_ptr<VornTransferController> readyToSend(const QString& a_sTitle, bool a_bCompress)
    {
        auto pController = std::make_unique<VornTransferController>(m_lPaths);
        QObject::disconnect(pController.get(), &VornController::connectUserDoneSig, pController.get(),
                            &VornTransferController::connectUserDone);
        QSignalSpy oDone(pController.get(), &VornController::connectUserDoneSig);
        QByteArray oPassword(kPassword);
        pController->connectUser(kSender, oPassword.data(), false, true);
        oDone.wait(vorntest::kSignInMs);
        waitForTasks();
        if (oDone.isEmpty())
            return nullptr;
        bool bTooLarge = false;
        if (pController->getTransferSize(m_lPaths, bTooLarge, pController->m_lEntries) < 0 || bTooLarge)
            return nullptr;
        pController->document().sTitle = a_sTitle;
        pController->m_bCompress = a_bCompress;
        auto* pOwner = new VornEnlistmentContact(kSender, true);
        pOwner->m_lChildren.append(new VornEnlistmentContact(kReader, false));
        pController->document().lContacts = {pOwner};
        pController->document().sMailNote = QStringLiteral("Bonne réception");
        VornAlternateSecurity* pScreen = nullptr;
        if (!pController->alternateSecurity(pScreen) || pScreen)
            return nullptr;
        return pController;
    }

    // Runs builds until the transfer is done or a_nErrors errors came.
    bool run(VornTransferController& a_oController, int a_nErrors, QStringList& a_lErrors)
    {
        QSignalSpy oDone(&a_oController, &VornTransferController::vornTransferDone);
        QSignalSpy oErrors(&a_oController, &VornTransferController::generateTransferError);
        if (!a_oController.startBuild())
            return false;
        QSignalSpy oTooBig(&a_oController, &VornTransferController::vornFileTooBig);
        // The spies below tell what came, whether or not the wait ran out.
        (void)QTest::qWaitFor(
            [&] { return oDone.count() + oErrors.count() + oTooBig.count() >= (a_nErrors ? a_nErrors : 1); }, 90000);
        // Nothing more comes: the sending's tasks have ended, and what they
        // said on their way out has been delivered.
        waitForTasks();
        (void)vorntest::handlePostedEvents();
        for (const QList<QVariant>& oError : oErrors)
            a_lErrors << oError.at(0).toString();
        return !oDone.isEmpty();
    }

    // Opens the declared transfer the way a recipient would.
    void checkDeclared(VornTransferController& a_oController, const QByteArray& a_oContainer, bool a_bArchive,
                       bool a_bLocal)
    {
        const QJsonArray oDeclarations = declared(a_oController.document().sContentName).value("declarations").toArray();
        QCOMPARE(oDeclarations.size(), 1);
        const QJsonObject oParams = oDeclarations.at(0).toObject().value("params").toObject();
        QCOMPARE(oParams.value("version").toString(), QString("1.0"));
        QCOMPARE(oParams.value("savelocal").toString(), QString(a_bLocal ? "true" : ""));
        QCOMPARE(oParams.value("mailnote").toString(), QString::fromUtf8("Bonne réception"));
        QCOMPARE(oParams.contains("archive_index"), a_bArchive);

        QJsonObject oOwner;
        for (const QJsonValue& oUser : QJsonDocument::fromJson(oParams.value("users").toString().toUtf8()).array())
            if (oUser.toObject().value("username").toString() == kSender)
                oOwner = oUser.toObject();
        const QByteArray oAesKey = vorntest::unwrapKey(a_oController.account().oUserKey, 0, oOwner.value("aeskey").toString());
        const QByteArray oHmacKey = vorntest::unwrapKey(a_oController.account().oUserKey, 0, oOwner.value("hmackey").toString());
        QCOMPARE(oAesKey.size(), 32);
        QCOMPARE(oHmacKey.size(), 32);
        QCOMPARE(vorntest::hmacSha256Base64(oHmacKey, a_oContainer), oParams.value("hmac").toString().toLatin1());

        QVector<Record> lRecords;
        QVERIFY(IndexReader(fromBase64(oParams.value("index")), 12, false).read(lRecords));
        QByteArray oArchive;
        qint64 nEnd = 0;
        for (const Record& oRecord : lRecords) {
            QByteArray oPlain;
            QVERIFY2(vorntest::decryptPart(a_oContainer.mid(int(oRecord.offset), int(oRecord.size)), oAesKey,
                                           oRecord.iv, oPlain),
                     qPrintable(oRecord.path));
            QCOMPARE(qint64(oPlain.size()) + 32, oRecord.size);
            if (a_bArchive) {
                QCOMPARE(oRecord.path, VornTransferController::archiveName(a_oController.document().sTitle));
                oArchive = oPlain;
            } else {
                QVERIFY2(m_mFiles.contains(oRecord.path), qPrintable(oRecord.path));
                QVERIFY2(oPlain == m_mFiles.value(oRecord.path), qPrintable(oRecord.path));
            }
            nEnd = qMax(nEnd, oRecord.offset + oRecord.size);
        }
        QCOMPARE(nEnd, qint64(a_oContainer.size()));
        QJsonArray oInfos = QJsonDocument::fromJson(oParams.value("files_infos").toString().toUtf8()).array();
        if (!a_bArchive) {
            QCOMPARE(lRecords.size(), m_mFiles.size());
            QCOMPARE(oInfos, infosOf(lRecords, m_mFiles));
            return;
        }
        QCOMPARE(lRecords.size(), 1);
        QCOMPARE(oInfos.at(0).toObject().value("hash").toString(), sha256Hex(oArchive));

        // The archive lists every file with its hash; the ZIP itself passes unzip -t.
        QVector<Record> lArchived;
        QVERIFY(IndexReader(fromBase64(oParams.value("archive_index")), 0, true).read(lArchived));
        QCOMPARE(lArchived.size(), m_mFiles.size());
        QCOMPARE(QJsonDocument::fromJson(oParams.value("archive_files_infos").toString().toUtf8()).array(),
                 infosOf(lArchived, m_mFiles));
        QTemporaryDir oOut;
        const QString sZip = oOut.filePath("archive.zip");
        QVERIFY(vorntest::writeFile(sZip, oArchive));
        QProcess oUnzip;
        oUnzip.start("unzip", {"-t", sZip});
        QVERIFY(oUnzip.waitForFinished(60000));
        QVERIFY2(oUnzip.exitCode() == 0, oUnzip.readAll().constData());
        oUnzip.start("unzip", {"-q", sZip, "-d", oOut.filePath("x")});
        QVERIFY(oUnzip.waitForFinished(60000));
        QCOMPARE(oUnzip.exitCode(), 0);
        for (auto it = m_mFiles.cbegin(); it != m_mFiles.cend(); ++it)
            QVERIFY2(vorntest::readFile(oOut.filePath("x/" + it.key())) == it.value(), qPrintable(it.key()));
    }

    // The identity of m_lPaths's files as a walk finds them; the program's
    // data folder where their records lie is made.
    QString identityOfThePaths()
    {
        VornTransferController oWalker(m_lPaths);
        bool bTooLarge = false;
        QList<VornTransferEntry*> lEntries;
        const bool bWalked = oWalker.getTransferSize(m_lPaths, bTooLarge, lEntries) >= 0;
        qDeleteAll(lEntries);
        if (!bWalked || !VornWorkFiles::makePrivateFolder(VornTransferController::pendingFolder()))
            return QString();
        return oWalker.m_sFilesIdentity;
    }

    // The path of their record as an earlier version names it.
    QString recordOfThePaths()
    {
        const QString sIdentity = identityOfThePaths();
        return sIdentity.isEmpty() ? QString()
                                   : VornTransferController::pendingFolder() + "/" + sIdentity + ".declaring";
    }

    // The paths of every record of the files a_sIdentity names, read from
    // the folder: "<identity>.declaring" and "<identity>.<run>.declaring".
    static QStringList recordsOf(const QString& a_sIdentity)
    {
        QStringList lRecords;
        const QDir oFolder(VornTransferController::pendingFolder());
        static const QRegularExpression oRun(QStringLiteral("^(\\.[0-9a-f]{16})?\\.declaring$"));
        for (const QString& sName : oFolder.entryList(QDir::AllEntries | QDir::System | QDir::Hidden, QDir::Name))
            if (sName.startsWith(a_sIdentity) && oRun.match(sName.mid(a_sIdentity.size())).hasMatch())
                lRecords << oFolder.filePath(sName);
        return lRecords;
    }

    // A run of the paths in a process of its own, ended (SIGTERM) with this
    // object when it still runs.
    struct ChildRun
    {
        QProcess process;
        ~ChildRun()
        {
            if (process.state() != QProcess::NotRunning) {
                ::kill(pid_t(process.processId()), SIGTERM);
                process.waitForFinished(30000);
            }
        }
    };

    // A first run sends m_lPaths from a process of its own (a_rFirst), with
    // a_lEnvironment added to the system's: the service takes its
    // declaration, whose answer the front holds. a_rsRecord: the one record
    // of the files (a_sIdentity) that it wrote.
    void sendFromAChild(ChildRun& a_rFirst, vorntest::ServiceFront& a_rFront, const QString& a_sIdentity,
                        QString& a_rsRecord, const QStringList& a_lEnvironment = QStringList())
    {
        const QString sDeclaration = QStringLiteral("/v1/printer/updatedocument");
        const int nHeld = a_rFront.taken(sDeclaration, "hold");
        QVERIFY(a_rFront.holdAnswers(sDeclaration, 120));
        a_rFirst.process.setProcessChannelMode(QProcess::ForwardedChannels);
        a_rFirst.process.setEnvironment(QProcess::systemEnvironment() << a_lEnvironment);
        a_rFirst.process.start(QCoreApplication::applicationFilePath(), QStringList{"--send-in-child"} + m_lPaths);
        QVERIFY(a_rFirst.process.waitForStarted());
        // The service took it; its answer waits in the front.
        QTRY_COMPARE_WITH_TIMEOUT(a_rFront.taken(sDeclaration, "hold"), nHeld + 1, 240000);
        const QStringList lFirsts = recordsOf(a_sIdentity);
        QCOMPARE(lFirsts.size(), 1);
        a_rsRecord = lFirsts.first();
    }

    // A TRANSFER of m_lPaths signed in as the sender, each question shown
    // answered with the button a_pAnswer: what the first said, and the
    // labels of its answers with the one Return presses (a_pAnswers). Runs
    // until the program quits (a_bQuits) or the first screen shows;
    // a_rbEnded tells whether it did.
    QString settleAtTheStart(VornTransferController& a_oRun, const char* a_pAnswer, bool a_bQuits, bool& a_rbEnded,
                             QString* a_pAnswers = nullptr)
    {
        a_oRun.launch();
        QString sRead;
        auto pWatch = vorntest::whenShown<KSMessageBoxYN>([&](KSMessageBoxYN* a_pBox) {
            sRead = a_pBox->findChild<QLabel*>("message")->text();
            auto* pYes = a_pBox->findChild<QPushButton*>("yesBtn");
            auto* pNo = a_pBox->findChild<QPushButton*>("noBtn");
            if (a_pAnswers)
                *a_pAnswers = pYes->text() + "|" + pNo->text() + ", Return: "
                              + (pYes->isDefault() ? pYes->text() : pNo->isDefault() ? pNo->text() : QString());
            QTest::mouseClick(a_pBox->findChild<QPushButton*>(a_pAnswer), Qt::LeftButton);
        });
        QByteArray oPassword(kPassword);
        if (a_bQuits) {
            a_rbEnded = vorntest::runUntilQuit([&] { a_oRun.connectUser(kSender, oPassword.data(), false, true); },
                                               vorntest::kSignInMs);
        } else {
            a_oRun.connectUser(kSender, oPassword.data(), false, true);
            a_rbEnded = QTest::qWaitFor(
                [&] { return !vorntest::ControllerProbe::loginScreen(a_oRun) && a_oRun.window()->currentScreen; },
                vorntest::kSignInMs);
        }
        waitForTasks();
        return sRead;
    }

    // What the wizard gives the controller before ENVOYER: a title and the
    // sender with the reader.
    static void chooseRecipients(VornTransferController& a_oRun)
    {
        a_oRun.document().sTitle = QStringLiteral("Rapport 2024-03");
        auto* pOwner = new VornEnlistmentContact(kSender, true);
        pOwner->m_lChildren.append(new VornEnlistmentContact(kReader, false));
        a_oRun.document().lContacts = {pOwner};
    }

    // A run at its first screen sent as the wizard sends it: the recipients
    // chosen, no protection step, ENVOYER. What went wrong: the errors the
    // sending told, or that it stopped before the sending or did not end
    // sent; none when it was sent. Waits for its tasks.
    QStringList sendAsTheWizard(VornTransferController& a_oRun)
    {
        chooseRecipients(a_oRun);
        VornAlternateSecurity* pScreen = nullptr;
        if (!a_oRun.alternateSecurity(pScreen) || pScreen)
            return {QStringLiteral("stopped before the sending")};
        QStringList lErrors;
        if (!run(a_oRun, 0, lErrors))
            lErrors << QStringLiteral("not sent");
        waitForTasks();
        return lErrors;
    }

    // The file step's choice made in a_oRun, ENVOYER pressed on its
    // recipients screen (a_rpRecipients), and the question it asks, if any,
    // answered with the button a_pAnswer: what it said, and its answers with
    // the one Return presses (a_rsAnswers).
    void pressSend(VornTransferController& a_oRun, const char* a_pAnswer, QWidget*& a_rpRecipients,
                   QString& a_rsRead, QString& a_rsAnswers)
    {
        chooseRecipients(a_oRun);
        a_oRun.setFilename(a_oRun.document().sTitle);
        a_rpRecipients = a_oRun.window()->currentScreen;
        QVERIFY(qobject_cast<VornTransferEnlistment*>(a_rpRecipients));
        auto* pSend = a_rpRecipients->findChild<QPushButton*>("validateButton");
        QVERIFY(pSend);
        QTRY_VERIFY_WITH_TIMEOUT(pSend->isEnabled() && pSend->isVisible(), 30000);
        bool bAsked = false;
        auto pWatch = vorntest::whenShown<KSMessageBoxYN>([&](KSMessageBoxYN* a_pBox) {
            a_rsRead = a_pBox->findChild<QLabel*>("message")->text();
            auto* pYes = a_pBox->findChild<QPushButton*>("yesBtn");
            auto* pNo = a_pBox->findChild<QPushButton*>("noBtn");
            a_rsAnswers = pYes->text() + "|" + pNo->text() + ", Return: " + (pYes->isDefault() ? pYes->text() : QString());
            bAsked = true;
            QTest::mouseClick(a_pBox->findChild<QPushButton*>(a_pAnswer), Qt::LeftButton);
        });
        QTest::mouseClick(pSend, Qt::LeftButton);
        // Asked, or on the way: the recipients screen gone.
        QTRY_VERIFY_WITH_TIMEOUT(bAsked || a_oRun.window()->currentScreen != a_rpRecipients, 30000);
    }

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        QVERIFY(m_oService.start());
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oService.baseUrl());
        for (const QString& sLogin : {kSender, kReader})
            QVERIFY(m_oService.control("account", {{"login", sLogin}, {"password", QString(kPassword)}})
                        .value("ok")
                        .toBool());

        // A top-level folder and a file beside it.
        const QString sFolder = QString::fromUtf8("Dossier été");
        addFile(sFolder + "/vide.txt", QByteArray());
        addFile(sFolder + QString::fromUtf8("/ñandú €.txt"), "Contenu accentué\n");
        QByteArray oLarge(9000001, '\0');
        CryptoPP::AutoSeededRandomPool().GenerateBlock(reinterpret_cast<CryptoPP::byte*>(oLarge.data()),
                                                       size_t(oLarge.size()));
        addFile(sFolder + QString::fromUtf8("/sous/plus bas/données.bin"), oLarge);
        addFile(sFolder + "/sous/notes.md", "# Notes\n");
        addFile(QString::fromUtf8("résumé.txt"), "Résumé du transfert\n");
        m_lPaths = QStringList{m_oTree.filePath(sFolder), m_oTree.filePath(QString::fromUtf8("résumé.txt"))};
    }

    void archiveName_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("blank and hyphen") << "Rapport 2024-03" << "Rapport_2024_03.zip";
        QTest::newRow("accents") << QString::fromUtf8("Résumé été") << "R_sum___t_.zip";
        QTest::newRow("kept signs") << "A;B=C@D[E]F^G_H.v2" << "A;B=C@D[E]F^G_H.v2.zip";
        QTest::newRow("signs outside the range") << "a+b,c!d(e)f{g}h|i*j\"k" << "a_b_c_d_e_f_g_h_i_j_k.zip";
        QTest::newRow("one letter left") << QString::fromUtf8("é") << "Transfer.zip";
        QTest::newRow("empty") << "" << "Transfer.zip";
        QTest::newRow("parent") << "../x" << ".._x.zip";
        QTest::newRow("dots only") << ".." << "Transfer.zip";
        QTest::newRow("three dots") << "..." << "Transfer.zip";
        // Kept by the character rule, yet no file name on the recipients'
        // systems may hold them.
        QTest::newRow("separators") << "a/b\\c:d" << "a_b_c_d.zip";
        QTest::newRow("reserved signs") << "x<y>z?w" << "x_y_z_w.zip";
    }

    void archiveName()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(VornTransferController::archiveName(title), name);
    }

    void sendToTheService_data()
    {
        QTest::addColumn<bool>("compress");
        QTest::addColumn<bool>("local");
        QTest::addColumn<int>("mode");
        QTest::newRow("files") << false << false << 0;
        QTest::newRow("zip archive") << true << false << 0;
        QTest::newRow("local copy") << false << true << 0;
        QTest::newRow("zip archive, local copy") << true << true << 0;
        QTest::newRow("files, account and password") << false << false << 1;
    }

    void sendToTheService()
    {
        QFETCH(bool, compress);
        QFETCH(bool, local);
        QFETCH(int, mode);
        QTemporaryDir oCopies;
        auto pController = readyToSend(QStringLiteral("Rapport 2024-03"), compress);
        QVERIFY(pController);
        if (mode != 0)
            pController->setSecurityMode(mode, QStringLiteral("Mot-de-passe-contenu-1"));
        pController->document().bSaveLocal = local;
        pController->document().bSendMail = local;
        pController->document().sLocalPath = oCopies.filePath(QString::fromUtf8("copie été.vorn"));
        QSignalSpy oProgress(pController.get(), &VornTransferController::transferProgress);
        QSignalSpy oSteps(pController.get(), &VornTransferController::transferStep);
        const int nChunksBefore = requestsTo("/printer/uploadvornchunked/").size();

        QStringList lErrors;
        QVERIFY(run(*pController, 0, lErrors));
        QCOMPARE(lErrors, QStringList());
        QVERIFY(!pController->startBuild()); // done: a second show starts nothing
        QVERIFY(pController->m_bDone);
        QCOMPARE(pController->m_nStep, 11);
        // Declared: the content keys are no longer held.
        QVERIFY(pController->document().oAesKey.empty() && pController->document().oHmacKey.empty());
        QCOMPARE(oProgress.first().at(0).toFloat(), 0.0f);
        QCOMPARE(oSteps.first().at(0).toString(), QStringLiteral("Chiffrement local de votre fichier"));
        QCOMPARE(oSteps.last().at(0).toString(), QStringLiteral("Envoi d'un e-mail à vos destinataires"));
        // The plain archive is gone once encrypted.
        QVERIFY(pController->m_sArchivePath.isEmpty());
        QVERIFY(!QDir(VornTransferController::cacheFolder() + "/" + pController->document().sContentName).exists());

        QByteArray oContainer;
        const QJsonArray oChunks = requestsTo("/printer/uploadvornchunked/" + pController->document().sContentName);
        if (local) {
            QCOMPARE(requestsTo("/printer/uploadvornchunked/").size(), nChunksBefore);
            oContainer = vorntest::readFile(pController->document().sLocalPath);
        } else {
            oContainer = vorntest::readFile(declared(pController->document().sContentName).value("container").toString());
            // Over 8 MB: one unit first, then the rest in one request of two units.
            QCOMPARE(oChunks.size(), 2);
            QCOMPARE(oChunks.at(0).toObject().value("units").toInt(), 1);
            QCOMPARE(oChunks.at(1).toObject().value("units").toInt(), 2);
            // Both requests over the one connection of the sending.
            QCOMPARE(oChunks.at(1).toObject().value("connection").toInt(),
                     oChunks.at(0).toObject().value("connection").toInt());
            QVERIFY(!QFile::exists(pController->m_sWorkFile));
        }
        QVERIFY(oContainer.size() > 9000000);
        checkDeclared(*pController, oContainer, compress, local);
        const QJsonObject oParams =
            declared(pController->document().sContentName).value("declarations").toArray().at(0).toObject().value("params").toObject();
        QCOMPARE(oParams.value("securitymode").toString(), QString::number(mode));
        QCOMPARE(oParams.contains("content_password_salt"), mode != 0);
        waitForTasks();
    }

    // The transfer declaration's own parameters: "forcepassword" exactly
    // when the service's configuration forces the content password, and no
    // "mailnote" when the note is empty. The local service refuses a
    // declaration that breaks either.
    void declarationParameters_data()
    {
        QTest::addColumn<bool>("forced");
        QTest::addColumn<QString>("note");
        QTest::newRow("forced, no note") << true << QString();
        QTest::newRow("not forced, a note") << false << QStringLiteral("Bonjour");
    }

    void declarationParameters()
    {
        QFETCH(bool, forced);
        QFETCH(QString, note);
        auto pController = readyToSend(QStringLiteral("Rapport 2024-03"), false);
        QVERIFY(pController);
        setForcedPassword(forced);
        const bool bConfigured =
            VornServices_UserConfiguration::load(pController->account(), m_oService.baseUrl(), {}).isTaken();
        pController->document().sMailNote = note;
        QStringList lErrors;
        const bool bDone = bConfigured && run(*pController, 0, lErrors);
        setForcedPassword(false);
        QVERIFY(bConfigured);
        QCOMPARE(lErrors, QStringList());
        QVERIFY(bDone);
        const QJsonObject oParams =
            declared(pController->document().sContentName).value("declarations").toArray().at(0).toObject().value("params").toObject();
        QCOMPARE(oParams.contains("forcepassword"), forced);
        if (forced)
            QCOMPARE(oParams.value("forcepassword").toString(), QString("true"));
        QCOMPARE(oParams.contains("mailnote"), !note.isEmpty());
        QCOMPARE(oParams.value("mailnote").toString(), note);
        waitForTasks();
    }

    // A failure at one step: the retry resumes there and declares once.
    void faults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("failedStep");
        QTest::addColumn<int>("reservations");
        QTest::newRow("reservation") << "reservation" << 1 << 2;
        QTest::newRow("chunk") << "chunk" << 9 << 1;
        QTest::newRow("declaration") << "declaration" << 10 << 1;
        QTest::newRow("file grows before encryption") << "grows" << 0 << 2;
    }

    void faults()
    {
        QFETCH(QString, fault);
        QFETCH(int, failedStep);
        QFETCH(int, reservations);
        auto pController = readyToSend(QStringLiteral("../x"), fault == "grows");
        QVERIFY(pController);
        // The archive is the file the transfer index names.
        QString sGrowing;
        if (fault == "reservation")
            m_oService.control("fail", {{"path", "/v1/printer/reservedocument"}, {"status", 500}, {"times", 1}});
        else if (fault == "chunk")
            m_oService.control("upload/fail", {{"chunk", 1}, {"status", 7}, {"error", "Morceau refusé"}});
        else if (fault == "declaration")
            m_oService.control("fail", {{"path", "/v1/printer/updatedocument"}, {"status", 500}, {"times", 1}});
        else
            // Between the index and the encryption, on the build's own thread.
            connect(pController.get(), &VornTransferController::transferProgress, pController.get(),
                    [&](float a_fValue) {
                        if (a_fValue == 0.20f && sGrowing.isEmpty()) {
                            sGrowing = pController->m_sArchivePath;
                            QFile oFile(sGrowing);
                            oFile.open(QIODevice::Append);
                            oFile.write("plus");
                        }
                    },
                    Qt::DirectConnection);
        const int nReservations = requestsTo("/printer/reservedocument").size();

        QStringList lErrors;
        QVERIFY(!run(*pController, 1, lErrors));
        QCOMPARE(lErrors.size(), 1);
        QCOMPARE(pController->m_nStep, failedStep);
        const QString sFirstWorkFile = pController->m_sWorkFile;
        const QString sFirstName = pController->document().sContentName;
        if (fault == "grows") {
            QVERIFY2(lErrors.first().contains(sGrowing), qPrintable(lErrors.first()));
            // The archive of "../x" lies in the content's own folder.
            QCOMPARE(sGrowing, QFileInfo(VornTransferController::cacheFolder() + "/" + sFirstName).absoluteFilePath()
                                   + "/.._x.zip");
            QVERIFY(QFile::exists(sGrowing));
        }

        QVERIFY(run(*pController, 0, lErrors));
        QCOMPARE(lErrors.size(), 1);
        QCOMPARE(pController->m_nStep, 11);
        QCOMPARE(requestsTo("/printer/reservedocument").size() - nReservations, reservations);
        if (fault == "grows") {
            // A new build: new work file, new content name, the old work file gone.
            QVERIFY(pController->m_sWorkFile != sFirstWorkFile);
            QVERIFY(!QFile::exists(sFirstWorkFile));
            QVERIFY(pController->document().sContentName != sFirstName);
            QVERIFY(!QFile::exists(sGrowing));
        }
        QCOMPARE(declared(pController->document().sContentName).value("declarations").toArray().size(), 1);
        const QByteArray oContainer =
            vorntest::readFile(declared(pController->document().sContentName).value("container").toString());
        checkDeclared(*pController, oContainer, fault == "grows", false);
        m_oService.control("upload/fail/clear");
        m_oService.control("fail/clear");
        waitForTasks();
    }

    // A chunk's refusal is told in the service's words only when the service
    // signed it: a gateway that refuses a chunk in the service's name gets
    // the program's own text with the status it gave.
    void chunkRefusalInTheServicesWordsOnly_data() { vorntest::ServiceFront::addChunkRefusalRows(); }

    void chunkRefusalInTheServicesWordsOnly()
    {
        QFETCH(QString, answer);
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        const auto oClear = qScopeGuard([this] { m_oService.control("upload/fail/clear"); });
        auto pController = readyToSend(QStringLiteral("Rapport 2024-03"), false);
        QVERIFY(pController);
        const QString sServiceText = QString::fromUtf8("Quota mensuel dépassé pour votre société.");
        QVERIFY(oFront.applyChunkRefusal(answer, sServiceText, m_oService));

        QStringList lErrors;
        QVERIFY(!run(*pController, 1, lErrors));
        QCOMPARE(lErrors,
                 QStringList{answer == "signed" ? sServiceText : VornPrinterFileUploader::unsignedRefusalText(9)});
        QCOMPARE(pController->m_nStep, 9);
        QCOMPARE(declared(pController->document().sContentName).value("declarations").toArray().size(), 0);
        waitForTasks();
    }

    // The declaration's answer lost on its way back, or replaced by one that
    // is not the service's (a captive portal's page, an answer whose
    // signature fails), once the service had taken it: the signed request is
    // not sent again (the service would refuse the replay and the user read
    // its raw text); the service, asked, holds the transfer, and the sending
    // ends as if the answer had come. When it cannot be asked, the user reads
    // that it may have the transfer, and the retry asks before declaring
    // again, as when the check's answer speaks of another document (a stale
    // answer of another call); not held, the network's text and the retry
    // declares. A gateway's 4xx page once the body had left is no word of the
    // service's: it is asked, and the record of the transfer stays until it
    // has said. The service's own signed answer is read by its own status
    // whatever HTTP status carries it: taken, the transfer is done; refused,
    // told in the service's words. One transfer declared in the end.
    void declarationAnswerNotTheServices_data()
    {
        QTest::addColumn<QString>("fault");
        // What the user reads first: nothing, "unknown" (the service may have
        // it), "network" or "refused".
        QTest::addColumn<QString>("firstText");
        QTest::addColumn<int>("declarationRequests");
        // How often the service was asked whether it holds the transfer.
        QTest::addColumn<int>("checks");
        QTest::newRow("answer lost, held") << "lost" << "" << 1 << 1;
        QTest::newRow("a gateway's page, held") << "page" << "" << 1 << 1;
        QTest::newRow("signature fails, held") << "tamper" << "" << 1 << 1;
        QTest::newRow("cannot be asked at once, held") << "lost, unasked" << "unknown" << 1 << 2;
        QTest::newRow("not held") << "not taken" << "network" << 2 << 1;
        for (const int nStatus : {401, 403, 407, 408, 429})
            QTest::addRow("a gateway's %d page, held", nStatus) << QStringLiteral("page %1").arg(nStatus) << "" << 1 << 1;
        QTest::newRow("a gateway's 403 page, cannot be asked at once, held")
            << "page 403, unasked" << "unknown" << 1 << 2;
        QTest::newRow("a stale check answer, held") << "lost, stale check" << "unknown" << 1 << 2;
        for (const int nStatus : {400, 403, 404, 409, 429})
            QTest::addRow("its own answer under %d", nStatus) << QStringLiteral("under %1").arg(nStatus) << "" << 1 << 0;
        for (const int nStatus : {403, 409, 429})
            QTest::addRow("refused in its own words under %d once its body left", nStatus)
                << QStringLiteral("refused %1").arg(nStatus) << "refused" << 2 << 0;
    }

    void declarationAnswerNotTheServices()
    {
        QFETCH(QString, fault);
        QFETCH(QString, firstText);
        QFETCH(int, declarationRequests);
        QFETCH(int, checks);
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        const auto oClear = qScopeGuard([this] { m_oService.control("fail/clear"); });
        auto pController = readyToSend(QStringLiteral("Rapport 2024-03"), false);
        QVERIFY(pController);
        const QString sDeclaration = QStringLiteral("/v1/printer/updatedocument");
        // Another document's key, wrapped for the sender as the service
        // gives it back.
        const QString sOtherKey = vorntest::wrapKey(pController->account().oUserKey, QByteArray(32, 'k'));
        QVERIFY(oFront.applyDeclarationFault(fault, sDeclaration, m_oService, sOtherKey));
        const int nDeclarations = requestsTo("/printer/updatedocument").size();
        const int nChecks = requestsTo("/printer/documentsecurity").size();

        QStringList lErrors;
        if (firstText.isEmpty()) {
            QVERIFY(run(*pController, 0, lErrors));
            QCOMPARE(lErrors, QStringList());
        } else {
            QVERIFY(!run(*pController, 1, lErrors));
            QCOMPARE(lErrors.size(), 1);
            QCOMPARE(pController->m_nStep, 10);
            if (firstText == "unknown")
                QVERIFY2(lErrors.first().startsWith(QString::fromUtf8("Le serveur VornFiles a peut-être reçu votre "
                                                                      "transfert")),
                         qPrintable(lErrors.first()));
            else if (firstText == "refused")
                QCOMPARE(lErrors.first(), vorntest::ServiceFront::refusedText());
            else
                QCOMPARE(lErrors.first(), KSWebServiceUtilities::errorMessage(7));
            // While the service may hold it, what names the transfer stays;
            // refused, the record is the run's claim again (nothing declared,
            // and the retry sends).
            QVERIFY(!pController->m_sFilesIdentity.isEmpty());
            const QStringList lRecords = recordsOf(pController->m_sFilesIdentity);
            QCOMPARE(lRecords.size(), 1);
            QCOMPARE(vorntest::readFile(lRecords.first()) == "sending\n", firstText != "unknown");
            // What the progress screen's "Réessayer" does.
            QVERIFY(run(*pController, 0, lErrors));
            QCOMPARE(lErrors.size(), 1);
        }
        QCOMPARE(pController->m_nStep, 11);
        QCOMPARE(requestsTo("/printer/updatedocument").size() - nDeclarations, declarationRequests);
        QCOMPARE(requestsTo("/printer/documentsecurity").size() - nChecks, checks);
        QCOMPARE(declared(pController->document().sContentName).value("declarations").toArray().size(), 1);
        waitForTasks();
    }

    // A declaration whose answer is lost and whose check cannot be made:
    // the user reads that the service may have received the transfer, and
    // quitting says that this stays unknown. What names the declaration is
    // kept in the program's data folder (the user's alone), and the next
    // TRANSFER of the same files asks the service before anything else: it
    // holds the transfer (said; "Quitter", where Return stands, sends
    // nothing) or it does not (said; the files are sent now). Exactly one
    // declaration in the end, and the record gone.
    void unknownOutcomeAskedAtTheNextTransfer_data()
    {
        QTest::addColumn<bool>("taken");
        QTest::newRow("the service took it") << true;
        QTest::newRow("the service never got it") << false;
    }

    void unknownOutcomeAskedAtTheNextTransfer()
    {
        QFETCH(bool, taken);
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        const auto oClear = qScopeGuard([this] { m_oService.control("fail/clear"); });
        auto pController = readyToSend(QStringLiteral("Rapport 2024-03"), false);
        QVERIFY(pController);
        pController->launch();
        if (taken)
            QVERIFY(oFront.dropAnswers("/v1/printer/updatedocument"));
        else
            m_oService.control("fail", {{"path", "/v1/printer/updatedocument"}, {"hang", 1}, {"times", 1}});
        m_oService.control("fail", {{"path", "/v1/printer/documentsecurity"}, {"status", 500}, {"times", 1}});
        const int nDeclarations = requestsTo("/printer/updatedocument").size();

        QStringList lErrors;
        QVERIFY(!run(*pController, 1, lErrors));
        QCOMPARE(lErrors, QStringList{VornTransferController::mayHaveReceivedText()});
        QVERIFY(pController->declarationUncertain());
        const QString sContentName = pController->document().sContentName;
        QCOMPARE(pController->m_sFilesIdentity.size(), 64);
        const QStringList lRecords = recordsOf(pController->m_sFilesIdentity);
        QCOMPARE(lRecords.size(), 1);
        const QString sRecord = lRecords.first();

        // Quitting says that the outcome stays unknown.
        QString sQuestion;
        {
            auto pWatch = vorntest::whenShown<KSMessageBoxYN>([&sQuestion](KSMessageBoxYN* a_pBox) {
                sQuestion = a_pBox->findChild<QLabel*>("message")->text();
                QTest::mouseClick(a_pBox->findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
            });
            QVERIFY(vorntest::runUntilQuit([&] { pController->window()->close(); }));
        }
        QCOMPARE(sQuestion, QString::fromUtf8("Le serveur VornFiles a peut-être reçu votre transfert, mais nul ne le "
                                              "sait encore. Si vous quittez maintenant, cela reste inconnu : le "
                                              "programme le demandera au serveur au prochain transfert de ces mêmes "
                                              "fichiers, avant tout nouvel envoi. Voulez-vous quitter ?"));
        const QString sOwnerKey = pController->ownerWrappedKey();
        pController.reset();
        waitForTasks();

        // Kept: the content name, the sender's wrapped key and the account,
        // in a file and a folder of the user's alone.
        struct stat oInfo;
        QCOMPARE(::lstat(QFile::encodeName(sRecord).constData(), &oInfo), 0);
        QVERIFY(S_ISREG(oInfo.st_mode));
        QCOMPARE(oInfo.st_mode & 07777, mode_t(0600));
        QCOMPARE(::lstat(QFile::encodeName(VornTransferController::pendingFolder()).constData(), &oInfo), 0);
        QCOMPARE(oInfo.st_mode & 07777, mode_t(0700));
        QCOMPARE(vorntest::readFile(sRecord),
                 sContentName.toLatin1() + '\n' + sOwnerKey.toLatin1() + '\n' + kSender.toUtf8() + '\n');
        QCOMPARE(declared(sContentName).value("declarations").toArray().size(), taken ? 1 : 0);

        // The next TRANSFER of the same files.
        VornTransferController oNext(m_lPaths);
        oNext.launch();
        QByteArray oPassword(kPassword);
        QString sRead;
        if (taken) {
            QString sAnswers;
            auto pWatch = vorntest::whenShown<KSMessageBoxYN>([&](KSMessageBoxYN* a_pBox) {
                sRead = a_pBox->findChild<QLabel*>("message")->text();
                auto* pNo = a_pBox->findChild<QPushButton*>("noBtn");
                sAnswers = a_pBox->findChild<QPushButton*>("yesBtn")->text() + "|" + pNo->text()
                           + (pNo->isDefault() ? ", Return: " + pNo->text() : QString());
                QTest::mouseClick(pNo, Qt::LeftButton);
            });
            QVERIFY(vorntest::runUntilQuit([&] { oNext.connectUser(kSender, oPassword.data(), false, true); },
                                           vorntest::kSignInMs));
            QCOMPARE(sRead, VornTransferController::alreadyReceivedText());
            QCOMPARE(sAnswers, QString("Envoyer de nouveau|Quitter, Return: Quitter"));
            QCOMPARE(oNext.m_nStep, 0);
        } else {
            auto pWatch = vorntest::whenShown<KSMessageBox>([&sRead](KSMessageBox* a_pBox) {
                sRead = a_pBox->findChild<QLabel*>("message")->text();
                QTest::mouseClick(a_pBox->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
            });
            oNext.connectUser(kSender, oPassword.data(), false, true);
            QTRY_VERIFY_WITH_TIMEOUT(
                !vorntest::ControllerProbe::loginScreen(oNext) && oNext.window()->currentScreen, vorntest::kSignInMs);
            QCOMPARE(sRead, VornTransferController::notReceivedText());
            QVERIFY(!QFile::exists(sRecord));
            // Sent now, as the wizard would.
            QCOMPARE(sendAsTheWizard(oNext), QStringList());
            QCOMPARE(declared(oNext.document().sContentName).value("declarations").toArray().size(), 1);
        }
        waitForTasks();
        QVERIFY(!QFile::exists(sRecord));
        // One declaration of these files, whatever became of the first.
        QCOMPARE(requestsTo("/printer/updatedocument").size() - nDeclarations, taken ? 1 : 2);
        QCOMPARE(declared(sContentName).value("declarations").toArray().size(), taken ? 1 : 0);
    }

    // A record of an earlier transfer of the same files met at the start:
    // the service cannot be asked (Return asks again; "Quitter" keeps the
    // record), or it was made with another account, named, which alone
    // could ask ("Quitter", where Return stands, keeps it; "Envoyer quand
    // même" goes on to the first screen, the record kept until a new
    // declaration replaces it). Nothing is declared.
    void earlierRecordAtTheStart_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answers");
        const QString sCannotAsk = VornTransferController::cannotAskText();
        const QString sOther = VornTransferController::otherAccountText(kReader);
        QTest::newRow("cannot be asked, asked again, quit")
            << kSender << "yesBtn noBtn" << sCannotAsk + "|" + sCannotAsk
            << QString::fromUtf8("Envoyer quand même|Quitter, Return: Réessayer");
        QTest::newRow("another account, quit") << kReader << "yesBtn" << sOther
                                               << QString::fromUtf8("Envoyer quand même, Return: Quitter");
        QTest::newRow("another account, sent anyway") << kReader << "noBtn" << sOther
                                                      << QString::fromUtf8("Envoyer quand même, Return: Quitter");
    }

    void earlierRecordAtTheStart()
    {
        QFETCH(QString, account);
        QFETCH(QString, press);
        QFETCH(QString, question);
        QFETCH(QString, answers);
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        QVERIFY(oFront.dropAnswers("/v1/printer/documentsecurity", 0));
        VornTransferController oNext(m_lPaths);
        bool bTooLarge = false;
        QList<VornTransferEntry*> lEntries;
        QVERIFY(oNext.getTransferSize(m_lPaths, bTooLarge, lEntries) >= 0);
        qDeleteAll(lEntries);
        const QString sFolder = VornTransferController::pendingFolder();
        QVERIFY(VornWorkFiles::makePrivateFolder(sFolder));
        const QString sRecord = sFolder + "/" + oNext.m_sFilesIdentity + ".declaring";
        const QByteArray oRecord = "0123456789abcdef0123456789abcdef\nQUJDRA==\n" + account.toUtf8() + '\n';
        QVERIFY(vorntest::writeFile(sRecord, oRecord));
        QVERIFY(QFile::setPermissions(sRecord, QFile::ReadOwner | QFile::WriteOwner));
        const auto oGone = qScopeGuard([&] { QFile::remove(sRecord); });
        const int nDeclarations = requestsTo("/printer/updatedocument").size();

        oNext.launch();
        QStringList lRead;
        QStringList lAnswers;
        QStringList lPresses = press.split(' ');
        std::unique_ptr<vorntest::DialogWatch> pWatch;
        std::function<void(KSMessageBoxYN*)> fAnswer = [&](KSMessageBoxYN* a_pBox) {
            lRead << a_pBox->findChild<QLabel*>("message")->text();
            QStringList lLabels;
            QString sReturn;
            for (const char* sName : {"thirdBtn", "noBtn", "yesBtn"})
                if (auto* pButton = a_pBox->findChild<QPushButton*>(sName)) {
                    if (pButton->isDefault())
                        sReturn = pButton->text();
                    else
                        lLabels << pButton->text();
                }
            lAnswers << lLabels.join('|') + ", Return: " + sReturn;
            QTest::mouseClick(a_pBox->findChild<QPushButton*>(lPresses.takeFirst()), Qt::LeftButton);
            if (!lPresses.isEmpty())
                QTimer::singleShot(0, [&] { pWatch = vorntest::whenShown<KSMessageBoxYN>(fAnswer); });
        };
        pWatch = vorntest::whenShown<KSMessageBoxYN>(fAnswer);
        QByteArray oPassword(kPassword);
        if (press == "noBtn" && account != kSender) {
            oNext.connectUser(kSender, oPassword.data(), false, true);
            QTRY_VERIFY_WITH_TIMEOUT(
                !vorntest::ControllerProbe::loginScreen(oNext) && oNext.window()->currentScreen, vorntest::kSignInMs);
        } else {
            QVERIFY(vorntest::runUntilQuit([&] { oNext.connectUser(kSender, oPassword.data(), false, true); },
                                           vorntest::kSignInMs));
        }
        waitForTasks();
        QCOMPARE(lRead.join('|'), question);
        QCOMPARE(lAnswers.first(), answers);
        // The record stays, and nothing was declared.
        QCOMPARE(vorntest::readFile(sRecord), oRecord);
        QCOMPARE(requestsTo("/printer/updatedocument").size(), nDeclarations);
        QCOMPARE(oFront.forwarded("/v1/printer/documentsecurity"), account == kSender ? 2 : 0);
    }

    // A record of an earlier transfer of the same files that the user sent
    // over ("Envoyer quand même": another account's, or one the service
    // could not be asked about) is this sending's business once its own
    // declaration stands for it: with the transfer sent, it is gone, and
    // the next TRANSFER of these files asks nothing.
    void recordsSentOverGoWithTheSending_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("sendAnyway");
        QTest::newRow("another account's") << kReader << "noBtn";
        QTest::newRow("the service could not be asked") << kSender << "thirdBtn";
    }

    void recordsSentOverGoWithTheSending()
    {
        QFETCH(QString, account);
        QFETCH(QString, sendAnyway);
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        QVERIFY(oFront.dropAnswers("/v1/printer/documentsecurity", 0));
        const QString sRecord = recordOfThePaths();
        QVERIFY(!sRecord.isEmpty());
        QVERIFY(vorntest::writeFile(sRecord, "0123456789abcdef0123456789abcdef\nQUJDRA==\n" + account.toUtf8() + '\n'));
        QVERIFY(QFile::setPermissions(sRecord, QFile::ReadOwner | QFile::WriteOwner));
        const auto oGone = qScopeGuard([&] { QFile::remove(sRecord); });

        VornTransferController oNext(m_lPaths);
        bool bShown = false;
        const QString sRead = settleAtTheStart(oNext, qPrintable(sendAnyway), false, bShown);
        QVERIFY(bShown);
        QCOMPARE(sRead, account == kSender ? VornTransferController::cannotAskText()
                                           : VornTransferController::otherAccountText(account));
        QCOMPARE(sendAsTheWizard(oNext), QStringList());
        QCOMPARE(recordsOf(oNext.m_sFilesIdentity), QStringList());

        // The next TRANSFER of the same files goes to its first screen
        // without a question.
        const int nChecks = oFront.forwarded("/v1/printer/documentsecurity");
        VornTransferController oLater(m_lPaths);
        bool bLaterShown = false;
        QCOMPARE(settleAtTheStart(oLater, "yesBtn", false, bLaterShown), QString());
        QVERIFY(bLaterShown);
        QCOMPARE(oFront.forwarded("/v1/printer/documentsecurity"), nChecks);
    }

    // A record of the same files that is there but cannot be read (a FIFO, a
    // link, too long, malformed, another account's) may stand for a
    // transfer the service holds: it is not taken for none. Before the
    // first screen, the user reads what it means and what to do, and
    // chooses: "Quitter" (Return) leaves it as it is; "Envoyer quand même"
    // goes on to the first screen, and the files are sent, with a record of
    // their own, once, whatever is in the way (a folder included). Nothing is
    // asked of the service, and what lies there is left alone.
    void unreadableRecordAtTheStart_data()
    {
        using Found = VornPendingDeclaration::Found;
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("found");
        QTest::addColumn<bool>("sendAnyway");
        QTest::newRow("a FIFO") << "fifo" << int(Found::NotAFile) << false;
        QTest::newRow("a link to a record") << "link" << int(Found::NotAFile) << false;
        QTest::newRow("too long") << "long" << int(Found::Damaged) << false;
        QTest::newRow("malformed") << "malformed" << int(Found::Damaged) << false;
        QTest::newRow("another account's") << "theirs" << int(Found::NotTheUsers) << false;
        QTest::newRow("malformed, sent anyway") << "malformed" << int(Found::Damaged) << true;
        QTest::newRow("a folder, sent anyway") << "folder" << int(Found::NotAFile) << true;
    }

    void unreadableRecordAtTheStart()
    {
        QFETCH(QString, kind);
        QFETCH(int, found);
        QFETCH(bool, sendAnyway);
        if (kind == "theirs" && ::geteuid() != 0)
            QSKIP("only the superuser gives a file to another account");
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        const QString sRecord = recordOfThePaths();
        QVERIFY(!sRecord.isEmpty());
        const QByteArray oPath = QFile::encodeName(sRecord);
        QTemporaryDir oElsewhere;
        const QByteArray oWritten = "0123456789abcdef0123456789abcdef\nQUJDRA==\n" + kSender.toUtf8() + '\n';
        QVERIFY(vorntest::plantInPlaceOfAFile(sRecord, kind,
                                              kind == "long"        ? oWritten + QByteArray(5000, '\n')
                                              : kind == "malformed" ? QByteArray("envoi en cours\n")
                                                                    : oWritten,
                                              oElsewhere.path()));
        if (kind != "fifo" && kind != "link" && kind != "folder")
            QVERIFY(QFile::setPermissions(sRecord, QFile::ReadOwner | QFile::WriteOwner));
        const auto oGone = qScopeGuard([&] {
            if (kind == "folder")
                ::rmdir(oPath.constData());
            else
                ::unlink(oPath.constData());
        });
        struct stat oBefore;
        QCOMPARE(::lstat(oPath.constData(), &oBefore), 0);
        const QByteArray oBytes = S_ISREG(oBefore.st_mode) ? vorntest::readFile(sRecord) : QByteArray();
        const int nDeclarations = requestsTo("/printer/updatedocument").size();

        VornTransferController oNext(m_lPaths);
        oNext.launch();
        QString sRead;
        QString sAnswers;
        auto pWatch = vorntest::whenShown<KSMessageBoxYN>([&](KSMessageBoxYN* a_pBox) {
            sRead = a_pBox->findChild<QLabel*>("message")->text();
            auto* pYes = a_pBox->findChild<QPushButton*>("yesBtn");
            auto* pNo = a_pBox->findChild<QPushButton*>("noBtn");
            sAnswers = pNo->text() + ", Return: " + (pYes->isDefault() ? pYes->text() : QString());
            QTest::mouseClick(sendAnyway ? pNo : pYes, Qt::LeftButton);
        });
        QByteArray oPassword(kPassword);
        bool bQuit = true;
        if (sendAnyway) {
            oNext.connectUser(kSender, oPassword.data(), false, true);
            QTRY_VERIFY_WITH_TIMEOUT(
                !vorntest::ControllerProbe::loginScreen(oNext) && oNext.window()->currentScreen, vorntest::kSignInMs);
        } else {
            // Read before the end is checked: what was said, if anything.
            bQuit = vorntest::runUntilQuit([&] { oNext.connectUser(kSender, oPassword.data(), false, true); },
                                           vorntest::kSignInMs);
        }
        waitForTasks();
        const qint64 nOwner = kind == "theirs" ? qint64(vorntest::kOtherUser) : -1;
        QCOMPARE(sRead,
                 VornTransferController::unreadableRecordText(sRecord, VornPendingDeclaration::Found(found), nOwner));
        QCOMPARE(sAnswers, QString::fromUtf8("Envoyer quand même, Return: Quitter"));
        if (sendAnyway) {
            QCOMPARE(sendAsTheWizard(oNext), QStringList());
            QCOMPARE(declared(oNext.document().sContentName).value("declarations").toArray().size(), 1);
            // Its own record went with its outcome; nothing else is left.
            QCOMPARE(recordsOf(oNext.m_sFilesIdentity), QStringList{sRecord});
        }
        struct stat oAfter;
        QCOMPARE(::lstat(oPath.constData(), &oAfter), 0);
        QCOMPARE(oAfter.st_ino, oBefore.st_ino);
        QCOMPARE(oAfter.st_mode, oBefore.st_mode);
        if (S_ISREG(oBefore.st_mode))
            QCOMPARE(vorntest::readFile(sRecord), oBytes);
        QCOMPARE(oFront.forwarded("/v1/printer/documentsecurity"), 0);
        QCOMPARE(requestsTo("/printer/updatedocument").size(), nDeclarations + (sendAnyway ? 1 : 0));
        QVERIFY(bQuit);
    }

    // Two runs of the same files. The first, a process of its own, has sent
    // its declaration, whose answer the front holds: its outcome is not
    // known yet, and the record of it is that run's. The second, started
    // meanwhile, finds the record held: it says that these files are being
    // sent from another window and offers to quit (Return) or to send them
    // anyway; it neither asks the service about the record nor touches it.
    // The user quits, or sends them anyway: the second run's declaration
    // goes with a record of its own, which goes once its outcome is known,
    // and the first's is left as it was. Once the first run ends (a logout)
    // its record is still there, and the next TRANSFER asks the service
    // about it. So too where the home lies on NFS, on which an exclusive
    // flock fails on a descriptor open for reading.
    void secondRunWhileTheFirstDeclares_data()
    {
        QTest::addColumn<vorntest::LockMode>("locks");
        QTest::addColumn<bool>("sendAnyway");
        QTest::newRow("local file system, quit") << vorntest::LockMode::Local << false;
        QTest::newRow("home on NFS, quit") << vorntest::LockMode::Nfs << false;
        QTest::newRow("local file system, sent anyway") << vorntest::LockMode::Local << true;
        QTest::newRow("home on NFS, sent anyway") << vorntest::LockMode::Nfs << true;
    }

    void secondRunWhileTheFirstDeclares()
    {
        QFETCH(vorntest::LockMode, locks);
        QFETCH(bool, sendAnyway);
        vorntest::setLockMode(locks);
        const auto oLocal = qScopeGuard([] { vorntest::setLockMode(vorntest::LockMode::Local); });
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        const QString sIdentity = identityOfThePaths();
        QVERIFY(!sIdentity.isEmpty());
        QCOMPARE(recordsOf(sIdentity), QStringList());
        const auto oGone = qScopeGuard([&] {
            for (const QString& sRecord : recordsOf(sIdentity))
                QFile::remove(sRecord);
        });
        ChildRun oFirst;
        QString sRecord;
        sendFromAChild(oFirst, oFront, sIdentity, sRecord,
                       QStringList{QString::fromLatin1(vorntest::lockModeEnvironment(locks))});
        if (QTest::currentTestFailed())
            return;
        const QByteArray oRecord = vorntest::readFile(sRecord);
        const QString sContentName = QString::fromLatin1(oRecord.split('\n').value(0));
        QVERIFY(!sContentName.isEmpty());
        const int nDeclarations = requestsTo("/printer/updatedocument").size();

        VornTransferController oSecond(m_lPaths);
        QString sAnswers;
        bool bEnded = false;
        const QString sRead = settleAtTheStart(oSecond, sendAnyway ? "noBtn" : "yesBtn", !sendAnyway, bEnded, &sAnswers);
        QVERIFY(bEnded);
        QCOMPARE(sRead, VornTransferController::sentElsewhereText());
        QCOMPARE(sAnswers, QString::fromUtf8("Quitter|Envoyer quand même, Return: Quitter"));
        QCOMPARE(oFront.forwarded("/v1/printer/documentsecurity"), 0);
        QCOMPARE(vorntest::readFile(sRecord), oRecord);
        if (sendAnyway) {
            QCOMPARE(sendAsTheWizard(oSecond), QStringList());
            QCOMPARE(declared(oSecond.document().sContentName).value("declarations").toArray().size(), 1);
            // Its own record went; the first's was neither written over nor
            // removed.
            QCOMPARE(recordsOf(sIdentity), QStringList{sRecord});
            QCOMPARE(vorntest::readFile(sRecord), oRecord);
        }

        QCOMPARE(::kill(pid_t(oFirst.process.processId()), SIGTERM), 0);
        QVERIFY(oFirst.process.waitForFinished(30000));
        QCOMPARE(vorntest::readFile(sRecord), oRecord);
        QCOMPARE(requestsTo("/printer/updatedocument").size(), nDeclarations + (sendAnyway ? 1 : 0));
        QCOMPARE(declared(sContentName).value("declarations").toArray().size(), 1);

        // The next TRANSFER asks the service about the first's, which holds
        // it: said, and the record goes.
        VornTransferController oNext(m_lPaths);
        const QString sNext = settleAtTheStart(oNext, "noBtn", true, bEnded);
        QVERIFY(bEnded);
        QCOMPARE(sNext, VornTransferController::alreadyReceivedText());
        QCOMPARE(recordsOf(sIdentity), QStringList());
    }

    // While the declaration's answer is awaited, what names it is already
    // kept (what a SIGTERM then leaves); once the service, asked after the
    // answer was lost, says it holds the transfer, the record goes.
    void recordKeptWhileTheDeclarationIsInFlight()
    {
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        auto pController = readyToSend(QStringLiteral("Rapport 2024-03"), false);
        QVERIFY(pController);
        QVERIFY(oFront.holdAnswers("/v1/printer/updatedocument", 5));
        QSignalSpy oDone(pController.get(), &VornTransferController::vornTransferDone);
        QVERIFY(pController->startBuild());
        QTRY_COMPARE_WITH_TIMEOUT(oFront.forwarded("/v1/printer/updatedocument"), 1, 90000);
        QVERIFY(!pController->m_bDone);
        const QStringList lRecords = recordsOf(pController->m_sFilesIdentity);
        QCOMPARE(lRecords.size(), 1);
        const QString sRecord = lRecords.first();
        QCOMPARE(vorntest::readFile(sRecord).split('\n').value(0), pController->document().sContentName.toLatin1());
        QTRY_COMPARE_WITH_TIMEOUT(oDone.count(), 1, 60000);
        waitForTasks();
        QVERIFY(!QFile::exists(sRecord));
        QCOMPARE(declared(pController->document().sContentName).value("declarations").toArray().size(), 1);
    }

    // Two windows of the same files, both opened before either sent: the
    // second found no record at its start. The first, a process of its own,
    // sends; its declaration's answer waits in the front. ENVOYER in the
    // second looks for the files' records again, finds the first's held and
    // asks: "Annuler" (Return) brings the recipients screen back with the
    // recipients chosen, and nothing leaves; "Envoyer quand même" sends them
    // with a record of the second's own, the first's left as it is.
    void secondWindowOpenedBeforeTheFirstSent_data()
    {
        QTest::addColumn<bool>("sendAnyway");
        QTest::newRow("cancelled") << false;
        QTest::newRow("sent anyway") << true;
    }

    void secondWindowOpenedBeforeTheFirstSent()
    {
        QFETCH(bool, sendAnyway);
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        const QString sIdentity = identityOfThePaths();
        QVERIFY(!sIdentity.isEmpty());
        const auto oGone = qScopeGuard([&] {
            for (const QString& sRecord : recordsOf(sIdentity))
                QFile::remove(sRecord);
        });
        VornTransferController oSecond(m_lPaths);
        bool bEnded = false;
        QCOMPARE(settleAtTheStart(oSecond, "yesBtn", false, bEnded), QString());
        QVERIFY(bEnded);

        ChildRun oFirst;
        QString sRecord;
        sendFromAChild(oFirst, oFront, sIdentity, sRecord);
        if (QTest::currentTestFailed())
            return;
        const QByteArray oRecord = vorntest::readFile(sRecord);
        const int nDeclarations = requestsTo("/printer/updatedocument").size();

        // The file step's choice, then ENVOYER on the recipients screen.
        QSignalSpy oDone(&oSecond, &VornTransferController::vornTransferDone);
        QWidget* pRecipients = nullptr;
        QString sRead;
        QString sAnswers;
        pressSend(oSecond, sendAnyway ? "noBtn" : "yesBtn", pRecipients, sRead, sAnswers);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(sRead, VornTransferController::beingSentElsewhereText());
        QCOMPARE(sAnswers, QString::fromUtf8("Annuler|Envoyer quand même, Return: Annuler"));
        if (sendAnyway) {
            QTRY_COMPARE_WITH_TIMEOUT(oDone.count(), 1, 120000);
            waitForTasks();
            QCOMPARE(declared(oSecond.document().sContentName).value("declarations").toArray().size(), 1);
        } else {
            // The recipients screen again, with the recipients chosen.
            QTRY_VERIFY(qobject_cast<VornTransferEnlistment*>(oSecond.window()->currentScreen)
                        && oSecond.window()->currentScreen != pRecipients);
            QCOMPARE(oSecond.window()->currentScreen, static_cast<QWidget*>(oSecond.m_pEnlistmentScreen));
            QCOMPARE(oSecond.document().lContacts.size(), 1);
            QCOMPARE(oSecond.document().lContacts.first()->m_lChildren.size(), 1);
            QCOMPARE(oSecond.document().lContacts.first()->m_lChildren.first()->m_sUserName, kReader);
            QVERIFY(!oSecond.m_pOutputScreen);
        }
        QCOMPARE(requestsTo("/printer/updatedocument").size(), nDeclarations + (sendAnyway ? 1 : 0));
        // The first's record was neither written over nor removed, and the
        // second's own went with its outcome.
        QCOMPARE(recordsOf(sIdentity), QStringList{sRecord});
        QCOMPARE(vorntest::readFile(sRecord), oRecord);
    }

    // Two windows of the same files, the first in this process. Its files
    // are its own from the moment its sending begins, through its build and
    // upload (minutes for large files): the second, opened before and
    // pressing ENVOYER meanwhile, is told that they are being sent from
    // another window ("Annuler", where Return stands, keeps it on the
    // recipients screen; nothing leaves); opened meanwhile, it says so at its
    // start. Once the first's sending is taken, a second opened before is
    // told at ENVOYER that they were sent from another window, and when;
    // "Envoyer quand même" sends them again. A TRANSFER of the same files
    // started after that success asks nothing: a second sending is the
    // user's right. The first's claim goes with it, whether it was sent or
    // it ended before.
    void secondWindowWhileTheFirstSends_data()
    {
        QTest::addColumn<bool>("firstSent");
        QTest::addColumn<bool>("openedBefore");
        QTest::addColumn<bool>("sendAnyway");
        QTest::newRow("ENVOYER while the first uploads") << false << true << false;
        QTest::newRow("opened while the first uploads") << false << false << false;
        QTest::newRow("ENVOYER after the first was sent, cancelled") << true << true << false;
        QTest::newRow("ENVOYER after the first was sent, sent again") << true << true << true;
        QTest::newRow("opened after the first was sent") << true << false << true;
    }

    void secondWindowWhileTheFirstSends()
    {
        QFETCH(bool, firstSent);
        QFETCH(bool, openedBefore);
        QFETCH(bool, sendAnyway);
        const QString sIdentity = identityOfThePaths();
        QVERIFY(!sIdentity.isEmpty());
        const auto oGone = qScopeGuard([&] {
            m_oService.control("upload/fail/clear");
            for (const QString& sRecord : recordsOf(sIdentity))
                QFile::remove(sRecord);
        });
        const int nDeclarations = requestsTo("/printer/updatedocument").size();
        auto pFirst = readyToSend(QStringLiteral("Rapport 2024-03"), false);
        QVERIFY(pFirst);
        auto pSecond = std::make_unique<VornTransferController>(m_lPaths);
        bool bEnded = false;
        if (openedBefore) {
            QCOMPARE(settleAtTheStart(*pSecond, "yesBtn", false, bEnded), QString());
            QVERIFY(bEnded);
        }

        const qint64 nBefore = QDateTime::currentSecsSinceEpoch();
        if (firstSent) {
            QStringList lErrors;
            QVERIFY(run(*pFirst, 0, lErrors));
            QCOMPARE(lErrors, QStringList());
            waitForTasks();
        } else {
            m_oService.control("upload/fail", {{"chunk", 0}, {"mode", "stall"}, {"seconds", 120}});
            QVERIFY(pFirst->startBuild());
            QTRY_VERIFY_WITH_TIMEOUT(pFirst->m_nStep == 9 && !requestsTo("/printer/uploadvornchunked/"
                                                                          + pFirst->document().sContentName).isEmpty(),
                                     60000);
            // Its claim, which names nothing yet.
            const QStringList lClaims = recordsOf(sIdentity);
            QCOMPARE(lClaims.size(), 1);
            QCOMPARE(vorntest::readFile(lClaims.first()), QByteArray("sending\n"));
        }
        const qint64 nAfter = QDateTime::currentSecsSinceEpoch();

        if (!openedBefore) {
            QString sAnswers;
            const QString sRead =
                settleAtTheStart(*pSecond, "yesBtn", !firstSent, bEnded, firstSent ? nullptr : &sAnswers);
            QVERIFY(bEnded);
            if (!firstSent) {
                QCOMPARE(sRead, VornTransferController::sentElsewhereText());
                QCOMPARE(sAnswers, QString::fromUtf8("Quitter|Envoyer quand même, Return: Quitter"));
            } else {
                QCOMPARE(sRead, QString());
            }
        }
        if (openedBefore || firstSent) {
            QSignalSpy oDone(pSecond.get(), &VornTransferController::vornTransferDone);
            QWidget* pRecipients = nullptr;
            QString sRead;
            QString sAnswers;
            pressSend(*pSecond, sendAnyway ? "noBtn" : "yesBtn", pRecipients, sRead, sAnswers);
            if (QTest::currentTestFailed())
                return;
            if (!firstSent) {
                QCOMPARE(sRead, VornTransferController::beingSentElsewhereText());
            } else if (openedBefore) {
                // When, as the first told this window's file.
                const QDir oFolder(VornTransferController::pendingFolder());
                const QStringList lWindows = oFolder.entryList({sIdentity + ".*.open"}, QDir::Files);
                QCOMPARE(lWindows.size(), 1);
                const QByteArray oTold = vorntest::readFile(oFolder.filePath(lWindows.first()));
                const qint64 nWhen = oTold.trimmed().toLongLong();
                QVERIFY2(nWhen >= nBefore && nWhen <= nAfter, oTold.constData());
                QCOMPARE(sRead, VornTransferController::sentFromAnotherWindowOnText(QDateTime::fromSecsSinceEpoch(nWhen)));
            } else {
                QCOMPARE(sRead, QString());
            }
            if (!sRead.isEmpty())
                QCOMPARE(sAnswers, QString::fromUtf8("Annuler|Envoyer quand même, Return: Annuler"));
            if (sendAnyway) {
                QTRY_COMPARE_WITH_TIMEOUT(oDone.count(), 1, 120000);
                waitForTasks();
                QCOMPARE(declared(pSecond->document().sContentName).value("declarations").toArray().size(), 1);
            } else {
                QTRY_VERIFY(qobject_cast<VornTransferEnlistment*>(pSecond->window()->currentScreen)
                            && pSecond->window()->currentScreen != pRecipients);
                QVERIFY(!pSecond->m_pOutputScreen);
            }
        }
        QCOMPARE(requestsTo("/printer/updatedocument").size() - nDeclarations,
                 (firstSent ? 1 : 0) + (sendAnyway ? 1 : 0));

        // The first's claim goes with it (its upload stopped), as the
        // second's window does.
        pSecond.reset();
        pFirst.reset();
        waitForTasks();
        QCOMPARE(recordsOf(sIdentity), QStringList());
        QCOMPARE(QDir(VornTransferController::pendingFolder()).entryList({sIdentity + "*"}, QDir::Files),
                 QStringList());
    }

    // A record whose lock the file system refuses (a home on NFS without its
    // lock manager) may be a live run's or that of a run that ended: the
    // service is asked about it as about any other (a read, which takes
    // nothing from a run that may hold it). Received: said, and the record
    // goes. Not received, or no answer: whether another window still sends
    // cannot be told; the user reads which file to remove to end it, and
    // quits (the record stays) or sends anyway: the record then goes once
    // this sending is taken, and the next TRANSFER of the files asks
    // nothing. A claim (its run had declared nothing) names nothing to ask
    // about: it is asked about at once.
    void unsureRecordCheckedWithTheService_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("press");
        QTest::newRow("received") << "received" << true << "noBtn";
        QTest::newRow("not received, quit") << "unknown" << true << "yesBtn";
        QTest::newRow("not received, sent anyway") << "unknown" << true << "noBtn";
        QTest::newRow("no answer, quit") << "unknown" << false << "noBtn";
        QTest::newRow("no answer, sent anyway") << "unknown" << false << "thirdBtn";
        QTest::newRow("a claim, sent anyway") << "claim" << true << "noBtn";
    }

    void unsureRecordCheckedWithTheService()
    {
        using Unsure = VornTransferController::UnsureRecord;
        QFETCH(QString, record);
        QFETCH(bool, answered);
        QFETCH(QString, press);
        const QString sIdentity = identityOfThePaths();
        QVERIFY(!sIdentity.isEmpty());
        QByteArray oRecord("sending\n");
        if (record == "received") {
            // A transfer of the files that the service holds.
            auto pEarlier = readyToSend(QStringLiteral("Rapport 2024-03"), false);
            QVERIFY(pEarlier);
            QStringList lErrors;
            QVERIFY(run(*pEarlier, 0, lErrors));
            waitForTasks();
            const QJsonObject oParams = declared(pEarlier->document().sContentName)
                                            .value("declarations").toArray().at(0).toObject().value("params").toObject();
            QString sOwnerKey;
            for (const QJsonValue& oUser : QJsonDocument::fromJson(oParams.value("users").toString().toUtf8()).array())
                if (oUser.toObject().value("username").toString() == kSender)
                    sOwnerKey = oUser.toObject().value("aeskey").toString();
            QVERIFY(!sOwnerKey.isEmpty());
            oRecord = pEarlier->document().sContentName.toLatin1() + '\n' + sOwnerKey.toLatin1() + '\n' + kSender.toUtf8() + '\n';
        } else if (record == "unknown") {
            oRecord = "0123456789abcdef0123456789abcdef\nQUJDRA==\n" + kSender.toUtf8() + '\n';
        }
        const QString sRecord = VornTransferController::pendingFolder() + "/" + sIdentity + ".0123456789abcdef.declaring";
        QVERIFY(vorntest::writeFile(sRecord, oRecord));
        QVERIFY(QFile::setPermissions(sRecord, QFile::ReadOwner | QFile::WriteOwner));
        const auto oGone = qScopeGuard([&] {
            for (const QString& sLeft : recordsOf(sIdentity))
                QFile::remove(sLeft);
        });
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        if (!answered)
            QVERIFY(oFront.dropAnswers("/v1/printer/documentsecurity", 0));
        const int nDeclarations = requestsTo("/printer/updatedocument").size();
        vorntest::setLockMode(vorntest::LockMode::NoLockManager);
        const auto oLocal = qScopeGuard([] { vorntest::setLockMode(vorntest::LockMode::Local); });

        const bool bSends = record != "received" && press != "yesBtn" && (answered || press == "thirdBtn");
        auto pNext = std::make_unique<VornTransferController>(m_lPaths);
        bool bEnded = false;
        QString sAnswers;
        const QString sRead = settleAtTheStart(*pNext, qPrintable(press), !bSends, bEnded, &sAnswers);
        QVERIFY(bEnded);
        QCOMPARE(oFront.forwarded("/v1/printer/documentsecurity"), record == "claim" ? 0 : 1);
        if (record == "received") {
            QCOMPARE(sRead, VornTransferController::alreadyReceivedText());
            QCOMPARE(recordsOf(sIdentity), QStringList());
            return;
        }
        QCOMPARE(sRead, VornTransferController::unsureRecordText(sRecord, answered ? Unsure::NotReceived : Unsure::NoAnswer));
        QCOMPARE(sAnswers, answered ? QString::fromUtf8("Quitter|Envoyer quand même, Return: Quitter")
                                    : QString::fromUtf8("Réessayer|Quitter, Return: Réessayer"));
        if (!bSends) {
            QCOMPARE(recordsOf(sIdentity), QStringList{sRecord});
            QCOMPARE(vorntest::readFile(sRecord), oRecord);
            return;
        }
        chooseRecipients(*pNext);
        VornAlternateSecurity* pScreen = nullptr;
        QVERIFY(pNext->alternateSecurity(pScreen) && !pScreen);
        QStringList lErrors;
        QVERIFY(run(*pNext, 0, lErrors));
        QCOMPARE(lErrors, QStringList());
        waitForTasks();
        QCOMPARE(requestsTo("/printer/updatedocument").size(), nDeclarations + 1);
        // Sent over: it went with this sending, and the next TRANSFER of the
        // same files asks nothing.
        QCOMPARE(recordsOf(sIdentity), QStringList());
        pNext = std::make_unique<VornTransferController>(m_lPaths);
        QCOMPARE(settleAtTheStart(*pNext, "yesBtn", false, bEnded), QString());
        QVERIFY(bEnded);
    }

    // A run of the same files started while the first is closing, its
    // declaration in flight: the close waits for every task of the run's to
    // stop (a task of the test's holds that wait, as a declaration slow to
    // stop would, and starts the second run in a process of its own
    // meanwhile), and the record is the first's until then. The second
    // finds it held, says so and quits, and the record stays for the next
    // TRANSFER. So whether the window closes or the controller just goes.
    void secondRunWhileTheFirstCloses_data()
    {
        QTest::addColumn<bool>("byTheWindow");
        QTest::newRow("closed by the window") << true;
        QTest::newRow("ended with the controller") << false;
    }

    void secondRunWhileTheFirstCloses()
    {
        QFETCH(bool, byTheWindow);
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        auto pFirst = readyToSend(QStringLiteral("Rapport 2024-03"), false);
        QVERIFY(pFirst);
        const QString sIdentity = pFirst->m_sFilesIdentity;
        const auto oGone = qScopeGuard([&] {
            for (const QString& sRecord : recordsOf(sIdentity))
                QFile::remove(sRecord);
        });
        const QString sDeclaration = QStringLiteral("/v1/printer/updatedocument");
        const int nHeld = oFront.taken(sDeclaration, "hold");
        QVERIFY(oFront.holdAnswers(sDeclaration, 120));
        QVERIFY(pFirst->startBuild());
        QTRY_COMPARE_WITH_TIMEOUT(oFront.taken(sDeclaration, "hold"), nHeld + 1, 90000);
        const QStringList lRecords = recordsOf(sIdentity);
        QCOMPARE(lRecords.size(), 1);
        const QByteArray oRecord = vorntest::readFile(lRecords.first());

        QSemaphore oClosing;
        QByteArray oRead;
        const QStringList lArguments = QStringList{"--settle-in-child"} + m_lPaths;
        auto oSecond = VornTasks::run([&oClosing, &oRead, lArguments] {
            oClosing.acquire();
            QProcess oChild;
            oChild.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            oChild.start(QCoreApplication::applicationFilePath(), lArguments);
            if (oChild.waitForFinished(vorntest::kSignInMs + 30000))
                oRead = oChild.readAllStandardOutput();
            else
                oChild.kill();
            oChild.waitForFinished();
        });
        const auto oWait = qScopeGuard([&] {
            oClosing.release();
            oSecond.waitForFinished();
        });
        oClosing.release();
        if (byTheWindow) {
            VornTransferController* pRaw = pFirst.get();
            QVERIFY(vorntest::runUntilQuit([pRaw] { pRaw->closeVornPrinter(true); }, vorntest::kSignInMs + 60000));
        }
        pFirst.reset();
        QVERIFY(oSecond.isFinished());
        QCOMPARE(QString::fromUtf8(oRead), VornTransferController::sentElsewhereText());
        QCOMPARE(oFront.forwarded("/v1/printer/documentsecurity"), 0);
        QCOMPARE(recordsOf(sIdentity), lRecords);
        QCOMPARE(vorntest::readFile(lRecords.first()), oRecord);
    }

    // The archive lists the last top-level entry first and, inside a folder,
    // the last child first; an empty folder adds nothing; the message file is
    // packed but left out of the archive index.
    void packagingOrder()
    {
        QTemporaryDir oFolder;
        QVERIFY(vorntest::writeFile(oFolder.filePath("A"), "a"));
        QDir().mkpath(oFolder.filePath("B/vide"));
        QVERIFY(vorntest::writeFile(oFolder.filePath("B/b1"), "b1"));
        QVERIFY(vorntest::writeFile(oFolder.filePath("B/b2"), "b2"));
        QVERIFY(vorntest::writeFile(oFolder.filePath("message.html"), "<p>m</p>"));
        QVERIFY(vorntest::writeFile(oFolder.filePath("C"), "c"));
        const QStringList lPaths{oFolder.filePath("A"), oFolder.filePath("B"), oFolder.filePath("message.html"),
                                 oFolder.filePath("C")};
        auto pController = std::make_unique<VornTransferController>(lPaths);
        VornTransferController& oController = *pController;
        bool bTooLarge = false;
        QVERIFY(oController.getTransferSize(lPaths, bTooLarge, oController.m_lEntries) >= 0);
        // The walk sorts a folder's children; the order to pack is the list's.
        VornTransferEntry* pB = oController.m_lEntries.at(1);
        std::sort(pB->m_lChildren.begin(), pB->m_lChildren.end(), [](VornTransferEntry* a, VornTransferEntry* b) {
            return QFileInfo(a->m_sPath).fileName() < QFileInfo(b->m_sPath).fileName();
        });
        oController.document().sContentName = QStringLiteral("ordre");
        oController.document().sTitle = QStringLiteral("Ordre");
        QSet<VornTransferEntry*> oMessage;
        QCOMPARE(oController.getMailEntries(oMessage), 0);
        QCOMPARE(oMessage.size(), 1);
        QCOMPARE((*oMessage.begin())->m_sDisplayName, QString("message.html"));
        QCOMPARE(oController.compressFile(), 0);
        QCOMPARE(oController.m_lEntries.size(), 1);
        QCOMPARE(oController.m_lEntries.first()->m_sDisplayName, QString("Ordre"));
        QCOMPARE(oController.m_lEntries.first()->m_sPath, oController.m_sArchivePath);
        QProcess oUnzip;
        oUnzip.start("unzip", {"-Z1", oController.m_sArchivePath});
        QVERIFY(oUnzip.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(oUnzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
                 (QStringList{"C", "message.html", "B/b2", "B/b1", "A"}));
        const QString sArchive = oController.m_sArchivePath;
        QVERIFY(QFile::exists(sArchive));
        // The plain archive goes with the controller.
        pController.reset();
        QVERIFY(!QFile::exists(sArchive));
    }

    // The index of a tree: names and their UTF-8 lengths, folders before
    // their contents, offsets one after the other, an empty folder, a path
    // with a trailing "/", and a missing file anywhere failing the whole.
    void index()
    {
        QTemporaryDir oFolder;
        QDir().mkpath(oFolder.filePath("D/vide"));
        QVERIFY(vorntest::writeFile(oFolder.filePath(QString::fromUtf8("D/é.txt")), "12345"));
        QVERIFY(vorntest::writeFile(oFolder.filePath("D/z.txt"), ""));
        VornTransferController oController{QStringList()};
        auto* pEmpty = new VornTransferEntry;
        pEmpty->m_bFolder = true;
        pEmpty->m_sPath = oFolder.filePath("D/vide/");
        auto* pAccent = new VornTransferEntry;
        pAccent->m_sPath = oFolder.filePath(QString::fromUtf8("D/é.txt"));
        auto* pZero = new VornTransferEntry;
        pZero->m_sPath = oFolder.filePath("D/z.txt");
        auto* pFolder = new VornTransferEntry;
        pFolder->m_bFolder = true;
        pFolder->m_sPath = oFolder.filePath("D") + "/";
        pFolder->m_lChildren = {pEmpty, pAccent, pZero};
        oController.m_lEntries = {pFolder};
        for (VornTransferEntry* pEntry : {pEmpty, pAccent, pZero, pFolder})
            QVERIFY(pEntry->identify());

        qint64 nOffset = 60;
        QString sError;
        std::unique_ptr<s_index> pIndex(oController.generateIndex(oController.m_lEntries, nOffset, sError, true));
        QVERIFY(pIndex);
        QCOMPARE(QByteArray(pIndex->name), QByteArray("D"));
        QCOMPARE(pIndex->childCount, 3u);
        const s_index* pVide = pIndex->firstChild;
        QCOMPARE(QByteArray(pVide->name), QByteArray("vide"));
        QCOMPARE(pVide->childCount, 0u);
        QVERIFY(!pVide->firstChild);
        const s_index* pE = pVide->next;
        QCOMPARE(pE->nameLength, 6u); // "é" takes two bytes
        QCOMPARE(pE->wideOffset, qint64(60));
        QCOMPARE(pE->wideSize, qint64(5 + 32));
        QCOMPARE(int(pE->iv.size()), 12);
        const s_index* pZ = pE->next;
        QCOMPARE(pZ->wideOffset, qint64(60 + 37));
        QCOMPARE(pZ->wideSize, qint64(32));
        QCOMPARE(nOffset, qint64(60 + 37 + 32));
        QCOMPARE(oController.m_mOffsets.keys(), (QList<qint64>{60, 97}));

        // Without assignment: no offsets move, no IV, no map entry.
        oController.m_mOffsets.clear();
        nOffset = 60;
        std::unique_ptr<s_index> pArchive(oController.generateIndex(oController.m_lEntries, nOffset, sError, false));
        QCOMPARE(nOffset, qint64(60));
        QVERIFY(pArchive->firstChild->next->iv.empty());
        QVERIFY(oController.m_mOffsets.isEmpty());

        QVERIFY(QFile::remove(oFolder.filePath("D/z.txt")));
        nOffset = 60;
        QVERIFY(!oController.generateIndex(oController.m_lEntries, nOffset, sError, true));
        QCOMPARE(sError,
                 QString("Le fichier %1 est inaccessible").arg(KSOutsideText::isolatedPath(oFolder.filePath("D/z.txt"))));
    }

    // Over 4 GiB the 32-bit size is cut and the 64-bit one stays exact; the
    // wide index carries it.
    void wideIndex()
    {
        QTemporaryDir oFolder;
        const qint64 nSize = 4294967300LL;
        QVERIFY(makeSparse(oFolder.filePath("big.bin"), nSize));
        VornTransferController oController{QStringList()};
        auto* pEntry = new VornTransferEntry;
        pEntry->m_sPath = oFolder.filePath("big.bin");
        QVERIFY(pEntry->identify());
        oController.m_lEntries = {pEntry};
        qint64 nOffset = 100;
        QString sError;
        std::unique_ptr<s_index> pIndex(oController.generateIndex(oController.m_lEntries, nOffset, sError, true));
        QVERIFY(pIndex);
        QCOMPARE(pIndex->wideSize, nSize + 32);
        QCOMPARE(pIndex->size, quint32((nSize + 32) & 0xFFFFFFFF));
        QCOMPARE(nOffset, 100 + nSize + 32);
        std::map<unsigned int, std::string> mPositions;
        SecByteBlockSinkHolder oHolder;
        pIndex->generateIndexData(oHolder.sink, true, mPositions, nullptr, false);
        QVector<Record> lRecords;
        QVERIFY(IndexReader(oHolder.bytes(), 12, false).read(lRecords));
        QCOMPARE(lRecords.size(), 1);
        QCOMPARE(lRecords.first().size, nSize + 32);
        QCOMPARE(lRecords.first().offset, qint64(100));
    }

    // A container of exactly the account's limit is sent; one byte over
    // stops the build with the limit page's signal, at the encryption step.
    void sizeLimit_data()
    {
        QTest::addColumn<int>("over");
        QTest::addColumn<bool>("free");
        QTest::newRow("equal") << 0 << false;
        QTest::newRow("one byte over, free account") << 1 << true;
        QTest::newRow("one byte over") << 1 << false;
    }

    void sizeLimit()
    {
        QFETCH(int, over);
        QFETCH(bool, free);
        auto pController = readyToSend(QStringLiteral("Limite"), false);
        QVERIFY(pController);
        qint64 nLimit = -1;
        // Once the index tells the container's size, the limit is set around it.
        connect(pController.get(), &VornTransferController::transferProgress, pController.get(),
                [&](float a_fValue) {
                    if (a_fValue != 0.20f || nLimit >= 0)
                        return;
                    nLimit = pController->m_nRunningOffset - over;
                    rapidjson::Document oAnswer;
                    const QByteArray oText = "{\"configuration\":{\"Options\":{\"MaxUploadSize64\":\""
                                             + QByteArray::number(nLimit) + "\",\"IsFreeAccount\":"
                                             + (free ? "true" : "false") + "}}}";
                    oAnswer.Parse(oText.constData());
                    pController->account().oConfiguration.loadServerConfiguration(oAnswer);
                },
                Qt::DirectConnection);
        QSignalSpy oTooBig(pController.get(), &VornTransferController::vornFileTooBig);
        QStringList lErrors;
        const bool bDone = run(*pController, 0, lErrors);
        if (over == 0) {
            QVERIFY(bDone);
            QCOMPARE(oTooBig.count(), 0);
        } else {
            QTRY_COMPARE(oTooBig.count(), 1);
            QVERIFY(!bDone);
            QCOMPARE(oTooBig.first().at(0).toBool(), free);
            QCOMPARE(oTooBig.first().at(1).toLongLong(), nLimit);
            QCOMPARE(pController->m_nStep, 5);
            QCOMPARE(lErrors, QStringList());
        }
        waitForTasks();
    }

    // The operations alone: a file that grew, shrank or was written since it
    // was identified is not encrypted; one left as it was is.
    void changedFile_data()
    {
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("changed");
        QTest::newRow("grown") << QByteArray("abcdefgh!") << true;
        QTest::newRow("shrunk") << QByteArray("abc") << true;
        QTest::newRow("same length") << QByteArray("ABCDEFGH") << true;
        QTest::newRow("untouched") << QByteArray() << false;
    }

    void changedFile()
    {
        QFETCH(QByteArray, after);
        QFETCH(bool, changed);
        QTemporaryDir oFolder;
        const QString sPath = oFolder.filePath("f.txt");
        QVERIFY(vorntest::writeFile(sPath, "abcdefgh"));
        VornTransferController oController{QStringList()};
        auto* pEntry = new VornTransferEntry;
        pEntry->m_sPath = sPath;
        pEntry->m_sDisplayName = "f.txt";
        QVERIFY(pEntry->identify());
        oController.m_lEntries = {pEntry};
        qint64 nOffset = 100;
        QString sError;
        oController.m_pTransferIndex = oController.generateIndex(oController.m_lEntries, nOffset, sError, true);
        QVERIFY(oController.m_pTransferIndex);
        QCOMPARE(nOffset, qint64(100 + 8 + 32));
        if (changed)
            QVERIFY(vorntest::writeFile(sPath, after) && vorntest::modifiedLater(sPath));
        QSignalSpy oErrors(&oController, &VornTransferController::generateTransferError);
        std::ostringstream oStream;
        QCOMPARE(oController.cryptDataToFile(oStream), changed ? 1 : 0);
        QCOMPARE(oErrors.size(), changed ? 1 : 0);
        if (!changed)
            QCOMPARE(qint64(oStream.str().size()), qint64(8 + 32));
        else
            QCOMPARE(oErrors.first().at(0).toString(),
                     QString("Le fichier %1 a été modifié pendant la préparation du transfert")
                         .arg(KSOutsideText::isolatedPath(sPath)));
    }

    // What stands at a path of the tree once it was walked is read only if it
    // is the file the walk saw, as the walk saw it: a link to a file or a
    // folder outside, a FIFO (which would block the open for ever), or the
    // file shrunk, grown or written over, stops the build with the
    // changed-file message, before anything is sent.
    void swappedAfterTheWalk_data()
    {
        QTest::addColumn<QString>("swap");
        QTest::addColumn<bool>("compress");
        QTest::addColumn<QString>("named");
        for (const bool bCompress : {false, true}) {
            const QString sSuffix = bCompress ? " (ZIP)" : "";
            QTest::newRow(qPrintable("file becomes a link out" + sSuffix)) << "file link" << bCompress << "a.txt";
            QTest::newRow(qPrintable("folder becomes a link out" + sSuffix)) << "folder link" << bCompress
                                                                              << "sub/b.txt";
            QTest::newRow(qPrintable("file becomes a FIFO" + sSuffix)) << "fifo" << bCompress << "a.txt";
            // Changed in place by its owner: the file the user reviewed is
            // not what would be sent.
            QTest::newRow(qPrintable("file shrinks" + sSuffix)) << "shrink" << bCompress << "sub/b.txt";
            QTest::newRow(qPrintable("file grows" + sSuffix)) << "grow" << bCompress << "a.txt";
            QTest::newRow(qPrintable("file written, same size" + sSuffix)) << "write" << bCompress << "a.txt";
        }
    }

    void swappedAfterTheWalk()
    {
        QFETCH(QString, swap);
        QFETCH(bool, compress);
        QFETCH(QString, named);
        QTemporaryDir oOutside;
        QVERIFY(QDir().mkpath(oOutside.filePath("sub")));
        QVERIFY(vorntest::writeFile(oOutside.filePath("a.txt"), "secret from outside"));
        QVERIFY(vorntest::writeFile(oOutside.filePath("sub/b.txt"), "another secret"));
        QTemporaryDir oTree;
        const QString sRoot = oTree.filePath("tree");
        QVERIFY(QDir().mkpath(sRoot + "/sub"));
        QVERIFY(vorntest::writeFile(sRoot + "/a.txt", "inside a"));
        QVERIFY(vorntest::writeFile(sRoot + "/sub/b.txt", "inside b"));

        const QStringList lPaths = m_lPaths;
        m_lPaths = QStringList{sRoot};
        auto pController = readyToSend(QStringLiteral("Échange"), compress);
        m_lPaths = lPaths;
        QVERIFY(pController);

        if (swap == "file link") {
            QVERIFY(QFile::remove(sRoot + "/a.txt"));
            QVERIFY(QFile::link(oOutside.filePath("a.txt"), sRoot + "/a.txt"));
        } else if (swap == "folder link") {
            QVERIFY(QDir().rename(sRoot + "/sub", oTree.filePath("moved")));
            QVERIFY(QFile::link(oOutside.filePath("sub"), sRoot + "/sub"));
        } else if (swap == "shrink") {
            QVERIFY(QFile::resize(sRoot + "/sub/b.txt", 2));
        } else if (swap == "grow") {
            QVERIFY(vorntest::writeFile(sRoot + "/a.txt", "inside a, and more"));
        } else if (swap == "write") {
            QVERIFY(vorntest::writeFile(sRoot + "/a.txt", "INSIDE A") && vorntest::modifiedLater(sRoot + "/a.txt"));
        } else {
            QVERIFY(QFile::remove(sRoot + "/a.txt"));
            QCOMPARE(::mkfifo(QFile::encodeName(sRoot + "/a.txt").constData(), 0600), 0);
        }
        const int nUploads = requestsTo("/printer/uploadvornchunked/").size();

        QStringList lErrors;
        QVERIFY(!run(*pController, 1, lErrors));
        QCOMPARE(lErrors.size(), 1);
        QCOMPARE(lErrors.first(),
                 QString("Le fichier %1 a été modifié pendant la préparation du transfert")
                     .arg(KSOutsideText::isolatedPath(sRoot + "/" + named)));
        QCOMPARE(requestsTo("/printer/uploadvornchunked/").size(), nUploads);
        QVERIFY(declared(pController->document().sContentName).value("declarations").toArray().isEmpty());
        // Nothing of the outside files reached the work files.
        if (compress)
            QVERIFY(pController->m_sArchivePath.isEmpty() || !QFile::exists(pController->m_sArchivePath) ||
                    !vorntest::readFile(pController->m_sArchivePath).contains("secret"));
        waitForTasks();
    }

    // Another user who may write in ~/.local swaps the maker's folder for a
    // link to a tree of hers once the build has checked the work folder, at
    // each point where the build then makes, writes, reads or sends a work
    // file, or between a failed run and the retry that takes up its work
    // file. Nothing is made or written in her tree: the build goes on in the
    // folder it checked (its files there only the user's), the transfer
    // reaches the service whole, and its files are removed from that folder.
    void workFolderSwappedAfterItsCheck_data()
    {
        QTest::addColumn<bool>("compress");
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("step");
        QTest::addColumn<float>("progress");
        const QString sMaking = QStringLiteral("Chiffrement local de votre fichier");
        const QString sSending = QStringLiteral("Envoi du fichier chiffré sur la plateforme VornFiles");
        QTest::newRow("files, once the work file is made") << false << false << sMaking << -1.0f;
        QTest::newRow("archive, once the work file is made") << true << false << sMaking << -1.0f;
        QTest::newRow("archive, before the encryption") << true << false << QString() << 0.20f;
        QTest::newRow("files, before the signature") << false << false << QString() << 0.75f;
        QTest::newRow("files, before the upload") << false << false << sSending << -1.0f;
        QTest::newRow("archive, before the local copy") << true << true << sSending << -1.0f;
        // The reservation fails once: the retry appends to the work file.
        QTest::newRow("archive, before a retry") << true << false << QStringLiteral("retry") << -1.0f;
    }

    void workFolderSwappedAfterItsCheck()
    {
        QFETCH(bool, compress);
        QFETCH(bool, local);
        QFETCH(QString, step);
        QFETCH(float, progress);
        const QString sCache = VornTransferController::cacheFolder();
        const QString sMaker = QFileInfo(QFileInfo(sCache).absolutePath()).absolutePath();
        const QString sBelowMaker = QDir(sMaker).relativeFilePath(sCache);
        const QString sChecked = sMaker + ".checked";
        QTemporaryDir oHers;
        QTemporaryDir oCopies;
        QVERIFY(QDir().mkpath(oHers.filePath(sBelowMaker)));
        auto pController = readyToSend(QStringLiteral("Échange"), compress);
        QVERIFY(pController);
        pController->document().bSaveLocal = local;
        pController->document().bSendMail = local;
        pController->document().sLocalPath = oCopies.filePath("copie.vorn");
        // What her tree ever held, looked at each time the build reports.
        QSet<QString> oSeen;
        const auto lookAtHers = [&] {
            QDirIterator it(oHers.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                oSeen.insert(QDir(oHers.path()).relativeFilePath(it.next()));
        };
        bool bSwapped = false;
        const auto swap = [&] {
            if (bSwapped)
                return;
            bSwapped = QDir().rename(sMaker, sChecked)
                       && QFile::link(QDir::cleanPath(oHers.path()), QDir::cleanPath(sMaker));
        };
        const auto restore = qScopeGuard([&] {
            if (QFileInfo(sMaker).isSymLink())
                QFile::remove(sMaker);
            if (QFileInfo::exists(sChecked))
                QDir().rename(sChecked, sMaker);
            m_oService.control("fail/clear");
        });
        // The work files as they lie in the folder the build checked, read
        // once both are made.
        QMap<QString, int> mModes;
        connect(pController.get(), &VornTransferController::transferProgress, pController.get(),
                [&](float a_fValue) {
                    if (a_fValue == 0.20f && mModes.isEmpty()) {
                        // Below the maker's folder, wherever it is now.
                        QStringList lFiles{sBelowMaker + "/" + QFileInfo(pController->m_sWorkFile).fileName()};
                        if (compress)
                            lFiles << sBelowMaker + "/" + pController->document().sContentName + "/"
                                          + QFileInfo(pController->m_sArchivePath).fileName();
                        for (const QString& sFile : lFiles) {
                            struct stat oInfo {};
                            const QString sPath = (bSwapped ? sChecked : sMaker) + "/" + sFile;
                            const int nFound = ::lstat(QFile::encodeName(sPath).constData(), &oInfo);
                            mModes.insert(sFile, nFound == 0 ? int(oInfo.st_mode & 0777777) : -1);
                        }
                    }
                    if (a_fValue == progress)
                        swap();
                    lookAtHers();
                },
                Qt::DirectConnection);
        connect(pController.get(), &VornTransferController::transferStep, pController.get(),
                [&](const QString& a_sStep) {
                    if (a_sStep == step)
                        swap();
                    lookAtHers();
                },
                Qt::DirectConnection);

        QStringList lErrors;
        if (step == "retry") {
            m_oService.control("fail", {{"path", "/v1/printer/reservedocument"}, {"status", 500}, {"times", 1}});
            QVERIFY(!run(*pController, 1, lErrors));
            QCOMPARE(lErrors.size(), 1);
            QCOMPARE(pController->m_nStep, 1);
            lErrors.clear();
            swap();
        }
        const bool bSent = run(*pController, 0, lErrors);
        QVERIFY(bSwapped);
        QVERIFY(QFileInfo(sMaker).isSymLink());
        lookAtHers();
        QStringList lHers = oSeen.values();
        lHers.sort();
        QCOMPARE(lHers, (QStringList{QFileInfo(sBelowMaker).path(), sBelowMaker}));
        QCOMPARE(lErrors, QStringList());
        QVERIFY(bSent);

        const QByteArray oContainer =
            local ? vorntest::readFile(pController->document().sLocalPath)
                  : vorntest::readFile(declared(pController->document().sContentName).value("container").toString());
        checkDeclared(*pController, oContainer, compress, local);

        // The work files were there as regular files, the user's alone, and
        // are gone from the folder that was checked once the controller is.
        QCOMPARE(mModes.size(), compress ? 2 : 1);
        for (auto oMode = mModes.cbegin(); oMode != mModes.cend(); ++oMode)
            QVERIFY2(oMode.value() == (S_IFREG | 0600),
                     qPrintable(oMode.key() + ": " + QString::number(oMode.value(), 8)));
        const QString sCheckedCache = sChecked + "/" + sBelowMaker;
        const QString sContentFolder = sCheckedCache + "/" + pController->document().sContentName;
        pController.reset();
        waitForTasks();
        QVERIFY(QFileInfo(sCheckedCache).isDir());
        for (auto oMode = mModes.cbegin(); oMode != mModes.cend(); ++oMode) {
            const QString sFile = sChecked + "/" + oMode.key();
            QVERIFY2(!QFileInfo::exists(sFile), qPrintable(sFile));
        }
        QVERIFY(!QFileInfo::exists(sContentFolder));
    }

    // The plain archive and the ciphertext lie in folders only the user can
    // enter, in files only he can read, and go when SIGTERM ends the process.
    void workFilesPrivateAndRemovedOnTermination()
    {
        auto pController = readyToSend(QStringLiteral("Privé"), true);
        QVERIFY(pController);
        VornWorkFiles::removeOnTermination();
        const QString sCache = VornTransferController::cacheFolder();
        // Loosened as an earlier version left it: the build narrows it again.
        QVERIFY(QDir().mkpath(sCache));
        QVERIFY(QFile::setPermissions(sCache, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                  QFile::ExeOther));
        QString sArchive;
        QString sWorkFile;
        QMap<QString, int> mModes;
        int nStatus = 0;
        // Once the archive is packed, on the build's own thread: a copy of the
        // process is ended by SIGTERM while both work files exist.
        connect(pController.get(), &VornTransferController::transferProgress, pController.get(),
                [&](float a_fValue) {
                    if (a_fValue != 0.20f || !sArchive.isEmpty())
                        return;
                    sArchive = pController->m_sArchivePath;
                    sWorkFile = pController->m_sWorkFile;
                    for (const QString& sPath : {sCache, QFileInfo(sArchive).absolutePath(), sArchive, sWorkFile}) {
                        struct stat oInfo {};
                        ::stat(QFile::encodeName(sPath).constData(), &oInfo);
                        mModes.insert(sPath, int(oInfo.st_mode & 07777));
                    }
                    const pid_t nChild = ::fork();
                    if (nChild == 0) {
                        ::raise(SIGTERM);
                        ::_exit(3);
                    }
                    ::waitpid(nChild, &nStatus, 0);
                },
                Qt::DirectConnection);
        QStringList lErrors;
        QVERIFY(!run(*pController, 1, lErrors));
        QVERIFY(!sArchive.isEmpty());
        QCOMPARE(mModes.value(sCache), 0700);
        QCOMPARE(mModes.value(QFileInfo(sArchive).absolutePath()), 0700);
        QCOMPARE(mModes.value(sArchive), 0600);
        QCOMPARE(mModes.value(sWorkFile), 0600);
        QVERIFY(WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == SIGTERM);
        QVERIFY(!QFile::exists(sArchive));
        QVERIFY(!QFile::exists(QFileInfo(sArchive).absolutePath()));
        QVERIFY(!QFile::exists(sWorkFile));
        // This process carries on without them and says so.
        QCOMPARE(lErrors, QStringList{QString("Le fichier %1 est inaccessible").arg(KSOutsideText::isolatedPath(sArchive))});
        waitForTasks();
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGHUP, SIG_DFL);
    }

    // Under a mask that takes nothing away, every level the build makes above
    // its work files is the user's alone, and so are the files; an
    // application folder that is another user's stops the build before
    // anything is written there, and the error names it.
    void workFoldersUnderOpenMask()
    {
        const QString sCache = VornTransferController::cacheFolder();
        const QString sApplication = QFileInfo(sCache).absolutePath();
        const QString sMaker = QFileInfo(sApplication).absolutePath();
        QVERIFY(QDir(sMaker).removeRecursively());
        // Before the controller: its build thread writes them until it ends.
        QMap<QString, int> mModes;
        QString sArchive;
        auto pController = readyToSend(QStringLiteral("Masque"), true);
        QVERIFY(pController);
        connect(pController.get(), &VornTransferController::transferProgress, pController.get(),
                [&](float a_fValue) {
                    if (a_fValue != 0.20f || !sArchive.isEmpty())
                        return;
                    sArchive = pController->m_sArchivePath;
                    for (const QString& sPath : {sMaker, sApplication, sCache, QFileInfo(sArchive).absolutePath(),
                                                 sArchive, pController->m_sWorkFile}) {
                        struct stat oInfo {};
                        ::lstat(QFile::encodeName(sPath).constData(), &oInfo);
                        mModes.insert(sPath, int(oInfo.st_mode & 07777));
                    }
                },
                Qt::DirectConnection);
        QStringList lErrors;
        const mode_t nMask = ::umask(0);
        const bool bSent = run(*pController, 0, lErrors);
        ::umask(nMask);
        QVERIFY(bSent);
        QCOMPARE(mModes.size(), 6);
        for (auto oMode = mModes.cbegin(); oMode != mModes.cend(); ++oMode) {
            const int nExpected = oMode.key() == sArchive || oMode.key() == pController->m_sWorkFile ? 0600 : 0700;
            QVERIFY2(oMode.value() == nExpected, qPrintable(oMode.key() + ": " + QString::number(oMode.value(), 8)));
        }
        pController.reset();
        waitForTasks();

        if (::geteuid() != 0)
            return;
        QCOMPARE(::chown(QFile::encodeName(sApplication).constData(), 65534, 65534), 0);
        pController = readyToSend(QStringLiteral("Ouvert"), true);
        QVERIFY(pController);
        lErrors.clear();
        const bool bRefusedSent = run(*pController, 1, lErrors);
        QCOMPARE(::chown(QFile::encodeName(sApplication).constData(), 0, 0), 0);
        QVERIFY(!bRefusedSent);
        QCOMPARE(lErrors,
                 QStringList{VornStorageNotices::workFolderText({VornSafeFolder::Fault::OtherOwner, sApplication})});
        QCOMPARE(pController->m_nStep, 0);
        QVERIFY(pController->m_sWorkFile.isEmpty());
        waitForTasks();
    }

    // Quitting while one large file is being compressed ends at once: the
    // compression stops at its next block, without an error, and the plain
    // archive goes with the controller. (Incompressible data, so that the
    // whole file would take many seconds more to compress.)
    void quittingDuringCompression()
    {
        QTemporaryDir oFolder;
        const QString sLarge = oFolder.filePath("large.bin");
        {
            QFile oFile(sLarge);
            QVERIFY(oFile.open(QIODevice::WriteOnly));
            QByteArray oBlock(1024 * 1024, '\0');
            for (int i = 0; i < 256; ++i) {
                CryptoPP::AutoSeededRandomPool().GenerateBlock(reinterpret_cast<CryptoPP::byte*>(oBlock.data()),
                                                               size_t(oBlock.size()));
                QCOMPARE(oFile.write(oBlock), qint64(oBlock.size()));
            }
        }
        const QStringList lPaths = m_lPaths;
        m_lPaths = QStringList{sLarge};
        auto pController = readyToSend(QStringLiteral("Compression"), true);
        m_lPaths = lPaths;
        QVERIFY(pController);
        // The files are hashed before they are packed, with a pause after
        // each block: none here.
        const int nPause = VornTransferController::s_nBlockPauseMs.exchange(0);
        const auto oRestore = qScopeGuard([nPause] { VornTransferController::s_nBlockPauseMs = nPause; });
        QSignalSpy oErrors(pController.get(), &VornTransferController::generateTransferError);
        QVERIFY(pController->startBuild());
        // The archive being written, found where the build puts it.
        const auto archive = [] {
            QDirIterator it(VornTransferController::cacheFolder(), {"Compression.zip"}, QDir::Files,
                            QDirIterator::Subdirectories);
            return it.hasNext() ? it.next() : QString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(archive()).size() > 1024 * 1024, 120000);
        const QString sArchive = archive();

        qint64 nQuitMs = -1;
        QVERIFY(vorntest::runUntilQuit([&] {
            QElapsedTimer oClock;
            oClock.start();
            pController->closeVornPrinter(true);
            nQuitMs = oClock.elapsed();
        }, 120000));
        QVERIFY2(nQuitMs >= 0 && nQuitMs < 2000, qPrintable(QString::number(nQuitMs)));
        QVERIFY2(QFileInfo(sArchive).size() < 200 * 1024 * 1024, qPrintable(QString::number(QFileInfo(sArchive).size())));
        QCOMPARE(oErrors.count(), 0);
        QCOMPARE(pController->m_nStep, 3);
        pController.reset();
        QVERIFY(!QFile::exists(sArchive));
    }

    // Quitting just after SEND: the question says the transfer is
    // being sent; the sending ends behind it (the declaration answers late),
    // and the question then says that the transfer was sent. Return answers
    // no; the success page is there with QUITTER focused. (The upload too
    // is answered late: the question is read before the declaration leaves,
    // which it would then tell.)
    void quitQuestionFollowsTheSending()
    {
        auto pController = readyToSend(QStringLiteral("Question"), false);
        QVERIFY(pController);
        m_oService.control("fail", {{"path", "/v1/printer/uploadvornchunked"}, {"delay", 2}, {"times", 1}});
        m_oService.control("fail", {{"path", "/v1/printer/updatedocument"}, {"delay", 3}, {"times", 1}});
        vorntest::ControllerProbe::window(*pController) = new VornPrinterWindow(*pController, true);
        auto* pOutput = new VornTransferOutput(*pController, pController->window());
        pController->m_pOutputScreen = pOutput;
        pController->window()->show();
        // Shown, the progress screen starts the sending.
        pController->window()->setScreen(pOutput);
        QVERIFY(pOutput->isSending());
        QString sAsked;
        QString sThen;
        VornTransferController* pRaw = pController.get();
        auto pWatch = vorntest::whenShown<KSMessageBoxYN>([&](KSMessageBoxYN* a_pBox) {
            auto* pText = a_pBox->findChild<QLabel*>("message");
            sAsked = pText->text();
            // The text read below tells whether the sending ended meanwhile.
            (void)QTest::qWaitFor([pRaw] { return pRaw->m_bDone; }, 90000);
            sThen = pText->text();
            QTest::keyClick(a_pBox->focusWidget(), Qt::Key_Return);
        });
        pController->closeVornPrinter(false);
        QVERIFY(pWatch && *pWatch);
        QVERIFY2(sAsked.startsWith(QString::fromUtf8("L'envoi de votre transfert est en cours.")), qPrintable(sAsked));
        QVERIFY2(sThen.startsWith(QString::fromUtf8("Votre transfert a été envoyé.")), qPrintable(sThen));
        QVERIFY(pController->m_bDone);
        QVERIFY(!pController->cancelled());
        QVERIFY(pController->window()->isVisible());
        QWidget* pDone = pOutput->findChild<QWidget*>("doneScreen");
        QVERIFY(pDone && pDone->isVisible());
        QCOMPARE(pController->window()->focusWidget(), pDone->findChild<QWidget*>("quitButton"));
        QCOMPARE(declared(pController->document().sContentName).value("declarations").toArray().size(), 1);
        waitForTasks();
    }

    // Closing the window while the declaration's answer is awaited: its
    // body has left and the service may hold the transfer; the question says
    // so. "Oui" ends the program; the service holds the transfer once. The
    // declaration stopped by the close is of unknown outcome, not refused:
    // its record stays for the next TRANSFER of the same files to ask about,
    // before it sends anything.
    void quitWhileTheDeclarationIsAwaited()
    {
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        auto pController = readyToSend(QStringLiteral("Question"), false);
        QVERIFY(pController);
        const QString sDeclaration = QStringLiteral("/v1/printer/updatedocument");
        QVERIFY(oFront.holdAnswers(sDeclaration, 120));
        vorntest::ControllerProbe::window(*pController) = new VornPrinterWindow(*pController, true);
        // The window's close asks, as the program's start connects it.
        connect(pController->window(), SIGNAL(closeVornPrinter()), pController.get(), SLOT(closeVornPrinter()));
        auto* pOutput = new VornTransferOutput(*pController, pController->window());
        pController->m_pOutputScreen = pOutput;
        pController->window()->show();
        // Shown, the progress screen starts the sending.
        pController->window()->setScreen(pOutput);
        // The service took it; its answer waits in the front.
        QTRY_VERIFY_WITH_TIMEOUT(oFront.taken(sDeclaration) > 0, 90000);

        QString sAsked;
        auto pWatch = vorntest::whenShown<KSMessageBoxYN>([&sAsked](KSMessageBoxYN* a_pBox) {
            sAsked = a_pBox->findChild<QLabel*>("message")->text();
            QTest::mouseClick(a_pBox->findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
        });
        QSignalSpy oErrors(pController.get(), &VornTransferController::generateTransferError);
        VornTransferController* pRaw = pController.get();
        QVERIFY(vorntest::runUntilQuit([pRaw] { pRaw->window()->close(); }, 30000));
        QCOMPARE(sAsked, QString::fromUtf8("Le serveur VornFiles a peut-être reçu votre transfert, mais nul ne le "
                                           "sait encore. Si vous quittez maintenant, cela reste inconnu : le "
                                           "programme le demandera au serveur au prochain transfert de ces mêmes "
                                           "fichiers, avant tout nouvel envoi. Voulez-vous quitter ?"));
        QVERIFY(!pController->m_bDone);
        const QString sContentName = pController->document().sContentName;
        const QStringList lRecords = recordsOf(pController->m_sFilesIdentity);
        QCOMPARE(lRecords.size(), 1);
        const QString sRecord = lRecords.first();
        const auto oGone = qScopeGuard([&sRecord] { QFile::remove(sRecord); });
        // Stopped by the close: no failure offered for a retry.
        waitForTasks();
        QCOMPARE(oErrors.count(), 0);
        pController.reset();
        QCOMPARE(declared(sContentName).value("declarations").toArray().size(), 1);
        QCOMPARE(vorntest::readFile(sRecord).split('\n').value(0), sContentName.toLatin1());
    }

    // Quitting during a request cancels it: no error to retry, and the close
    // does not wait for the service. Last: the close ends the session.
    void quittingCancelsTheRequest()
    {
        auto pController = readyToSend(QStringLiteral("Arrêt"), false);
        QVERIFY(pController);
        m_oService.control("upload/fail", {{"chunk", 0}, {"mode", "stall"}, {"seconds", 120}});
        QSignalSpy oErrors(pController.get(), &VornTransferController::generateTransferError);
        QVERIFY(pController->startBuild());
        QTRY_VERIFY_WITH_TIMEOUT(pController->m_nStep == 9 && !requestsTo("/printer/uploadvornchunked/"
                                                                            + pController->document().sContentName).isEmpty(),
                                 60000);
        QElapsedTimer oTimer;
        oTimer.start();
        pController->closeVornPrinter(true);
        QVERIFY(oTimer.elapsed() < 30000);
        QVERIFY(vorntest::handlePostedEvents());
        QCOMPARE(oErrors.count(), 0);
        QCOMPARE(pController->m_nStep, 9);
        QVERIFY(declared(pController->document().sContentName).value("declarations").toArray().isEmpty());
        m_oService.control("upload/fail/clear");
    }
};

int main(int argc, char** argv)
{
    QApplication oApplication(argc, argv);
    oApplication.setAttribute(Qt::AA_Use96Dpi, true);
    TestTransferSending oTest;
    const bool bSend = argc >= 3 && std::strcmp(argv[1], "--send-in-child") == 0;
    if (bSend || (argc >= 3 && std::strcmp(argv[1], "--settle-in-child") == 0)) {
        vorntest::setProgramIdentity();
        QStringList lPaths;
        for (int nArgument = 2; nArgument < argc; ++nArgument)
            lPaths << QString::fromLocal8Bit(argv[nArgument]);
        return bSend ? oTest.sendInChild(lPaths) : oTest.settleInChild(lPaths);
    }
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&oTest, argc, argv);
}
#include "tst_transfersending.moc"
