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
#include <QtConcurrent>

namespace kestrane {

void VornController::startProfileLoad(const QString& a_sName, int a_nId)
{
    VornTasks::run([this, a_sName, a_nId] { loadProfileThread(a_sName, a_nId); });
}

void VornController::startProfileDelete(const QString& a_sName, int a_nId)
{
    VornTasks::run([this, a_sName, a_nId] { deleteProfile(a_sName, a_nId); });
}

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

void VornController::getProfileDatas(QMap<QString, QString>& a_oDatas)
{
    a_oDatas.insert(QStringLiteral("candownload"),
                    m_oDocument.bDownloadable ? QStringLiteral("true") : QStringLiteral("false"));
    a_oDatas.insert(QStringLiteral("canprint"),
                    m_oDocument.bPrintable ? QStringLiteral("true") : QStringLiteral("false"));
    a_oDatas.insert(QStringLiteral("enlistmentusers"), VornEnlistmentContact::toSimpleJSON(m_oDocument.lContacts));
}

void VornController::resetConfiguration()
{
    qDeleteAll(m_oDocument.lContacts);
    m_oDocument.lContacts.clear();
}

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

bool updatesStoredDocument(const QString& a_sVersion)
{
    return !a_sVersion.isEmpty() && a_sVersion != QLatin1String("0.0");
}

// Every recipient below the lists, the sender left out: its address's key
// and whether it may share further.
void addRecipients(const QList<VornEnlistmentContact*>& a_lContacts, QStringList& a_lOut)
{
    for (const VornEnlistmentContact* pContact : a_lContacts) {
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
    startingRights(bPrintable, bDownloadable);
    if (m_pProfile) {
        addRecipients(m_pProfile->m_lContacts, lGiven);
        bPrintable = m_pProfile->m_bPrintable;
        bDownloadable = m_pProfile->m_bDownloadable;
    }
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
    if (m_oDocument.oPeriodStart != m_oDocument.oGivenPeriodStart
        || m_oDocument.oPeriodEnd != m_oDocument.oGivenPeriodEnd)
        lChoices << tr("la période de consultation");
    if (m_oDocument.lTags != m_oDocument.lGivenTags)
        lChoices << tr("les mots-clés");
    return lChoices;
}

bool VornController::confirmReplacingChoices(const std::function<QString(const QString&)>& a_fQuestion,
                                             const QString& a_sYes, QWidget* a_pParent,
                                             Replacing a_eReplacing) const
{
    QStringList lChoices = choicesByHand();
    if (a_eReplacing == Replacing::Document)
        lChoices << documentFieldsByHand();
    if (lChoices.isEmpty())
        return true;
    KSMessageBoxYN oQuestion(a_fQuestion(lChoices.join(QStringLiteral(", "))), a_sYes, tr("Annuler"), a_pParent);
    oQuestion.setSafeAnswerNo();
    return oQuestion.exec() == QDialog::Accepted;
}

void VornController::forgetProfile()
{
    QMutexLocker oLock(&m_oProfileMutex);
    clearProfile();
}

void VornController::postProfileLoad()
{
    if (!updatesStoredDocument(m_oDocument.sVersion))
        return;
    for (const VornEnlistmentContact* pContact : m_oDocument.lPreviousContacts)
        m_oDocument.lContacts.append(new VornEnlistmentContact(*pContact));
    m_oDocument.bPrintable = m_oDocument.bStoredPrintable;
    m_oDocument.bDownloadable = m_oDocument.bStoredDownloadable;
    m_oDocument.bTrackData = m_oDocument.bStoredTrackData;
    m_oDocument.bForbidReading = m_oDocument.bStoredForbidReading;
}

void VornController::loadProfileThread(const QString& a_sName, int a_nId)
{
    QMutexLocker oLock(&m_oProfileMutex);
    const bool bSame = m_pProfile ? m_pProfile->m_nId == a_nId : a_nId == -1;
    if (!bSame && a_nId == -1) {
        resetConfiguration();
        postProfileLoad();
        clearProfile();
    } else if (!bSame) {
        auto* pProfile = new VornPrinterProfile(a_sName, a_nId);
        // Released on the interface thread, like the profile it replaces.
        pProfile->moveToThread(thread());
        rapidjson::Document oAnswer;
        if (VornServices_Profile::callService(account(), a_sName, a_nId, oAnswer,
                                              [this](const QString& a_sText) { emit loadProfileError(a_sText); })
            != 0) {
            pProfile->deleteLater();
            return;
        }
        pProfile->fill(oAnswer, this);
        clearProfile();
        m_pProfile = pProfile;
        resetConfiguration();
        loadProfileData();
        postProfileLoad();
    }
    emit profileLoaded();
}

void VornController::clearProfile()
{
    if (m_pProfile)
        m_pProfile->deleteLater();
    m_pProfile = nullptr;
}

int VornController::profileID() const
{
    return m_pProfile ? m_pProfile->m_nId : -1;
}

} // namespace kestrane
