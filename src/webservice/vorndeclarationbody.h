#pragma once

#include "recipients/vornenlistmentcontact.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace kestrane {

// What a declaration ("/printer/updatedocument") says of a document, filled
// by its caller from the document being prepared. The content-password
// material is made when the request is, by fContentPassword: the eight
// "content_password_*" texts, false when they could not be made.
struct VornDeclarationBody
{
    int nSecurityMode = 0;
    // Whether the content-password material goes with the declaration.
    bool bContentPassword = false;
    std::function<bool(QStringList&)> fContentPassword;
    QString sContentName;
    QString sTitle;
    QString sMailNote;
    QString sDescription;
    QString sVersion;
    QStringList lTags;
    bool bDownloadable = false;
    bool bPrintable = false;
    bool bTrackData = false;
    bool bForbidReading = false;
    bool bSaveLocal = false;
    bool bSendMail = false;
    QDateTime oPeriodStart;
    QDateTime oPeriodEnd;
    // The recipients with their wrapped keys (the records are the caller's).
    VornEnlistmentContactList lContacts;
    // The integrity value (Base64).
    QString sHmac;
};

} // namespace kestrane
