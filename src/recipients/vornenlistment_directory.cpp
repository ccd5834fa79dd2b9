// The editor's side of the directory and of the completion: the requests,
// the suggestion model and the directory dialog.
#include "vornenlistment.h"

#include "core/vorntasks.h"
#include "recipients/vorncompletermodel.h"
#include "recipients/vorndirectory.h"
#include "recipients/vornenlistmentcontact.h"
#include "webservice/vornservices_directorycalls.h"
#include "widgets/ksbusyfocus.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtConcurrent>

#include <functional>
#include <memory>

namespace kestrane {

namespace {

// Runs its work as a dialog hides, before the window under it takes the
// keyboard back: KSFocusReturn, an application filter installed at start,
// sees the event after the application filters installed since.
class BeforeHide : public QObject
{
public:
    BeforeHide(QWidget* a_pDialog, std::function<void()> a_fWork)
        : QObject(a_pDialog), m_pDialog(a_pDialog), m_fWork(std::move(a_fWork))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* a_pWatched, QEvent* a_pEvent) override
    {
        if (a_pWatched == m_pDialog && a_pEvent->type() == QEvent::Hide && !a_pEvent->spontaneous() && m_fWork) {
            const std::function<void()> fWork = std::move(m_fWork);
            m_fWork = nullptr;
            fWork();
        }
        return false;
    }

private:
    QWidget* m_pDialog;
    std::function<void()> m_fWork;
};

} // namespace

void VornEnlistment::setUpCompleter()
{
    m_pCompleter = new QCompleter(this);
    m_pCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    m_pCompleter->setFilterMode(Qt::MatchContains);
    m_pCompleter->setCompletionMode(QCompleter::PopupCompletion);
    m_pCompleter->setCompletionRole(VornCompleterModel::CompletionRole);
    connect(m_pCompleter, QOverload<const QModelIndex&>::of(&QCompleter::activated), this,
            &VornEnlistment::completeContact);
    m_pCompleterModel = new VornCompleterModel(this);
    m_pCompleter->setModel(m_pCompleterModel);
    m_pCompleterDelegate = new VornCompleterDelegate(this);
    m_pCompleter->popup()->setItemDelegate(m_pCompleterDelegate);
    widget<QLineEdit>(ContactEdit)->setCompleter(m_pCompleter);
    // Installed after the completer's own filter, so it sees Return first.
    m_pCompleter->popup()->installEventFilter(this);
}

void VornEnlistment::setSuggestions(const QStringList& a_lSuggestions)
{
    m_pCompleterModel->setDatas(a_lSuggestions);
}

void VornEnlistment::startDirectoriesRequest()
{
    VornController* pController = &m_oController;
    VornDirectories* pDirectories = &m_mDirectories;
    // The screen waits for this task before it goes, so the pointers hold.
    m_oDirectoriesTask = VornTasks::run([this, pController, pDirectories] {
        QString sError;
        const int nResult = VornServices_Directories::callService(pController->account(), *pDirectories, sError);
        emit directoryLoaded(nResult == 0);
    });
}

void VornEnlistment::startCompletionRequest(const QString& a_sText)
{
    VornController* pController = &m_oController;
    VornTasks::run([pController, a_sText] { pController->lookUpCompletion(a_sText); });
}

QString VornEnlistment::groupLabel(const VornDirectoryGroup* a_pGroup)
{
    return a_pGroup->label;
}

int VornEnlistment::groupValue(const VornDirectoryGroup* a_pGroup)
{
    return a_pGroup->value;
}

void VornEnlistment::releaseDirectories()
{
    deleteDirectoryGroups(m_mDirectories);
}

VornEnlistmentContactList VornEnlistment::recipientsBelowOwner() const
{
    return m_lRecipients.isEmpty() ? VornEnlistmentContactList() : m_lRecipients.first()->m_lChildren;
}

void VornEnlistment::openDirectory()
{
    if (m_pDirectoryDialog)
        return;
    auto* pDialog = new VornDirectory(m_oController, m_mDirectories, this);
    m_pDirectoryDialog = pDialog;
    auto* pButton = widget<QPushButton>(DirectoryButton);
    connect(pDialog, &QDialog::finished, this, [this, pDialog, pButton] {
        pDialog->deleteLater();
        m_pDirectoryDialog = nullptr;
        pButton->setEnabled(true);
        // The button was disabled while the dialog stood, the window's focus
        // waiting on its holder meanwhile (not sent on to REMOVE ALL): it
        // comes back here.
        if (isVisible())
            pButton->setFocus(Qt::OtherFocusReason);
    });
    connect(pDialog, &VornDirectory::addContacts, this, [this, pDialog](const VornEnlistmentContactList& a_lContacts) {
        // The dialog stands over the list: it says what the list gained, and
        // the list shows the last of the new rows.
        QStringList lAsked;
        for (const VornEnlistmentContact* pContact : a_lContacts)
            lAsked << pContact->m_sUserName;
        const VornEnlistmentContactList lBefore = recipientsBelowOwner();
        addContactMail(a_lContacts);
        QStringList lAdded;
        for (VornEnlistmentContact* pContact : recipientsBelowOwner()) {
            if (!lBefore.contains(pContact))
                lAdded << pContact->m_sUserName;
        }
        if (!lAdded.isEmpty())
            showLastRow();
        if (m_pDirectoryDialog == pDialog)
            pDialog->showAdded(lAdded, lAsked.size());
    });
    connect(pDialog, &VornDirectory::addGroup, this, &VornEnlistment::addGroup);
    // Closing, the button is back before the window under the dialog takes
    // the keyboard again: it takes it there, not on the holder, nor on the
    // address field that an addition from the dialog gave the window's
    // focus to meanwhile (a reader would hear the field, then the button).
    new BeforeHide(pDialog, [this, pButton] {
        pButton->setEnabled(true);
        KSBusyFocus::release(this, pButton);
        if (isVisible())
            pButton->setFocus(Qt::OtherFocusReason);
    });
    // The button waits while the dialog stands. From an active window it
    // goes off once the dialog has the keyboard: the window under it then
    // hands its focus to its holder without a reader hearing it, rather than
    // to REMOVE ALL.
    const auto holdButton = [pButton] { KSBusyFocus::setEnabled({pButton}, false); };
    const bool bWatched = isActiveWindow();
    if (bWatched) {
        auto pWatch = std::make_shared<QMetaObject::Connection>();
        *pWatch = connect(qApp, &QApplication::focusChanged, pDialog,
                          [pDialog, holdButton, pWatch](QWidget*, QWidget* a_pNew) {
                              if (!a_pNew || a_pNew->window() != pDialog)
                                  return;
                              QObject::disconnect(*pWatch);
                              holdButton();
                          });
    }
    pDialog->show();
    if (!bWatched)
        holdButton();
}

} // namespace kestrane
