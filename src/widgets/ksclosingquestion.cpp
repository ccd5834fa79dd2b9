#include "ksclosingquestion.h"

namespace kestrane {

void KSClosingQuestion::done(int a_nResult)
{
    if (a_nResult == QDialog::Accepted && parentWidget()) {
        parentWidget()->window()->hide();
        // Nor does the question, closing last, end the application behind
        // the asker's back (Qt quits as the last window closes).
        setAttribute(Qt::WA_QuitOnClose, false);
    }
    KSMessageBoxYN::done(a_nResult);
}

} // namespace kestrane
