/*
 * Builds the busy strip from its generated form, then passes it to KSUtilities::adjust. The
 * message is read and written straight on the form's msg label.
 */
#include "vornprinterconnectloader.h"
#include "ui_vornprinterconnectloader.h"

#include "ksutilities.h"

namespace kestrane {

VornPrinterConnectLoader::VornPrinterConnectLoader(QWidget* a_poParent)
    : QWidget(a_poParent)
    , m_poUi(new Ui::loaderConnexion)
{
    m_poUi->setupUi(this);
    KSUtilities::adjust(this);
}

VornPrinterConnectLoader::~VornPrinterConnectLoader() = default;

void VornPrinterConnectLoader::setMessage(const QString& a_sText)
{
    m_poUi->msg->setText(a_sText);
}

QString VornPrinterConnectLoader::message() const
{
    return m_poUi->msg->text();
}

} // namespace kestrane
