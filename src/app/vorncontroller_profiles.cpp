// Sending profiles: what the controller keeps of the current profile and how
// it applies one on top of the stored document being updated.
#include "vorncontroller.h"

#include "app/vorntasks.h"
#include "options/vornprinterprofile.h"
#include "recipients/vornenlistmentcontact.h"
#include "webservice/vornservices_deleteprofile.h"
#include "webservice/vornservices_profile.h"

#include <QMutexLocker>
#include <QtConcurrent>

namespace kestrane {

void VornController::startProfileLoad(const QString& a_sName, int a_nId)
{
    VornTasks::run([this, a_sName, a_nId] { loadProfileThread(a_sName, a_nId); });
}

void VornController::startProfileDelete(const QString& a_sName, int a_nId)
{
    VornTasks::run([this, a_sName, a_nId] { VornServices_DeleteProfile::callService(this, a_sName, a_nId); });
}

void VornController::getProfileDatas(QMap<QString, QString>& a_oDatas)
{
    a_oDatas.insert(QStringLiteral("candownload"), m_bDownloadable ? QStringLiteral("true") : QStringLiteral("false"));
    a_oDatas.insert(QStringLiteral("canprint"), m_bPrintable ? QStringLiteral("true") : QStringLiteral("false"));
    a_oDatas.insert(QStringLiteral("enlistmentusers"), VornEnlistmentContact::toSimpleJSON(m_lContacts));
}

void VornController::resetConfiguration()
{
    qDeleteAll(m_lContacts);
    m_lContacts.clear();
}

void VornController::loadProfileData()
{
    if (!m_pProfile)
        return;
    for (const VornEnlistmentContact* pContact : m_pProfile->m_lContacts)
        m_lContacts.append(new VornEnlistmentContact(*pContact));
    m_bPrintable = m_pProfile->m_bPrintable;
    m_bDownloadable = m_pProfile->m_bDownloadable;
}

void VornController::postProfileLoad()
{
    if (m_sVersion.isEmpty() || m_sVersion == QLatin1String("0.0"))
        return;
    for (const VornEnlistmentContact* pContact : m_lPreviousContacts)
        m_lContacts.append(new VornEnlistmentContact(*pContact));
    m_bPrintable = m_bStoredPrintable;
    m_bDownloadable = m_bStoredDownloadable;
    m_bTrackData = m_bStoredTrackData;
    m_bForbidReading = m_bStoredForbidReading;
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
        if (VornServices_Profile::callService(this, *pProfile) != 0) {
            pProfile->deleteLater();
            return;
        }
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
