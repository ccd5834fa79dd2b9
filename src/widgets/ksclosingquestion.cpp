#include "ksclosingquestion.h"

namespace kestrane {

void KSClosingQuestion::done(int a_nResult)
{
    if (a_nResult == QDialog::Accepted && parentWidget())
        parentWidget()->window()->hide();
    KSMessageBoxYN::done(a_nResult);
}

} // namespace kestrane
