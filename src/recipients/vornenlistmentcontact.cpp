/*
 * Implements the recipient record tree: building records, deep-copying them, owning and freeing
 * children, and recursive queries over a record and everything below it. Each record owns the
 * pointers in m_lChildren, so the destructor and removeContact free whole subtrees and the copy
 * constructor builds fresh child records. The searches and flag checks walk depth-first, looking
 * at a record before its children; findContact compares through addressKey, while contains
 * compares user names exactly.
 */
#include "vornenlistmentcontact.h"

namespace kestrane {

VornEnlistmentContact::VornEnlistmentContact() = default;

VornEnlistmentContact::VornEnlistmentContact(const QString& a_sMail, int a_nId, bool a_bCanAddRights)
    : m_nId(a_nId), m_sUserName(a_sMail), m_bCanAddRights(a_bCanAddRights)
{
}

VornEnlistmentContact::VornEnlistmentContact(const QString& a_sMail, bool a_bOwner)
    : m_sUserName(a_sMail), m_bOwner(a_bOwner), m_bCanAddRights(a_bOwner)
{
}

VornEnlistmentContact::VornEnlistmentContact(const VornEnlistmentContact& a_oOther)
    : m_nId(a_oOther.m_nId),
      m_sUserName(a_oOther.m_sUserName),
      m_bInactive(a_oOther.m_bInactive),
      m_bOwner(a_oOther.m_bOwner),
      m_nIdentityReference(a_oOther.m_nIdentityReference),
      m_nIdentityReferenceTemp(a_oOther.m_nIdentityReferenceTemp),
      m_bPrivate(a_oOther.m_bPrivate),
      m_bPrivateSettable(a_oOther.m_bPrivateSettable),
      m_bTempIdentity(a_oOther.m_bTempIdentity),
      m_nSecurityMode(a_oOther.m_nSecurityMode),
      m_sLang(a_oOther.m_sLang),
      m_eCompany(a_oOther.m_eCompany),
      m_eTeam(a_oOther.m_eTeam),
      m_bAcknowledge(a_oOther.m_bAcknowledge),
      m_nParentId(a_oOther.m_nParentId),
      m_pPublicKeyTemp(a_oOther.m_pPublicKeyTemp),
      m_nPadding(a_oOther.m_nPadding),
      m_bCanAddRights(a_oOther.m_bCanAddRights)
{
    // Each child is copied recursively, so the new tree owns its own records and destroying either
    // tree leaves the other intact.
    for (const VornEnlistmentContact* pChild : a_oOther.m_lChildren)
        m_lChildren.append(new VornEnlistmentContact(*pChild));
}

VornEnlistmentContact::~VornEnlistmentContact()
{
    removeChildren();
}

void VornEnlistmentContact::removeChildren()
{
    qDeleteAll(m_lChildren);
    m_lChildren.clear();
}

VornEnlistmentContact::Belonging VornEnlistmentContact::team() const
{
    // Example: team Unknown with company Outside gives Outside; team Unknown with company Member
    // or Unknown stays Unknown; a known team value is returned as stored, even when the company is
    // Outside.
    return m_eTeam == Belonging::Unknown && m_eCompany == Belonging::Outside ? Belonging::Outside : m_eTeam;
}

VornEnlistmentContact* VornEnlistmentContact::getOwner(const VornEnlistmentContactList& a_oList)
{
    for (VornEnlistmentContact* pContact : a_oList) {
        if (pContact->m_bOwner)
            return pContact;
    }
    return nullptr;
}

bool VornEnlistmentContact::contains(const VornEnlistmentContact* a_pOther) const
{
    // Plain QString equality, so names differing only in case count as different here, unlike
    // findContact.
    if (m_sUserName == a_pOther->m_sUserName)
        return true;
    for (const VornEnlistmentContact* pChild : m_lChildren) {
        if (pChild->contains(a_pOther))
            return true;
    }
    return false;
}

namespace {

VornEnlistmentContact* findByKey(const VornEnlistmentContactList& a_oList, const QString& a_sKey)
{
    for (VornEnlistmentContact* pContact : a_oList) {
        // a_sKey arrives already folded; each stored name is folded again on every comparison.
        if (VornEnlistmentContact::addressKey(pContact->m_sUserName) == a_sKey)
            return pContact;
        if (VornEnlistmentContact* pFound = findByKey(pContact->m_lChildren, a_sKey))
            return pFound;
    }
    return nullptr;
}

} // namespace

VornEnlistmentContact* VornEnlistmentContact::findContact(const VornEnlistmentContactList& a_oList,
                                                          const QString& a_sMail)
{
    return findByKey(a_oList, addressKey(a_sMail));
}

QString VornEnlistmentContact::addressKey(const QString& a_sMail)
{
    // Case folding maps, for example, "ABC" and "abc" to the same key.
    return a_sMail.toCaseFolded();
}

void VornEnlistmentContact::removeContact(VornEnlistmentContact* a_pRecord, VornEnlistmentContactList& a_oList)
{
    // removeOne takes only the first occurrence at this level; once found, the record is deleted
    // with its subtree and the search stops.
    if (a_oList.removeOne(a_pRecord)) {
        delete a_pRecord;
        return;
    }
    for (VornEnlistmentContact* pContact : a_oList)
        removeContact(a_pRecord, pContact->m_lChildren);
}

bool VornEnlistmentContact::childrenHasRights() const
{
    for (const VornEnlistmentContact* pChild : m_lChildren) {
        // A child counts if it is active and may add rights, or if anything below it does, even
        // below an inactive child.
        if ((!pChild->m_bInactive && pChild->m_bCanAddRights) || pChild->childrenHasRights())
            return true;
    }
    return false;
}

bool VornEnlistmentContact::everyoneHasRights() const
{
    // An inactive record passes whatever its flag says; an active one without the right fails its
    // whole subtree. An active leaf with the right returns true.
    if (!m_bInactive && !m_bCanAddRights)
        return false;
    for (const VornEnlistmentContact* pChild : m_lChildren) {
        if (!pChild->everyoneHasRights())
            return false;
    }
    return true;
}

bool VornEnlistmentContact::everyoneIsPrivate() const
{
    // Records whose privacy cannot be set are ignored; only a settable record left non-private
    // fails.
    if (m_bPrivateSettable && !m_bPrivate)
        return false;
    for (const VornEnlistmentContact* pChild : m_lChildren) {
        if (!pChild->everyoneIsPrivate())
            return false;
    }
    return true;
}

bool VornEnlistmentContact::hasTempIdentity(const VornEnlistmentContactList& a_oList)
{
    for (const VornEnlistmentContact* pContact : a_oList) {
        if (pContact->m_bTempIdentity || hasTempIdentity(pContact->m_lChildren))
            return true;
    }
    return false;
}

QStringList VornEnlistmentContact::getMailWithTempID(const VornEnlistmentContactList& a_oList)
{
    QStringList lMails;
    for (const VornEnlistmentContact* pContact : a_oList) {
        // Names are trimmed; children are searched even under a record without a temporary
        // identity, giving pre-order results.
        if (pContact->m_bTempIdentity)
            lMails.append(pContact->m_sUserName.trimmed());
        lMails.append(getMailWithTempID(pContact->m_lChildren));
    }
    return lMails;
}

void VornEnlistmentContact::setCanAddRights(bool a_bValue)
{
    if (!m_bInactive)
        m_bCanAddRights = a_bValue;
}

} // namespace kestrane
