// Sending profiles: what the controller keeps of the current profile and how
// it applies one on top of the stored document being updated.
#include "vorncontroller.h"

#include "options/vornprinterprofile.h"
#include "recipients/vornenlistmentcontact.h"

namespace kestrane {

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

int VornController::profileID() const
{
    return m_pProfile ? m_pProfile->m_nId : -1;
}

} // namespace kestrane
