#include "vornenlistmentcontact.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kestrane {

VornEnlistmentContact::VornEnlistmentContact(const QString& a_sEmail, bool a_bOwner)
    : m_sUserName(a_sEmail), m_bOwner(a_bOwner), m_bCanAddRights(a_bOwner)
{
}

VornEnlistmentContact::VornEnlistmentContact(const VornEnlistmentContact& a_oOther)
    : m_sUserName(a_oOther.m_sUserName),
      m_nId(a_oOther.m_nId),
      m_bInactive(a_oOther.m_bInactive),
      m_bOwner(a_oOther.m_bOwner),
      m_bCanAddRights(a_oOther.m_bCanAddRights),
      m_bTempIdentity(a_oOther.m_bTempIdentity),
      m_nIdentityReference(a_oOther.m_nIdentityReference),
      m_nIdentityReferenceTemp(a_oOther.m_nIdentityReferenceTemp),
      m_sLang(a_oOther.m_sLang)
{
    for (const VornEnlistmentContact* pChild : a_oOther.m_lChildren)
        m_lChildren.append(new VornEnlistmentContact(*pChild));
}

VornEnlistmentContact::~VornEnlistmentContact()
{
    qDeleteAll(m_lChildren);
}

VornEnlistmentContact* VornEnlistmentContact::getOwner(const QList<VornEnlistmentContact*>& a_oList)
{
    for (VornEnlistmentContact* pContact : a_oList) {
        if (pContact->m_bOwner)
            return pContact;
    }
    return nullptr;
}

QString VornEnlistmentContact::toSimpleJSON(QList<VornEnlistmentContact*>& a_oContacts)
{
    QJsonArray oArray;
    for (const VornEnlistmentContact* pContact : a_oContacts) {
        oArray.append(QJsonObject{{QStringLiteral("username"), pContact->m_sUserName},
                                  {QStringLiteral("id"), pContact->m_nId},
                                  {QStringLiteral("canAddRights"), pContact->m_bCanAddRights}});
    }
    return QString::fromUtf8(QJsonDocument(oArray).toJson(QJsonDocument::Compact));
}

} // namespace kestrane
