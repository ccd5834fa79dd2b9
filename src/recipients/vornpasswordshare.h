#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace kestrane {

// What the protection screen and the protection alert let the sender do with
// a content password: copy it, or draft a mail to the recipients without an
// account.
class VornPasswordShare
{
public:
    // Puts the password on the clipboard. When the program ends and the
    // clipboard still holds that copy, the clipboard is emptied.
    static void copyToClipboard(const QString& a_sPassword);
    // "mailto:" with the addresses, the subject and the body, each
    // percent-encoded, so that no title or password can add a field or an
    // address of its own.
    static QUrl mailDraft(const QStringList& a_lAddresses, const QString& a_sTitle, const QString& a_sPassword);
    static void openMailDraft(const QStringList& a_lAddresses, const QString& a_sTitle, const QString& a_sPassword);
    // Empties the clipboard if it holds the program's copy; run at the end.
    static void clearClipboardCopy();
};

} // namespace kestrane
