#pragma once

// A controller signed in to a local service with an account of its own, for
// tests of the calls made once signed in.
#include "app/vorncontroller.h"
#include "core/vorntasks.h"
#include "core/vornprinterconfiguration.h"
#include "webservice/vornservices_authenticateuser.h"
#include "webservice/vornservices_serverpublickey.h"
#include "webservice/vornservices_useridentity.h"

#include "common/localservice.h"
#include "common/testsupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

namespace vorntest {

// A call's failures told as the sign-in tells them (connectUserError).
inline kestrane::VornServices_Base::Report signInErrors(kestrane::VornController& a_oController)
{
    return [&a_oController](const QString& a_sText) { emit a_oController.connectUserError(a_sText); };
}

class SessionController : public kestrane::VornController
{
public:
    void saveProfile() override {}
};

// Creates the account, points the settings at the service and signs in.
inline bool signInSession(LocalService& a_oService, kestrane::VornController& a_oController, const QString& a_sLogin,
                          const char* a_sPassword)
{
    using kestrane::VornPrinterConfiguration;
    VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, a_oService.baseUrl());
    if (!a_oService.control("account", {{"login", a_sLogin}, {"password", QString::fromUtf8(a_sPassword)}})
             .value("ok")
             .toBool())
        return false;
    a_oController.account().sLogin = a_sLogin;
    if (kestrane::VornServices_ServerPublicKey::callService(a_oController.account(), a_oService.baseUrl()))
        return false;
    QString sError;
    if (kestrane::VornServices_UserIdentity::callService(a_oController.account(), a_oService.baseUrl(), {}, a_sPassword,
                                                         true, sError, QString())
        != 0)
        return false;
    return a_oController.authenticate(a_sPassword).isTaken();
}

// Signs a_oController in through its own sign-in (connectUser), as the
// program does, then waits for the tasks it started: true once the sign-in
// ended (connectUserDoneSig).
inline bool signedInAs(kestrane::VornController& a_oController, const QString& a_sLogin, QByteArray a_oPassword)
{
    QSignalSpy oDone(&a_oController, &kestrane::VornController::connectUserDoneSig);
    a_oController.connectUser(a_sLogin, a_oPassword.data(), false, true);
    oDone.wait(kSignInMs);
    kestrane::VornTasks::waitAll();
    QCoreApplication::processEvents();
    return !oDone.isEmpty();
}

// The form parameters of the last request the service logged on a path.
inline QJsonObject lastRequestParams(LocalService& a_oService, const QString& a_sPath)
{
    const QJsonArray lRequests = a_oService.control("log").value("requests").toArray();
    for (int i = lRequests.size() - 1; i >= 0; --i) {
        const QJsonObject oEntry = lRequests.at(i).toObject();
        if (oEntry.value("path").toString() == a_sPath)
            return oEntry.value("params").toObject();
    }
    return {};
}

} // namespace vorntest
