#include "vornprinterprofile.h"

#include "recipients/vornenlistmentcontact.h"

namespace kestrane {

VornPrinterProfile::VornPrinterProfile(const QString& a_sName, int a_nId, QObject* a_pParent)
    : QObject(a_pParent), m_sName(a_sName), m_nId(a_nId)
{
}

VornPrinterProfile::~VornPrinterProfile()
{
    qDeleteAll(m_lContacts);
}

} // namespace kestrane
