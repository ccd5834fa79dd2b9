#include "vornservices_documentoptions.h"

#include "app/vorncontroller.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace kestrane {

int VornServices_DocumentOptions::callService(VornController* a_pController, bool)
{
    const QString sError = QCoreApplication::translate(
        "VornServices_DocumentOptions", "La préparation du document sur la plateforme VornFiles n'est pas encore disponible.");
    QMetaObject::invokeMethod(a_pController, "documentPreparationError", Qt::QueuedConnection, Q_ARG(QString, sError));
    return 1;
}

} // namespace kestrane
