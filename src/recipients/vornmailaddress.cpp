/*
 * Checks whether a whole text, in any letter case, is an e-mail address, using one pattern.
 */
#include "vornmailaddress.h"

#include <QRegularExpression>

namespace kestrane {

bool VornMailAddress::isValid(const QString& a_sText)
{
    // Compiled once, on the first call.
    static const QRegularExpression s_oAddress(
        QRegularExpression::anchoredPattern(
            QStringLiteral("\\b[A-Z0-9._%+-]+@[A-Z0-9.-]+\\.(?:[A-Z]{2,}|XN--[A-Z0-9-]*[A-Z0-9])\\b")),
        QRegularExpression::CaseInsensitiveOption);
    return s_oAddress.match(a_sText).hasMatch();
}

} // namespace kestrane
