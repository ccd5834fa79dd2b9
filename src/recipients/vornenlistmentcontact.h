#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cryptopp/rsa.h>
#include <cryptopp/secblock.h>
#include <rapidjson/document.h>

#include <memory>

namespace kestrane {

class VornEnlistmentContact;
using VornEnlistmentContactList = QList<VornEnlistmentContact*>;

// One person in the recipient list of a document or transfer: the owner (the
// signed-in sender) or a recipient. Records form a tree: the owner's record
// holds the recipients the sender added as its children, and a recipient
// allowed to share further holds those it added. A record owns its children.
//
// Three text forms: the declaration form (toJSON, the "users" of a
// declaration), the profile form (toSimpleJSON, a profile's "enlistmentusers")
// and the reading form (fromJSON, the "users" of tag, group and document
// answers). The key side (public keys, wrapping of the content keys) lives in
// vornenlistmentcontact_keys.cpp.
class VornEnlistmentContact
{
public:
    VornEnlistmentContact();
    VornEnlistmentContact(const QString& a_sMail, int a_nId, bool a_bCanAddRights);
    // The owner's record also gets the right to add recipients.
    VornEnlistmentContact(const QString& a_sMail, bool a_bOwner);
    // An independent copy of the tree: identity, names, rights and flags;
    // the temporary key is shared, the public key and the wrapped keys are not
    // copied.
    VornEnlistmentContact(const VornEnlistmentContact& a_oOther);
    VornEnlistmentContact& operator=(const VornEnlistmentContact&) = delete;
    ~VornEnlistmentContact();

    // Tree operations.
    void removeChildren();
    // The first top-level record that is the owner, or null.
    static VornEnlistmentContact* getOwner(const VornEnlistmentContactList& a_oList);
    // This record or one below it has other's user name (case-sensitive).
    bool contains(const VornEnlistmentContact* a_pOther) const;
    // Depth-first, each record before its children, by addressKey.
    static VornEnlistmentContact* findContact(const VornEnlistmentContactList& a_oList, const QString& a_sMail);
    // What names a recipient: its address without regard to case. Two
    // addresses are one recipient when their keys are equal.
    static QString addressKey(const QString& a_sMail);
    // Removes the record from whichever list of the tree holds it and
    // destroys it with its subtree.
    static void removeContact(VornEnlistmentContact* a_pRecord, VornEnlistmentContactList& a_oList);
    // Whether the recipient is of the sender's company, of the sender's
    // team ("samecompany", "sameteam"): Unknown where nothing the service
    // answered told (a record made here or from a profile, an answer without
    // the mark).
    enum class Belonging { Unknown, Member, Outside };
    static Belonging belonging(bool a_bMember) { return a_bMember ? Belonging::Member : Belonging::Outside; }
    Belonging company() const { return m_eCompany; }
    // A recipient known to be outside the company is outside the team.
    Belonging team() const;

    bool childrenHasRights() const;
    bool everyoneHasRights() const;
    bool everyoneIsPrivate() const;
    static bool hasTempIdentity(const VornEnlistmentContactList& a_oList);
    static QStringList getMailWithTempID(const VornEnlistmentContactList& a_oList);
    bool getCanAddRights() const { return m_bCanAddRights; }
    // An inactive record keeps its right.
    void setCanAddRights(bool a_bValue);

    // Text forms (vornenlistmentcontact_json.cpp). Every text value goes
    // through a JSON writer, so a quote or backslash stays inside its string.
    static QString toJSON(const VornEnlistmentContactList& a_oList, const VornEnlistmentContact* a_pParent);
    static QString toSimpleJSON(const VornEnlistmentContactList& a_oList);
    static VornEnlistmentContactList fromJSON(const rapidjson::Value& a_oValue, const QString& a_sLogin);
    // The reading form, refusing a list that nests records more than
    // kMaxDepth levels deep: a_bTooDeep is set and the list is empty. Every
    // walk of a tree (copies, wrapping, the written forms, destruction) goes
    // down it recursively, so only a bounded tree may come in from outside;
    // no real chain of sharing comes near the bound.
    static VornEnlistmentContactList fromJSON(const rapidjson::Value& a_oValue, const QString& a_sLogin,
                                              bool& a_bTooDeep);
    static constexpr int kMaxDepth = 100;
    // What the user is told when a list from the service was refused for
    // its depth.
    static QString tooDeepError();
    // A JSON array of user names, "[" then the names separated by ", " then
    // "]": the "users" of the recipients' keys request.
    static QString namesToJSON(const QStringList& a_lNames);

    // Keys (vornenlistmentcontact_keys.cpp).
    // 0 when the Base64 DER SubjectPublicKeyInfo loads, else 1.
    int setPublicKey(const QString& a_sBase64);
    // Replaces the temporary key; on failure an empty key is left in place,
    // so that wrapping for this record fails later.
    int setPublicKeyTemp(const QString& a_sBase64);
    void removePublicKeyTemp();
    // "PKCS1" (exactly) selects PKCS#1 v1.5, anything else OAEP with SHA-256.
    void setPaddingMode(const QString& a_sMode);
    // Wraps the content keys for this record and every record below it; 0,
    // or 1 at the first failure (the records after it are not handled).
    int cryptKeys(const CryptoPP::SecByteBlock& a_oAesKey, const CryptoPP::SecByteBlock& a_oHmacKey, int a_nMode,
                  const CryptoPP::SecByteBlock& a_oProtectedAesKey, const CryptoPP::SecByteBlock& a_oProtectedHmacKey,
                  bool a_bForce);

    enum Padding { PaddingOaepSha256 = 0, PaddingPkcs1v15 = 1 };

    int m_nId = -1;
    QString m_sUserName;
    VornEnlistmentContactList m_lChildren; // owned
    bool m_bInactive = false;
    bool m_bOwner = false;
    quint32 m_nIdentityReference = 0;
    quint32 m_nIdentityReferenceTemp = 0;
    bool m_bPrivate = false;
    bool m_bPrivateSettable = false;
    bool m_bTempIdentity = false;
    int m_nSecurityMode = 0;
    QString m_sLang;
    Belonging m_eCompany = Belonging::Unknown;
    Belonging m_eTeam = Belonging::Unknown;
    bool m_bAcknowledge = false;
    int m_nParentId = -1;
    CryptoPP::RSAFunction m_oPublicKey;
    std::shared_ptr<CryptoPP::RSAFunction> m_pPublicKeyTemp;
    QString m_sAesKey;
    QString m_sHmacKey;
    QString m_sAesKeyTemp;
    QString m_sHmacKeyTemp;
    int m_nPadding = PaddingOaepSha256;
    bool m_bCanAddRights = false;

private:
    static VornEnlistmentContactList readLevel(const rapidjson::Value& a_oValue, const QString& a_sLogin, int a_nDepth,
                                               bool& a_bTooDeep);
};

} // namespace kestrane
