/*
 * Emits clicked on a press of any mouse button, without running QLabel's own press handling.
 */
#include "vornclickablelabel.h"

VornClickableLabel::VornClickableLabel(QWidget* a_poParent)
    : QLabel(a_poParent)
{
}

void VornClickableLabel::mousePressEvent(QMouseEvent*)
{
    emit clicked();
}
