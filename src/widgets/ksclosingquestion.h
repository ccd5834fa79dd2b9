#pragma once

#include "widgets/ksmessageboxyn.h"

namespace kestrane {

// A question whose yes closes the window under it (a dialog asking before
// it drops what the user did there). On yes that window goes first, while
// the question still stands, so that the keyboard goes from the question
// straight to the window under both: neither Qt nor the window manager
// hands it back to the window that goes for a moment, where a reader would
// hear one of its controls. The window closes by hiding; whoever asked
// finishes the close itself (the question's own closing, the last window's,
// does not end the application). The program's quit questions are such
// questions too: yes ends the program.
class KSClosingQuestion : public KSMessageBoxYN
{
    Q_OBJECT

public:
    using KSMessageBoxYN::KSMessageBoxYN;

    void done(int a_nResult) override;
};

} // namespace kestrane
