#pragma once

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <rapidjson/document.h>

namespace kestrane {

struct VornDocumentDraft;
class VornEnlistmentContact;

// What the service holds of a document's options, in one form whether it was
// read from the service's answer ("/printer/documentsecurity") or taken from
// the parameters of a declaration made to it: title, version, integrity
// value, description, keywords, the four rights, the protection mode, the
// consultation period and the recipients (who, under whom, with which
// rights), each recipient named by its address without regard to case, as
// the recipients editor names it (VornEnlistmentContact::addressKey). What
// the user last saw of a stored document is kept in this form; a
// declaration over that document (a MANAGE update, a print job sent as its
// new version) first compares it with what the service holds
// (VornController::storedDocumentAsSeen) and tells the user what changed.
class VornDocumentState
{
    Q_DECLARE_TR_FUNCTIONS(kestrane::VornDocumentState)

public:
    // The options that an answer of the document's options holds; members
    // missing or of another type are left unknown.
    static VornDocumentState fromAnswer(const rapidjson::Value& a_oAnswer);
    // The options that a declaration's parameters (as sent) set.
    static VornDocumentState fromDeclaration(const QMap<QString, QString>& a_mParams);
    // The options a print job's steps hold of the stored document it sends
    // a new version of (rights, protection mode, period, keywords,
    // recipients; the title, the version and the content are the job's
    // own): as the stored document gave them (Given), or as the user has
    // them in hand (InHand).
    enum class DraftSide
    {
        Given,
        InHand
    };
    static VornDocumentState fromDraft(const VornDocumentDraft& a_oDraft, DraftSide a_eSide);

    bool isEmpty() const { return m_mMembers.isEmpty() && !m_bUsers; }
    // This state, then a declaration over it: the service keeps, member by
    // member, the latest value declared.
    void takeDeclared(const VornDocumentState& a_oDeclared);
    // No member that both states know differs.
    bool sameAs(const VornDocumentState& a_oOther) const;
    // What changed from this state to a_oNow, in the user's words, one
    // sentence each; empty when nothing did.
    QStringList changesTo(const VornDocumentState& a_oNow) const;
    // The same, leaving out what a_oHeld already holds as a_oNow has it: of
    // the changes the user made in hand, those that what the service holds
    // does not carry.
    QStringList changesNotIn(const VornDocumentState& a_oNow, const VornDocumentState& a_oHeld) const;
    // What the user reads of a change made meanwhile: a_sWhat, those
    // sentences one line each after a dash, then a_sThen.
    static QString changesNotice(const QString& a_sWhat, const QStringList& a_lChanges, const QString& a_sThen);

private:
    // A recipient as far as the options go: its address as given, who added
    // it (the key of that one's address), and its rights.
    struct Recipient
    {
        QString sName;
        QString sParent;
        bool bCanAddRights = false;
        bool bAcknowledge = false;
        bool operator==(const Recipient& a_oOther) const
        {
            return sParent == a_oOther.sParent && bCanAddRights == a_oOther.bCanAddRights
                   && bAcknowledge == a_oOther.bAcknowledge;
        }
        bool operator!=(const Recipient& a_oOther) const { return !(*this == a_oOther); }
    };

    void readUsers(const rapidjson::Value& a_oUsers);
    void readRecords(const QList<VornEnlistmentContact*>& a_lRecords);
    QStringList changes(const VornDocumentState& a_oNow, const VornDocumentState* a_pHeld) const;
    QStringList recipientChanges(const VornDocumentState& a_oNow, const VornDocumentState* a_pHeld) const;
    QString memberChange(const QString& a_sName, const QString& a_sNow) const;

    // Each option by its member's name, as a text ("true"/"false" for a
    // right, the keywords one a line, the period's bounds in seconds).
    QMap<QString, QString> m_mMembers;
    bool m_bUsers = false;
    // By the key of their address, in the order the tree gives them.
    QMap<QString, Recipient> m_mRecipients;
    QStringList m_lOrder;
};

} // namespace kestrane
