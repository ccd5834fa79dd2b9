/*
 * Copies a password to the clipboard and keeps only its SHA-256 digest, in one file-level value;
 * when the program quits, the clipboard is emptied only if its text still has that digest. Each
 * copy replaces the digest, so only the last copy is recognised. The file also builds a mailto URL
 * with every address, the subject and the body percent-encoded, and opens it with the desktop's
 * mail handler.
 */
#include "vornpasswordshare.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QGuiApplication>

namespace kestrane {

namespace {
// Only a digest of the copy is kept, to recognise it at the end.
QByteArray g_oCopyDigest;

QByteArray digest(const QString& a_sText)
{
    return QCryptographicHash::hash(a_sText.toUtf8(), QCryptographicHash::Sha256);
}
} // namespace

void VornPasswordShare::copyToClipboard(const QString& a_sPassword)
{
    // As far as a first NUL character.
    const int nNul = a_sPassword.indexOf(QChar(0));
    const QString sCopy = nNul < 0 ? a_sPassword : a_sPassword.left(nNul);
    QClipboard* pClipboard = QGuiApplication::clipboard();
    if (!pClipboard)
        return;
    pClipboard->setText(sCopy, QClipboard::Clipboard);
    // The quit hook is connected at most once, and only once an application object exists; until
    // then, a later call can still connect it.
    static bool s_bHooked = false;
    if (!s_bHooked && QCoreApplication::instance()) {
        s_bHooked = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { clearClipboardCopy(); });
    }
    g_oCopyDigest = digest(sCopy);
}

void VornPasswordShare::clearClipboardCopy()
{
    // With no copy on record, the clipboard is left as it is.
    if (g_oCopyDigest.isEmpty())
        return;
    QClipboard* pClipboard = QGuiApplication::clipboard();
    // A user who has copied anything else since then keeps it, because the digest differs.
    if (pClipboard && digest(pClipboard->text(QClipboard::Clipboard)) == g_oCopyDigest)
        pClipboard->clear(QClipboard::Clipboard);
    g_oCopyDigest.clear();
}

QUrl VornPasswordShare::mailDraft(const QStringList& a_lAddresses, const QString& a_sTitle,
                                  const QString& a_sPassword)
{
    QStringList lAddresses;
    for (const QString& sAddress : a_lAddresses)
        lAddresses << QString::fromLatin1(QUrl::toPercentEncoding(sAddress, "@"));
    const QString sSubject =
        QCoreApplication::translate("VornAlternateSecurity", "[VornFiles] Mot de passe du contenu : ") +
        QLatin1Char('"') + a_sTitle + QLatin1Char('"');
    const QString sBody = QCoreApplication::translate("VornAlternateSecurity", "Bonjour,") + QStringLiteral("\n\n") +
                          QCoreApplication::translate("VornAlternateSecurity",
                                                      "Le mot de passe pour accéder au contenu ") +
                          QLatin1Char('"') + a_sTitle + QLatin1Char('"') +
                          QCoreApplication::translate("VornAlternateSecurity", " est le suivant:") +
                          QStringLiteral("\n\n") + a_sPassword + QLatin1Char('\n');
    // Line breaks become "%0A" with the rest of the encoding.
    const QString sText = QStringLiteral("mailto:") + lAddresses.join(QLatin1Char(',')) + QStringLiteral("?subject=") +
                          QString::fromLatin1(QUrl::toPercentEncoding(sSubject)) + QStringLiteral("&body=") +
                          QString::fromLatin1(QUrl::toPercentEncoding(sBody));
    return QUrl(sText, QUrl::StrictMode);
}

void VornPasswordShare::openMailDraft(const QStringList& a_lAddresses, const QString& a_sTitle,
                                      const QString& a_sPassword)
{
    QDesktopServices::openUrl(mailDraft(a_lAddresses, a_sTitle, a_sPassword));
}

} // namespace kestrane
