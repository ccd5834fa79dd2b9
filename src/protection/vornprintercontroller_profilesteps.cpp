// The document step's profile controls: a profile (or none) applied on the
// thread pool, and a stored profile deleted there.
#include "vornprintercontroller.h"

#include "webservice/vornservices_deleteprofile.h"

#include <QtConcurrent>

namespace kestrane {

void VornPrinterController::startProfileLoad(const QString& a_sName, int a_nId)
{
    g_oFutures.append(QtConcurrent::run([this, a_sName, a_nId] { loadProfileThread(a_sName, a_nId); }));
}

void VornPrinterController::startProfileDelete(const QString& a_sName, int a_nId)
{
    g_oFutures.append(QtConcurrent::run(
        [this, a_sName, a_nId] { VornServices_DeleteProfile::callService(this, a_sName, a_nId); }));
}

} // namespace kestrane
