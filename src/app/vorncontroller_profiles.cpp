// Sending profiles: what the controller keeps of the current profile and how
// it applies one on top of the stored document being updated.
#include "vorncontroller.h"

#include "core/vorntasks.h"
#include "options/vornprinterprofile.h"
#include "recipients/vornenlistmentcontact.h"
#include "webservice/vornservices_deleteprofile.h"
#include "webservice/vornservices_profile.h"
#include "widgets/ksmessageboxyn.h"

#include <QMutexLocker>
#include <QSet>
#include <QtConcurrent>

#include <utility>

namespace kestrane {

// The arguments are captured by value, so the caller's strings may be gone before the pool task
// runs loadProfileThread.
void VornController::startProfileLoad(const QString& a_sName, int a_nId, bool a_bAsFetched)
{
    VornTasks::run([this, a_sName, a_nId, a_bAsFetched] { loadProfileThread(a_sName, a_nId, a_bAsFetched); });
}

void VornController::startProfileDelete(const QString& a_sName, int a_nId)
{
    VornTasks::run([this, a_sName, a_nId] { deleteProfile(a_sName, a_nId); });
}

// On a nonzero service result the text goes out through deleteProfileError, the local
// configuration keeps the profile, and false is returned. Only on success is the profile removed
// by name and deleteProfileDone emitted.
bool VornController::deleteProfile(const QString& a_sName, int a_nId)
{
    if (VornServices_DeleteProfile::callService(account(), a_sName, a_nId,
                                                [this](const QString& a_sText) { emit deleteProfileError(a_sText); })
        != 0)
        return false;
    account().oConfiguration.removeProfile(a_sName);
    emit deleteProfileDone();
    return true;
}

// The two rights are written as the strings "true" or "false"; the recipients are written as the
// JSON that VornEnlistmentContact builds from the draft's contact tree.
void VornController::getProfileDatas(QMap<QString, QString>& a_oDatas)
{
    a_oDatas.insert(QStringLiteral("candownload"),
                    m_oDocument.bDownloadable ? QStringLiteral("true") : QStringLiteral("false"));
    a_oDatas.insert(QStringLiteral("canprint"),
                    m_oDocument.bPrintable ? QStringLiteral("true") : QStringLiteral("false"));
    a_oDatas.insert(QStringLiteral("enlistmentusers"), VornEnlistmentContact::toSimpleJSON(m_oDocument.lContacts));
}

// The draft owns its contacts, so they are deleted here, not just dropped. The print and download
// flags are left as they are.
void VornController::resetConfiguration()
{
    qDeleteAll(m_oDocument.lContacts);
    m_oDocument.lContacts.clear();
}

// Appends copies, so the profile keeps its own contacts. Callers run resetConfiguration() first,
// otherwise the profile's recipients would be added on top of the old ones.
void VornController::loadProfileData()
{
    if (!m_pProfile)
        return;
    for (const VornEnlistmentContact* pContact : m_pProfile->m_lContacts)
        m_oDocument.lContacts.append(new VornEnlistmentContact(*pContact));
    m_oDocument.bPrintable = m_pProfile->m_bPrintable;
    m_oDocument.bDownloadable = m_pProfile->m_bDownloadable;
}

namespace {

// An empty version, or the "0.0" that reserveDocument sets, means a new document; "1.3", for
// example, gives true.
bool updatesStoredDocument(const QString& a_sVersion)
{
    return !a_sVersion.isEmpty() && a_sVersion != QLatin1String("0.0");
}

// The keys of the addresses of every recipient below the lists, the sender
// left out.
void addAddresses(const QList<VornEnlistmentContact*>& a_lContacts, QSet<QString>& a_rOut)
{
    // Recursion goes through every child, whether or not the parent is the owner, so recipients
    // placed under the sender are still counted.
    for (const VornEnlistmentContact* pContact : a_lContacts) {
        if (!pContact->m_bOwner)
            a_rOut.insert(VornEnlistmentContact::addressKey(pContact->m_sUserName));
        addAddresses(pContact->m_lChildren, a_rOut);
    }
}

// Every recipient below the lists, the sender left out: its address's key
// and whether it may share further.
void addRecipients(const QList<VornEnlistmentContact*>& a_lContacts, QStringList& a_lOut)
{
    for (const VornEnlistmentContact* pContact : a_lContacts) {
        // The suffix makes the sharing right part of the entry. For example, the same address
        // appears as key + "/add" in one list and key + "/-" in another, and these do not match.
        if (!pContact->m_bOwner)
            a_lOut << VornEnlistmentContact::addressKey(pContact->m_sUserName)
                          + (pContact->m_bCanAddRights ? "/add" : "/-");
        addRecipients(pContact->m_lChildren, a_lOut);
    }
}

} // namespace

void VornController::startingRights(bool& a_bPrintable, bool& a_bDownloadable) const
{
    a_bPrintable = m_oDocument.bPrintable;
    a_bDownloadable = m_oDocument.bDownloadable;
}

QStringList VornController::choicesByHand() const
{
    // What resetConfiguration(), loadProfileData() and postProfileLoad() give
    // for the current profile.
    QStringList lGiven;
    bool bPrintable = false;
    bool bDownloadable = false;
    bool bTrackData = m_oDocument.bTrackData;
    bool bForbidReading = m_oDocument.bForbidReading;
    // With neither a profile nor a stored document, the rights start equal to the draft's, so the
    // rights never count as changed by hand.
    startingRights(bPrintable, bDownloadable);
    if (m_pProfile) {
        addRecipients(m_pProfile->m_lContacts, lGiven);
        bPrintable = m_pProfile->m_bPrintable;
        bDownloadable = m_pProfile->m_bDownloadable;
    }
    // A stored document wins: its recipients are added after the profile's and all four rights are
    // replaced, in the same order that postProfileLoad applies them.
    if (updatesStoredDocument(m_oDocument.sVersion)) {
        addRecipients(m_oDocument.lPreviousContacts, lGiven);
        bPrintable = m_oDocument.bStoredPrintable;
        bDownloadable = m_oDocument.bStoredDownloadable;
        bTrackData = m_oDocument.bStoredTrackData;
        bForbidReading = m_oDocument.bStoredForbidReading;
    }
    QStringList lChoices;
    QStringList lInHand;
    addRecipients(m_oDocument.lContacts, lInHand);
    // removeOne consumes one match, so duplicates have to be matched one for one. For example,
    // given {a/add, b/-} and in hand {a/-}, "a/-" finds no match and the recipients are reported;
    // the loop stops at the first miss.
    for (const QString& sRecipient : qAsConst(lInHand)) {
        if (!lGiven.removeOne(sRecipient)) {
            lChoices << tr("les destinataires");
            break;
        }
    }
    // Before the options step the rights in hand are no choice of the user's.
    if (m_oDocument.bRightsChosen
        && (bPrintable != m_oDocument.bPrintable || bDownloadable != m_oDocument.bDownloadable
            || bTrackData != m_oDocument.bTrackData || bForbidReading != m_oDocument.bForbidReading))
        lChoices << tr("les droits des destinataires");
    return lChoices;
}

QStringList VornController::documentFieldsByHand() const
{
    QStringList lChoices;
    // A change to either bound of the period gives one entry; each field is compared with the
    // value recorded when it was given.
    if (m_oDocument.oPeriodStart != m_oDocument.oGivenPeriodStart
        || m_oDocument.oPeriodEnd != m_oDocument.oGivenPeriodEnd)
        lChoices << tr("la période de consultation");
    if (m_oDocument.lTags != m_oDocument.lGivenTags)
        lChoices << tr("les mots-clés");
    return lChoices;
}

bool VornController::confirmReplacingChoices(const std::function<QString(const QString&)>& a_fQuestion,
                                             const QString& a_sYes, QWidget* a_pParent, Replacing a_eReplacing,
                                             const QStringList& a_lAlso) const
{
    // Order of the list: a_lAlso, then recipients and rights, then document fields, which are
    // added only when a whole document is being replaced.
    QStringList lChoices = a_lAlso + choicesByHand();
    if (a_eReplacing == Replacing::Document)
        lChoices << documentFieldsByHand();
    // Nothing chosen by hand means nothing to lose, so no question is asked.
    if (lChoices.isEmpty())
        return true;
    // The question receives the choices joined with commas, e.g. "les destinataires, les
    // mots-clés"; only an accepted dialog gives true.
    KSMessageBoxYN oQuestion(a_fQuestion(lChoices.join(QStringLiteral(", "))), a_sYes, tr("Annuler"), a_pParent);
    oQuestion.setSafeAnswerNo();
    return oQuestion.exec() == QDialog::Accepted;
}

// Always false for a new document. Otherwise it is true when any address of the stored recipients
// is also in hand, with the owner left out on both sides.
bool VornController::storedRecipientsAtStake() const
{
    if (!updatesStoredDocument(m_oDocument.sVersion))
        return false;
    // Not read yet: they come with the document's options, and a profile's
    // recipients then take their place.
    if (m_oDocument.oStoredState.isEmpty())
        return true;
    QSet<QString> lStored;
    QSet<QString> lInHand;
    addAddresses(m_oDocument.lPreviousContacts, lStored);
    addAddresses(m_oDocument.lContacts, lInHand);
    return lStored.intersects(lInHand);
}

QStringList VornController::storedChoicesReplacedByFetched() const
{
    // Empty when nothing was fetched, the fetched profile has no recipients, or no stored
    // recipient is at stake.
    if (!m_pFetchedProfile || m_pFetchedProfile->m_lContacts.isEmpty() || !storedRecipientsAtStake())
        return {};
    QSet<QString> lGiven;
    addAddresses(m_pFetchedProfile->m_lContacts, lGiven);
    QSet<QString> lStored;
    addAddresses(m_oDocument.lPreviousContacts, lStored);
    // Unread, the document's recipients are not known: they may be any.
    if (!m_oDocument.oStoredState.isEmpty() && lGiven.contains(lStored))
        return {};
    return {tr("les destinataires du document que vous mettez à jour")};
}

void VornController::startProfileFetch(const QString& a_sName, int a_nId)
{
    VornTasks::run([this, a_sName, a_nId] {
        {
            // The lock is held across the network call, so fetches and loads run one after another
            // and never replace m_pFetchedProfile at the same time.
            QMutexLocker oLock(&m_oProfileMutex);
            VornPrinterProfile* pProfile = fetchProfile(a_sName, a_nId);
            // On failure the text has already gone out through loadProfileError; no profileFetched
            // is emitted.
            if (!pProfile)
                return;
            if (m_pFetchedProfile)
                m_pFetchedProfile->deleteLater();
            m_pFetchedProfile = pProfile;
        }
        // Emitted after the lock is released, so a handler that starts a load does not wait on
        // this task.
        emit profileFetched(a_nId);
    });
}

void VornController::dropFetchedProfile()
{
    QMutexLocker oLock(&m_oProfileMutex);
    if (m_pFetchedProfile)
        m_pFetchedProfile->deleteLater();
    m_pFetchedProfile = nullptr;
}

VornPrinterProfile* VornController::fetchProfile(const QString& a_sName, int a_nId)
{
    auto* pProfile = new VornPrinterProfile(a_sName, a_nId);
    // Released on the interface thread, like the profile it replaces.
    pProfile->moveToThread(thread());
    rapidjson::Document oAnswer;
    if (VornServices_Profile::callService(account(), a_sName, a_nId, oAnswer,
                                          [this](const QString& a_sText) { emit loadProfileError(a_sText); })
        != 0) {
        // Released on the controller's thread, where moveToThread placed it.
        pProfile->deleteLater();
        return nullptr;
    }
    pProfile->fill(oAnswer, this);
    return pProfile;
}

// The lock is taken here because clearProfile() takes none; loadProfileThread calls it while
// already holding the lock.
void VornController::forgetProfile()
{
    QMutexLocker oLock(&m_oProfileMutex);
    clearProfile();
}

void VornController::postProfileLoad()
{
    // When updating a stored document, its recipients are appended after whatever the profile
    // gave, and its four stored rights overwrite the draft's.
    if (!updatesStoredDocument(m_oDocument.sVersion))
        return;
    for (const VornEnlistmentContact* pContact : m_oDocument.lPreviousContacts)
        m_oDocument.lContacts.append(new VornEnlistmentContact(*pContact));
    m_oDocument.bPrintable = m_oDocument.bStoredPrintable;
    m_oDocument.bDownloadable = m_oDocument.bStoredDownloadable;
    m_oDocument.bTrackData = m_oDocument.bStoredTrackData;
    m_oDocument.bForbidReading = m_oDocument.bStoredForbidReading;
}

void VornController::loadProfileThread(const QString& a_sName, int a_nId, bool a_bAsFetched)
{
    QMutexLocker oLock(&m_oProfileMutex);
    // The profile that a question was asked about is applied as it was
    // then, not fetched again; no other load takes it.
    VornPrinterProfile* pFetched = std::exchange(m_pFetchedProfile, nullptr);
    // The fetched profile is kept only for a load that asks for it as fetched and has the same id;
    // otherwise it is discarded.
    if (pFetched && (!a_bAsFetched || pFetched->m_nId != a_nId)) {
        pFetched->deleteLater();
        pFetched = nullptr;
    }
    // -1 stands for no profile, so asking for -1 while none is loaded counts as the same.
    const bool bSame = m_pProfile ? m_pProfile->m_nId == a_nId : a_nId == -1;
    // Nothing changes when the profile is the same, so a matching fetched copy is not needed.
    if (pFetched && bSame) {
        pFetched->deleteLater();
        pFetched = nullptr;
    }
    // Moving to no profile clears the recipients and restores the stored document's, if there is
    // one. The print and download flags keep the draft's values unless a stored document sets
    // them.
    if (!bSame && a_nId == -1) {
        resetConfiguration();
        postProfileLoad();
        clearProfile();
    } else if (!bSame) {
        VornPrinterProfile* pProfile = pFetched ? pFetched : fetchProfile(a_sName, a_nId);
        // A failed fetch leaves the current profile and recipients untouched, and no profileLoaded
        // is emitted.
        if (!pProfile)
            return;
        // The old profile is cleared before the new one is set, and the recipients are rebuilt
        // only after that: the profile's first, then the stored document's.
        clearProfile();
        m_pProfile = pProfile;
        resetConfiguration();
        loadProfileData();
        postProfileLoad();
    }
    // Also emitted when the profile was already the current one, so the caller always hears back
    // unless the fetch failed.
    emit profileLoaded();
}

// The callers in this file hold m_oProfileMutex; deleteLater defers the release to the
// controller's thread.
void VornController::clearProfile()
{
    if (m_pProfile)
        m_pProfile->deleteLater();
    m_pProfile = nullptr;
}

int VornController::profileID() const
{
    // -1 is the same value that loadProfileThread takes to mean no profile.
    return m_pProfile ? m_pProfile->m_nId : -1;
}

} // namespace kestrane
