// The document step's profile controls. Choosing "no profile" drops the
// current one at once; fetching and deleting stored profiles come with the
// sending profiles, and until then they answer that they are not available.
#include "vornprintercontroller.h"

#include "options/vornprinterprofile.h"

#include <QtConcurrent>

namespace kestrane {

void VornPrinterController::startProfileLoad(const QString&, int a_nId)
{
    if (a_nId < 0) {
        delete m_pProfile;
        m_pProfile = nullptr;
    }
    g_oFutures.append(QtConcurrent::run([this, a_nId] {
        if (a_nId < 0)
            emit profileLoaded();
        else
            emit loadProfileError(tr("Le chargement des profils n'est pas encore disponible dans cette version."));
    }));
}

void VornPrinterController::startProfileDelete(const QString&, int)
{
    g_oFutures.append(QtConcurrent::run([this] {
        emit deleteProfileError(tr("La suppression des profils n'est pas encore disponible dans cette version."));
    }));
}

} // namespace kestrane
