// The printed mentions and the overlay set through their editors, with clicks
// and keys, then the job sent to the local service: the option blobs of the
// container it keeps are opened the way a recipient would (content key
// unwrapped from the declared "users", each part decrypted with Crypto++
// alone) and read from the blob formats.
#include "textprintdriver.h"

#include "app/vornprinterwindow.h"
#include "core/vorntasks.h"
#include "protection/vornprintercontroller.h"
#include "recipients/vornalternatesecurity.h"
#include "recipients/vornenlistmentcontact.h"
#include "webservice/vornservices_reservedocumentid.h"

#include "common/controllerprobe.h"
#include "common/lenttotasks.h"
#include "common/localservice.h"
#include "common/testsupport.h"
#include "common/wrappedkeys.h"
#include "protection/containerreader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>


using namespace kestrane;
using vorntest::fromBase64;

namespace {

// Constants shared with the local service started in initTestCase.
const char* const kPassword = "Sender-Password-1";
const QString kSender = QStringLiteral("mentions@vornfiles.test");
const QString kReader = QStringLiteral("lecteur@vornfiles.test");
// A one-page PostScript job that becomes the printed document.
const QByteArray kPostScript = "%!PS-Adobe-3.0\n/Helvetica findfont 24 scalefont setfont\n"
                               "72 700 moveto (Note interne) show showpage\n";

// Reads the little-endian integers and length-prefixed texts of a blob.
struct BlobReader
{
    // The blob being read and the offset of the next unread byte.
    QByteArray bytes;
    int at = 0;
    // ok stays false once any read has gone past the end of the blob. Later reads still run, but
    // atEnd can no longer succeed.
    bool ok = true;

    qint32 i32()
    {
        // Four bytes must be left. Otherwise the read yields 0 and marks the reader as failed.
        if (at + 4 > bytes.size()) {
            ok = false;
            return 0;
        }
        const qint32 nValue = qFromLittleEndian<qint32>(bytes.constData() + at);
        at += 4;
        return nValue;
    }
    QString text()
    {
        const qint32 nSize = i32();
        // The length prefix must be non-negative and fit the bytes left. For example, at = 10 and
        // size 5 in a 12-byte blob gives 15 > 12, so the read fails and returns an empty string.
        if (nSize < 0 || at + nSize > bytes.size()) {
            ok = false;
            return QString();
        }
        const QString sText = QString::fromUtf8(bytes.constData() + at, nSize);
        at += nSize;
        return sText;
    }
    // True only when no read failed and every byte has been consumed, so a blob with extra
    // trailing fields also fails.
    bool atEnd() const { return ok && at == bytes.size(); }
};

// Waits for the background tasks, then runs the event loop once so that signals they queued reach
// their receivers.
void waitForTasks()
{
    VornTasks::waitAll();
    QCoreApplication::processEvents();
}

template <typename T>
T* find(QWidget* a_pEditor, const char* a_sName)
{
    return vorntest::child<T>(a_pEditor, a_sName);
}

// Check boxes get keyboard focus and a Space key, as a user would toggle them. Other buttons
// receive a mouse click.
void press(QWidget* a_pEditor, const char* a_sName)
{
    auto* pButton = find<QAbstractButton>(a_pEditor, a_sName);
    if (qobject_cast<QCheckBox*>(pButton)) {
        pButton->setFocus();
        QTest::keyClick(pButton, Qt::Key_Space);
    } else {
        vorntest::click(pButton);
    }
}

// Moves the combo box one item per arrow key until it shows the wanted index, so each step goes
// through the same key handling as a user's.
void choose(QWidget* a_pEditor, const char* a_sCombo, int a_nIndex)
{
    auto* pCombo = find<QComboBox>(a_pEditor, a_sCombo);
    pCombo->setFocus();
    while (pCombo->currentIndex() < a_nIndex)
        QTest::keyClick(pCombo, Qt::Key_Down);
    while (pCombo->currentIndex() > a_nIndex)
        QTest::keyClick(pCombo, Qt::Key_Up);
}

// Home first brings the slider to its minimum. Right is then pressed until the value is no longer
// below the target.
void slide(QWidget* a_pEditor, const char* a_sSlider, int a_nValue)
{
    auto* pSlider = find<QSlider>(a_pEditor, a_sSlider);
    pSlider->setFocus();
    QTest::keyClick(pSlider, Qt::Key_Home);
    while (pSlider->value() < a_nValue)
        QTest::keyClick(pSlider, Qt::Key_Right);
}

// Selecting all and pressing Delete clears the field, so the typed text replaces whatever was
// there.
void type(QWidget* a_pEditor, const char* a_sEdit, const QString& a_sText)
{
    auto* pEdit = find<QLineEdit>(a_pEditor, a_sEdit);
    pEdit->setFocus();
    pEdit->selectAll();
    QTest::keyClick(pEdit, Qt::Key_Delete);
    // Characters outside ASCII come as text-only key events.
    for (const QChar c : a_sText) {
        if (c.unicode() < 128)
            QTest::keyClick(pEdit, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, pEdit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

// Sends one print job end to end against a local service that is started once for the whole class.
class TestOptionSending : public QObject
{
    Q_OBJECT

    vorntest::LocalService m_oService;

private slots:
    void initTestCase()
    {
        // Registers both the sender and the reader on the service with one password.
        QVERIFY(vorntest::startService(m_oService, {kSender, kReader}, kPassword));
    }

    void editedOptionsReachTheContainer()
    {
        vorntest::PrintJob oJob("job1", kPostScript);
        VornPrinterController oController(oJob.folder.path(), oJob.name);
        // Cuts the controller's own follow-up to sign-in and to the retrieved options. The test
        // then makes those steps itself, in the order it needs.
        QObject::disconnect(&oController, &VornController::connectUserDoneSig, &oController,
                            &VornPrinterController::connectUserDone);
        QObject::disconnect(&oController, &VornController::documentOptionsRetrieved, &oController,
                            &VornPrinterController::documentReadyToConfigure);
        // The spy is connected before connectUser so that it cannot miss the signal.
        QSignalSpy oSignedIn(&oController, &VornController::connectUserDoneSig);
        // A copy of the password provides the writable char buffer that connectUser takes.
        QByteArray oPassword(kPassword);
        const auto oWait = vorntest::waitForTasksOnExit(oController);
        oController.connectUser(kSender, oPassword.data(), false, true);
        QVERIFY(oSignedIn.wait(vorntest::kSignInMs));
        waitForTasks();
        // What the end of the sign-in loads from the pushed configuration.
        oController.loadPrintTextConfiguration();
        oController.loadInfoFilterConfiguration();
        // The pushed configuration starts with mentions enabled and the overlay disabled.
        QVERIFY(oController.getPrintTextProperties().Enabled);
        QVERIFY(!oController.getInfoFilterProperties().Enabled);

        // The options step, in a window, opens the two editors.
        vorntest::ControllerProbe::window(oController) = new VornPrinterWindow(oController, true);
        // The label becomes the window's current screen. Each editor's validation is checked by
        // the window showing this label again.
        auto* pOptions = new QLabel(QStringLiteral("options"), oController.window());
        oController.window()->setScreen(pOptions);
        oController.window()->show();

        oController.openTextPrint();
        QPointer<VornPrinterTextPrint> pMentions = oController.m_pTextPrintScreen;
        QVERIFY(pMentions);
        // The em dash and accented letters go through the text-only key path in type().
        type(pMentions, "tpText", QString::fromUtf8("Diffusion restreinte — été"));
        // A company of blanks only.
        type(pMentions, "tpCompany", QStringLiteral("   "));
        type(pMentions, "tpSignature", QStringLiteral("Imprimé pour"));
        press(pMentions, "tpBold");
        press(pMentions, "tpItalic");
        choose(pMentions, "tpFontSize", 7); // "14"
        slide(pMentions, "tpColorOpacity", 50);
        slide(pMentions, "tpBackOpacity", 10);
        choose(pMentions, "tpMargin", 1);
        choose(pMentions, "tpPageMargin", 2);
        choose(pMentions, "tpDisposition", 1);
        press(pMentions, "tpPosRC");
        // After validation the window must be back on the options label, which shows the editor
        // closed.
        press(pMentions, "validateBtn");
        QCOMPARE(oController.window()->currentScreen, pOptions);

        oController.openInfoFilter();
        QPointer<VornPrinterInfoFilter> pOverlay = oController.m_pInfoFilterScreen;
        QVERIFY(pOverlay);
        // Index 3 is the "two horizontal bands" model, read back below as 3.
        choose(pOverlay, "model", 3);
        press(pOverlay, "IPCheckBox");
        press(pOverlay, "OSCheckBox");
        press(pOverlay, "backColorWhite");
        slide(pOverlay, "backOpacity", 40);
        slide(pOverlay, "textOpacity", 90);
        press(pOverlay, "validateBtn");
        QCOMPARE(oController.window()->currentScreen, pOptions);

        // Recipients, reservation, their keys: then the sending.
        auto* pOwner = new VornEnlistmentContact(kSender, true);
        pOwner->m_lChildren.append(new VornEnlistmentContact(kReader, false));
        oController.document().lContacts = {pOwner};
        // reserveDocument must return 0 before the file can be generated.
        QCOMPARE(oController.reserveDocument(), 0);
        VornAlternateSecurity* pScreen = nullptr;
        // The call must succeed without setting a screen, so the sending goes on with no extra
        // step.
        QVERIFY(oController.alternateSecurity(pScreen));
        QVERIFY(!pScreen);
        QSignalSpy oDone(&oController, &VornPrinterController::vornFinalizationDone);
        QSignalSpy oErrors(&oController, &VornPrinterController::vornFinalizationError);
        QSignalSpy oFatal(&oController, &VornPrinterController::vornConversionError);
        oController.generateVornFile();
        // Waits up to 60 s for any of the three outcomes, so an error ends the wait early. Only
        // then is exactly one success required.
        QTRY_VERIFY_WITH_TIMEOUT(oDone.count() + oErrors.count() + oFatal.count() > 0, 60000);
        QCOMPARE(oDone.count(), 1);
        waitForTasks();

        // What the service holds, opened with the sender's key.
        const QJsonObject oDocument =
            m_oService.control("declarations", {{"contentname", oController.document().sContentName}})
                .value("document")
                .toObject();
        // The sending must have made exactly one declaration on the service.
        const QJsonArray oDeclarations = oDocument.value("declarations").toArray();
        QCOMPARE(oDeclarations.size(), 1);
        const QJsonObject oParams = oDeclarations.at(0).toObject().value("params").toObject();
        QJsonObject oOwnerEntry;
        // "users" holds a JSON array inside a string. The entry whose username is the sender
        // carries that sender's wrapped content key.
        for (const QJsonValue& oUser : QJsonDocument::fromJson(oParams.value("users").toString().toUtf8()).array())
            if (oUser.toObject().value("username").toString() == kSender)
                oOwnerEntry = oUser.toObject();
        // If no entry matched, oOwnerEntry stays empty, no key is unwrapped, and the size check
        // below fails.
        const QByteArray oAesKey = vorntest::unwrapKey(oController.account().oUserKey, 0, oOwnerEntry.value("aeskey").toString());
        // 32 bytes is the length of an AES-256 key.
        QCOMPARE(oAesKey.size(), 32);
        const QByteArray oContainer = vorntest::readFile(oDocument.value("container").toString());
        QVector<vorntest::IndexRecord> lRecords;
        // The index names each part and gives its offset, size and IV in the container.
        QVERIFY(vorntest::readPrintIndex(fromBase64(oParams.value("index")), lRecords));
        QMap<QByteArray, QByteArray> oBlobs;
        for (const vorntest::IndexRecord& oRecord : lRecords) {
            QByteArray oPlain;
            // Each part is decrypted with the same content key and its own IV, then stored by
            // name.
            QVERIFY(vorntest::decryptPart(oContainer.mid(int(oRecord.offset), int(oRecord.size)), oAesKey, oRecord.iv,
                                          oPlain));
            oBlobs.insert(oRecord.name, oPlain);
        }
        QVERIFY(oBlobs.contains("PrintText"));
        QVERIFY(oBlobs.contains("InfoFilter"));

        // Fields are read in the order the blob writes them. The bold flag is 1 and the italic
        // flag is 2, so both together are 3.
        BlobReader oMentions{oBlobs.value("PrintText")};
        QCOMPARE(oMentions.i32(), 2);
        QCOMPARE(oMentions.text(), QString::fromUtf8("Diffusion restreinte — été\nÉmis par %COMPANY% - "
                                                     "Imprimé pour %USERNAME% - Le %DATETIME%"));
        QCOMPARE(oMentions.i32(), 3);               // right edge
        QCOMPARE(oMentions.i32(), 2);               // its middle
        QCOMPARE(oMentions.text(), QString("ffffff7f"));
        QCOMPARE(oMentions.text(), QString("019ee319"));
        QCOMPARE(oMentions.i32(), 14);              // size
        QCOMPARE(oMentions.i32(), 1 | 2);           // bold, italic
        QCOMPARE(oMentions.text(), QString("Arial")); // the service's font, kept
        QCOMPARE(oMentions.i32(), 1);               // text margin
        QCOMPARE(oMentions.i32(), 2);               // page margin
        // Nothing may follow the page margin.
        QVERIFY(oMentions.atEnd());

        BlobReader oOverlay{oBlobs.value("InfoFilter")};
        QCOMPARE(oOverlay.i32(), 1);
        QCOMPARE(oOverlay.i32(), 3);                       // two horizontal bands
        // The mask is 1 + 8 + 16 = 25.
        QCOMPARE(oOverlay.i32(), 1 | 8 | 16);              // e-mail, IP address, system
        // 40 % of 255 is 102, which is 0x66, in the top byte above white.
        QCOMPARE(quint32(oOverlay.i32()), 0x66FFFFFFu);    // light background at 40 %
        // 90 % of 255 is 229.5, stored as 229 = 0xE5 above black, so the fraction is dropped as in
        // the preview styles.
        QCOMPARE(quint32(oOverlay.i32()), 0xE5000000u);    // black text at 90 %
        QVERIFY(oOverlay.atEnd());
    }
};

QTEST_MAIN(TestOptionSending)
#include "tst_optionsending.moc"
