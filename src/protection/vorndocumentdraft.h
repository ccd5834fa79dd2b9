#pragma once

#include "protection/vorndocumentstate.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cryptopp/secblock.h>

namespace kestrane {

class VornEnlistmentContact;

// The document a sending prepares, whatever the mode: what its steps chose
// (title, rights, recipients, period, keywords, protection), its content keys
// and their wrapped forms, and what the user last saw of the stored document
// it declares over. The session controller holds the one draft of a run
// (VornController::document()); its screens fill it, and the print, MANAGE
// and TRANSFER controllers declare it, comparing its stored state with what
// the service holds first (VornController::declareOnce).
//
// The recipient records it lists are the controller's, which deletes them;
// the draft is never copied, so that no second list outlives them.
struct VornDocumentDraft
{
    VornDocumentDraft() = default;
    VornDocumentDraft(const VornDocumentDraft&) = delete;
    VornDocumentDraft& operator=(const VornDocumentDraft&) = delete;

    QString sTitle;
    QString sDescription;
    QString sVersion;
    // The name of the content on the service, which the declaration names.
    QString sContentName;
    QString sMailNote;
    bool bPrintable = false;
    bool bDownloadable = false;
    bool bTrackData = false;
    bool bForbidReading = false;
    // The options step has handed the rights the user left there.
    bool bRightsChosen = false;
    QStringList lTags;
    QList<VornEnlistmentContact*> lContacts;
    QDateTime oPeriodStart;
    QDateTime oPeriodEnd;
    // The period and keywords as the stored document, or the defaults of a
    // new one, gave them.
    QDateTime oGivenPeriodStart;
    QDateTime oGivenPeriodEnd;
    QStringList lGivenTags;

    // What the sending does beside its declaration: a local copy (where),
    // a mail to the recipients.
    bool bSaveLocal = false;
    bool bSendMail = false;
    QString sLocalPath;

    // Protection for recipients without an account: 0 none, 1 and 2 a
    // content password (kept while the sending needs it).
    int nSecurityMode = 0;
    QString sContentPassword;
    QString sContentHashSalt;
    int nContentScryptCost = 1024;

    // The content keys, the password's key material, and the keys wrapped by
    // the password and (for a stored document) for the user.
    CryptoPP::SecByteBlock oAesKey;
    CryptoPP::SecByteBlock oHmacKey;
    CryptoPP::SecByteBlock oPasswordKey;
    CryptoPP::SecByteBlock oPasswordSalt;
    CryptoPP::SecByteBlock oPasswordIV;
    CryptoPP::SecByteBlock oPasswordAAD;
    CryptoPP::SecByteBlock oWrappedAesKey;
    CryptoPP::SecByteBlock oWrappedHmacKey;
    CryptoPP::SecByteBlock oRsaWrappedAesKey;
    CryptoPP::SecByteBlock oRsaWrappedHmacKey;

    // The stored document: its integrity value, protection mode (-1 for a
    // new document), rights and recipients as its options gave them.
    QString sHmac;
    int nStoredSecurityMode = -1;
    bool bStoredPrintable = false;
    bool bStoredDownloadable = false;
    bool bStoredTrackData = false;
    bool bStoredForbidReading = false;
    QList<VornEnlistmentContact*> lPreviousContacts;
    // What the user last saw of the stored document that the sending
    // declares over: the service's answer as it was kept (the document
    // step, MANAGE's start, a change made elsewhere), then this run's own
    // declarations over it; empty for a new document.
    VornDocumentState oStoredState;
    // The sender's wrapped content key of the declaration the service held
    // when this run last read the stored document (what names that
    // declaration there); empty for a new document. A declaration whose
    // outcome is unknown is not received while the service still holds it.
    QString sStoredOwnerKey;
};

} // namespace kestrane
