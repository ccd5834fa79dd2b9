/*
 * Puts a document's options into one text form from three sources: the service's JSON answer, a
 * declaration's parameters, or one side of a draft. It then compares two such states.
 * fromDeclaration rebuilds the answer's JSON from its parameters and passes it through fromAnswer,
 * and fromDraft writes the same texts, so equal options give equal members whichever way they
 * came. A member is compared only when both states hold it, and recipients only when both read a
 * list. So a state lacking either never reports a change to it. changes() turns the differences
 * into sentences: recipients first, then options in screen order, then at most one sentence for
 * new content.
 */
#include "vorndocumentstate.h"

#include "protection/vorndocumentdraft.h"
#include "recipients/vornenlistmentcontact.h"
#include "webservice/ksjsonanswer.h"
#include "widgets/ksoutsidetext.h"

#include <QDateTime>

#include <utility>
#include <vector>

namespace kestrane {

namespace {

// These are kept only when the answer gives them as strings; a member of another type stays
// unknown rather than taking a default.
const char* const kTextMembers[] = {"title", "version", "description", "hmac"};
// These are kept only when the answer gives a JSON boolean; fromDeclaration and fromDraft turn
// their values into the same "true"/"false" texts.
const char* const kRightMembers[] = {"downloadable", "printable", "trackdata", "forbidreading"};

// A bound of the period: a text of decimal digits, or an integer taken by its
// low 32 bits, as the options' reader takes it.
bool periodBound(const rapidjson::Value& a_oValue, quint32& a_rnSeconds)
{
    // A text that toUInt cannot read in base 10, or that overflows 32 bits, fails, and the period
    // is left unknown.
    if (a_oValue.IsString()) {
        bool bOk = false;
        a_rnSeconds = KSJsonAnswer::text(a_oValue).toUInt(&bOk, 10);
        return bOk;
    }
    // IsInt64 is tested first, so a negative integer lands here: -1 keeps its low 32 bits and
    // becomes 4294967295, as fromDraft's quint32 cast of -1 would.
    if (a_oValue.IsInt64()) {
        a_rnSeconds = static_cast<quint32>(a_oValue.GetInt64() & 0xFFFFFFFF);
        return true;
    }
    if (a_oValue.IsUint64()) {
        a_rnSeconds = static_cast<quint32>(a_oValue.GetUint64() & 0xFFFFFFFF);
        return true;
    }
    return false;
}

// A missing member, or one that is not a boolean, an integer or the text "true", reads as false;
// any non-zero integer reads as true.
bool flag(const rapidjson::Value& a_oObject, const char* a_sName)
{
    const rapidjson::Value* pValue = KSJsonAnswer::member(a_oObject, a_sName);
    if (!pValue)
        return false;
    if (pValue->IsBool())
        return pValue->GetBool();
    if (pValue->IsInt())
        return pValue->GetInt() != 0;
    return pValue->IsString() && KSJsonAnswer::text(*pValue) == QLatin1String("true");
}

// Names set into a sentence: each isolated, at most ten, then an ellipsis.
QString names(const QStringList& a_lNames)
{
    // Twelve names show as the first ten, then an ellipsis; an empty list gives an empty text.
    constexpr int kMost = 10;
    QStringList lShown;
    for (int i = 0; i < a_lNames.size() && i < kMost; ++i)
        lShown << KSOutsideText::isolated(a_lNames.at(i));
    if (a_lNames.size() > kMost)
        lShown << QStringLiteral("…");
    return lShown.join(QStringLiteral(", "));
}

QString boolText(bool a_bValue)
{
    return a_bValue ? QStringLiteral("true") : QStringLiteral("false");
}

// The seconds are taken as UTC and shown in local time, in a format the translation may change.
QString dateText(quint32 a_nSeconds)
{
    return QDateTime::fromSecsSinceEpoch(a_nSeconds, Qt::UTC)
        .toLocalTime()
        .toString(VornDocumentState::tr("dd/MM/yyyy HH'h'mm", "date and time format of a consultation period"));
}

} // namespace

VornDocumentState VornDocumentState::fromAnswer(const rapidjson::Value& a_oAnswer)
{
    VornDocumentState oState;
    // A non-object answer gives a state with no member and no recipient list, which isEmpty()
    // reports as empty.
    if (!a_oAnswer.IsObject())
        return oState;
    for (const char* sName : kTextMembers) {
        if (KSJsonAnswer::hasString(a_oAnswer, sName))
            oState.m_mMembers.insert(QLatin1String(sName), KSJsonAnswer::string(a_oAnswer, sName));
    }
    for (const char* sName : kRightMembers) {
        const rapidjson::Value* pValue = KSJsonAnswer::member(a_oAnswer, sName);
        if (pValue && pValue->IsBool())
            oState.m_mMembers.insert(QLatin1String(sName), pValue->GetBool() ? QStringLiteral("true")
                                                                             : QStringLiteral("false"));
    }
    // Without a mode the document has none: the options' reader takes 0.
    oState.m_mMembers.insert(QStringLiteral("securitymode"),
                             QString::number(KSJsonAnswer::integer(a_oAnswer, "securitymode", 0)));
    // An empty array still sets the member, to an empty text, which is what fromDraft writes for
    // no keywords; non-string entries are dropped.
    if (const rapidjson::Value* pTags = KSJsonAnswer::member(a_oAnswer, "tags"); pTags && pTags->IsArray()) {
        QStringList lTags;
        for (const rapidjson::Value& oTag : pTags->GetArray()) {
            if (oTag.IsString())
                lTags << KSJsonAnswer::text(oTag);
        }
        oState.m_mMembers.insert(QStringLiteral("tags"), lTags.join(QLatin1Char('\n')));
    }
    const rapidjson::Value* pPeriod = KSJsonAnswer::member(a_oAnswer, "period");
    quint32 nStart = 0;
    quint32 nEnd = 0;
    // The period is stored only when the array has exactly two readable bounds, as "start end" in
    // seconds (for example "100 200"); otherwise it stays unknown and is never compared.
    if (pPeriod && pPeriod->IsArray() && pPeriod->Size() == 2 && periodBound((*pPeriod)[0], nStart)
        && periodBound((*pPeriod)[1], nEnd))
        oState.m_mMembers.insert(QStringLiteral("period"), QStringLiteral("%1 %2").arg(nStart).arg(nEnd));
    // Only an array marks the recipients as known; without one this state makes no claim about
    // them.
    if (const rapidjson::Value* pUsers = KSJsonAnswer::member(a_oAnswer, "users"); pUsers && pUsers->IsArray())
        oState.readUsers(*pUsers);
    return oState;
}

VornDocumentState VornDocumentState::fromDeclaration(const QMap<QString, QString>& a_mParams)
{
    // The declaration's parameters set as the answer would give them back.
    rapidjson::Document oAnswer;
    oAnswer.SetObject();
    auto& rAllocator = oAnswer.GetAllocator();
    const auto add = [&](const char* a_sName, rapidjson::Value&& a_oValue) {
        oAnswer.AddMember(rapidjson::StringRef(a_sName), a_oValue, rAllocator);
    };
    for (const char* sName : kTextMembers) {
        const auto it = a_mParams.constFind(QLatin1String(sName));
        if (it != a_mParams.cend()) {
            // The allocator-taking constructor copies the UTF-8 bytes, which is needed because
            // oText ends with this iteration.
            const QByteArray oText = it->toUtf8();
            add(sName, rapidjson::Value(oText.constData(), static_cast<rapidjson::SizeType>(oText.size()), rAllocator));
        }
    }
    for (const char* sName : kRightMembers) {
        const auto it = a_mParams.constFind(QLatin1String(sName));
        // Any value other than the text "true" declares the right as off.
        if (it != a_mParams.cend())
            add(sName, rapidjson::Value(*it == QLatin1String("true")));
    }
    add("securitymode", rapidjson::Value(a_mParams.value(QStringLiteral("securitymode")).toInt()));
    for (const char* sName : {"tags", "period", "users"}) {
        const auto it = a_mParams.constFind(QLatin1String(sName));
        if (it == a_mParams.cend())
            continue;
        rapidjson::Document oValue;
        // These parameters carry JSON text; one that does not parse is left out, so that member
        // stays unknown.
        if (!KSJsonAnswer::parse(*it, oValue))
            continue;
        // The value is deep-copied into oAnswer's allocator because oValue is destroyed at the end
        // of the iteration.
        add(sName, rapidjson::Value(oValue, rAllocator));
    }
    return fromAnswer(oAnswer);
}

VornDocumentState VornDocumentState::fromDraft(const VornDocumentDraft& a_oDraft, DraftSide a_eSide)
{
    // In the forms fromAnswer() gives them.
    const bool bGiven = a_eSide == DraftSide::Given;
    // Title, version, description and integrity value are never set, so every comparison with this
    // state skips them.
    VornDocumentState oState;
    auto& m = oState.m_mMembers;
    m.insert(QStringLiteral("printable"), boolText(bGiven ? a_oDraft.bStoredPrintable : a_oDraft.bPrintable));
    m.insert(QStringLiteral("downloadable"),
             boolText(bGiven ? a_oDraft.bStoredDownloadable : a_oDraft.bDownloadable));
    m.insert(QStringLiteral("trackdata"), boolText(bGiven ? a_oDraft.bStoredTrackData : a_oDraft.bTrackData));
    m.insert(QStringLiteral("forbidreading"),
             boolText(bGiven ? a_oDraft.bStoredForbidReading : a_oDraft.bForbidReading));
    m.insert(QStringLiteral("securitymode"),
             QString::number(bGiven ? a_oDraft.nStoredSecurityMode : a_oDraft.nSecurityMode));
    m.insert(QStringLiteral("tags"), (bGiven ? a_oDraft.lGivenTags : a_oDraft.lTags).join(QLatin1Char('\n')));
    const QDateTime& oStart = bGiven ? a_oDraft.oGivenPeriodStart : a_oDraft.oPeriodStart;
    const QDateTime& oEnd = bGiven ? a_oDraft.oGivenPeriodEnd : a_oDraft.oPeriodEnd;
    // An invalid bound leaves the period unknown; the quint32 casts keep the low 32 bits, as
    // periodBound does.
    if (oStart.isValid() && oEnd.isValid())
        m.insert(QStringLiteral("period"), QStringLiteral("%1 %2")
                                               .arg(static_cast<quint32>(oStart.toSecsSinceEpoch()))
                                               .arg(static_cast<quint32>(oEnd.toSecsSinceEpoch())));
    // This always marks the recipients as known, even for an empty list.
    oState.readRecords(bGiven ? a_oDraft.lPreviousContacts : a_oDraft.lContacts);
    return oState;
}

// The tree is walked depth-first with a stack. Each level is pushed reversed so that pops follow
// list order: A (children B, C) then D gives A, B, C, D.
void VornDocumentState::readRecords(const QList<VornEnlistmentContact*>& a_lRecords)
{
    m_bUsers = true;
    std::vector<std::pair<const VornEnlistmentContact*, QString>> lRecords;
    for (auto it = a_lRecords.crbegin(); it != a_lRecords.crend(); ++it)
        lRecords.emplace_back(*it, QString());
    while (!lRecords.empty()) {
        // The pair is copied out before pop_back, because pop_back destroys the element.
        const auto [pRecord, sParent] = lRecords.back();
        lRecords.pop_back();
        Recipient oRecipient;
        oRecipient.sName = pRecord->m_sUserName;
        oRecipient.sParent = sParent;
        oRecipient.bCanAddRights = pRecord->m_bCanAddRights;
        oRecipient.bAcknowledge = pRecord->m_bAcknowledge;
        // Keys ignore case, so two records differing only in case are one recipient: the later
        // record wins, and the first one keeps its place in the order.
        const QString sKey = VornEnlistmentContact::addressKey(oRecipient.sName);
        if (!m_mRecipients.contains(sKey))
            m_lOrder << sKey;
        m_mRecipients.insert(sKey, oRecipient);
        for (auto it = pRecord->m_lChildren.crbegin(); it != pRecord->m_lChildren.crend(); ++it)
            lRecords.emplace_back(*it, sKey);
    }
}

// A whole list is read before any child list, and child lists come off the stack last first: A
// (child A1) and D (child D1) give A, D, D1, A1.
void VornDocumentState::readUsers(const rapidjson::Value& a_oUsers)
{
    m_bUsers = true;
    // Walked with a list of its own: the depth is the service's to choose.
    std::vector<std::pair<const rapidjson::Value*, QString>> lLists{{&a_oUsers, QString()}};
    while (!lLists.empty()) {
        const auto [pUsers, sParent] = lLists.back();
        lLists.pop_back();
        if (!pUsers->IsArray())
            continue;
        for (const rapidjson::Value& oUser : pUsers->GetArray()) {
            // A user without a text username is skipped together with its whole subtree.
            if (!KSJsonAnswer::hasString(oUser, "username"))
                continue;
            Recipient oRecipient;
            oRecipient.sName = KSJsonAnswer::string(oUser, "username");
            oRecipient.sParent = sParent;
            oRecipient.bCanAddRights = flag(oUser, "canaddrights");
            oRecipient.bAcknowledge = flag(oUser, "acknowledge");
            const QString sKey = VornEnlistmentContact::addressKey(oRecipient.sName);
            if (!m_mRecipients.contains(sKey))
                m_lOrder << sKey;
            m_mRecipients.insert(sKey, oRecipient);
            if (const rapidjson::Value* pChildren = KSJsonAnswer::member(oUser, "children"))
                lLists.emplace_back(pChildren, sKey);
        }
    }
}

// A member the declaration lacks keeps this state's value; declared recipients replace the old
// ones as a whole.
void VornDocumentState::takeDeclared(const VornDocumentState& a_oDeclared)
{
    for (auto it = a_oDeclared.m_mMembers.cbegin(); it != a_oDeclared.m_mMembers.cend(); ++it)
        m_mMembers.insert(it.key(), it.value());
    if (a_oDeclared.m_bUsers) {
        m_bUsers = true;
        m_mRecipients = a_oDeclared.m_mRecipients;
        m_lOrder = a_oDeclared.m_lOrder;
    }
}

bool VornDocumentState::sameAs(const VornDocumentState& a_oOther) const
{
    for (auto it = m_mMembers.cbegin(); it != m_mMembers.cend(); ++it) {
        const auto itOther = a_oOther.m_mMembers.constFind(it.key());
        if (itOther != a_oOther.m_mMembers.cend() && *itOther != it.value())
            return false;
    }
    // Recipient equality ignores sName, so a name that differs only in case is no difference.
    return !m_bUsers || !a_oOther.m_bUsers || m_mRecipients == a_oOther.m_mRecipients;
}

QStringList VornDocumentState::changesTo(const VornDocumentState& a_oNow) const
{
    return changes(a_oNow, nullptr);
}

QStringList VornDocumentState::changesNotIn(const VornDocumentState& a_oNow, const VornDocumentState& a_oHeld) const
{
    return changes(a_oNow, &a_oHeld);
}

QStringList VornDocumentState::changes(const VornDocumentState& a_oNow, const VornDocumentState* a_pHeld) const
{
    QStringList lChanges;
    if (m_bUsers && a_oNow.m_bUsers)
        lChanges << recipientChanges(a_oNow, a_pHeld && a_pHeld->m_bUsers ? a_pHeld : nullptr);
    // The members in the order a user meets them on the screen.
    for (const char* sName : {"printable", "downloadable", "period", "tags", "forbidreading", "trackdata",
                              "securitymode", "title", "description"}) {
        const QString sKey = QLatin1String(sName);
        const auto itThen = m_mMembers.constFind(sKey);
        const auto itNow = a_oNow.m_mMembers.constFind(sKey);
        if (itThen == m_mMembers.cend() || itNow == a_oNow.m_mMembers.cend() || *itThen == *itNow)
            continue;
        // When the held state lacks the member, the default is the old value, which already
        // differs, so the change is told.
        if (a_pHeld && a_pHeld->m_mMembers.value(sKey, *itThen) == *itNow)
            continue;
        lChanges << memberChange(sKey, *itNow);
    }
    // New content: its version and integrity value.
    for (const char* sName : {"version", "hmac"}) {
        const auto itThen = m_mMembers.constFind(QLatin1String(sName));
        const auto itNow = a_oNow.m_mMembers.constFind(QLatin1String(sName));
        // Either member differing gives the one sentence, and the held state never filters it.
        if (itThen != m_mMembers.cend() && itNow != a_oNow.m_mMembers.cend() && *itThen != *itNow) {
            lChanges << tr("Une nouvelle version du document a été envoyée.");
            break;
        }
    }
    return lChanges;
}

QStringList VornDocumentState::recipientChanges(const VornDocumentState& a_oNow, const VornDocumentState* a_pHeld) const
{
    // What a_pHeld holds already as a_oNow has it is no change left to tell.
    const auto held = [a_pHeld](const QString& a_sKey, const Recipient* a_pNow) {
        if (!a_pHeld)
            return false;
        const auto it = a_pHeld->m_mRecipients.constFind(a_sKey);
        // For a recipient present now, it is held when the held state has it with the same parent
        // and rights; for a removed one (null), it is held when the held state lacks it too.
        return a_pNow ? it != a_pHeld->m_mRecipients.cend() && *it == *a_pNow : it == a_pHeld->m_mRecipients.cend();
    };
    QStringList lAdded;
    QStringList lRemoved;
    QStringList lChanged;
    for (const QString& sKey : a_oNow.m_lOrder) {
        const Recipient oNow = a_oNow.m_mRecipients.value(sKey);
        const auto it = m_mRecipients.constFind(sKey);
        // Only an addition or a change can be filtered out; an unchanged recipient reaches neither
        // list.
        if ((it == m_mRecipients.cend() || *it != oNow) && held(sKey, &oNow))
            continue;
        if (it == m_mRecipients.cend())
            lAdded << oNow.sName;
        else if (*it != oNow)
            lChanged << oNow.sName;
    }
    for (const QString& sKey : m_lOrder) {
        if (!a_oNow.m_mRecipients.contains(sKey) && !held(sKey, nullptr))
            lRemoved << m_mRecipients.value(sKey).sName;
    }
    // There are at most three sentences, in the order added, removed, changed.
    QStringList lChanges;
    if (!lAdded.isEmpty())
        lChanges << tr("Destinataires ajoutés : %1").arg(names(lAdded));
    if (!lRemoved.isEmpty())
        lChanges << tr("Destinataires retirés : %1").arg(names(lRemoved));
    if (!lChanged.isEmpty())
        lChanges << tr("Destinataires dont les droits ont changé : %1").arg(names(lChanged));
    return lChanges;
}

// With a_sWhat "A", changes ["x", "y"] and a_sThen "B", this gives "A\n– x\n– y\n\nB"; with no
// changes, only a blank line separates A and B.
QString VornDocumentState::changesNotice(const QString& a_sWhat, const QStringList& a_lChanges, const QString& a_sThen)
{
    QString sText = a_sWhat;
    for (const QString& sChange : a_lChanges)
        sText += QStringLiteral("\n– ") + sChange;
    return sText + QStringLiteral("\n\n") + a_sThen;
}

QString VornDocumentState::memberChange(const QString& a_sName, const QString& a_sNow) const
{
    const bool bOn = a_sNow == QLatin1String("true");
    if (a_sName == QLatin1String("printable"))
        return bOn ? tr("L'impression est maintenant autorisée.") : tr("L'impression est maintenant interdite.");
    if (a_sName == QLatin1String("downloadable"))
        return bOn ? tr("Le téléchargement est maintenant autorisé.")
                   : tr("Le téléchargement est maintenant interdit.");
    if (a_sName == QLatin1String("forbidreading"))
        return bOn ? tr("La lecture du document est maintenant interdite.")
                   : tr("La lecture du document est de nouveau permise.");
    if (a_sName == QLatin1String("trackdata"))
        return bOn ? tr("Le suivi des consultations est maintenant activé.")
                   : tr("Le suivi des consultations est maintenant désactivé.");
    if (a_sName == QLatin1String("period")) {
        // A missing bound reads as 0 and is shown as the epoch in local time.
        const QStringList lBounds = a_sNow.split(QLatin1Char(' '));
        return tr("Période de consultation : du %1 au %2")
            .arg(dateText(lBounds.value(0).toUInt()), dateText(lBounds.value(1).toUInt()));
    }
    if (a_sName == QLatin1String("tags"))
        return a_sNow.isEmpty() ? tr("Mots-clés : aucun")
                                : tr("Mots-clés : %1").arg(names(a_sNow.split(QLatin1Char('\n'))));
    if (a_sName == QLatin1String("securitymode"))
        return tr("La protection des destinataires sans compte a changé.");
    if (a_sName == QLatin1String("title"))
        return tr("Titre : %1").arg(KSOutsideText::isolated(a_sNow));
    // This is reached for "description", the last name changes() passes.
    return tr("La description a changé.");
}

} // namespace kestrane
