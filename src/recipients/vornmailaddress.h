#pragma once

#include <QString>

namespace kestrane {

// The one e-mail rule of the program: the sign-in screens, the recipients
// editor and the "-users" of a transfer all accept the same addresses. The
// whole text must match, in any letter case, without trimming. The last label
// of the domain is two or more letters, or an internationalised "xn--" label,
// so that newer top-level domains (".company", ".solutions") are addresses.
class VornMailAddress
{
public:
    static bool isValid(const QString& a_sText);
};

} // namespace kestrane
