#pragma once

#include "app/vorncontroller.h"
#include "core/vornhold.h"
#include "core/vornsafefolder.h"
#include "protection/vorncontainerheader.h"
#include "protection/vorndocumentstate.h"

#include <QByteArray>
#include <QString>

namespace kestrane {

class VornManagerSecurity;

// The controller of the MANAGE mode: the program is given the local copy of a
// document already on the service and changes that document's recipients and
// rights there. Nothing is encrypted or uploaded again: the content keys are
// recovered from the service and wrapped anew for the recipients.
//
//   init: container header --missing, unreadable, not a container--> notice,
//     the program ends with a failure status
//     --the document open in another window, or whether it is cannot be told-->
//     said; Quitter (the program ends with a failure status) | open it anyway
//   launch --> login --connectUserDone--> options and keys fetched
//     --fetch fails, or the stored keys do not open--> message, the program ends
//     --the fetch's answer lost--> Réessayer: fetched again | Quitter: ends
//     --documentOptionsRetrieved--> management screen
//   management screen --validateOptions--> recipients' keys fetched
//     --keyRetrievedForManagement--> [protection screen] --> options read
//     again before the declaration (declareOnce)
//     --the service holds what the window last knew of it--> declaration
//     --> updateDone or updateError: the screen stays, the user may go again
//     --changed meanwhile (another window, another computer)--> nothing
//       declared; the screen shows what the service holds and the user is
//       told what changed
//     --the read fails or its answer is lost--> updateError, nothing declared
class VornManagerController : public VornController
{
    Q_OBJECT

public:
    VornManagerController(QString a_sPath, bool a_bInteractive, QObject* a_pParent = nullptr);
    ~VornManagerController() override;

    // Reads the content name and company identifier from the container's
    // header, and holds the document (holdDocument); false means the program
    // ends, once the user was told why the file cannot be used or chose to
    // quit.
    bool init();
    // What the user is told of a container that cannot be used.
    static QString cannotOpenText(VornContainerHeader::Result a_eResult, const QString& a_sPath);
    // The folder, in the program's data folder, where a run keeps the file
    // by which it holds the document it manages ("<identity>.open").
    static QString openDocumentsFolder();
    // What a second window of the document tells: it is open in another
    // window, or whether it is cannot be told.
    static QString openElsewhereText();
    static QString unsureOpenText();
    // ... or that cannot be told because that folder cannot be used
    // (a_oFound: what its check found).
    static QString unusableFolderText(const VornSafeFolder::Finding& a_oFound);
    // What the user reads when the document changed elsewhere after this
    // window's update of unknown outcome: a_lChanges against what that
    // update would have made.
    static QString changedOverUnsureText(const QStringList& a_lChanges);
    void launch();

    // The management screen's update: the rights and recipients to declare.
    void validateOptions(bool a_bPrintable, bool a_bDownloadable, QList<VornEnlistmentContact*> a_lContacts,
                         QString a_sMailNote);
    // On a pool thread: recover the content keys if needed, wrap them for the
    // recipients, declare.
    void finalizeUpdate();

    QString m_sContainerPath;
    bool m_bInteractive = false;
    VornManagerSecurity* m_pSecurityScreen = nullptr;

Q_SIGNALS:
    void updateError(QString a_sErrorMsg);
    void updateDone();
    void updateCancel();
    void keyRetrievedForManagement();
    // The answer of the options' fetch was lost: the text says so.
    void documentOptionsLost(QString a_sText);

public Q_SLOTS:
    void connectUserDone();
    void showSecurity();
    void closeVornPrinter(bool a_bForce = false) override;
    void documentPreparationErrorSlot(const QString& a_rsError);
    void saveProfile() override;
    void keyRetrievedForManagementSlot();
    // Réessayer fetches the options again; Quitter ends the program.
    void documentOptionsLostSlot(const QString& a_sText);
    // A new management screen with what the service holds, then the notice
    // of what changed.
    void documentChangedElsewhereSlot(const QByteArray& a_oAnswer, const QStringList& a_lChanges);

protected:
    // Shows a notice (over the window when there is one) and waits for it to
    // be closed. Tests replace it.
    virtual void tell(const QString& a_sText);

private:
    // On a pool thread: the document's options and keys, as connectUserDone
    // and a retry fetch them.
    void fetchDocumentOptions();
    // Names the window for a reader after the document it manages.
    void nameWindow(const QString& a_sDocument);
    // The screen's update once the protection screen has been validated.
    void protectionValidated();
    // What an update declares of the user's choices (rights, protection,
    // mail note, recipients), without the keys wrapped anew at each update.
    QString updateChoice() const;
    // What quitting means at this moment: changes not yet validated are lost,
    // or an update's outcome is not known yet.
    QString quitQuestion() const;
    // What the user reads of a change made meanwhile.
    static QString changedElsewhereText(const QStringList& a_lChanges);
    // A new management screen made from the service's answer (JSON), then
    // a_sNotice.
    void showHeldDocument(const QByteArray& a_oAnswer, const QString& a_sNotice);
    QString m_sUncertainChoice;
    // What the service would hold with this window's update whose outcome is
    // not known (what it last knew being document().oStoredState). The declaring
    // tasks, one at a time.
    VornDocumentState m_oUnsureState;
    void runInPool(void (VornManagerController::*a_pStep)());

    // The document is this window's while it is open in it: its run holds a
    // file named after the document's identity (the company and the content
    // name) in openDocumentsFolder(), a share that every window of it holds.
    // False when the program ends: the user chose to quit.
    bool holdDocument();
    int m_nOpenDocuments = -1;
    QByteArray m_oOpenName;
    VornHold m_oDocumentHold;
    // A window opened beside another of the same document holds its number
    // there too (m_oNumberName), and its title and name carry it
    // ("Budget — 2"); the first window has none.
    static constexpr int kMostWindowNumbers = 99;
    int m_nWindowNumber = 1;
    QByteArray m_oNumberName;
    VornHold m_oNumberHold;
    QString numbered(const QString& a_sText) const;
};

} // namespace kestrane
