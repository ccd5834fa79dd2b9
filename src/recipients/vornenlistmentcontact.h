#pragma once

#include <QList>
#include <QString>

namespace kestrane {

// One recipient, or the sender's own record (the owner), in a tree: the owner
// holds the other recipients as its children.
class VornEnlistmentContact
{
public:
    VornEnlistmentContact(const QString& a_sEmail, bool a_bOwner);
    VornEnlistmentContact(const VornEnlistmentContact& a_oOther);
    VornEnlistmentContact& operator=(const VornEnlistmentContact&) = delete;
    ~VornEnlistmentContact();

    // The first record of the list that is the owner, or null.
    static VornEnlistmentContact* getOwner(const QList<VornEnlistmentContact*>& a_oList);
    // The "enlistmentusers" text of a profile: username, id and canAddRights per recipient.
    static QString toSimpleJSON(QList<VornEnlistmentContact*>& a_oContacts);

    QString m_sUserName;
    int m_nId = -1;
    QList<VornEnlistmentContact*> m_lChildren;
    bool m_bInactive = false;
    bool m_bOwner = false;
    bool m_bCanAddRights = false;
    bool m_bTempIdentity = false;
    int m_nIdentityReference = 0;
    int m_nIdentityReferenceTemp = 0;
    QString m_sLang;
};

} // namespace kestrane
