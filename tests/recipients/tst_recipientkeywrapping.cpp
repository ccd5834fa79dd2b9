// Wrapping of the content keys for each recipient. What the program wraps is
// opened here with plain Crypto++ calls written from the format
// (common/wrappedkeys.h), with keys made by the test.
#include "app/vorncontroller.h"
#include "recipients/vornenlistmentcontact.h"

#include "common/wrappedkeys.h"

#include <QtTest>

using namespace kestrane;
using CryptoPP::SecByteBlock;
using vorntest::bytesOf;
using vorntest::unwrapKey;

namespace {

// Controller whose saveProfile is emptied, so saves made by the sessions these tests build do
// nothing.
class TestController : public VornController
{
public:
    void saveProfile() override {}
};

// The password holds accented letters, so the bytes the controller derives from sContentPassword
// must match the UTF-8 bytes that openWithPassword passes to the test helper; otherwise unsealing
// fails.
const char* const kContentPassword = "Mot de passe été 2026";

// A 2048-bit RSA key pair from the test's random source; checkOpens relies on this size to expect
// 256-byte ciphertexts.
CryptoPP::InvertibleRSAFunction newKey()
{
    CryptoPP::InvertibleRSAFunction oKey;
    oKey.Initialize(vorntest::testRandom(), 2048);
    return oKey;
}

SecByteBlock randomBlock(size_t a_nSize)
{
    SecByteBlock oBlock(a_nSize);
    vorntest::testRandom().GenerateBlock(oBlock, oBlock.size());
    return oBlock;
}

// Unseals a block using the salt, IV and AAD the session stored while protecting the content, so
// it only works after prepare has run protectContentByPassword on that session.
QByteArray openWithPassword(const TestController& a_oSession, const QByteArray& a_oSealed)
{
    return vorntest::openWithContentPassword(kContentPassword, a_oSession.document().oPasswordSalt, a_oSession.document().oPasswordIV,
                                             a_oSession.document().oPasswordAAD, a_oSealed);
}

} // namespace

// Four key pairs are created once and shared by every test and data row. A test opens a record's
// wrapped keys with the private half of the key it gave that record.
class TestRecipientKeyWrapping : public QObject
{
    Q_OBJECT

private:
    CryptoPP::InvertibleRSAFunction m_oOwnerKey;
    CryptoPP::InvertibleRSAFunction m_oAccountKey;
    CryptoPP::InvertibleRSAFunction m_oGuestKey;
    // Key for the guest's temporary identity, whose wrapped copies land in m_sAesKeyTemp and
    // m_sHmacKeyTemp rather than the main fields.
    CryptoPP::InvertibleRSAFunction m_oGuestTempKey;

    // A session with fresh content keys protected by the content password.
    void prepare(TestController& a_oSession, int a_nMode)
    {
        // Both content keys are 32 random bytes. The password is set before
        // protectContentByPassword is called, because that call seals these keys under it.
        a_oSession.document().oAesKey = randomBlock(32);
        a_oSession.document().oHmacKey = randomBlock(32);
        a_oSession.document().sContentPassword = QString::fromUtf8(kContentPassword);
        QVERIFY(a_oSession.protectContentByPassword(a_oSession.document().oAesKey, a_oSession.document().oHmacKey));
        a_oSession.document().nSecurityMode = a_nMode;
    }

    // Checks the keys wrapped for one record against the session's keys.
    void checkOpens(const TestController& a_oSession, const VornEnlistmentContact& a_oRecord,
                    const CryptoPP::InvertibleRSAFunction& a_oKey, bool a_bPasswordMode)
    {
        // Uses the record's own padding. In password mode the result is the sealed block, not the
        // key itself, which is why it is compared with the wrapped fields first.
        QByteArray oAes = unwrapKey(a_oKey, a_oRecord.m_nPadding, a_oRecord.m_sAesKey);
        QByteArray oHmac = unwrapKey(a_oKey, a_oRecord.m_nPadding, a_oRecord.m_sHmacKey);
        if (a_bPasswordMode) {
            // The whole sealed block (ciphertext and tag) was wrapped.
            QCOMPARE(oAes, bytesOf(a_oSession.document().oWrappedAesKey));
            QCOMPARE(oHmac, bytesOf(a_oSession.document().oWrappedHmacKey));
            oAes = openWithPassword(a_oSession, oAes);
            oHmac = openWithPassword(a_oSession, oHmac);
        }
        QCOMPARE(oAes, bytesOf(a_oSession.document().oAesKey));
        QCOMPARE(oHmac, bytesOf(a_oSession.document().oHmacKey));
        // Ciphertexts are one modulus long, Base64 on one line.
        QCOMPARE(QByteArray::fromBase64(a_oRecord.m_sAesKey.toLatin1()).size(), 256);
        QVERIFY(!a_oRecord.m_sAesKey.contains(QLatin1Char('\n')));
    }

private slots:
    void initTestCase()
    {
        // keyTexts_data reads m_oAccountKey. This works because QtTest runs initTestCase before
        // any test's data function.
        m_oOwnerKey = newKey();
        m_oAccountKey = newKey();
        m_oGuestKey = newKey();
        m_oGuestTempKey = newKey();
    }

    void everyModeOpens_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("padding");
        QTest::addColumn<bool>("force");
        // 4 modes × 2 paddings × forced or not gives 16 rows, named for example "mode 2, PKCS1,
        // forced".
        for (int nMode = 0; nMode < 4; ++nMode) {
            for (const char* sPadding : {"OAEP", "PKCS1"}) {
                for (bool bForce : {false, true}) {
                    QTest::addRow("mode %d, %s%s", nMode, sPadding, bForce ? ", forced" : "")
                        << nMode << QString::fromLatin1(sPadding) << bForce;
                }
            }
        }
    }

    // The owner, an account holder and a recipient with a temporary identity
    // under the owner, wrapped by the controller as before a declaration.
    void everyModeOpens()
    {
        QFETCH(int, mode);
        QFETCH(QString, padding);
        QFETCH(bool, force);
        TestController oSession;
        prepare(oSession, mode);
        // The server setting decides whether an account holder (not a temporary identity) is also
        // put under the document's password mode.
        oSession.account().oConfiguration.setServerConfiguration(VornPrinterConfiguration::KEY_FORCE_VORN_PASSWORD, force);

        auto* pOwner = new VornEnlistmentContact(QStringLiteral("owner@x.fr"), true);
        auto* pAccount = new VornEnlistmentContact(QStringLiteral("account@x.fr"), false);
        auto* pGuest = new VornEnlistmentContact(QStringLiteral("guest@x.fr"), false);
        // Only the owner goes into lContacts. The controller must reach the account holder and the
        // guest through m_lChildren, or they would get no keys.
        pOwner->m_lChildren = {pAccount, pGuest};
        oSession.document().lContacts.append(pOwner);
        QCOMPARE(pOwner->setPublicKey(vorntest::spkiOf(m_oOwnerKey)), 0);
        QCOMPARE(pAccount->setPublicKey(vorntest::spkiOf(m_oAccountKey)), 0);
        QCOMPARE(pGuest->setPublicKey(vorntest::spkiOf(m_oGuestKey)), 0);
        for (VornEnlistmentContact* pRecord : {pOwner, pAccount, pGuest})
            pRecord->setPaddingMode(padding);
        pGuest->m_bTempIdentity = true;
        QCOMPARE(pGuest->setPublicKeyTemp(vorntest::spkiOf(m_oGuestTempKey)), 0);

        // Returns 0 only if every record, children included, got its keys wrapped.
        QCOMPARE(oSession.cryptEnlistmentUserKeys(), 0);

        // Modes 1 and 2 are the ones whose recipients receive password-sealed blocks; modes 0 and
        // 3 receive the clear keys.
        const bool bPasswordMode = mode == 1 || mode == 2;
        QCOMPARE(pOwner->m_nSecurityMode, 0); // the sender is never asked for the password
        checkOpens(oSession, *pOwner, m_oOwnerKey, false);
        // Without the forced setting, the account holder gets mode 0 and the clear keys whatever
        // the document mode is.
        QCOMPARE(pAccount->m_nSecurityMode, force ? mode : 0);
        checkOpens(oSession, *pAccount, m_oAccountKey, force && bPasswordMode);
        QCOMPARE(pGuest->m_nSecurityMode, mode);
        checkOpens(oSession, *pGuest, m_oGuestKey, bPasswordMode);
        // The temporary identity always gets the clear keys, under OAEP.
        QCOMPARE(unwrapKey(m_oGuestTempKey, 0, pGuest->m_sAesKeyTemp), bytesOf(oSession.document().oAesKey));
        QCOMPARE(unwrapKey(m_oGuestTempKey, 0, pGuest->m_sHmacKeyTemp), bytesOf(oSession.document().oHmacKey));
        QVERIFY(pAccount->m_sAesKeyTemp.isEmpty());
        // The other padding does not open it. A PKCS#1 v1.5 reading of an OAEP
        // block can pass its padding check by chance (about once in 256), so
        // what counts is that it never yields the wrapped key.
        const int nPadding = padding == QLatin1String("PKCS1") ? 1 : 0;
        const QByteArray oWrapped = unwrapKey(m_oAccountKey, nPadding, pAccount->m_sAesKey);
        QVERIFY(!oWrapped.isEmpty());
        // With mode 1, PKCS1, for example: the block opens with padding 1 and is checked again
        // with padding 0. Failing gives an empty array and a chance pass gives other bytes; both
        // differ from oWrapped.
        QVERIFY(unwrapKey(m_oAccountKey, 1 - nPadding, pAccount->m_sAesKey) != oWrapped);
    }

    void paddingWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("padding");
        // Only the exact upper-case word selects PKCS#1 v1.5. The rows below show that case,
        // blanks and empty text all fall back to OAEP.
        QTest::newRow("PKCS1") << "PKCS1" << 1;
        QTest::newRow("lower case") << "pkcs1" << 0;
        QTest::newRow("trailing blank") << "PKCS1 " << 0;
        QTest::newRow("OAEP") << "OAEP" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    void paddingWords()
    {
        QFETCH(QString, word);
        QFETCH(int, padding);
        VornEnlistmentContact oRecord(QStringLiteral("r@x.fr"), false);
        // PKCS1 is set first, so a word that left the mode unchanged would read as 1. Each row
        // therefore proves that the word itself resets it.
        oRecord.setPaddingMode(QStringLiteral("PKCS1"));
        oRecord.setPaddingMode(word);
        QCOMPARE(oRecord.m_nPadding, padding);
    }

    void keyTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("result");
        const QString sGood = vorntest::spkiOf(m_oAccountKey);
        QTest::newRow("valid") << sGood << 0;
        // A break after 64 characters, as in PEM bodies, must still load.
        QTest::newRow("with line breaks") << sGood.left(64) + "\n" + sGood.mid(64) << 0;
        QTest::newRow("empty") << QString() << 1;
        // Text that decodes as Base64 but is no public key must be refused.
        QTest::newRow("not Base64 DER") << QStringLiteral("bm90IGEga2V5") << 1;
        // The first 200 characters of a valid key: a truncated DER that must not parse.
        QTest::newRow("cut") << sGood.left(200) << 1;
        // The Base64 DER of the private key, which setPublicKey must refuse even though it holds
        // the same modulus.
        QTest::newRow("private key") << QString::fromLatin1([this] {
            std::string sDer;
            CryptoPP::StringSink oSink(sDer);
            m_oAccountKey.DEREncode(oSink);
            return QByteArray::fromStdString(sDer).toBase64();
        }()) << 1;
        // Public keys too weak to hold content keys: short moduli, and
        // exponents that are even or not above 1.
        const CryptoPP::Integer oModulus = m_oAccountKey.GetModulus();
        const auto publicKey = [](const CryptoPP::Integer& a_oModulus, const CryptoPP::Integer& a_oExponent) {
            CryptoPP::RSAFunction oKey;
            oKey.Initialize(a_oModulus, a_oExponent);
            return vorntest::spkiOf(oKey);
        };
        // Shifting the 2048-bit modulus right by 1248 leaves 2048 − 1248 = 800 bits.
        QTest::newRow("800-bit modulus") << publicKey(oModulus >> 1248, 65537) << 1;
        // One bit short of 2048 is enough to be refused, so 2048 bits is the minimum accepted.
        QTest::newRow("2047-bit modulus") << publicKey(oModulus >> 1, 65537) << 1;
        QTest::newRow("even exponent") << publicKey(oModulus, 65536) << 1;
        QTest::newRow("exponent 1") << publicKey(oModulus, 1) << 1;
        // Exponent 3 is odd and above 1 and loads, so small odd exponents are not refused by
        // themselves.
        QTest::newRow("exponent 3") << publicKey(oModulus, 3) << 0;
    }

    // A key that does not load leaves nothing usable: wrapping then fails.
    void keyTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, result);
        VornEnlistmentContact oRecord(QStringLiteral("r@x.fr"), false);
        QCOMPARE(oRecord.setPublicKey(text), result);
        const SecByteBlock oKey = randomBlock(32);
        // cryptKeys reports the same 0 or 1 as the key load, and leaves m_sAesKey empty when it
        // fails.
        QCOMPARE(oRecord.cryptKeys(oKey, oKey, 0, SecByteBlock(), SecByteBlock(), false), result);
        QCOMPARE(oRecord.m_sAesKey.isEmpty(), result != 0);

        VornEnlistmentContact oTemp(QStringLiteral("t@x.fr"), false);
        QCOMPARE(oTemp.setPublicKey(vorntest::spkiOf(m_oAccountKey)), 0);
        // The main key is valid, so the result here depends only on the temporary key text.
        QCOMPARE(oTemp.setPublicKeyTemp(text), result);
        QVERIFY(oTemp.m_pPublicKeyTemp); // an empty key stays in place
        QCOMPARE(oTemp.cryptKeys(oKey, oKey, 0, SecByteBlock(), SecByteBlock(), false), result);
        QCOMPARE(oTemp.m_sAesKeyTemp.isEmpty(), result != 0);
        // Only removePublicKeyTemp clears the pointer that a failed load left behind.
        oTemp.removePublicKeyTemp();
        QVERIFY(!oTemp.m_pPublicKeyTemp);
    }

    void failuresStopTheWrapping()
    {
        TestController oSession;
        prepare(oSession, 0);
        auto* pFirst = new VornEnlistmentContact(QStringLiteral("a@x.fr"), false);
        auto* pSecond = new VornEnlistmentContact(QStringLiteral("b@x.fr"), false); // no key
        auto* pThird = new VornEnlistmentContact(QStringLiteral("c@x.fr"), false);
        for (VornEnlistmentContact* pRecord : {pFirst, pThird})
            QCOMPARE(pRecord->setPublicKey(vorntest::spkiOf(m_oAccountKey)), 0);
        oSession.document().lContacts = {pFirst, pSecond, pThird};
        // The second record has no key, so wrapping stops there. Records are handled in list
        // order: the first keeps its wrapped keys and the third is never reached.
        QCOMPARE(oSession.cryptEnlistmentUserKeys(), 1);
        QVERIFY(!pFirst->m_sAesKey.isEmpty());
        QVERIFY(pSecond->m_sAesKey.isEmpty());
        QVERIFY(pThird->m_sAesKey.isEmpty());

        // Without recipients there is nothing to do.
        TestController oEmpty;
        // An empty contact list returns 0.
        QCOMPARE(oEmpty.cryptEnlistmentUserKeys(), 0);
    }

    void inactiveRecordsKeepTheirKeys()
    {
        const SecByteBlock oKey = randomBlock(32);
        VornEnlistmentContact oInactive(QStringLiteral("gone@x.fr"), false);
        oInactive.m_bInactive = true;
        oInactive.m_bTempIdentity = true;
        oInactive.m_sAesKey = QStringLiteral("old");
        auto* pChild = new VornEnlistmentContact(QStringLiteral("child@x.fr"), false);
        QCOMPARE(pChild->setPublicKey(vorntest::spkiOf(m_oAccountKey)), 0);
        pChild->m_bTempIdentity = true;
        oInactive.m_lChildren.append(pChild);
        // The empty blocks are the password-wrapped keys. Mode 3 is not a password mode, so they
        // are not needed and the clear keys are wrapped.
        QCOMPARE(oInactive.cryptKeys(oKey, oKey, 3, SecByteBlock(), SecByteBlock(), false), 0);
        // An inactive record keeps its old wrapped text and mode 0, but its children are still
        // handled, as the next lines check.
        QCOMPARE(oInactive.m_sAesKey, QStringLiteral("old"));
        QCOMPARE(oInactive.m_nSecurityMode, 0);
        QCOMPARE(pChild->m_nSecurityMode, 3);
        // The child's padding was never set, so it defaults to 0 (OAEP), and with mode 3 it gets
        // the clear key.
        QCOMPARE(unwrapKey(m_oAccountKey, 0, pChild->m_sAesKey), bytesOf(oKey));
    }

    // A password mode without password-wrapped keys has nothing to send:
    // wrapping empty blocks would give the recipient keys that open nothing.
    void passwordModeWithoutProtectedKeysFails()
    {
        const SecByteBlock oKey = randomBlock(32);
        VornEnlistmentContact oGuest(QStringLiteral("g@x.fr"), false);
        oGuest.m_bTempIdentity = true;
        QCOMPARE(oGuest.setPublicKey(vorntest::spkiOf(m_oGuestKey)), 0);
        // With mode 2 and empty sealed blocks the call returns 1.
        QCOMPARE(oGuest.cryptKeys(oKey, oKey, 2, SecByteBlock(), SecByteBlock(), false), 1);
        QVERIFY(oGuest.m_sAesKey.isEmpty());
        // The mode is recorded before the failure, so a failed record still shows mode 2 while
        // holding no keys.
        QCOMPARE(oGuest.m_nSecurityMode, 2);
    }
};

// Runs under a QCoreApplication with no GUI, so the test needs no display.
QTEST_GUILESS_MAIN(TestRecipientKeyWrapping)
#include "tst_recipientkeywrapping.moc"
