// The existing-document picker against the local service: the account's
// documents in the table, the one already chosen selected, the filter, the
// sorting with rows that keep their own cells, the choice written into the
// controller and shown by the document step; an empty list and a failure;
// what the questions before a change of document or profile name.
#include "options/vornprinterinfofilter.h"
#include "options/vornprinterperiod.h"
#include "options/vornprintertags.h"
#include "options/vornprintertextprint.h"
#include "options/vornprinterwatermark.h"
#include "printwizard/vornprintermodify.h"
#include "printwizard/vornprinterselectfile.h"
#include "recipients/vornenlistmentcontact.h"
#include "recipients/vornprinterenlistment.h"
#include "webservice/vornservices_saveprofile.h"
#include "widgets/ksmessageboxyn.h"
#include "widgets/ksoutsidetext.h"

#include "common/accessibleevents.h"
#include "common/controllerprobe.h"
#include "common/signedinsession.h"
#include "common/unanswereddialogs.h"

#include "wizardfixture.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTranslator>

using namespace kestrane;
using namespace vorntest;

namespace {

// The account that initTestCase gives three documents, all listed by the picker.
const QString kOwner = QStringLiteral("picker@vornfiles.test");
// An account with no document, for the empty list.
const QString kEmpty = QStringLiteral("nothing@vornfiles.test");
// An account whose configuration sets every option.
const QString kEvery = QStringLiteral("reglages@vornfiles.test");
// The profile that initTestCase saves for kEvery with its configuration, applied later by the "a
// profile" rows.
const QString kProfile = QStringLiteral("Réglages");
// The keywords and period stored in the params of kEvery's two documents; the period bounds are
// seconds since the epoch, compared with toSecsSinceEpoch.
const QStringList kStoredTags{QStringLiteral("archive")};
const qint64 kStoredStart = 1600000000;
const qint64 kStoredEnd = 1900000000;

// Every option with a value of its own, several of them values that the
// editors cannot show as they are: a font this machine lacks, a size that
// is not in the list, an opacity under the slider's lowest, a colour in
// upper case, the diagonal's own code for its centre.
QJsonObject everyOption()
{
    const QString sFont = QStringLiteral("Arial Imaginaire");
    // The whole configuration replaces the account's, so Watermark, TextPrint and InfoFilter
    // become the controller's defaults; keywords and sizes travel as strings.
    return QJsonObject{
        {"Options",
         QJsonObject{{"PeriodDuration", 7},          {"DocumentQuality", 150},
                     {"MaxUploadSize64", "2147483648"}, {"MaxFileSize64", "1073741824"},
                     {"IsFreeAccount", false},       {"DownloadableDefault", false},
                     {"PrintableDefault", false},    {"TrackingDefault", true},
                     {"ForbidDefault", true},        {"DownloadableEditable", true},
                     {"PrintableEditable", true},    {"PeriodEditable", true},
                     {"TrackingEditable", true},     {"ForbidEditable", true},
                     {"AllowPassProtection", true},  {"AllowLinkProtection", true},
                     {"LinkProtectionExpireDelay", 10}, {"ForceVornPassword", false},
                     {"CoverType", 0},               {"DocumentKeyWords", "[\"budget\", \"contrat\"]"}}},
        {"Watermark", QJsonObject{{"Text", "DIFFUSION RESTREINTE"}, {"TextSize", 30}, {"Font", sFont},
                                  {"TextColor", "A1B2C3"}, {"TextStyle", 5}, {"Disposition", 2}, {"Margin", 1},
                                  {"Position", 11}, {"Repeat", 0}, {"Stretch", 80}, {"Opacity", 7},
                                  {"UserCanOverride", 1}}},
        {"TextPrint", QJsonObject{{"Text", "Copie de travail"}, {"TextUser", QString::fromUtf8("Tiré par")},
                                  {"TextDate", "Le"}, {"TextCompany", QString::fromUtf8("Émis par")},
                                  {"Margin", 1}, {"PageMargin", 2}, {"Position", 0}, {"Align", 2},
                                  {"Color", "ffffff80"}, {"BackColor", "019EE3FF"}, {"Size", 7}, {"Style", 2},
                                  {"Font", sFont}, {"UserCanOverride", 1}}},
        {"InfoFilter", QJsonObject{{"Model", 2}, {"Datas", 5}, {"TextColor", -1}, {"BackColor", 1996488704},
                                   {"UserCanOverride", 1}}},
        {"Informations", QJsonObject{{"IsDefaultTeam", false}}},
        {"FilenameFilters", QJsonArray{}},
        {"Profiles", QJsonArray{}}};
}

// The screen the controller's window shows now, which the tests compare by pointer to tell one
// screen object from another.
QWidget* screen(VornPrinterController& a_oController)
{
    return a_oController.window()->currentScreen;
}

// Exact text and visible only, so a hidden or timed-out band is not found; null when none matches.
QLabel* band(QWidget* a_pScreen, const QString& a_sText)
{
    for (QLabel* pLabel : a_pScreen->findChildren<QLabel*>())
        if (pLabel->text() == a_sText && pLabel->isVisible())
            return pLabel;
    return nullptr;
}

void clickRow(QTableWidget* a_pTable, int a_nRow)
{
    // Column 1 holds the version, and its centre stands for the whole row.
    const QRect oRect = a_pTable->visualItemRect(a_pTable->item(a_nRow, 1));
    QTest::mouseClick(a_pTable->viewport(), Qt::LeftButton, Qt::NoModifier, oRect.center());
}

} // namespace

class TestDocumentPicker : public QObject
{
    Q_OBJECT

private:
    // Started once in initTestCase and shared by every test, so the accounts, documents and
    // profile made there stay for all of them.
    LocalService m_oService;
    // Content names by version: each document has a version of its own.
    QMap<QString, QString> m_mNames;

    // Signs in and shows the document step in the window.
    std::unique_ptr<WizardController> atDocumentStep(PrintJob& a_oJob, const QString& a_sLogin)
    {
        // One controller per test over the job's own folder; dropping the pointer ends it.
        auto pController = std::make_unique<WizardController>(a_oJob.folder.path(), a_oJob.name);
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_PRINT_TUTO, true);
        pController->launch();
        // A null result makes the calling test fail at its QVERIFY on the pointer.
        if (!signInQuietly(*pController, a_sLogin))
            return nullptr;
        // The signal the controller waits for after sign-in; it must have moved to the document
        // step, or null is returned.
        emit pController->connectUserDoneSig();
        if (!qobject_cast<VornPrinterSelectFile*>(screen(*pController)))
            return nullptr;
        return pController;
    }

    // Returns the table as soon as the picker shows, possibly still disabled while the list loads;
    // callers wait for isEnabled.
    QTableWidget* openPicker(WizardController& a_oController)
    {
        if (!clickOn(screen(a_oController), "modifyDocument"))
            return nullptr;
        auto* pPicker = qobject_cast<VornPrinterModify*>(screen(a_oController));
        return pPicker ? pPicker->findChild<QTableWidget*>("fileTable") : nullptr;
    }

    // The document step of a_sLogin's sending, its window active.
    std::unique_ptr<WizardController> atActiveDocumentStep(PrintJob& a_oJob, const QString& a_sLogin)
    {
        // Keyboard focus and key clicks need the window active, so the tests that type start here.
        auto pController = atDocumentStep(a_oJob, a_sLogin);
        if (!pController)
            return nullptr;
        QWidget* pWindow = pController->window();
        QApplication::setActiveWindow(pWindow);
        return QTest::qWaitForWindowActive(pWindow) ? std::move(pController) : nullptr;
    }

    // Chooses the first document shown, by the keys: Tab into the list,
    // Return. The content name chosen, empty when the list was not reached.
    static QString chooseByKeys(WizardController& a_oController, QTableWidget* a_pTable)
    {
        // Tab entry into the list is what makes a row current, so focus starts on the filter and
        // moves by Tab.
        child<QWidget>(screen(a_oController), "filter")->setFocus(Qt::TabFocusReason);
        // At most five presses, enough to pass the controls between the filter and the table; an
        // empty string means the table was never reached.
        for (int i = 0; i < 5 && QApplication::focusWidget() != a_pTable; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() != a_pTable)
            return QString();
        // Column 0 keeps the document's content name under Qt::UserRole, read before Return, since
        // Return can leave the picker.
        const QString sChosen = a_pTable->item(a_pTable->currentRow(), 0)->data(Qt::UserRole).toString();
        // Return confirms, unless a question box comes first and keeps the picker open.
        QTest::keyClick(a_pTable, Qt::Key_Return);
        return sChosen;
    }

    // The picker opened from the document step and its first document chosen.
    QString pickDocument(WizardController& a_oController)
    {
        QTableWidget* pTable = openPicker(a_oController);
        // Twenty seconds for the list to arrive from the service; an empty result also covers a
        // picker that never opened.
        if (!pTable || !QTest::qWaitFor([pTable] { return pTable->isEnabled(); }, 20000))
            return QString();
        return chooseByKeys(a_oController, pTable);
    }

    // Opens each editor of the options over the current screen and saves it
    // as it showed; false when one did not give the screen back.
    static bool saveEditorsAsShown(WizardController& a_oController)
    {
        WizardController& c = a_oController;
        QWidget* pBack = screen(c);
        // Each editor must become the current screen, and its save button must bring back the
        // screen that was there before.
        const auto save = [&c, pBack](const std::function<QWidget*()>& a_fOpen, const char* a_sSave) {
            QWidget* pEditor = a_fOpen();
            return pEditor && screen(c) == pEditor && clickOn(pEditor, a_sSave) && screen(c) == pBack;
        };
        // Run in this order and stopped at the first failure by &&; the period and tags editors
        // name their button validateButton, the others validateBtn.
        return save([&c] { c.openWatermark(); return c.m_pWatermarkScreen; }, "validateBtn")
               && save([&c] { c.openTextPrint(); return c.m_pTextPrintScreen; }, "validateBtn")
               && save([&c] { c.openInfoFilter(); return c.m_pInfoFilterScreen; }, "validateBtn")
               && save([&c] { c.openPeriod(); return vorntest::ControllerProbe::periodScreen(c); }, "validateButton")
               && save([&c] { c.openTags(); return vorntest::ControllerProbe::tagsScreen(c); }, "validateButton");
    }

    // On their screens, by the keys: the period's end moved by two days (on
    // the day field, which stops at the month's ends), the keyword "budget"
    // added.
    static bool setByHand(WizardController& a_oController, const QString& a_sWhat)
    {
        WizardController& c = a_oController;
        QWidget* pBack = screen(c);
        // a_sWhat may name "period", "keywords" or both, and both are done in that order.
        if (a_sWhat.contains("period")) {
            const QDateTime oEnd = c.document().oPeriodEnd;
            c.openPeriod();
            auto* pEnd = child<QDateTimeEdit>(vorntest::ControllerProbe::periodScreen(c), "endTime");
            if (!pEnd || !pEnd->isVisible())
                return false;
            pEnd->setFocus(Qt::TabFocusReason);
            pEnd->setCurrentSection(QDateTimeEdit::DaySection);
            // Up from a day of 20 or less, down otherwise, so two steps never reach a month's end:
            // day 25 goes down to 23, day 3 up to 5.
            const int nDays = oEnd.date().day() <= 20 ? 2 : -2;
            for (int i = 0; i < 2; ++i)
                QTest::keyClick(pEnd, nDays > 0 ? Qt::Key_Up : Qt::Key_Down);
            // The end must have moved by exactly those two days once saved.
            if (!clickOn(vorntest::ControllerProbe::periodScreen(c), "validateButton")
                || c.document().oPeriodEnd != oEnd.addDays(nDays))
                return false;
        }
        if (a_sWhat.contains("keywords")) {
            c.openTags();
            auto* pField = child<QLineEdit>(vorntest::ControllerProbe::tagsScreen(c), "tagEnter");
            if (!pField)
                return false;
            pField->setFocus(Qt::TabFocusReason);
            // Return adds the typed keyword; the list must then hold only it, so the document had
            // no keyword before.
            QTest::keyClicks(pField, "budget");
            QTest::keyClick(pField, Qt::Key_Return);
            if (!clickOn(vorntest::ControllerProbe::tagsScreen(c), "validateButton")
                || c.document().lTags != QStringList{"budget"})
                return false;
        }
        // Both editors must have given back the screen they were opened over.
        return screen(c) == pBack;
    }

    // The document step's CONFIRMER, its options read, then PRECEDENT from
    // the recipients: back on the document step.
    static bool toRecipientsAndBack(WizardController& a_oController)
    {
        // CONFIRMER on the document step; the recipients step is where a chosen document's stored
        // options arrive.
        if (!clickOn(screen(a_oController), "validate"))
            return false;
        // The recipients step once its editor is ready.
        if (!QTest::qWaitFor(
                [&a_oController] {
                    // The screen counts as ready only once its contact field is enabled, up to
                    // thirty seconds.
                    QWidget* pScreen = screen(a_oController);
                    return qobject_cast<VornPrinterEnlistment*>(pScreen)
                           && child<QLineEdit>(pScreen, "contactEdit")->isEnabled();
                },
                30000))
            return false;
        // PRECEDENT builds a new document step, so callers must fetch it again.
        return clickOn(screen(a_oController), "backButton")
               && QTest::qWaitFor(
                   [&a_oController] { return qobject_cast<VornPrinterSelectFile*>(screen(a_oController)); }, 10000);
    }

    // The question the next box asks, its focus on entry, then the keys.
    static std::unique_ptr<DialogAction<KSMessageBoxYN>> answer(const QString& a_sKeys, QStringList& a_rAsked,
                                                                QString& a_rFocus)
    {
        // The lambda holds a_rAsked and a_rFocus by reference, so the caller must keep them and
        // the returned action in the same scope.
        return std::make_unique<DialogAction<KSMessageBoxYN>>([&a_rAsked, &a_rFocus, a_sKeys](KSMessageBoxYN* a_pBox) {
            a_rAsked << a_pBox->findChild<QLabel*>("message")->text();
            // The focus is read before any key, which is how the tests see which button a box
            // starts on.
            a_rFocus = a_pBox->focusWidget() ? a_pBox->focusWidget()->objectName() : QString();
            // Keys are sent one by one to whatever holds the focus then; any word other than Tab
            // or Escape sends Return, so "Tab Return" presses the button after the first.
            for (const QString& sKey : a_sKeys.split(' ', Qt::SkipEmptyParts))
                QTest::keyClick(a_pBox->focusWidget(), sKey == "Tab"      ? Qt::Key_Tab
                                                       : sKey == "Escape" ? Qt::Key_Escape
                                                                          : Qt::Key_Return);
        });
    }

private slots:
    void initTestCase()
    {
        // Two accounts with the tests' password; kEvery is made separately below.
        QVERIFY(startService(m_oService, {kOwner, kEmpty}, kWizardPassword));
        // Listed by the service latest change first: 3.0, 1.0, 2.0.
        const struct {
            const char* title;
            const char* version;
            qint64 created;
            qint64 modified;
        } aDocuments[] = {{"Rapport annuel 2024", "1.0", 1700000000, 1700500000},
                          {"Contrat", "2.0", 1600000000, 1600000000},
                          {"rapport ANNUEL final", "3.0", 1650000000, 1750000000}};
        // Content names are keyed by version, which is unique here, so a row's version finds its
        // content name.
        for (const auto& oDocument : aDocuments)
            m_mNames.insert(oDocument.version,
                            m_oService
                                .control("documents/add", {{"login", kOwner},
                                                           {"title", QString::fromUtf8(oDocument.title)},
                                                           {"version", oDocument.version},
                                                           {"created", oDocument.created},
                                                           {"modified", oDocument.modified}})
                                .value("contentname")
                                .toString());

        // The account first, then its configuration in a second call.
        QVERIFY(m_oService.control("account", {{"login", kEvery}, {"password", kWizardPassword}}).value("ok").toBool());
        QVERIFY(m_oService.control("account", {{"login", kEvery}, {"configuration", everyOption()}})
                    .value("ok")
                    .toBool());
        // The period goes as a JSON array of two epoch seconds inside a string, the same way the
        // tags go.
        const QString sStoredPeriod = QString("[\"%1\", \"%2\"]").arg(kStoredStart).arg(kStoredEnd);
        // Two documents for kEvery carrying the stored tags and period; each must receive a
        // content name.
        for (const char* sVersion : {"1.0", "2.0"})
            QVERIFY(!m_oService
                         .control("documents/add", {{"login", kEvery},
                                                    {"title", QString("Rapport annuel %1").arg(sVersion)},
                                                    {"version", sVersion},
                                                    {"params", QJsonObject{{"tags", "[\"archive\"]"},
                                                                           {"period", sStoredPeriod}}}})
                         .value("contentname")
                         .toString()
                         .isEmpty());
        // A separate session signed in as kEvery saves the profile, so no wizard controller is
        // involved; 0 is the expected result.
        SessionController oSaver;
        QVERIFY(signInSession(m_oService, oSaver, kEvery, kWizardPassword));
        QCOMPARE(oSaver.saveProfileAs(kProfile, true), 0);
    }

    // Lets the previous test's background work end before the next one starts.
    void cleanup() { waitForTasks(); }

    // To the picker and back from the keys: no stop on the help mark beside
    // the button on the way (straight to the picker's control; back, to the
    // title), and the help mark is named after the button as it reads,
    // before and after its text changes.
    void pickerFromTheKeys_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("helpBefore");
        QTest::addColumn<QString>("helpAfter");
        // An empty language keeps the program's own French text.
        QTest::newRow("French") << "" << QString::fromUtf8("Aide : Mettre à jour un document existant")
                                << QString::fromUtf8("Aide : Mettre à jour un document existant");
        QTest::newRow("English") << "en" << "Help: Update an existing document" << "Help: Update an existing document";
    }

    void pickerFromTheKeys()
    {
        QFETCH(QString, language);
        QFETCH(QString, helpBefore);
        QFETCH(QString, helpAfter);
        QTranslator oTranslator;
        QVERIFY(installProgramTranslation(oTranslator, language));
        // The guard removes the translator even when a check fails and returns early.
        const auto removeTranslator = qScopeGuard([&oTranslator] { QCoreApplication::removeTranslator(&oTranslator); });
        PrintJob oJob;
        auto pController = atActiveDocumentStep(oJob, kOwner);
        QVERIFY(pController);
        QWidget* pStep = screen(*pController);
        auto* pModify = child<QPushButton>(pStep, "modifyDocument");
        QWidget* pHelp = child<QWidget>(pStep, "infoBtn");
        // The name a screen reader hears for the help mark next to the button.
        const auto helpName = [pHelp] { return QAccessible::queryAccessibleInterface(pHelp)->text(QAccessible::Name); };
        AccessibleEvents oEvents;
        QCOMPARE(helpName(), helpBefore);

        pModify->setFocus(Qt::TabFocusReason);
        // Cleared just before Space, so only focus moves caused by opening the picker are counted.
        oEvents.clear();
        QTest::keyClick(pModify, Qt::Key_Space);
        auto* pPicker = qobject_cast<VornPrinterModify*>(screen(*pController));
        QVERIFY(pPicker);
        // Focus is only checked once the list has loaded and the table is enabled.
        QTRY_VERIFY_WITH_TIMEOUT(child<QTableWidget>(pPicker, "fileTable")->isEnabled(), 20000);
        QVERIFY(pPicker->isAncestorOf(QApplication::focusWidget()));
        const QStringList lToPicker = oEvents.focusedSinceLastLook();
        QVERIFY2(!lToPicker.contains("infoBtn"), qPrintable(lToPicker.join(", ")));
        // The last focus move must be the widget that holds the focus now, so nothing moved it
        // silently afterwards.
        QCOMPARE(lToPicker.last(), QApplication::focusWidget()->objectName());

        // Escape leaves the picker and gives back the same document step object.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(screen(*pController), pStep);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(pStep, "documentTitle"));
        // Focus lands straight on the title, with no stop on the way.
        QCOMPARE(oEvents.focusedSinceLastLook(), QStringList{"documentTitle"});
        QCOMPARE(helpName(), helpAfter);
    }

    // The list opens filtered by the job's title: the screen says so beside
    // the filter, with how many documents it leaves, and a reader hears it
    // as the list arrives and as the user's typing changes it (none left
    // included); an empty filter says nothing.
    void filteredListIsSaid_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("some");
        QTest::addColumn<QString>("none");
        QTest::newRow("French") << ""
                                << QString::fromUtf8("Liste filtrée sur « %1 » : 2 document(s) sur 3. Effacez le "
                                                     "filtre pour voir toute la liste.")
                                << QString::fromUtf8("Liste filtrée sur « %1 » : aucun document sur 3. Effacez le "
                                                     "filtre pour voir toute la liste.");
        QTest::newRow("English") << "en"
                                 << QString::fromUtf8("List filtered on “%1”: 2 document(s) of 3. Clear the filter "
                                                      "to see the whole list.")
                                 << QString::fromUtf8("List filtered on “%1”: no document of 3. Clear the filter to "
                                                      "see the whole list.");
        QTest::newRow("Spanish") << "es"
                                 << QString::fromUtf8("Lista filtrada por «%1»: 2 documento(s) de 3. Borre el filtro "
                                                      "para ver la lista completa.")
                                 << QString::fromUtf8("Lista filtrada por «%1»: ningún documento de 3. Borre el "
                                                      "filtro para ver la lista completa.");
    }

    void filteredListIsSaid()
    {
        QFETCH(QString, language);
        QFETCH(QString, some);
        QFETCH(QString, none);
        QTranslator oTranslator;
        QVERIFY(installProgramTranslation(oTranslator, language));
        const auto removeTranslator = qScopeGuard([&oTranslator] { QCoreApplication::removeTranslator(&oTranslator); });
        PrintJob oJob; // titled "Rapport annuel": the contract is filtered out
        auto pController = atActiveDocumentStep(oJob, kOwner);
        QVERIFY(pController);
        AccessibleEvents oEvents;
        QTableWidget* pTable = openPicker(*pController);
        QVERIFY(pTable);
        QWidget* pPicker = screen(*pController);
        auto* pFilter = child<QLineEdit>(pPicker, "filter");
        auto* pState = child<QLabel>(pPicker, "filterState");
        QTRY_VERIFY_WITH_TIMEOUT(pTable->isEnabled(), 20000);
        // The title is wrapped by KSOutsideText::isolated, exactly as the screen inserts it into
        // the sentence.
        const QString sSome = some.arg(KSOutsideText::isolated("Rapport annuel"));
        QVERIFY(pState->isVisible());
        QCOMPARE(pState->text(), sSome);
        // Retried, because the announcement may come a little after the list.
        QTRY_VERIFY(oEvents.announcementsHeard().contains(sSome));
        // The filter's accessible description carries the same sentence, so it can be read again
        // from the field.
        QCOMPARE(QAccessible::queryAccessibleInterface(pFilter)->text(QAccessible::Description), sSome);

        // Typed into, the filter leaves none.
        pFilter->setFocus(Qt::TabFocusReason);
        oEvents.clear();
        // Ctrl+A selects the prefilled title, so the typed word replaces it.
        QTest::keyClick(pFilter, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(pFilter, "Budget");
        // None of the three titles contains "Budget", so every row is hidden.
        for (int i = 0; i < pTable->rowCount(); ++i)
            QVERIFY(pTable->isRowHidden(i));
        const QString sNone = none.arg(KSOutsideText::isolated("Budget"));
        QCOMPARE(pState->text(), sNone);
        QTRY_VERIFY(oEvents.announcementsHeard().contains(sNone));
        // Emptied, the whole list, and no word beside it.
        QTest::keyClick(pFilter, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(pFilter, Qt::Key_Delete);
        // With an empty filter the label is hidden and the description no longer speaks of the
        // last filter.
        QVERIFY(!pState->isVisible());
        const QString sDescription = QAccessible::queryAccessibleInterface(pFilter)->text(QAccessible::Description);
        QVERIFY2(!sDescription.contains("Budget"), qPrintable(sDescription));
        QCoreApplication::removeTranslator(&oTranslator);
    }

    void listFilterSortAndChoice()
    {
        PrintJob oJob; // titled "Rapport annuel"
        auto pController = atDocumentStep(oJob, kOwner);
        QVERIFY(pController);
        // The document already chosen for update is selected when the list comes.
        pController->document().sContentName = m_mNames.value("1.0");
        QTableWidget* pTable = openPicker(*pController);
        QVERIFY(pTable);
        QWidget* pPicker = screen(*pController);
        auto* pConfirm = child<QPushButton>(pPicker, "validateBtn");
        auto* pFilter = child<QLineEdit>(pPicker, "filter");
        // While loading, the table, the filter and CONFIRMER are all disabled.
        QVERIFY(!pTable->isEnabled() && !pFilter->isEnabled() && !pConfirm->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(pTable->isEnabled(), 20000);
        QCOMPARE(pTable->rowCount(), 3);

        // Every row holds the cells of one document, whatever the order.
        const auto checkRows = [&] {
            for (int i = 0; i < pTable->rowCount(); ++i) {
                const QString sVersion = pTable->item(i, 1)->text();
                if (pTable->item(i, 0)->data(Qt::UserRole).toString() != m_mNames.value(sVersion))
                    return false;
                // The stripe follows the service's order (3.0 first).
                const int nListed = sVersion == "3.0" ? 0 : sVersion == "1.0" ? 1 : 2;
                const QColor oExpected = nListed % 2 == 0 ? QColor(249, 249, 249) : QColor(242, 242, 242);
                if (pTable->item(i, 0)->background().color() != oExpected)
                    return false;
            }
            return true;
        };
        QVERIFY(checkRows());
        // The opening order must be sorted by title in the direction the header shows.
        QStringList lNames;
        for (int i = 0; i < 3; ++i)
            lNames << pTable->item(i, 0)->text();
        QStringList lSorted = lNames;
        std::sort(lSorted.begin(), lSorted.end());
        if (pTable->horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder)
            std::reverse(lSorted.begin(), lSorted.end());
        QCOMPARE(lNames, lSorted);

        // Preselected, yet nothing to confirm.
        const QList<QTableWidgetItem*> lSelected = pTable->selectedItems();
        QVERIFY(!lSelected.isEmpty());
        QCOMPARE(pTable->item(lSelected.first()->row(), 1)->text(), QString("1.0"));
        // The document is already chosen for update, so there is nothing new to confirm.
        QVERIFY(!pConfirm->isEnabled());

        // The job's title filters, whatever the case; two spaces hide nothing.
        QCOMPARE(pFilter->text(), QString("Rapport annuel"));
        // The contract is the only title without "rapport annuel" in any case, so it alone is
        // hidden.
        int nContract = -1;
        for (int i = 0; i < 3; ++i)
            if (pTable->item(i, 1)->text() == "2.0")
                nContract = i;
        for (int i = 0; i < 3; ++i)
            QCOMPARE(pTable->isRowHidden(i), i == nContract);
        pFilter->clear();
        // Blank spaces do not count as a filter.
        QTest::keyClicks(pFilter, "  ");
        for (int i = 0; i < 3; ++i)
            QVERIFY(!pTable->isRowHidden(i));
        pFilter->clear();

        // Sorted by the modification date from its header.
        QHeaderView* pHeader = pTable->horizontalHeader();
        // Clicks the middle of header section 3, the modification date.
        QTest::mouseClick(pHeader->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(pHeader->sectionViewportPosition(3) + pHeader->sectionSize(3) / 2, pHeader->height() / 2));
        QStringList lByDate;
        for (int i = 0; i < 3; ++i)
            lByDate << pTable->item(i, 1)->text();
        // Dates run 2.0 (1600000000), 1.0 (1700500000), 3.0 (1750000000), so either order is
        // accepted as the sort direction is not fixed.
        QVERIFY(lByDate == (QStringList{"2.0", "1.0", "3.0"}) || lByDate == (QStringList{"3.0", "1.0", "2.0"}));
        QVERIFY(checkRows());

        // The choice: the contract, written into the controller and shown.
        int nRow = lByDate.indexOf("2.0");
        clickRow(pTable, nRow);
        QVERIFY(pConfirm->isEnabled());
        // The creation date as the table shows it; the step must show the same text.
        const QString sCreated = pTable->item(nRow, 2)->text();
        QVERIFY(!sCreated.isEmpty());
        // Confirming writes content name, version, name, title and creation date into the
        // controller and goes back to the document step.
        QVERIFY(clickOn(pPicker, "validateBtn"));
        QCOMPARE(pController->document().sContentName, m_mNames.value("2.0"));
        QCOMPARE(pController->document().sVersion, QString("2.0"));
        QCOMPARE(pController->m_sExistingDocumentName, QString("Contrat"));
        QCOMPARE(pController->document().sTitle, QString("Contrat"));
        QCOMPARE(pController->m_sExistingDocumentCreation, sCreated);
        auto* pStep = qobject_cast<VornPrinterSelectFile*>(screen(*pController));
        QVERIFY(pStep);
        QVERIFY(!child<QWidget>(pStep, "lastDocContainer")->isHidden());
        QCOMPARE(child<QLabel>(pStep, "lastDocName")->text(), QString("Contrat"));
        QCOMPARE(child<QLabel>(pStep, "lastDocVersion")->text(), QString("2.0"));
        QCOMPARE(child<QLabel>(pStep, "lastDocCreation")->text(), sCreated);
        // Once a document is chosen, the button offers to choose another one.
        QCOMPARE(child<QPushButton>(pStep, "modifyDocument")->text(), QString("Modifier un autre document"));
        QVERIFY(child<QPushButton>(pStep, "modifyDocument")->isEnabled());
    }

    // From the keys alone: Tab into the list makes its first shown row the
    // current one, drawn as chosen, and it is chosen: CONFIRMER is ready at
    // once and Return confirms that row. Down chooses the next one.
    void chosenWithTheKeys()
    {
        PrintJob oJob; // titled "Rapport annuel": the contract is filtered out
        auto pController = atDocumentStep(oJob, kOwner);
        QVERIFY(pController);
        // Nothing preselected, so the Tab entry is the only way a row gets chosen.
        pController->document().sContentName.clear();
        QTableWidget* pTable = openPicker(*pController);
        QVERIFY(pTable);
        QWidget* pPicker = screen(*pController);
        auto* pConfirm = child<QPushButton>(pPicker, "validateBtn");
        QTRY_VERIFY_WITH_TIMEOUT(pTable->isEnabled(), 20000);
        QVERIFY(pTable->selectedItems().isEmpty());
        QVERIFY(!pConfirm->isEnabled());
        QWidget* pWindow = pController->window();
        QApplication::setActiveWindow(pWindow);
        QVERIFY(QTest::qWaitForWindowActive(pWindow));
        child<QWidget>(pPicker, "filter")->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 5 && QApplication::focusWidget() != pTable; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), pTable);

        // The first visible row is current, it is the only one selected, and CONFIRMER is enabled
        // at once.
        const int nFirst = pTable->currentRow();
        QVERIFY(nFirst >= 0 && !pTable->isRowHidden(nFirst));
        QCOMPARE(pTable->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(pTable->selectionModel()->selectedRows().first().row(), nFirst);
        QVERIFY(pConfirm->isEnabled());
        // Down moves both; the hidden contract is passed over.
        QTest::keyClick(pTable, Qt::Key_Down);
        const int nSecond = pTable->currentRow();
        QVERIFY(nSecond != nFirst && !pTable->isRowHidden(nSecond));
        QCOMPARE(pTable->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(pTable->selectionModel()->selectedRows().first().row(), nSecond);
        const QString sChosen = pTable->item(nSecond, 0)->data(Qt::UserRole).toString();
        // Return confirms the current row and goes back to the document step.
        QTest::keyClick(pTable, Qt::Key_Return);
        QCOMPARE(pController->document().sContentName, sChosen);
        QVERIFY(qobject_cast<VornPrinterSelectFile*>(screen(*pController)));
    }

    // Recipients added by hand are the sending's own: choosing a document to
    // update (its recipients and options come instead), or giving up the
    // update (back to the profile's), asks first and starts on keeping them.
    // Kept: the picker stays with nothing chosen, or the update stays.
    void documentChoiceKeepsRecipientsByHand_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("answerKeys");
        QTest::addColumn<bool>("kept");
        // Return on the starting button keeps the recipients, as does Escape; Tab then Return
        // takes the other button.
        QTest::newRow("CONFIRMER by Return, Return keeps") << "confirm" << "Return" << true;
        QTest::newRow("CONFIRMER by Return, Escape keeps") << "confirm" << "Escape" << true;
        QTest::newRow("CONFIRMER by Return, Tab Return chooses") << "confirm" << "Tab Return" << false;
        QTest::newRow("update given up by a click, Return keeps") << "give up" << "Return" << true;
        QTest::newRow("update given up by a click, Tab Return gives up") << "give up" << "Tab Return" << false;
    }

    void documentChoiceKeepsRecipientsByHand()
    {
        QFETCH(QString, way);
        QFETCH(QString, answerKeys);
        QFETCH(bool, kept);
        // Whatever box comes up must be the one answered here; unanswered() is checked right after
        // the action.
        const UnansweredDialogs oUnanswered(5000);
        PrintJob oJob; // titled "Rapport annuel": the contract is filtered out
        auto pController = atDocumentStep(oJob, kOwner);
        QVERIFY(pController);
        QWidget* pWindow = pController->window();
        QApplication::setActiveWindow(pWindow);
        QVERIFY(QTest::qWaitForWindowActive(pWindow));
        const auto addByHand = [&] {
            // The contact is added as a child of the owner, the place where the checks look for
            // recipients added by hand.
            pController->putOwnerFirst();
            VornEnlistmentContact::getOwner(pController->document().lContacts)
                ->m_lChildren.append(new VornEnlistmentContact("ajout@exemple.fr", false));
        };
        const auto byHand = [&] {
            VornEnlistmentContact* pOwner = VornEnlistmentContact::getOwner(pController->document().lContacts);
            // Exactly one child, the one added, so nothing else changed the list.
            return pOwner && pOwner->m_lChildren.size() == 1
                   && pOwner->m_lChildren.first()->m_sUserName == "ajout@exemple.fr";
        };
        // Giving up needs an update in place; it is chosen before the contact is added, so no
        // question comes yet.
        if (way == "give up") {
            // A document to update, chosen before anything was added: no question.
            QTableWidget* pTable = openPicker(*pController);
            QVERIFY(pTable);
            QTRY_VERIFY_WITH_TIMEOUT(pTable->isEnabled(), 20000);
            QVERIFY(!chooseByKeys(*pController, pTable).isEmpty());
            QVERIFY(qobject_cast<VornPrinterSelectFile*>(screen(*pController)));
        }
        addByHand();
        // Taken before the action, to tell a kept update from a changed one.
        const QString sBefore = pController->document().sContentName;
        const QString sVersionBefore = pController->document().sVersion;

        QStringList lAsked;
        QString sFocus;
        // Installed before the action that raises the box.
        const auto pAnswer = answer(answerKeys, lAsked, sFocus);
        QString sChosen;
        QTableWidget* pTable = nullptr;
        if (way == "confirm") {
            pTable = openPicker(*pController);
            QVERIFY(pTable);
            QTRY_VERIFY_WITH_TIMEOUT(pTable->isEnabled(), 20000);
            sChosen = chooseByKeys(*pController, pTable);
            QVERIFY(!sChosen.isEmpty());
        } else {
            QVERIFY(clickOn(screen(*pController), "cancelModification"));
        }
        QVERIFY2(oUnanswered.unanswered().isEmpty(), qPrintable(oUnanswered.unanswered().join('\n')));
        // Exactly one question, starting on the no button, naming the recipients among the things
        // chosen by hand.
        QCOMPARE(lAsked.size(), 1);
        QCOMPARE(sFocus, QString("noBtn"));
        QVERIFY2(lAsked.first().contains(QString::fromUtf8("ce que vous avez choisi vous-même")),
                 qPrintable(lAsked.first()));
        QVERIFY2(lAsked.first().contains(": les destinataires. "), qPrintable(lAsked.first()));
        // The contact added by hand is still there at this point, whatever the answer.
        QVERIFY(byHand());
        if (way == "confirm") {
            if (kept) {
                // Still choosing, nothing written.
                QVERIFY(qobject_cast<VornPrinterModify*>(screen(*pController)));
                QCOMPARE(pController->document().sContentName, sBefore);
                // Kept: still on the picker with the row chosen, so it can be confirmed again.
                QVERIFY(child<QPushButton>(screen(*pController), "validateBtn")->isEnabled());
            } else {
                QVERIFY(qobject_cast<VornPrinterSelectFile*>(screen(*pController)));
                QCOMPARE(pController->document().sContentName, sChosen);
            }
            return;
        }
        auto* pStep = qobject_cast<VornPrinterSelectFile*>(screen(*pController));
        QVERIFY(pStep);
        // Given up: the update's block is hidden, and content name and version are empty.
        QCOMPARE(child<QWidget>(pStep, "lastDocContainer")->isHidden(), !kept);
        QCOMPARE(pController->document().sContentName, kept ? sBefore : QString());
        QCOMPARE(pController->document().sVersion, kept ? sVersionBefore : QString());
    }

    // Against a configuration that sets every option, with nothing set by
    // hand: choosing a document to update, giving the update up (before or
    // after its options came) and applying a profile ask nothing, also once
    // every editor was saved as it showed, which leaves each option as given.
    void nothingSetByHandAsksNothing_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("editorsSaved");
        // Each way is run with and without every editor saved first: eight rows.
        for (const char* sWay : {"another document", "update given up", "update given up after its options",
                                 "a profile"}) {
            QTest::addRow("%s", sWay) << QString(sWay) << false;
            QTest::addRow("%s, every editor saved as shown", sWay) << QString(sWay) << true;
        }
    }

    void nothingSetByHandAsksNothing()
    {
        QFETCH(QString, way);
        QFETCH(bool, editorsSaved);
        const UnansweredDialogs oUnanswered(3000);
        // Empty while no box went unanswered, otherwise their texts, used as the failure message.
        const auto noQuestion = [&oUnanswered] {
            return oUnanswered.unanswered().isEmpty() ? QString() : oUnanswered.unanswered().join('\n');
        };
        PrintJob oJob; // titled "Rapport annuel"
        auto pController = atActiveDocumentStep(oJob, kEvery);
        QVERIFY(pController);
        WizardController& c = *pController;
        auto* pStep = qobject_cast<VornPrinterSelectFile*>(screen(c));
        QVERIFY(pStep);

        // Both "update given up" ways need a document chosen first, and that choice must ask
        // nothing.
        if (way.startsWith("update given up")) {
            QVERIFY(!pickDocument(c).isEmpty());
            QVERIFY2(noQuestion().isEmpty(), qPrintable(noQuestion()));
            if (way.endsWith("its options")) {
                // Going on and coming back brings the document's stored keywords and period into
                // the sending.
                QVERIFY(toRecipientsAndBack(c));
                // The step comes back as a new screen.
                pStep = qobject_cast<VornPrinterSelectFile*>(screen(c));
                QCOMPARE(c.document().lTags, kStoredTags);
                QCOMPARE(c.document().oPeriodStart.toSecsSinceEpoch(), kStoredStart);
            }
        }
        if (editorsSaved) {
            QVERIFY(saveEditorsAsShown(c));
            // Saving the editors unchanged must leave every value equal to the configuration's,
            // unusual ones included.
            QVERIFY(c.getWatermarkProperties() == c.getDefaultWatermarkProperties());
            QVERIFY(c.getPrintTextProperties() == c.getDefaultPrintTextProperties());
            QVERIFY(c.getInfoFilterProperties() == c.getDefaultInfoFilterProperties());
        }
        // The lower bound for the new period's start once the update is given up.
        const QDateTime oBefore = QDateTime::currentDateTime();
        if (way == "another document") {
            const QString sChosen = pickDocument(c);
            QVERIFY(!sChosen.isEmpty());
            QVERIFY2(noQuestion().isEmpty(), qPrintable(noQuestion()));
            QCOMPARE(c.document().sContentName, sChosen);
            // Choosing from the step returns to the same step object.
            QCOMPARE(screen(c), pStep);
        } else if (way == "a profile") {
            QVERIFY(applyProfile(c, kProfile));
            QVERIFY2(noQuestion().isEmpty(), qPrintable(noQuestion()));
            // The profile is applied: the controller's profile ID is the first member of
            // kProfile's entry in the account's profiles.
            QCOMPARE(c.profileID(), c.account().oConfiguration.getProfiles().value(kProfile).first);
        } else {
            QVERIFY(clickOn(pStep, "cancelModification"));
            QVERIFY2(noQuestion().isEmpty(), qPrintable(noQuestion()));
            QVERIFY(child<QWidget>(pStep, "lastDocContainer")->isHidden());
            QVERIFY(c.document().sContentName.isEmpty());
            // A new document's period and no keywords.
            QVERIFY(c.document().lTags.isEmpty());
            // The period starts now, a second's slack allowed, and lasts 7 days, the
            // PeriodDuration of everyOption.
            QVERIFY(c.document().oPeriodStart >= oBefore.addSecs(-1));
            QCOMPARE(c.document().oPeriodEnd, c.document().oPeriodStart.addDays(7));
        }
    }

    // The consultation period and the keywords set on their screens go with
    // another document, or with the update given up: the question names them
    // with the rest, and keeping keeps them. A profile leaves them, and asks
    // nothing of them.
    void periodAndKeywordsByHandAreNamed_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("answerKeys");
        // "" when nothing is asked.
        QTest::addColumn<QString>("named");
        QTest::addColumn<bool>("kept");
        // The question lists the items chosen by hand separated by ", ", so both together read "la
        // période de consultation, les mots-clés".
        const QString sPeriod = QString::fromUtf8("la période de consultation");
        const QString sKeywords = QString::fromUtf8("les mots-clés");
        const QString sBoth = sPeriod + ", " + sKeywords;
        QTest::newRow("period, another document: Return keeps")
            << "another document" << "period" << "Return" << sPeriod << true;
        QTest::newRow("keywords, another document: Tab Return takes the stored ones")
            << "another document" << "keywords" << "Tab Return" << sKeywords << false;
        QTest::newRow("both, update given up: Escape keeps")
            << "update given up" << "period keywords" << "Escape" << sBoth << true;
        QTest::newRow("both, update given up: Tab Return gives them up")
            << "update given up" << "period keywords" << "Tab Return" << sBoth << false;
        QTest::newRow("both, a profile: nothing asked, both kept")
            << "a profile" << "period keywords" << "" << "" << true;
    }

    void periodAndKeywordsByHandAreNamed()
    {
        QFETCH(QString, way);
        QFETCH(QString, set);
        QFETCH(QString, answerKeys);
        QFETCH(QString, named);
        QFETCH(bool, kept);
        const UnansweredDialogs oUnanswered(3000);
        PrintJob oJob; // titled "Rapport annuel"
        auto pController = atActiveDocumentStep(oJob, kEvery);
        QVERIFY(pController);
        WizardController& c = *pController;
        auto* pStep = qobject_cast<VornPrinterSelectFile*>(screen(c));
        QVERIFY(pStep);
        // Giving up needs an update in place, chosen before anything is set by hand.
        if (way == "update given up")
            QVERIFY(!pickDocument(c).isEmpty());
        QVERIFY(setByHand(c, set));
        // Taken after the hand settings, to check that keeping them changes nothing.
        const QDateTime oStart = c.document().oPeriodStart;
        const QDateTime oEnd = c.document().oPeriodEnd;
        const QStringList lTags = c.document().lTags;
        const QString sBefore = c.document().sContentName;

        QStringList lAsked;
        QString sFocus;
        // Installed with no keys on the profile row; that row expects no box at all.
        const auto pAnswer = answer(answerKeys, lAsked, sFocus);
        const QDateTime oBefore = QDateTime::currentDateTime();
        QString sChosen;
        if (way == "another document") {
            sChosen = pickDocument(c);
            QVERIFY(!sChosen.isEmpty());
        } else if (way == "a profile") {
            QVERIFY(applyProfile(c, kProfile));
        } else {
            QVERIFY(clickOn(pStep, "cancelModification"));
        }
        QVERIFY2(oUnanswered.unanswered().isEmpty(), qPrintable(oUnanswered.unanswered().join('\n')));
        if (named.isEmpty()) {
            QVERIFY2(lAsked.isEmpty(), qPrintable(lAsked.join('\n')));
        } else {
            QCOMPARE(lAsked.size(), 1);
            QCOMPARE(sFocus, QString("noBtn"));
            QVERIFY2(lAsked.first().contains(QString::fromUtf8("ce que vous avez choisi vous-même")),
                     qPrintable(lAsked.first()));
            // The item names stand between ": " and ". " in the question, for example ": les
            // mots-clés. ".
            QVERIFY2(lAsked.first().contains(": " + named + ". "), qPrintable(lAsked.first()));
        }
        if (kept) {
            QCOMPARE(c.document().oPeriodStart, oStart);
            QCOMPARE(c.document().oPeriodEnd, oEnd);
            QCOMPARE(c.document().lTags, lTags);
            // A profile leaves the period and keywords and still applies; the other ways keep the
            // update as it was.
            if (way == "a profile")
                QCOMPARE(c.profileID(), c.account().oConfiguration.getProfiles().value(kProfile).first);
            else
                QCOMPARE(c.document().sContentName, sBefore);
            return;
        }
        if (way == "another document") {
            // The document chosen brings its own when the step goes on.
            QCOMPARE(c.document().sContentName, sChosen);
            // The chosen document's own keywords and period only arrive once the step goes on to
            // the recipients.
            QVERIFY(toRecipientsAndBack(c));
            QCOMPARE(c.document().lTags, kStoredTags);
            QCOMPARE(c.document().oPeriodStart.toSecsSinceEpoch(), kStoredStart);
            QCOMPARE(c.document().oPeriodEnd.toSecsSinceEpoch(), kStoredEnd);
        } else {
            QVERIFY(c.document().sContentName.isEmpty());
            QVERIFY(c.document().lTags.isEmpty());
            // Given up, the sending is a new document again: no keywords and a fresh 7-day period
            // from now.
            QVERIFY(c.document().oPeriodStart >= oBefore.addSecs(-1));
            QCOMPARE(c.document().oPeriodEnd, c.document().oPeriodStart.addDays(7));
        }
    }

    void emptyListAndFailure()
    {
        PrintJob oJob;
        auto pController = atDocumentStep(oJob, kEmpty);
        QVERIFY(pController);
        QTableWidget* pTable = openPicker(*pController);
        QVERIFY(pTable);
        auto* pPicker = qobject_cast<VornPrinterModify*>(screen(*pController));
        // Keeps a band visible for a minute, long enough to find it.
        pPicker->setBandDuration(60000);
        QTRY_VERIFY_WITH_TIMEOUT(pTable->isEnabled(), 20000);
        QCOMPARE(pTable->rowCount(), 0);
        // The exact text of the empty-list band.
        QVERIFY(band(pPicker, QString::fromUtf8("Aucun document n'est associé à votre compte.")));
        // ANNULER goes back to the document step.
        QVERIFY(clickOn(pPicker, "cancelBtn"));
        QVERIFY(qobject_cast<VornPrinterSelectFile*>(screen(*pController)));

        // A failure: the error band, only ANNULER leads on, nothing written.
        m_oService.control("documents/answer", {{"call", "documentlist"},
                                                {"set", QJsonObject{{"status", 40}, {"error", "Service indisponible."}}}});
        // The service now answers the documentlist call with status 40 and its error, and the
        // content name kept here must survive the failure.
        const QString sBefore = pController->document().sContentName;
        pTable = openPicker(*pController);
        pPicker = qobject_cast<VornPrinterModify*>(screen(*pController));
        pPicker->setBandDuration(60000);
        QTRY_VERIFY_WITH_TIMEOUT(band(pPicker, "Service indisponible."), 20000);
        // The band is drawn in the error colour.
        QVERIFY(band(pPicker, "Service indisponible.")->styleSheet().contains("#d72233"));
        // After the failure, the table and CONFIRMER stay disabled, so only ANNULER leads on.
        QVERIFY(!pTable->isEnabled());
        QVERIFY(!child<QPushButton>(pPicker, "validateBtn")->isEnabled());
        QVERIFY(clickOn(pPicker, "cancelBtn"));
        auto* pStep = qobject_cast<VornPrinterSelectFile*>(screen(*pController));
        QVERIFY(pStep);
        // Nothing was chosen: no update block, and the content name is as before.
        QVERIFY(child<QWidget>(pStep, "lastDocContainer")->isHidden());
        QCOMPARE(pController->document().sContentName, sBefore);
    }
};

QTEST_MAIN(TestDocumentPicker)
#include "tst_documentpicker.moc"
