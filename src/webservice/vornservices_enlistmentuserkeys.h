#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include "recipients/vornenlistmentcontact.h"
#include "webservice/vornservices_base.h"

#include <rapidjson/document.h>

namespace kestrane {

class VornAccount;

// "/printer/enlistmentuserkeys": the RSA public key of every active recipient
// of a list (and of the recipients below them), and for recipients without an account the key of
// their temporary identity, stored into the recipient records so that the
// content keys can be wrapped for them.
class VornServices_EnlistmentUserKeys
{
public:
    // Names sent per request at most.
    static constexpr int kBatchSize = 20;

    // False when every recipient was served; true after a failure, whose text
    // goes to a_fReport on this thread (nothing once the session is closing).
    // a_nSecurityMode is the document's protection, which decides with the
    // account's configuration whether temporary identities are wanted.
    static bool callService(VornAccount& a_oAccount, const VornEnlistmentContactList& a_lRecipients,
                            int a_nSecurityMode, const VornServices_Base::Report& a_fReport);

    // The failure text when a recipient's key could not be obtained.
    static QString keysFailedText();

    // Fills the records of a batch from the answer's "users"; false (with the
    // failure text) when a name was not answered, a key does not load or a
    // member has the wrong kind. Served records leave a_mNames.
    static bool readUsers(const rapidjson::Value& a_oUsers, QMap<QString, VornEnlistmentContact*>& a_mNames,
                          QString& a_sError);

private:
    // "true" or "false": whether recipients without an account get a
    // temporary identity.
    static QString tempIdentityWanted(const VornAccount& a_oAccount, int a_nSecurityMode);
    // One signed request for one batch; false with the failure text, or with
    // none when the session closed before it was sent.
    static bool sendBatch(VornAccount& a_oAccount, const QStringList& a_lNames,
                          QMap<QString, VornEnlistmentContact*>& a_mNames, const QString& a_sTempIdentity,
                          QString& a_sError);
};

} // namespace kestrane
