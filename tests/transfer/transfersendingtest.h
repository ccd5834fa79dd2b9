#pragma once

// What the transfer sending tests share (tst_transfersending,
// tst_transferanswers, tst_transferrecords, tst_transferwindows,
// tst_transferworkfiles): the local service with the sender's and the
// reader's accounts, a folder tree to send (an empty file, non-ASCII
// names, nested folders, a file over 8 MB), a TRANSFER run without
// screens up to each of its steps, and what the service holds opened the
// way a recipient would: the owner's wrapped keys opened with the owner's
// key, the container checked against the declared integrity value and
// every record decrypted from the declared index.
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

#include "common/accessibleevents.h"
#include "common/controllerprobe.h"
#include "common/eagerwindowmanager.h"
#include "common/localservice.h"
#include "common/signedinsession.h"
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
#include <optional>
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

inline QString sha256Hex(const QByteArray& a_oData)
{
    return QString::fromLatin1(QCryptographicHash::hash(a_oData, QCryptographicHash::Sha256).toHex());
}

inline QJsonArray infosOf(const QVector<Record>& a_lRecords, const QMap<QString, QByteArray>& a_mFiles)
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

inline bool makeSparse(const QString& a_sPath, qint64 a_nSize)
{
    QFile oFile(a_sPath);
    return oFile.open(QIODevice::WriteOnly) && oFile.resize(a_nSize);
}

} // namespace

// The fixture of each of those programs, whose test class derives from it.
class TransferSendingTest : public QObject
{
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

protected:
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
        if (!vorntest::signedInAs(*pController, kSender, kPassword))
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
        return vorntest::identityOf(m_lPaths);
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
    // a_pEvents: a reader's record, started afresh as ENVOYER is pressed.
    void pressSend(VornTransferController& a_oRun, const char* a_pAnswer, QWidget*& a_rpRecipients,
                   QString& a_rsRead, QString& a_rsAnswers, vorntest::AccessibleEvents* a_pEvents = nullptr)
    {
        chooseRecipients(a_oRun);
        a_oRun.setFilename(a_oRun.document().sTitle);
        a_rpRecipients = a_oRun.window()->currentScreen;
        QVERIFY(qobject_cast<VornTransferEnlistment*>(a_rpRecipients));
        auto* pSend = a_rpRecipients->findChild<QPushButton*>("validateButton");
        QVERIFY(pSend);
        QTRY_VERIFY_WITH_TIMEOUT(pSend->isEnabled() && pSend->isVisible(), 30000);
        bool bAsked = false;
        vorntest::EagerWindowManager oWindowManager(a_oRun.window());
        auto pWatch = vorntest::whenShown<KSMessageBoxYN>([&](KSMessageBoxYN* a_pBox) {
            a_pBox->installEventFilter(&oWindowManager);
            a_rsRead = a_pBox->findChild<QLabel*>("message")->text();
            auto* pYes = a_pBox->findChild<QPushButton*>("yesBtn");
            auto* pNo = a_pBox->findChild<QPushButton*>("noBtn");
            a_rsAnswers = pYes->text() + "|" + pNo->text() + ", Return: " + (pYes->isDefault() ? pYes->text() : QString());
            bAsked = true;
            // The answer where Return stands is given with it, once the
            // question has the keyboard, as a user does.
            auto* pAnswer = a_pBox->findChild<QPushButton*>(a_pAnswer);
            QTRY_VERIFY(a_pBox->isActiveWindow());
            if (pAnswer->isDefault())
                QTest::keyClick(a_pBox->focusWidget() ? a_pBox->focusWidget() : a_pBox, Qt::Key_Return);
            else
                QTest::mouseClick(pAnswer, Qt::LeftButton);
        });
        // From the keys, as the user reached it with Tab.
        pSend->setFocus(Qt::TabFocusReason);
        if (a_pEvents)
            a_pEvents->clear();
        QTest::keyClick(pSend, Qt::Key_Return);
        // Asked, or on the way: the recipients screen gone.
        QTRY_VERIFY_WITH_TIMEOUT(bAsked || a_oRun.window()->currentScreen != a_rpRecipients, 30000);
    }

    // The service with the sender's and the reader's accounts, and the tree
    // that the tests send (a file over 8 MB among others): each program's
    // initTestCase.
    void initFixture()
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
};

// The main of each program of these tests: it runs the tests, or a sending
// as a child of a test (--send-in-child PATH..., --settle-in-child PATH...).
template <class Test>
int transferSendingMain(int argc, char** argv)
{
    QApplication oApplication(argc, argv);
    oApplication.setAttribute(Qt::AA_Use96Dpi, true);
    Test oTest;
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
