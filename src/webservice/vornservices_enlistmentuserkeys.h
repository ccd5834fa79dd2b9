#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <rapidjson/document.h>

namespace kestrane {

class VornController;
class VornEnlistmentContact;

// "/printer/enlistmentuserkeys": the RSA public key of every active recipient
// of the controller's list, and for recipients without an account the key of
// their temporary identity, stored into the recipient records so that the
// content keys can be wrapped for them.
class VornServices_EnlistmentUserKeys
{
public:
    // Names sent per request at most.
    static constexpr int kBatchSize = 20;

    // False when every recipient was served; true after a failure, whose text
    // goes to the controller's method (or signal) a_sErrorMethod taking one
    // QString, on this thread (nothing when the name is empty, nor once the
    // session is closing).
    static bool callService(VornController* a_pController, const QString& a_sErrorMethod);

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
    static QString tempIdentityWanted(const VornController& a_oController);
    // One signed request for one batch; false with the failure text, or with
    // none when the session closed before it was sent.
    static bool sendBatch(VornController& a_oController, const QStringList& a_lNames,
                          QMap<QString, VornEnlistmentContact*>& a_mNames, const QString& a_sTempIdentity,
                          QString& a_sError);
};

} // namespace kestrane
