#pragma once

// The look-ups made while the user chooses recipients: completion of a typed
// text, a typed address or tag, a directory group, a page of the directory
// browser and the list of the user's directories. All of them run on a pool
// thread and block it until the answer has been handled.
#include "recipients/vorndirectoryentry.h"
#include "webservice/vornservices_base.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kestrane {

class VornEnlistmentContact;

// "/printer/completeuser": suggestions for a typed text. A failure reports
// nothing.
class VornServices_AutoCompleteEnlistment : public VornServices_Base
{
public:
    // 0 with the suggestions (a_rFromDirectories true when they came from
    // the directories); 1 otherwise.
    static int callService(VornAccount& a_oAccount, const QString& a_sInput, QStringList& a_rSuggestions,
                           bool& a_rFromDirectories);

    VornServices_AutoCompleteEnlistment(VornAccount& a_oAccount, const QString& a_sInput,
                                        QStringList& a_rSuggestions, bool& a_rFromDirectories);

    // The suggestions of an answer; a_bFromDirectories tells which list they
    // came from.
    static QStringList suggestions(const rapidjson::Value& a_oAnswer, bool& a_bFromDirectories);

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    QString m_sInput;
    QStringList& m_rSuggestions;
    bool& m_rFromDirectories;
};

// "/printer/userfromtag": the recipients behind a typed address or tag.
class VornServices_AddContact : public VornServices_Base
{
public:
    // 0 with the recipients in a_rRecords, the caller's to own (none for a
    // blank text, which is not sent); 1 after a report through a_fReport.
    static int callService(VornAccount& a_oAccount, const QString& a_sContact,
                           QList<VornEnlistmentContact*>& a_rRecords, const Report& a_fReport);

    VornServices_AddContact(VornAccount& a_oAccount, const QString& a_sContact,
                            QList<VornEnlistmentContact*>& a_rRecords, Report a_fReport);

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    QString m_sContact;
    QList<VornEnlistmentContact*>& m_rRecords;
    Report m_fReport;
};

// "/printer/userfromgroup": the members of a directory group.
class VornServices_AddGroup : public VornServices_Base
{
public:
    // 0 with the members in a_rRecords, the caller's to own; 1 after a
    // report through a_fReport.
    static int callService(VornAccount& a_oAccount, int a_nGroup, QList<VornEnlistmentContact*>& a_rRecords,
                           const Report& a_fReport);

    VornServices_AddGroup(VornAccount& a_oAccount, int a_nGroup, QList<VornEnlistmentContact*>& a_rRecords,
                          Report a_fReport);

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    qint32 m_nGroup;
    QList<VornEnlistmentContact*>& m_rRecords;
    Report m_fReport;
};

// "/printer/directorycontacts": one page (at most PAGE_SIZE contacts) of a
// directory search. The query holds six values: search text, source mask,
// group (-1 for none), sort key, ascending, index of the first contact. The
// entries are appended to the caller's list, which owns them; the total is
// stored when the answer gives one. 0, or 1 with the text in a_sError.
class VornServices_DirectoryContacts : public VornServices_Base
{
public:
    static const int PAGE_SIZE = 50;

    static int callService(VornAccount& a_oAccount, const QList<QVariant>& a_lQuery,
                           QList<VornDirectoryEntry*>& a_lEntries, int& a_nTotal, QString& a_sError);

    VornServices_DirectoryContacts(VornAccount& a_oAccount, QString a_sPath, const QList<QVariant>& a_lQuery,
                                   QList<VornDirectoryEntry*>& a_lEntries, int& a_nTotal, QString& a_sError);

    // "3,7" -> 3, 7; "" -> 0; each piece gives its leading decimal number.
    static QList<int> leadingNumbers(const QString& a_sText);
    static int leadingNumber(const QString& a_sText);
    // The entries of an answer's "data", appended to a_lEntries.
    static void readEntries(const rapidjson::Value& a_oAnswer, QList<VornDirectoryEntry*>& a_lEntries);

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    QList<QVariant> m_lQuery;
    QList<VornDirectoryEntry*>& m_lEntries;
    int& m_nTotal;
    QString& m_sError;
};

// "/printer/directories": the user's directories with their groups, and the
// name of the user's team. 0, or 1 with the text in a_sError.
class VornServices_Directories : public VornServices_Base
{
public:
    static int callService(VornAccount& a_oAccount, VornDirectories& a_mDirectories, QString& a_sError);

    VornServices_Directories(VornAccount& a_oAccount, QString a_sPath, QString& a_sError,
                             VornDirectories& a_mDirectories);

    // Reads an answer into the map; false when "directories" is no object.
    static bool readDirectories(const rapidjson::Value& a_oAnswer, VornDirectories& a_mDirectories);
    // The team's members group is listed by the company as "_" + team name:
    // the team's unnamed group takes that label and the company's copy goes.
    static void mergeTeamGroup(VornDirectories& a_mDirectories);

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    QString& m_sError;
    VornDirectories& m_mDirectories;
};

} // namespace kestrane
