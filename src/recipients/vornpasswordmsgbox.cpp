#include "vornpasswordmsgbox.h"

#include "app/vorncontroller.h"

namespace kestrane {

VornPasswordMsgBox::VornPasswordMsgBox(VornController* a_pController, QWidget* a_pParent)
    : QDialog(a_pParent), m_pController(a_pController)
{
    // Whatever way the dialog closes, the sign-in worker must stop waiting.
    connect(this, &QDialog::finished, this, [this] { m_pController->m_bContentPasswordOk = true; });
}

} // namespace kestrane
