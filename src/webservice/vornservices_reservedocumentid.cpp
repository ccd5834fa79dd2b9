#include "vornservices_reservedocumentid.h"

#include "app/vorncontroller.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace kestrane {

int VornServices_ReserveDocumentID::callService(VornController* a_pController)
{
    const QString sError = QCoreApplication::translate(
        "VornServices_ReserveDocumentID", "La préparation du document sur la plateforme VornFiles n'est pas encore disponible.");
    QMetaObject::invokeMethod(a_pController, "documentPreparationError", Qt::QueuedConnection, Q_ARG(QString, sError));
    return 1;
}

} // namespace kestrane
