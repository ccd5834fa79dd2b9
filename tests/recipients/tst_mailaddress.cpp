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
    void addresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "user@example.com" << true;
        QTest::newRow("capitals") << "USER@EXAMPLE.COM" << true;
        QTest::newRow("sub-domains and signs") << "first.last+tag%x@mail.example.co.uk" << true;
        QTest::newRow("two-letter ending") << "a@b.fr" << true;
        QTest::newRow("seven-letter ending") << "bob@example.company" << true;
        QTest::newRow("nine-letter ending") << "x@y.solutions" << true;
        QTest::newRow("long ending") << "a@b.international" << true;
        QTest::newRow("internationalised ending") << "a@b.xn--p1ai" << true;
        QTest::newRow("internationalised, capitals") << "A@B.XN--P1AI" << true;
        QTest::newRow("one-letter ending") << "a@b.c" << false;
        QTest::newRow("digits in the ending") << "a@b.c0m" << false;
        QTest::newRow("numeric ending") << "a@192.168.1.1" << false;
        QTest::newRow("internationalised, nothing after") << "a@b.xn--" << false;
        QTest::newRow("internationalised, hyphen last") << "a@b.xn--p1ai-" << false;
        QTest::newRow("no dot in the domain") << "a@localhost" << false;
        QTest::newRow("leading blank") << " a@b.fr" << false;
        QTest::newRow("trailing blank") << "a@b.fr " << false;
        QTest::newRow("no at") << "ab.fr" << false;
        QTest::newRow("two addresses") << "a@b.fr c@d.fr" << false;
        QTest::newRow("markup") << "<b>x</b>@x.fr" << false;
        QTest::newRow("quote") << "a\"b@x.fr" << false;
        QTest::newRow("empty") << "" << false;
    }

    void addresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(VornMailAddress::isValid(text), valid);
        QCOMPARE(VornPrinterLogin::isValidEmail(text), valid);
        QCOMPARE(VornEnlistment::isMailAddress(text), valid);

        // "-users" of a transfer: blanks around an item are dropped first.
        VornTransferController oController({"x"});
        oController.setAdditionalArgs(QString(), QString(), {text});
        QCOMPARE(oController.m_lContacts.size(), valid || VornMailAddress::isValid(text.trimmed()) ? 1 : 0);
        qDeleteAll(oController.m_lContacts);
        oController.m_lContacts.clear();
    }
};

QTEST_MAIN(TestMailAddress)
#include "tst_mailaddress.moc"
