// What a screen reader is told of controls that show more than their forms
// say: each is named after the text the screen shows for it (a link after
// what it tells more of, a value box after its row's caption, a table after
// its title, a suggestion as its row reads, a window after the document it
// manages, a column after what it holds), and gives the state the screen
// shows (the step in progress, a choice that cannot be made, the kind of
// watermark chosen, a password shown or hidden), in French and in English.
#include "app/vornprinterwindow.h"
#include "core/vornsettingsfile.h"
#include "options/vornprinterwatermark.h"
#include "printwizard/vornprinteroutputs.h"
#include "printwizard/vornprintermodify.h"
#include "printwizard/vornprinterpres.h"
#include "printwizard/vornprintersecurity.h"
#include "printwizard/vornprinterselectfile.h"
#include "protection/vornmanagercontroller.h"
#include "recipients/vornalternatesecurity.h"
#include "recipients/vornalternatesecurityalert.h"
#include "recipients/vorncompletermodel.h"
#include "recipients/vorndirectorydelegate.h"
#include "recipients/vorndirectorymodel.h"
#include "recipients/vornenlistmentcontact.h"
#include "recipients/vornprintercontactcell.h"
#include "recipients/vornprinterenlistment.h"
#include "recipients/vorntransferenlistment.h"
#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferdetailmodel.h"
#include "transfer/vorntransferdetails.h"
#include "transfer/vorntransferoutput.h"
#include "transfer/vorntransferpres.h"
#include "transfer/vorntransferselectfile.h"
#include "widgets/ksaccessibility.h"
#include "widgets/kshoverlabel.h"

#include "common/accessibleevents.h"
#include "common/accessibletree.h"
#include "transferscreens.h"
#include "wizardfixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTextDocument>
#include <QTranslator>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace kestrane;
using namespace vorntest;

namespace {

const QString kReader = QStringLiteral("lectrice@vornfiles.test");
// Known in another directory than the sender's: it cannot be made private.
const QString kListed = QStringLiteral("reference@ailleurs.test");

// A text as a reader compares it with another: without case, accents, the
// forms' "&" marks and the arrows drawn after a link's text.
QString folded(QString a_sText)
{
    a_sText = a_sText.remove(QLatin1Char('&')).remove(QLatin1Char('>')).normalized(QString::NormalizationForm_D);
    QString sFolded;
    for (const QChar c : qAsConst(a_sText))
        if (c.category() != QChar::Mark_NonSpacing)
            sFolded += c.toLower();
    return sFolded.simplified();
}

// The text a widget shows.
QString shownText(const QWidget* a_pWidget)
{
    if (auto* pLabel = qobject_cast<const QLabel*>(a_pWidget))
        return pLabel->text();
    if (auto* pButton = qobject_cast<const QAbstractButton*>(a_pWidget))
        return pButton->text();
    if (a_pWidget && a_pWidget->isWindow())
        return a_pWidget->windowTitle();
    return QString();
}

// The screens, windows and small parts of screens that the tests read, as
// the program shows them.
struct Shown
{
    PrintJob job;
    std::unique_ptr<WizardController> controller;
    std::unique_ptr<VornManagerController> manager;
    std::unique_ptr<VornTransferController> transfer;
    QTemporaryDir files;
    std::unique_ptr<VornPrinterWindow> window;
    std::unique_ptr<QWidget> part;
    QWidget* screen = nullptr;
    // What a part of a screen reads from (the directory's list).
    VornDirectoryModel directoryModel;
    VornDirectories directories;
    QList<VornEnlistmentContact*> rows;

    QWidget* top() const
    {
        if (part)
            return part.get();
        if (transfer)
            return transfer->window();
        if (manager)
            return manager->window();
        return window.get();
    }

    ~Shown()
    {
        if (window) {
            window->setScreen(nullptr);
            delete screen;
        }
        part.reset();
        qDeleteAll(rows);
        deleteDirectoryGroups(directories);
    }
};

bool show(const QString& a_sScreen, Shown& a_rShown)
{
    a_rShown.controller.reset(new WizardController(a_rShown.job.folder.path(), a_rShown.job.name));
    WizardController& oController = *a_rShown.controller;
    loadServiceConfiguration(oController, "\"Options\":{\"AllowPassProtection\":true,\"AllowLinkProtection\":true,\"IsFreeAccount\":false},"
                                          "\"Watermark\":{\"UserCanOverride\":1}");
    oController.account().sServerVersion = QStringLiteral("3.0.0");
    oController.document().lContacts.append(new VornEnlistmentContact(kReader, false));
    oController.document().sTitle = QStringLiteral("Rapport annuel");
    if (a_sScreen.startsWith("manage")) {
        a_rShown.manager.reset(new VornManagerController(a_rShown.files.path() + "/copie.vorn", true));
        VornManagerController& oManager = *a_rShown.manager;
        loadServiceConfiguration(oManager, "\"Options\":{}");
        oManager.document().lContacts.append(new VornEnlistmentContact(kReader, false));
        // The sign-in, as the program opens a document to manage.
        oManager.launch();
        if (a_sScreen == "manage options known") {
            // The document's title and keys are in: its options show.
            oManager.document().sTitle = QStringLiteral("Rapport annuel");
            oManager.document().oAesKey.CleanNew(32);
            oManager.showSecurity();
        }
    } else if (a_sScreen.startsWith("transfer")) {
        QWidget* pPage = vorntest::showTransferScreen(a_sScreen, a_rShown.files, a_rShown.transfer);
        if (!pPage)
            return false;
        if (auto* pDetails = qobject_cast<VornTransferDetails*>(pPage)) {
            // The sending's file, put in the list as the file step does.
            auto* pTree = pDetails->findChild<QAbstractItemView*>("transferTreeView");
            auto* pModel = pTree ? qobject_cast<VornTransferDetailModel*>(pTree->model()) : nullptr;
            if (!pModel)
                return false;
            pModel->addEntries(QStringList{a_rShown.files.path() + "/rapport.pdf"});
        }
    } else if (a_sScreen.startsWith("protection notice")) {
        oController.document().nSecurityMode = 2;
        oController.document().sContentPassword = QStringLiteral("Clavier-2026-Fort!");
        auto* pNotice = new VornAlternateSecurityAlert(oController);
        a_rShown.part.reset(pNotice);
        // As MANAGE shows it by itself: it says how to open it again.
        if (a_sScreen == "protection notice, by itself")
            pNotice->showPref(true);
    } else if (a_sScreen == "recipient rows") {
        // A row whose contact may be made private, one whose contact cannot
        // be, as the recipients' list shows them once the directories are in.
        a_rShown.part.reset(new QWidget);
        auto* pTree = new QTreeWidget;
        (new QVBoxLayout(a_rShown.part.get()))->addWidget(pTree);
        pTree->setHeaderHidden(true);
        KSAccessibility::exposeRows(pTree);
        for (const QString& sMail : {kReader, kListed}) {
            auto* pContact = new VornEnlistmentContact(sMail, false);
            pContact->m_bPrivateSettable = sMail == kReader;
            a_rShown.rows << pContact;
            auto* pItem = new QTreeWidgetItem(pTree);
            auto* pRow = new VornPrinterContactCell(pContact, VornPrinterContactCell::Controls(), pTree->viewport());
            pRow->setWidgetItem(pTree, pItem, 0);
            pTree->setItemWidget(pItem, 0, pRow);
        }
        a_rShown.part->resize(700, 200);
    } else if (a_sScreen == "directory") {
        // A page of the directory with one contact, the mouse over its row.
        auto* pList = new VornDirectoryListView;
        a_rShown.part.reset(pList);
        auto* pGroup = new VornDirectoryGroup;
        pGroup->label = QStringLiteral("Direction");
        pGroup->value = 302;
        a_rShown.directories.insert(DirectoryCompany, qMakePair(QString(), QList<VornDirectoryGroup*>{pGroup}));
        auto* pEntry = new VornDirectoryEntry;
        pEntry->firstname = QStringLiteral("Ève");
        pEntry->lastname = QStringLiteral("Martin");
        pEntry->identifier = QStringLiteral("eve.martin@vornfiles.test");
        pEntry->groups = {302};
        pEntry->sources = {-1};
        a_rShown.directoryModel.updateData({pEntry});
        pList->setModel(&a_rShown.directoryModel);
        pList->setItemDelegate(new VornDirectoryDelegate(a_rShown.directoryModel, a_rShown.directories, pList));
        pList->resize(600, 300);
    } else {
        a_rShown.window.reset(new VornPrinterWindow(oController, true));
        if (a_sScreen == "watermark")
            oController.getWatermarkProperties().Text = QStringLiteral("CONFIDENTIEL");
        if (a_sScreen == "presentation")
            a_rShown.screen = new VornPrinterPres(oController);
        else if (a_sScreen == "document")
            a_rShown.screen = new VornPrinterSelectFile(oController);
        else if (a_sScreen == "recipients")
            a_rShown.screen = new VornPrinterEnlistment(oController, false);
        else if (a_sScreen == "options")
            a_rShown.screen = new VornPrinterSecurity(oController, false);
        else if (a_sScreen == "sending")
            a_rShown.screen = new VornPrinterOutputs(oController);
        else if (a_sScreen == "watermark")
            a_rShown.screen = new VornPrinterWatermark(oController, 1);
        else if (a_sScreen == "protection")
            a_rShown.screen = new VornAlternateSecurity(&oController);
        else if (a_sScreen == "document picker")
            a_rShown.screen = new VornPrinterModify(oController, QString(), QString());
        if (!a_rShown.screen)
            return false;
        a_rShown.window->show();
        a_rShown.window->setScreen(a_rShown.screen);
        if (a_sScreen == "document picker") {
            // The account's documents, as the service lists them: name,
            // version, dates, content name.
            waitForTasks();
            emit oController.documentSelectListDone(
                {{QStringLiteral("Rapport annuel"), QStringLiteral("3"), QStringLiteral("2026-01-05 09:30:00"),
                  QStringLiteral("2026-02-10 17:45:00"), QStringLiteral("c-1")},
                 {QStringLiteral("Budget 2026"), QStringLiteral("1"), QStringLiteral("2025-12-01 08:00:00"),
                  QStringLiteral("2025-12-01 08:00:00"), QStringLiteral("c-2")}});
        }
    }
    QWidget* pTop = a_rShown.top();
    pTop->show();
    QApplication::setActiveWindow(pTop);
    if (!QTest::qWaitForWindowActive(pTop))
        return false;
    if (a_sScreen == "protection") {
        // A password of the sender's: its field and buttons show.
        auto* pPassword = pTop->findChild<QAbstractButton*>("protectPassword");
        if (!pPassword)
            return false;
        QTest::mouseClick(pPassword, Qt::LeftButton, Qt::NoModifier, QPoint(6, pPassword->height() / 2));
    }
    if (a_sScreen == "directory") {
        // The mouse on the row opens its overlay with the information spot.
        auto* pList = static_cast<VornDirectoryListView*>(pTop);
        const QRect oRow = pList->visualRect(a_rShown.directoryModel.index(0, 0));
        QTest::mouseMove(pList->viewport(), oRow.center());
        QMouseEvent oMove(QEvent::MouseMove, oRow.center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pList->viewport(), &oMove);
        return QTest::qWaitFor([pList] { return pList->viewport()->findChild<QLabel*>("contactInfo"); });
    }
    return true;
}

// The program's texts in a language (French when empty) while it lives, as
// the program keeps them from its start.
class Language
{
public:
    explicit Language(const QString& a_sLanguage)
    {
        m_bLoaded = vorntest::installProgramTranslation(m_oTranslator, a_sLanguage);
    }
    ~Language() { QCoreApplication::removeTranslator(&m_oTranslator); }
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;
    bool loaded() const { return m_bLoaded; }

private:
    QTranslator m_oTranslator;
    bool m_bLoaded = false;
};

// The objects a path names in the tree under a_pTop, in the tree's order:
// "" the window itself, "name" the objects of the widgets of that name,
// "name>Role" the children of that role of their objects (a table's cells,
// its column headers), "name>Role:n" those of column n only.
QList<QAccessibleInterface*> objectsAt(QWidget* a_pTop, const QString& a_sPath)
{
    QAccessibleInterface* pTop = QAccessible::queryAccessibleInterface(a_pTop);
    if (a_sPath.isEmpty())
        return {pTop};
    const QString sName = a_sPath.section('>', 0, 0);
    const QString sChildren = a_sPath.section('>', 1);
    QList<QAccessibleInterface*> lFound;
    walkAccessible(pTop, [&](QAccessibleInterface* a_pObject) {
        if (!a_pObject->object() || a_pObject->object()->objectName() != sName)
            return;
        if (sChildren.isEmpty()) {
            lFound << a_pObject;
            return;
        }
        const QString sRole = sChildren.section(':', 0, 0);
        const int nColumn = sChildren.contains(':') ? sChildren.section(':', 1).toInt() : -1;
        for (int i = 0; i < a_pObject->childCount(); ++i) {
            QAccessibleInterface* pChild = a_pObject->child(i);
            if (!pChild)
                continue;
            const bool bRole = (sRole == "Cell" && pChild->role() == QAccessible::Cell)
                               || (sRole == "ColumnHeader" && pChild->role() == QAccessible::ColumnHeader)
                               || (sRole == "ListItem" && pChild->role() == QAccessible::ListItem);
            QAccessibleTableCellInterface* pCell = pChild->tableCellInterface();
            if (bRole && (nColumn < 0 || (pCell && pCell->columnIndex() == nColumn)))
                lFound << pChild;
        }
    });
    // A widget that only the focus reaches (the overlay of a list's row).
    if (lFound.isEmpty() && sChildren.isEmpty()) {
        for (QWidget* pWidget : a_pTop->findChildren<QWidget*>(sName))
            if (pWidget->isVisible())
                lFound << QAccessible::queryAccessibleInterface(pWidget);
    }
    return lFound;
}

QString namesAt(QWidget* a_pTop, const QString& a_sPath)
{
    QStringList lNames;
    for (QAccessibleInterface* pObject : objectsAt(a_pTop, a_sPath))
        lNames << pObject->text(QAccessible::Name);
    return lNames.isEmpty() ? QStringLiteral("(nothing at %1)").arg(a_sPath) : lNames.join(" | ");
}

// The tree under a_pTop as a reader walks it, for a message.
QString treeOf(QWidget* a_pTop)
{
    QStringList lLines;
    std::function<void(QAccessibleInterface*, int)> fWalk = [&](QAccessibleInterface* a_pObject, int a_nDepth) {
        if (!a_pObject || !a_pObject->isValid() || a_pObject->state().invisible || a_nDepth > 40)
            return;
        lLines << QString(a_nDepth * 2, ' ') + describe(a_pObject);
        for (int i = 0; i < a_pObject->childCount(); ++i)
            fWalk(a_pObject->child(i), a_nDepth + 1);
    };
    fWalk(QAccessible::queryAccessibleInterface(a_pTop), 0);
    return lLines.join('\n');
}

QString stateText(const QAccessible::State& a_oState)
{
    QStringList lState;
    if (a_oState.checkable)
        lState << "checkable";
    if (a_oState.checked)
        lState << "checked";
    if (a_oState.selected)
        lState << "selected";
    if (a_oState.focused)
        lState << "focused";
    if (a_oState.disabled)
        lState << "disabled";
    return lState.join(',');
}

} // namespace

class TestNamesAsShown : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setProgramIdentity(); }

    void cleanup() { VornSettings().remove(QStringLiteral("AlternateSecurityWarning")); }

    // Each control is named after what the screen shows for it: the name
    // holds the texts shown by the widgets given (its own text, its row's
    // caption, the title of the panel it tells more of).
    void namedAsShown_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("control");
        // The names of the objects at that path, in the tree's order.
        QTest::addColumn<QString>("names");
        // Widgets whose shown texts each name holds.
        QTest::addColumn<QStringList>("shownBy");
        const auto row = [](const char* a_sScreen, const char* a_sLanguage, const char* a_sControl,
                            const QString& a_sNames, const QStringList& a_lShownBy = {}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 %2: %3").arg(a_sScreen, a_sLanguage, a_sControl)))
                << a_sScreen << a_sLanguage << a_sControl << a_sNames << a_lShownBy;
        };
        // A help mark says what it helps with.
        row("recipients", "", "ackInfo", "Aide : Accusé de réception des destinataires");
        row("recipients", "en", "ackInfo", "Help: Recipients' acknowledgement of receipt");
        // The two links of a presentation, each after the panel it stands in.
        row("presentation", "", "morePrinter", "En savoir plus sur l'impression VornFiles",
            {"morePrinter", "label_2"});
        row("presentation", "", "moreTransfer", "En savoir plus sur le transfert sécurisé", {"moreTransfer"});
        row("presentation", "en", "morePrinter", "Learn more about VornFiles printing", {"morePrinter", "label_2"});
        row("presentation", "en", "moreTransfer", "Learn more about secure transfer", {"moreTransfer"});
        row("transfer presentation", "", "morePrinter", "En savoir plus sur le transfert sécurisé",
            {"morePrinter", "label_2"});
        row("transfer presentation", "", "moreTransfer", "En savoir plus sur l'impression VornFiles",
            {"moreTransfer"});
        row("transfer presentation", "en", "morePrinter", "Learn more about secure transfer",
            {"morePrinter", "label_2"});
        // A value box after its row's caption.
        row("watermark", "", "filigraneOpacityValue", "Opacité", {"filigraneOpacityLabel"});
        row("watermark", "", "filigraneScaleValue", "Echelle", {"filigraneScaleLabel"});
        row("watermark", "en", "filigraneOpacityValue", "Opacity", {"filigraneOpacityLabel"});
        row("watermark", "en", "filigraneScaleValue", "Scale", {"filigraneScaleLabel"});
        // A table after its title, its cells as they read (the names with
        // no margin of blanks), its columns after their headers.
        row("document picker", "", "fileTable", "Sélectionner le document à modifier", {"modifyTitle"});
        row("document picker", "en", "fileTable", "Select the document to modify", {"modifyTitle"});
        row("document picker", "", "filter", "Filtrer par nom de document");
        row("document picker", "", "fileTable>Cell:0", "Rapport annuel | Budget 2026");
        row("document picker", "", "fileTable>ColumnHeader", "Nom du document | Version | Créé le | Modifié le");
        // The contents' columns after what they hold: a name and its size,
        // an eye and a bin.
        row("transfer contents", "", "transferTreeView>ColumnHeader", "Nom (taille) | Ouvrir | Retirer du transfert");
        row("transfer contents", "en", "transferTreeView>ColumnHeader", "Name (size) | Open | Remove from the transfer");
        // MANAGE's window after the document it manages: the file's name
        // while the user signs in, the document's title then.
        row("manage", "", "", "Gérer « copie.vorn »");
        row("manage", "en", "", "Manage “copie.vorn”");
        row("manage options known", "", "", "Gérer « Rapport annuel »", {""});
        row("manage options known", "en", "", "Manage “Rapport annuel”", {""});
        // A show/hide button says what it shows or hides.
        row("protection", "", "hidePassword", "Masquer le mot de passe", {"hidePassword"});
        row("protection", "en", "hidePassword", "Hide the password", {"hidePassword"});
        row("protection notice", "", "hidePassword", "Masquer le mot de passe", {"hidePassword"});
        // The button the notice sends to, named where the text shows its icon.
        row("protection notice, by itself", "", "openAgainDesc",
            "Vous pourrez ouvrir cette fenêtre à nouveau à l'aide du bouton « Protection des destinataires sans "
            "compte » présent sur l'écran de sélection des destinataires");
        row("protection notice, by itself", "en", "openAgainDesc",
            "You can open this window again with the button “Protection of recipients without an account” on the "
            "recipients screen");
        row("protection notice, by itself", "es", "openAgainDesc",
            "Podrá volver a abrir esta ventana con el botón «Protección de los destinatarios sin cuenta» de la "
            "pantalla de selección de destinatarios");
        // The message's help after the field it explains, its count after
        // what it counts, the add button without a blank before its word.
        row("recipients", "", "noteInfo", "Aide : Message aux destinataires");
        row("recipients", "es", "noteInfo", "Ayuda: Mensaje para los destinatarios");
        row("recipients", "", "mailNoteLength", "Caractères restants dans le message : 1000", {"mailNoteLength"});
        row("recipients", "en", "mailNoteLength", "Characters left in the message: 1000", {"mailNoteLength"});
        row("recipients", "", "addContactButton", "AJOUTER", {"addContactButton"});
        row("recipients", "en", "addContactButton", "ADD", {"addContactButton"});
        row("recipients", "es", "addContactButton", "AÑADIR", {"addContactButton"});
        row("transfer recipients", "", "addContactButton", "AJOUTER", {"addContactButton"});
        // A button whose text takes two lines is one name.
        row("watermark", "", "defaultConf", "CONFIGURATION PAR DÉFAUT", {"defaultConf"});
        row("watermark", "es", "defaultConf", "CONFIGURACIÓN PREDETERMINADA", {"defaultConf"});
        // The steps' bar: each step with its place, the current one selected
        // (statesAsShown).
        row("recipients", "", "header>ListItem", "Étape 1 sur 4 : Document | Étape 2 sur 4 : Destinataires | "
                                                 "Étape 3 sur 4 : Options | Étape 4 sur 4 : Envoi");
        row("recipients", "en", "header>ListItem", "Step 1 of 4: Document | Step 2 of 4: Recipients | "
                                                   "Step 3 of 4: Options | Step 4 of 4: Sending");
        row("transfer name", "", "widget>ListItem",
            "Étape 1 sur 3 : Transfert | Étape 2 sur 3 : Destinataires | Étape 3 sur 3 : Envoi");
    }

    void namedAsShown()
    {
        QFETCH(QString, screen);
        QFETCH(QString, language);
        QFETCH(QString, control);
        QFETCH(QString, names);
        QFETCH(QStringList, shownBy);
        Language oLanguage(language);
        QVERIFY(oLanguage.loaded());
        Shown oShown;
        QVERIFY(show(screen, oShown));
        QWidget* pTop = oShown.top();
        // The view lays its rows out once back in the event loop.
        QTRY_VERIFY(!objectsAt(pTop, control).isEmpty());
        QCOMPARE(namesAt(pTop, control), names);
        // A help mark says its help as well.
        if (auto* pHelp = pTop->findChild<KSHoverLabel*>(control)) {
            QVERIFY(!pHelp->m_sText.isEmpty());
            QCOMPARE(QAccessible::queryAccessibleInterface(pHelp)->text(QAccessible::Description),
                     pHelp->m_sText.simplified());
        }
        for (const QString& sShownBy : shownBy) {
            QWidget* pShown = sShownBy.isEmpty() ? pTop : pTop->findChild<QWidget*>(sShownBy);
            QVERIFY2(pShown, qPrintable(sShownBy));
            const QString sShown = folded(shownText(pShown));
            QVERIFY2(!sShown.isEmpty(), qPrintable(sShownBy));
            for (const QString& sName : names.split(" | "))
                QVERIFY2(folded(sName).contains(sShown),
                         qPrintable(QStringLiteral("%1 does not say \"%2\"").arg(sName, shownText(pShown))));
        }
    }

    // Each object gives the role and state the screen shows, and says what
    // its tooltip says, as plain text: a_sPress clicked first.
    void statesAsShown_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("control");
        // Which of the objects at that path (several rows hold the same
        // controls).
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("description");
        const auto row = [](const char* a_sTag, const char* a_sScreen, const char* a_sLanguage,
                            const char* a_sControl, int a_nWhich, const char* a_sPress, QAccessible::Role a_eRole,
                            const QString& a_sName, const char* a_sState, const QString& a_sDescription) {
            QTest::newRow(a_sTag) << a_sScreen << a_sLanguage << a_sControl << a_nWhich << a_sPress << int(a_eRole)
                                  << a_sName << a_sState << a_sDescription;
        };
        // A contact that may be made private: a box that ticks. One that
        // cannot be: a box unavailable, and why.
        row("private contact", "recipient rows", "", "privateContact", 0, "", QAccessible::CheckBox,
            "Contact privé : " + kReader, "checkable", "");
        row("contact that cannot be private", "recipient rows", "", "privateContact", 1, "", QAccessible::CheckBox,
            "Contact privé : " + kListed, "checkable,disabled",
            "Ce contact est déjà référencé dans un autre annuaire que le vôtre, vous ne pouvez donc le rendre privé.");
        row("contact that cannot be private, English", "recipient rows", "en", "privateContact", 1, "",
            QAccessible::CheckBox, "Private contact: " + kListed, "checkable,disabled",
            "This contact is already listed in a directory other than yours, so you cannot make it private.");
        // The watermark editor opens on the kind chosen.
        row("watermark kind chosen", "watermark", "", "filigraneTextType", 0, "", QAccessible::RadioButton,
            "Texte", "checkable,checked,focused", "");
        row("watermark kind not chosen", "watermark", "", "filigraneNoType", 0, "", QAccessible::RadioButton,
            "Pas de filigrane", "checkable", "");
        // The step in progress is the selected one of the steps' bar.
        row("document step", "document", "", "widget>ListItem", 0, "", QAccessible::ListItem,
            "Étape 1 sur 4 : Document", "selected", "");
        row("document step, not the next", "document", "", "widget>ListItem", 1, "", QAccessible::ListItem,
            "Étape 2 sur 4 : Destinataires", "", "");
        row("recipients step", "recipients", "", "header>ListItem", 1, "", QAccessible::ListItem,
            "Étape 2 sur 4 : Destinataires", "selected", "");
        row("recipients step, English", "recipients", "en", "header>ListItem", 1, "", QAccessible::ListItem,
            "Step 2 of 4: Recipients", "selected", "");
        row("options step", "options", "", "header>ListItem", 2, "", QAccessible::ListItem,
            "Étape 3 sur 4 : Options", "selected", "");
        row("sending step", "sending", "", "widget>ListItem", 3, "", QAccessible::ListItem,
            "Étape 4 sur 4 : Envoi", "selected", "");
        row("transfer's name step", "transfer name", "", "widget>ListItem", 0, "", QAccessible::ListItem,
            "Étape 1 sur 3 : Transfert", "selected", "");
        row("transfer's recipients step", "transfer recipients", "", "header>ListItem", 1, "", QAccessible::ListItem,
            "Étape 2 sur 3 : Destinataires", "selected", "");
        row("transfer's sending step", "transfer done", "", "widget>ListItem", 2, "", QAccessible::ListItem,
            "Étape 3 sur 3 : Envoi", "selected", "");
        // (The window's own header comes first.)
        row("steps' bar", "recipients", "", "header", 1, "", QAccessible::List, "Étapes", "", "");
        row("steps' bar, English", "recipients", "en", "header", 1, "", QAccessible::List, "Steps", "", "");
        // The directory's information spot, a button as the help marks are:
        // who, and the help as text.
        row("directory's information", "directory", "", "contactInfo", 0, "", QAccessible::Button,
            "Informations : Ève Martin", "",
            "Ève Martin <eve.martin@vornfiles.test>\n\nCe contact n'est présent que dans votre annuaire personnel.\n"
            "Si vous l'ajoutez, il sera indiqué comme étant un contact privé par défaut.\n\nCe contact fait partie "
            "des groupes suivants :\n● Direction (Annuaire société)");
        row("directory's information, English", "directory", "en", "contactInfo", 0, "", QAccessible::Button,
            "Information: Ève Martin", "", "");
        // The password's button says what a press does next.
        row("password hidden", "protection", "", "hidePassword", 0, "hidePassword", QAccessible::Button,
            "Afficher le mot de passe", "", "");
        row("password hidden, English", "protection", "en", "hidePassword", 0, "hidePassword", QAccessible::Button,
            "Show the password", "", "");
        row("password shown again", "protection notice", "", "hidePassword", 0, "hidePassword,hidePassword",
            QAccessible::Button, "Masquer le mot de passe", "", "");
    }

    void statesAsShown()
    {
        QFETCH(QString, screen);
        QFETCH(QString, language);
        QFETCH(QString, control);
        QFETCH(int, which);
        QFETCH(QString, press);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(QString, state);
        QFETCH(QString, description);
        Language oLanguage(language);
        QVERIFY(oLanguage.loaded());
        Shown oShown;
        QVERIFY(show(screen, oShown));
        QWidget* pTop = oShown.top();
        for (const QString& sPress : press.split(',', Qt::SkipEmptyParts)) {
            auto* pButton = pTop->findChild<QAbstractButton*>(sPress);
            QVERIFY(pButton);
            QTest::mouseClick(pButton, Qt::LeftButton);
        }
        QCoreApplication::processEvents();
        const QList<QAccessibleInterface*> lObjects = objectsAt(pTop, control);
        QVERIFY2(lObjects.size() > which, qPrintable(treeOf(pTop)));
        QAccessibleInterface* pObject = lObjects.at(which);
        QCOMPARE(int(pObject->role()), role);
        QCOMPARE(pObject->text(QAccessible::Name), name);
        QCOMPARE(stateText(pObject->state()), state);
        if (!description.isEmpty())
            QCOMPARE(pObject->text(QAccessible::Description), description);
        // Never markup.
        QVERIFY2(!Qt::mightBeRichText(pObject->text(QAccessible::Description)),
                 qPrintable(pObject->text(QAccessible::Description)));
    }

    // A suggestion of the recipients' field reads as its row shows it: the
    // contact's name with the address, a group with its directory.
    void suggestionsReadAsShown_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("names");
        QTest::newRow("French") << ""
                                << "Projets (Annuaire de la société) | Jean Dupont, jean.dupont@vornfiles.test | "
                                   "jeanne@vornfiles.test";
        QTest::newRow("English") << "en"
                                 << "Projets (Company directory) | Jean Dupont, jean.dupont@vornfiles.test | "
                                    "jeanne@vornfiles.test";
    }

    void suggestionsReadAsShown()
    {
        QFETCH(QString, language);
        QFETCH(QString, names);
        Language oLanguage(language);
        QVERIFY(oLanguage.loaded());
        Shown oShown;
        QVERIFY(show("recipients", oShown));
        auto* pEdit = oShown.top()->findChild<QLineEdit*>("contactEdit");
        QTRY_VERIFY(pEdit->isEnabled());
        QTest::keyClicks(pEdit, "j");
        // The service's answer.
        emit oShown.controller->updateCompleter(
            {QStringLiteral("Projets[4]"), QStringLiteral("Jean Dupont <jean.dupont@vornfiles.test>"),
             QStringLiteral("jeanne@vornfiles.test")},
            false);
        QCompleter* pCompleter = pEdit->completer();
        QVERIFY(pCompleter);
        QTRY_VERIFY(pCompleter->popup()->isVisible());
        QAbstractItemView* pPopup = pCompleter->popup();
        QStringList lNames;
        QStringList lShown;
        for (int i = 0; i < pPopup->model()->rowCount(); ++i) {
            const QModelIndex oIndex = pPopup->model()->index(i, 0);
            QAccessibleInterface* pList = QAccessible::queryAccessibleInterface(pPopup);
            QAccessibleInterface* pItem = pList->tableInterface() ? pList->tableInterface()->cellAt(i, 0) : nullptr;
            QVERIFY(pItem);
            lNames << pItem->text(QAccessible::Name);
            lShown << VornCompleterDelegate::rowText(oIndex);
        }
        QCOMPARE(lNames.join(" | "), names);
        // What each row shows is in its name: the names and address alike.
        for (int i = 0; i < lNames.size(); ++i) {
            const QString sShown = lShown.at(i);
            const QString sNamePart = sShown.section('<', 0, 0).trimmed();
            QVERIFY2(lNames.at(i).startsWith(sNamePart), qPrintable(sShown));
            if (sShown.contains('<'))
                QVERIFY2(lNames.at(i).endsWith(sShown.section('<', 1).section('>', 0, 0)), qPrintable(sShown));
        }
    }
};

QTEST_MAIN(TestNamesAsShown)
#include "tst_namesasshown.moc"
