/*
 * Exercises the document-keywords screen opened by the controller's openTags, through a Screen
 * helper that owns an editor fixture and finds the entry field and row list by object name. The
 * cases check how the controller's lTags are shown and how typed keywords are added, refused or
 * cut. They also check that only validateButton writes the rows back and that additions and
 * removals are announced to assistive readers in the installed language. Others cover the question
 * asked when typed text was never added, and how DocumentKeyWords in the service configuration
 * becomes case-insensitive completer suggestions.
 */
#include "options/vornprintertagcell.h"
#include "options/vornprintertags.h"

#include "editorfixture.h"
#include "common/accessibleevents.h"
#include "common/controllerprobe.h"
#include "common/testsupport.h"
#include "widgets/ksmessageboxyn.h"

#include <QCompleter>
#include <QFileInfo>
#include <QTranslator>
#include <QLineEdit>
#include <QListWidget>

using namespace kestrane;
using vorntest::child;
using vorntest::click;

class TestTagsScreen : public QObject
{
    Q_OBJECT

    struct Screen
    {
        vorntest::EditorFixture fixture;
        // Guarded pointer, so tests can wait for the screen to be destroyed after it closes.
        QPointer<VornPrinterTags> screen;
        QLineEdit* entry = nullptr;
        QListWidget* list = nullptr;

        void open()
        {
            fixture.controller->openTags();
            screen = vorntest::ControllerProbe::tagsScreen(*fixture.controller);
            entry = child<QLineEdit>(screen, "tagEnter");
            list = child<QListWidget>(screen, "tagList");
        }
        // The keywords in the order the rows show them.
        QStringList rows() const
        {
            QStringList lRows;
            for (int i = 0; i < list->count(); ++i) {
                auto* pCell = qobject_cast<VornPrinterTagCell*>(list->itemWidget(list->item(i)));
                // A row without a tag cell yields an empty string, so the result keeps one entry
                // per row.
                lRows.append(pCell ? pCell->getTag() : QString());
            }
            return lRows;
        }
        void type(const QString& a_sText, bool a_bReturn)
        {
            entry->setFocus();
            QTest::keyClicks(entry, a_sText);
            // Return and addBtn are the two ways of adding, and the tests alternate them to cover
            // both.
            if (a_bReturn)
                QTest::keyClick(entry, Qt::Key_Return);
            else
                click(child<QPushButton>(screen, "addBtn"));
        }
        void remove(int a_nRow)
        {
            auto* pCell = list->itemWidget(list->item(a_nRow));
            // Each row's cell widget has its own deleteBtn, so a_nRow picks which keyword goes.
            click(child<QPushButton>(pCell, "deleteBtn"));
        }
    };

private slots:
    void initTestCase() { vorntest::setProgramIdentity(); }

    void opensWithControllerKeywords()
    {
        Screen s;
        s.fixture.controller->document().lTags = QStringList{"alpha", "beta", "alpha"};
        s.open();
        // The duplicate alpha is shown once, at its first place.
        QCOMPARE(s.rows(), QStringList({"alpha", "beta"}));
        s.remove(0);
        QCOMPARE(s.rows(), QStringList{"beta"});
        // ANNULER leaves the controller's list as it was.
        click(child<QPushButton>(s.screen, "backButton"));
        QCOMPARE(s.fixture.controller->document().lTags, QStringList({"alpha", "beta", "alpha"}));
        QCOMPARE(s.fixture.current(), s.fixture.previous);
        QTRY_VERIFY(s.screen.isNull());
    }

    void addAndSave()
    {
        Screen s;
        s.fixture.controller->document().lTags = QStringList{"alpha"};
        s.open();
        s.type("Budget", true);
        // A keyword accepted with Return clears the entry for the next one.
        QVERIFY(s.entry->text().isEmpty());
        s.type("alpha", false); // already listed: refused, the entry is emptied
        QVERIFY(s.entry->text().isEmpty());
        s.type("Alpha", false); // another case is another keyword
        s.type("   ", true);    // spaces are a keyword
        s.type("", true);       // nothing is not
        QCOMPARE(s.rows(), QStringList({"alpha", "Budget", "Alpha", "   "}));
        click(child<QPushButton>(s.screen, "validateButton"));
        QCOMPARE(s.fixture.controller->document().lTags, QStringList({"alpha", "Budget", "Alpha", "   "}));
        QCOMPARE(s.fixture.current(), s.fixture.previous);
    }

    // A keyword added or removed changes the list away from the focus: a
    // reader is told, in the user's language.
    void changesAreAnnounced_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("French") << ""
                                << QStringList{QString::fromUtf8("Mot-clé ajouté : Budget"),
                                               QString::fromUtf8("Ce mot-clé est déjà dans la liste : alpha"),
                                               QString::fromUtf8("Mot-clé retiré : alpha")};
        QTest::newRow("English") << "en"
                                 << QStringList{"Keyword added: Budget", "This keyword is already in the list: alpha",
                                                "Keyword removed: alpha"};
    }

    void changesAreAnnounced()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, told);
        QTranslator oTranslator;
        // Installed before the screen opens, so the announced texts are built in that language.
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        vorntest::AccessibleEvents oEvents;
        Screen s;
        s.fixture.controller->document().lTags = QStringList{"alpha"};
        s.open();
        s.type("Budget", true);
        // After Budget is added the rows are alpha, Budget, so typing alpha again is refused and
        // announced as already listed, and row 0 below is alpha.
        s.type("alpha", false);
        // Removed from the keys.
        auto* pRemove = child<QPushButton>(s.list->itemWidget(s.list->item(0)), "deleteBtn");
        pRemove->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pRemove, Qt::Key_Space);
        // The translator is taken away before posted events are handled, so the test requires the
        // texts to have been produced while it was installed.
        QCoreApplication::removeTranslator(&oTranslator);
        QCOMPARE(s.rows(), QStringList{"Budget"});
        QVERIFY(vorntest::handlePostedEvents());
        // Three announcements in order: the addition, the refused duplicate and the removal.
        QCOMPARE(oEvents.announcements(), told);
    }

    // A keyword typed but not added is asked about on ENREGISTRER: no keeps
    // the screen and what was typed, with the cursor there; yes saves the
    // list without it.
    void typedKeywordIsAskedAbout()
    {
        Screen s;
        s.fixture.controller->document().lTags = QStringList{"alpha"};
        s.open();
        s.entry->setFocus();
        QTest::keyClicks(s.entry, "Budget");
        QString sAsked;
        {
            // The question, read and answered no from its own event loop.
            QTimer oWatch;
            // Clicking validateButton opens the modal question, whose own event loop holds the
            // click, and this timer fires inside that loop every 20 ms until the box is visible.
            connect(&oWatch, &QTimer::timeout, &oWatch, [&] {
                auto* pBox = qobject_cast<KSMessageBoxYN*>(QApplication::activeModalWidget());
                if (!pBox || !pBox->isVisible())
                    return;
                // Stopped before answering, so it cannot fire again after the box closes.
                oWatch.stop();
                sAsked = pBox->findChild<QLabel*>("message")->text();
                click(pBox->findChild<QPushButton*>("noBtn"));
            });
            oWatch.start(20);
            click(child<QPushButton>(s.screen, "validateButton"));
        }
        QVERIFY2(sAsked.startsWith("Vous avez saisi un mot-clé sans confirmer son ajout à la liste"), qPrintable(sAsked));
        // Answering no leaves the screen current and the typed text in place with focus, and lTags
        // stays untouched.
        QCOMPARE(s.fixture.current(), s.screen.data());
        QCOMPARE(s.entry->text(), QString("Budget"));
        QCOMPARE(QApplication::focusWidget(), s.entry);
        QCOMPARE(s.fixture.controller->document().lTags, QStringList{"alpha"});

        // The preset answer replaces the watcher: yes saves and closes, and Budget, never added,
        // does not reach lTags.
        KSMessageBoxYN::setNextAnswer(QDialog::Accepted);
        click(child<QPushButton>(s.screen, "validateButton"));
        QCOMPARE(s.fixture.current(), s.fixture.previous);
        QCOMPARE(s.fixture.controller->document().lTags, QStringList{"alpha"});
    }

    void deletingEveryRowLeavesNoKeywords()
    {
        Screen s;
        s.fixture.controller->document().lTags = QStringList{"a", "b", "c"};
        s.open();
        // Removing row 1 from a, b, c leaves a, c; row 1 again leaves a, and row 0 then empties
        // the list.
        s.remove(1);
        QCOMPARE(s.rows(), QStringList({"a", "c"}));
        s.remove(1);
        s.remove(0);
        QCOMPARE(s.list->count(), 0);
        click(child<QPushButton>(s.screen, "validateButton"));
        // An empty list is written back as no keywords rather than leaving the old ones.
        QVERIFY(s.fixture.controller->document().lTags.isEmpty());
    }

    void typedKeywordsStopAt64Characters()
    {
        Screen s;
        const QString sLong = QString(70, QLatin1Char('k'));
        s.fixture.controller->document().lTags = QStringList{sLong};
        s.open();
        // Seventy characters are typed and only the first 64 reach the row.
        s.type(QString(70, QLatin1Char('x')), true);
        // The controller's own keywords are not cut.
        QCOMPARE(s.rows(), QStringList({sLong, QString(64, QLatin1Char('x'))}));
    }

    void suggestions_data()
    {
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<QStringList>("suggestions");
        QTest::newRow("none configured") << QByteArray() << QStringList();
        QTest::newRow("escaped letters")
            << QByteArray("\"DocumentKeyWords\":\"[\\\"contrat\\\", \\\"r\\\\u00e9sum\\\\u00e9\\\", \\\"contrat\\\"]\"")
            << QStringList({"contrat", QString::fromUtf8("résumé"), "contrat"});
        QTest::newRow("letters as they are")
            << QByteArray("\"DocumentKeyWords\":\"[\\\"\xc3\xa9t\xc3\xa9\\\", \\\"\xe6\x97\xa5\xe6\x9c\xac\\\"]\"")
            << QStringList({QString::fromUtf8("été"), QString::fromUtf8("日本")});
        // This and the malformed forms below, even an array with a single non-text element, are
        // expected to yield no suggestions at all rather than a partial list.
        QTest::newRow("not JSON") << QByteArray("\"DocumentKeyWords\":\"[\\\"open\"") << QStringList();
        QTest::newRow("an object") << QByteArray("\"DocumentKeyWords\":\"{\\\"a\\\":\\\"b\\\"}\"") << QStringList();
        QTest::newRow("a number") << QByteArray("\"DocumentKeyWords\":\"12\"") << QStringList();
        QTest::newRow("numbers in the array") << QByteArray("\"DocumentKeyWords\":\"[\\\"a\\\", 3]\"") << QStringList();
        // Here the value is a real JSON array, not a text, and it gives no suggestions.
        QTest::newRow("not a text") << QByteArray("\"DocumentKeyWords\":[\"a\"]") << QStringList();
        // Nesting that a recursive parser would follow until the stack runs out.
        QTest::newRow("deeply nested")
            << QByteArray("\"DocumentKeyWords\":\"" + QByteArray(200000, '[') + "\"") << QStringList();
    }

    void suggestions()
    {
        QFETCH(QByteArray, options);
        QFETCH(QStringList, suggestions);
        Screen s;
        // The row's bytes are spliced into an Options object before loading.
        QVERIFY(vorntest::loadServiceConfiguration(*s.fixture.controller, "\"Options\":{" + options + "}"));
        s.open();
        QCOMPARE(s.screen->suggestions(), suggestions);
        // The completer is checked even for rows with no suggestions.
        QVERIFY(s.entry->completer());
        QCOMPARE(s.entry->completer()->caseSensitivity(), Qt::CaseInsensitive);
    }

    void completionIgnoresCase()
    {
        Screen s;
        const QByteArray oGroups = "\"Options\":{\"DocumentKeyWords\":\"[\\\"R\\\\u00e9sum\\\\u00e9\\\", \\\"Rapport\\\"]\"}";
        QVERIFY(vorntest::loadServiceConfiguration(*s.fixture.controller, oGroups));
        s.open();
        s.entry->setFocus();
        QTest::keyClicks(s.entry, "r");
        // A letter beyond ASCII, as a keyboard sends it.
        QTest::sendKeyEvent(QTest::Click, s.entry, Qt::Key_Eacute, QString::fromUtf8("é"), Qt::NoModifier);
        QCOMPARE(s.entry->text(), QString::fromUtf8("ré"));
        QCompleter* pCompleter = s.entry->completer();
        // Lower-case ré must match Résumé despite the case and must not match Rapport, which gives
        // one completion.
        QCOMPARE(pCompleter->completionCount(), 1);
        QCOMPARE(pCompleter->currentCompletion(), QString::fromUtf8("Résumé"));
    }
};

QTEST_MAIN(TestTagsScreen)
#include "tst_tagsscreen.moc"
