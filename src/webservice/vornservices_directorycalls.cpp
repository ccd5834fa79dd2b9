/*
 * Five directory calls share one pattern: a static callService builds a call object on the stack
 * that holds references to the caller's outputs and runs callServiceImpl. The overrides post the
 * parameters, read the answer into those outputs, and pass failures on to a Report or an error
 * string; completion drops them. Contact and group look-ups clear the caller's list first and
 * share readRecipients, which turns a "users" array into contact objects. The directory page reads
 * its numeric text fields with a strtol-like parser. The directories call keeps the three known
 * directories, then folds the team's own group into the company list, handing newly allocated
 * objects to the caller's containers.
 */
#include "vornservices_directorycalls.h"

#include "core/vornaccount.h"
#include "recipients/vornenlistmentcontact.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/kswebserviceutilities.h"

#include <limits>

namespace kestrane {

namespace {

// The recipients an answer names, or false (none) when the list nests
// deeper than any real one.
bool readRecipients(const VornAccount& a_oAccount, const rapidjson::Value& a_oAnswer,
                    QList<VornEnlistmentContact*>& a_rRecords)
{
    // An answer without a "users" array leaves a_rRecords as it was (both callers cleared it) and
    // still counts as success: no recipients, no error.
    const rapidjson::Value* pUsers = KSJsonAnswer::member(a_oAnswer, "users");
    if (pUsers && pUsers->IsArray()) {
        bool bTooDeep = false;
        a_rRecords = VornEnlistmentContact::fromJSON(*pUsers, a_oAccount.sLogin, bTooDeep);
        // a_rRecords has already been assigned whatever fromJSON returned; returning false only
        // tells the caller to report the nesting error.
        if (bTooDeep)
            return false;
    }
    return true;
}

} // namespace

// --- Completion ---------------------------------------------------------------

int VornServices_AutoCompleteEnlistment::callService(VornAccount& a_oAccount, const QString& a_sInput,
                                                     QStringList& a_rSuggestions, bool& a_rFromDirectories)
{
    // The references to a_rSuggestions and a_rFromDirectories are held by oCall only while
    // callServiceImpl runs.
    VornServices_AutoCompleteEnlistment oCall(a_oAccount, a_sInput, a_rSuggestions, a_rFromDirectories);
    return oCall.callServiceImpl();
}

VornServices_AutoCompleteEnlistment::VornServices_AutoCompleteEnlistment(VornAccount& a_oAccount,
                                                                         const QString& a_sInput,
                                                                         QStringList& a_rSuggestions,
                                                                         bool& a_rFromDirectories)
    : VornServices_Base(a_oAccount, QStringLiteral("/printer/completeuser")), m_sInput(a_sInput),
      m_rSuggestions(a_rSuggestions), m_rFromDirectories(a_rFromDirectories)
{
}

int VornServices_AutoCompleteEnlistment::setPostParams(KSWebServiceUtilities& a_oRequest)
{
    a_oRequest.addPostParam(QStringLiteral("input"), m_sInput);
    return 0;
}

void VornServices_AutoCompleteEnlistment::emitError(QString)
{
    // A failed completion leaves the suggestions as they were.
}

QStringList VornServices_AutoCompleteEnlistment::suggestions(const rapidjson::Value& a_oAnswer,
                                                             bool& a_bFromDirectories)
{
    QStringList lSuggestions;
    const rapidjson::Value* pDirectories = KSJsonAnswer::member(a_oAnswer, "userFromDirectories");
    // Completion reads two answer forms. A "userFromDirectories" array of objects wins over a
    // plain "users" array of strings, and the flag tells the caller which form was read, even when
    // that array is empty.
    a_bFromDirectories = pDirectories && pDirectories->IsArray();
    if (a_bFromDirectories) {
        for (const rapidjson::Value& oUser : pDirectories->GetArray()) {
            // An entry without an identifier cannot be suggested and is skipped; missing names are
            // allowed.
            if (!KSJsonAnswer::hasString(oUser, "Identifier"))
                continue;
            const QString sLast = KSJsonAnswer::string(oUser, "LastName");
            const QString sFirst = KSJsonAnswer::string(oUser, "FirstName");
            QString sName;
            // With last name Doe and first name Jane the suggestion reads "Doe Jane <jdoe>". With
            // only Jane it is "Jane <jdoe>". With both names empty sName stays empty and trimming
            // leaves "<jdoe>".
            if (!sLast.isEmpty() || !sFirst.isEmpty())
                sName = (sLast + QLatin1Char(' ') + sFirst).trimmed();
            lSuggestions.append(
                (sName + QStringLiteral(" <") + KSJsonAnswer::string(oUser, "Identifier") + QLatin1Char('>'))
                    .trimmed());
        }
        return lSuggestions;
    }
    const rapidjson::Value* pUsers = KSJsonAnswer::member(a_oAnswer, "users");
    if (pUsers && pUsers->IsArray()) {
        for (const rapidjson::Value& oUser : pUsers->GetArray()) {
            // Items of the plain list that are not strings are dropped.
            if (oUser.IsString())
                lSuggestions.append(KSJsonAnswer::text(oUser));
        }
    }
    return lSuggestions;
}

int VornServices_AutoCompleteEnlistment::treatResponse(rapidjson::Document& a_oAnswer)
{
    // The suggestions are replaced wholesale, so an answer with neither array empties them and
    // clears the flag.
    m_rSuggestions = suggestions(a_oAnswer, m_rFromDirectories);
    return 0;
}

// --- Address or tag -------------------------------------------------------------

int VornServices_AddContact::callService(VornAccount& a_oAccount, const QString& a_sContact,
                                         QList<VornEnlistmentContact*>& a_rRecords, const Report& a_fReport)
{
    // Emptied before anything else, so even the early return below leaves no records from an
    // earlier call.
    a_rRecords.clear();
    // Nothing typed names nobody: an empty look-up is never sent, since the
    // service could read it as "everyone I can see".
    if (a_sContact.trimmed().isEmpty())
        return 0;
    VornServices_AddContact oCall(a_oAccount, a_sContact, a_rRecords, a_fReport);
    return oCall.callServiceImpl();
}

VornServices_AddContact::VornServices_AddContact(VornAccount& a_oAccount, const QString& a_sContact,
                                                 QList<VornEnlistmentContact*>& a_rRecords, Report a_fReport)
    : VornServices_Base(a_oAccount, QStringLiteral("/printer/userfromtag")), m_sContact(a_sContact),
      m_rRecords(a_rRecords), m_fReport(std::move(a_fReport))
{
}

int VornServices_AddContact::setPostParams(KSWebServiceUtilities& a_oRequest)
{
    a_oRequest.addPostParam(QStringLiteral("tagorusername"), m_sContact);
    return 0;
}

void VornServices_AddContact::emitError(QString a_sMessage)
{
    report(m_fReport, a_sMessage);
}

int VornServices_AddContact::treatResponse(rapidjson::Document& a_oAnswer)
{
    // Too deep a nesting is turned into a reported error and result 1, even though the answer
    // itself arrived.
    if (!readRecipients(m_rAccount, a_oAnswer, m_rRecords)) {
        emitError(VornEnlistmentContact::tooDeepError());
        return 1;
    }
    return 0;
}

// --- Group ---------------------------------------------------------------------

int VornServices_AddGroup::callService(VornAccount& a_oAccount, int a_nGroup,
                                       QList<VornEnlistmentContact*>& a_rRecords, const Report& a_fReport)
{
    // Cleared here too, so a call that fails before any answer leaves an empty list rather than an
    // earlier result.
    a_rRecords.clear();
    VornServices_AddGroup oCall(a_oAccount, a_nGroup, a_rRecords, a_fReport);
    return oCall.callServiceImpl();
}

VornServices_AddGroup::VornServices_AddGroup(VornAccount& a_oAccount, int a_nGroup,
                                             QList<VornEnlistmentContact*>& a_rRecords, Report a_fReport)
    : VornServices_Base(a_oAccount, QStringLiteral("/printer/userfromgroup")), m_nGroup(a_nGroup),
      m_rRecords(a_rRecords), m_fReport(std::move(a_fReport))
{
}

int VornServices_AddGroup::setPostParams(KSWebServiceUtilities& a_oRequest)
{
    // The group id is posted as its decimal text.
    a_oRequest.addPostParam(QStringLiteral("groupid"), QString::number(m_nGroup));
    return 0;
}

void VornServices_AddGroup::emitError(QString a_sMessage)
{
    report(m_fReport, a_sMessage);
}

int VornServices_AddGroup::treatResponse(rapidjson::Document& a_oAnswer)
{
    if (!readRecipients(m_rAccount, a_oAnswer, m_rRecords)) {
        emitError(VornEnlistmentContact::tooDeepError());
        return 1;
    }
    return 0;
}

// --- Directory page ------------------------------------------------------------

int VornServices_DirectoryContacts::callService(VornAccount& a_oAccount, const QList<QVariant>& a_lQuery,
                                                QList<VornDirectoryEntry*>& a_lEntries, int& a_nTotal,
                                                QString& a_sError)
{
    // The service path is passed in explicitly; the constructor hands it to the base class
    // unchanged.
    VornServices_DirectoryContacts oCall(a_oAccount, QStringLiteral("/printer/directorycontacts"), a_lQuery,
                                         a_lEntries, a_nTotal, a_sError);
    return oCall.callServiceImpl();
}

VornServices_DirectoryContacts::VornServices_DirectoryContacts(VornAccount& a_oAccount, QString a_sPath,
                                                               const QList<QVariant>& a_lQuery,
                                                               QList<VornDirectoryEntry*>& a_lEntries, int& a_nTotal,
                                                               QString& a_sError)
    : VornServices_Base(a_oAccount, std::move(a_sPath)),
      m_lQuery(a_lQuery),
      m_lEntries(a_lEntries),
      m_nTotal(a_nTotal),
      m_sError(a_sError)
{
}

// Saturates instead of overflowing: "  -12abc" gives -12, "abc", "-" or "" give 0, "99999999999"
// gives INT_MAX and "-99999999999" gives INT_MIN. Only ASCII digits count.
int VornServices_DirectoryContacts::leadingNumber(const QString& a_sText)
{
    // What strtol reads: blanks, an optional sign, then decimal digits.
    int i = 0;
    const int nSize = a_sText.size();
    while (i < nSize && a_sText.at(i).isSpace())
        ++i;
    bool bNegative = false;
    if (i < nSize && (a_sText.at(i) == QLatin1Char('-') || a_sText.at(i) == QLatin1Char('+'))) {
        bNegative = a_sText.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 nValue = 0;
    for (; i < nSize && a_sText.at(i) >= QLatin1Char('0') && a_sText.at(i) <= QLatin1Char('9'); ++i) {
        nValue = nValue * 10 + (a_sText.at(i).unicode() - '0');
        // Holding the value at one past INT_MAX keeps the 64-bit sum from overflowing on long
        // digit runs and lets a negated overflow land exactly on INT_MIN; the positive case is cut
        // back to INT_MAX by qBound below.
        if (nValue > std::numeric_limits<int>::max())
            nValue = qint64(std::numeric_limits<int>::max()) + 1;
    }
    if (bNegative)
        nValue = -nValue;
    return int(qBound<qint64>(std::numeric_limits<int>::min(), nValue, std::numeric_limits<int>::max()));
}

QList<int> VornServices_DirectoryContacts::leadingNumbers(const QString& a_sText)
{
    QList<int> lValues;
    // Each comma-separated piece yields one number: "3, 7,x" gives 3, 7, 0, and an empty string
    // gives a single 0.
    for (const QString& sPiece : a_sText.split(QLatin1Char(',')))
        lValues.append(leadingNumber(sPiece));
    return lValues;
}

void VornServices_DirectoryContacts::readEntries(const rapidjson::Value& a_oAnswer,
                                                 QList<VornDirectoryEntry*>& a_lEntries)
{
    const rapidjson::Value* pData = KSJsonAnswer::member(a_oAnswer, "data");
    if (!pData || !pData->IsArray())
        return;
    for (const rapidjson::Value& oContact : pData->GetArray()) {
        // Both the user id and the identifier must be strings; a contact lacking either is left
        // out of the page.
        if (!KSJsonAnswer::hasString(oContact, "EnlistmentUserID") || !KSJsonAnswer::hasString(oContact, "Identifier"))
            continue;
        auto* pEntry = new VornDirectoryEntry();
        // The id arrives as text; text without a leading number gives id 0.
        pEntry->id = leadingNumber(KSJsonAnswer::string(oContact, "EnlistmentUserID"));
        pEntry->identifier = KSJsonAnswer::string(oContact, "Identifier");
        pEntry->firstname = KSJsonAnswer::string(oContact, "FirstName");
        pEntry->lastname = KSJsonAnswer::string(oContact, "LastName");
        if (KSJsonAnswer::hasString(oContact, "Groups"))
            pEntry->setGroups(leadingNumbers(KSJsonAnswer::string(oContact, "Groups")));
        if (KSJsonAnswer::hasString(oContact, "Sources"))
            pEntry->setSources(leadingNumbers(KSJsonAnswer::string(oContact, "Sources")));
        const rapidjson::Value* pTeam = KSJsonAnswer::member(oContact, "sameteam");
        // teamKnown and companyKnown tell an absent or non-boolean flag from a false one; sameteam
        // and samecompany are false whenever their flag is unknown.
        pEntry->teamKnown = pTeam && pTeam->IsBool();
        pEntry->sameteam = pEntry->teamKnown && pTeam->GetBool();
        const rapidjson::Value* pCompany = KSJsonAnswer::member(oContact, "samecompany");
        pEntry->companyKnown = pCompany && pCompany->IsBool();
        pEntry->samecompany = pEntry->companyKnown && pCompany->GetBool();
        a_lEntries.append(pEntry);
    }
}

int VornServices_DirectoryContacts::setPostParams(KSWebServiceUtilities& a_oRequest)
{
    const QVariant oNone;
    // Query positions are 0 search, 1 source, 2 group, 3 sort column, 4 ascending flag, 5 start
    // offset; a shorter list reads the missing positions as the invalid oNone.
    const auto value = [this, &oNone](int a_nIndex) -> const QVariant& {
        return a_nIndex < m_lQuery.size() ? m_lQuery.at(a_nIndex) : oNone;
    };
    a_oRequest.addPostParam(QStringLiteral("search"), value(0).toString());
    a_oRequest.addPostParam(QStringLiteral("source"), QString::number(value(1).toInt()));
    // Only the group tells an absent value from a given one and sends -1 for it. A missing source
    // or start becomes 0, and a missing direction becomes "desc".
    a_oRequest.addPostParam(QStringLiteral("group"), QString::number(value(2).isValid() ? value(2).toInt() : -1));
    a_oRequest.addPostParam(QStringLiteral("sort"), value(3).toString());
    a_oRequest.addPostParam(QStringLiteral("direction"),
                            value(4).toBool() ? QStringLiteral("asc") : QStringLiteral("desc"));
    a_oRequest.addPostParam(QStringLiteral("start"), QString::number(value(5).toInt()));
    // The page size is fixed by PAGE_SIZE; the query cannot change it.
    a_oRequest.addPostParam(QStringLiteral("limit"), QString::number(PAGE_SIZE));
    return 0;
}

void VornServices_DirectoryContacts::emitError(QString a_sMessage)
{
    m_sError = a_sMessage;
}

int VornServices_DirectoryContacts::treatResponse(rapidjson::Document& a_oAnswer)
{
    // Entries are appended to the caller's list, not replacing it. m_nTotal keeps its prior value
    // when the answer has no integer "total".
    readEntries(a_oAnswer, m_lEntries);
    if (KSJsonAnswer::hasInt(a_oAnswer, "total"))
        m_nTotal = KSJsonAnswer::integer(a_oAnswer, "total", m_nTotal);
    return 0;
}

// --- Directories ---------------------------------------------------------------

int VornServices_Directories::callService(VornAccount& a_oAccount, VornDirectories& a_mDirectories,
                                          QString& a_sError)
{
    VornServices_Directories oCall(a_oAccount, QStringLiteral("/printer/directories"), a_sError, a_mDirectories);
    return oCall.callServiceImpl();
}

VornServices_Directories::VornServices_Directories(VornAccount& a_oAccount, QString a_sPath, QString& a_sError,
                                                   VornDirectories& a_mDirectories)
    : VornServices_Base(a_oAccount, std::move(a_sPath)), m_sError(a_sError), m_mDirectories(a_mDirectories)
{
}

// Only an object named "directories" counts, and its members are matched by name. An empty object
// still returns true with nothing added. A false result comes before anything is inserted.
bool VornServices_Directories::readDirectories(const rapidjson::Value& a_oAnswer, VornDirectories& a_mDirectories)
{
    const rapidjson::Value* pDirectories = KSJsonAnswer::member(a_oAnswer, "directories");
    if (!pDirectories || !pDirectories->IsObject())
        return false;
    for (auto it = pDirectories->MemberBegin(); it != pDirectories->MemberEnd(); ++it) {
        const QString sName = KSJsonAnswer::text(it->name);
        int nKey = 0;
        if (sName == QLatin1String("personal"))
            nKey = DirectoryPersonal;
        else if (sName == QLatin1String("team"))
            nKey = DirectoryTeam;
        else if (sName == QLatin1String("company"))
            nKey = DirectoryCompany;
        else
            continue; // a directory this program does not know
        const rapidjson::Value& oDirectory = it->value;
        // Only the team directory keeps a name; mergeTeamGroup builds its label from it.
        const QString sTeamName = nKey == DirectoryTeam ? KSJsonAnswer::string(oDirectory, "name") : QString();
        QList<VornDirectoryGroup*> lGroups;
        const rapidjson::Value* pGroups = KSJsonAnswer::member(oDirectory, "groups");
        if (pGroups && pGroups->IsArray()) {
            for (const rapidjson::Value& oGroup : pGroups->GetArray()) {
                // A group without an integer "value" is skipped; label and description may be
                // missing.
                if (!oGroup.IsObject() || !KSJsonAnswer::hasInt(oGroup, "value"))
                    continue;
                auto* pGroup = new VornDirectoryGroup();
                pGroup->value = KSJsonAnswer::integer(oGroup, "value", 0);
                pGroup->label = KSJsonAnswer::string(oGroup, "label");
                pGroup->description = KSJsonAnswer::string(oGroup, "description");
                lGroups.append(pGroup);
            }
        }
        // A directory named twice keeps its last form; the groups it replaces go.
        if (a_mDirectories.contains(nKey))
            qDeleteAll(a_mDirectories.value(nKey).second);
        // insert replaces any earlier entry under the same key, whose groups were freed just
        // above.
        a_mDirectories.insert(nKey, qMakePair(sTeamName, lGroups));
    }
    return true;
}

// The company list may carry a group labelled "_" plus the team's name, e.g. "_Sales" for team
// Sales. When the team has a group with an empty label, that group takes the label and the company
// copy is deleted, so the group appears once. Only the first match on each side is used. Nothing
// changes when either directory or either group is absent.
void VornServices_Directories::mergeTeamGroup(VornDirectories& a_mDirectories)
{
    if (!a_mDirectories.contains(DirectoryTeam) || !a_mDirectories.contains(DirectoryCompany))
        return;
    // Both keys were checked just above, so operator[] inserts nothing here.
    auto& oTeam = a_mDirectories[DirectoryTeam];
    auto& lCompany = a_mDirectories[DirectoryCompany].second;
    const QString sTeamLabel = QStringLiteral("_%1").arg(oTeam.first);
    int nCompanyIndex = -1;
    for (int i = 0; i < lCompany.size(); ++i) {
        if (lCompany.at(i)->label == sTeamLabel) {
            nCompanyIndex = i;
            break;
        }
    }
    if (nCompanyIndex < 0)
        return;
    for (VornDirectoryGroup* pGroup : oTeam.second) {
        if (pGroup->label.isEmpty()) {
            pGroup->label = sTeamLabel;
            // takeAt removes the pointer from the company list before it is freed, so the list
            // keeps no dangling entry.
            delete lCompany.takeAt(nCompanyIndex);
            return;
        }
    }
}

// The directory list needs no parameters.
int VornServices_Directories::setPostParams(KSWebServiceUtilities&)
{
    return 0;
}

void VornServices_Directories::emitError(QString a_sMessage)
{
    // The message is only stored, for the caller to read after a result of 1.
    m_sError = a_sMessage;
}

int VornServices_Directories::treatResponse(rapidjson::Document& a_oAnswer)
{
    // A missing "directories" object is reported as missing data, and the merge then runs only
    // over a successful read.
    if (!readDirectories(a_oAnswer, m_mDirectories)) {
        emitError(KSWebServiceUtilities::ERROR_MISSING_DATA);
        return 1;
    }
    mergeTeamGroup(m_mDirectories);
    return 0;
}

} // namespace kestrane
