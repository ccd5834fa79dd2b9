// The e-mail rule and its three users: the sign-in screens, the recipients
// editor and the "-users" of a transfer must accept and refuse the same texts.
#include "recipients/vornenlistment.h"
#include "recipients/vornenlistmentcontact.h"
#include "recipients/vornmailaddress.h"
#include "signin/vornprinterlogin.h"
#include "transfer/vorntransfercontroller.h"

#include <QtTest>

using namespace kestrane;

class TestMailAddress : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a text, whether every validator accepts it, and whether a transfer lists it;
    // listed differs from valid only for a valid address with blanks around it.
    void addresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // Whether a transfer keeps it as one of its "-users".
        QTest::addColumn<bool>("listed");
        QTest::newRow("plain") << "user@example.com" << true << true;
        QTest::newRow("capitals") << "USER@EXAMPLE.COM" << true << true;
        QTest::newRow("sub-domains and signs") << "first.last+tag%x@mail.example.co.uk" << true << true;
        QTest::newRow("two-letter ending") << "a@b.fr" << true << true;
        QTest::newRow("seven-letter ending") << "bob@example.company" << true << true;
        QTest::newRow("nine-letter ending") << "x@y.solutions" << true << true;
        QTest::newRow("long ending") << "a@b.international" << true << true;
        QTest::newRow("internationalised ending") << "a@b.xn--p1ai" << true << true;
        QTest::newRow("internationalised, capitals") << "A@B.XN--P1AI" << true << true;
        // The ending after the last dot must be letters, two or more: "c" is too short and "c0m"
        // holds a digit.
        QTest::newRow("one-letter ending") << "a@b.c" << false << false;
        QTest::newRow("digits in the ending") << "a@b.c0m" << false << false;
        QTest::newRow("numeric ending") << "a@192.168.1.1" << false << false;
        // An "xn--" ending needs characters after the prefix and may not end on a hyphen.
        QTest::newRow("internationalised, nothing after") << "a@b.xn--" << false << false;
        QTest::newRow("internationalised, hyphen last") << "a@b.xn--p1ai-" << false << false;
        QTest::newRow("no dot in the domain") << "a@localhost" << false << false;
        QTest::newRow("leading blank") << " a@b.fr" << false << true;
        QTest::newRow("trailing blank") << "a@b.fr " << false << true;
        QTest::newRow("blanks around a bad one") << " a@b.c " << false << false;
        QTest::newRow("no at") << "ab.fr" << false << false;
        QTest::newRow("two addresses") << "a@b.fr c@d.fr" << false << false;
        QTest::newRow("markup") << "<b>x</b>@x.fr" << false << false;
        QTest::newRow("quote") << "a\"b@x.fr" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }

    void addresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(bool, listed);
        // All three checks share one expected value, so a row fails as soon as one of them departs
        // from the others.
        QCOMPARE(VornMailAddress::isValid(text), valid);
        QCOMPARE(VornPrinterLogin::isValidEmail(text), valid);
        QCOMPARE(VornEnlistment::isMailAddress(text), valid);

        // "-users" of a transfer: blanks around an item are dropped first.
        VornTransferController oController({"x"});
        // The text goes in as the only "-users" item.
        oController.setAdditionalArgs(QString(), QString(), {text});
        // Kept means exactly one contact in the document; refused means none.
        QCOMPARE(oController.document().lContacts.size(), listed ? 1 : 0);
        // Deletes the contacts this call added and empties the list, so no pointer to a deleted
        // contact remains.
        qDeleteAll(oController.document().lContacts);
        oController.document().lContacts.clear();
    }
};

QTEST_MAIN(TestMailAddress)
#include "tst_mailaddress.moc"
