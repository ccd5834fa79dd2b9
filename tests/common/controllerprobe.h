#pragma once

// What a test sets up, or looks at, in a session controller beneath what its
// screens reach: the window and screens a mode's launch would make, the
// session's cancel flag, the flags its sign-in worker waits on, the pieces of
// the update's download. The program itself goes through the controller's
// own functions.
#include "app/vorncontroller.h"

#include <atomic>

namespace kestrane {
class KSFileDownloader;
class KSUpdateDownloadDialog;
class VornAlternateSecurity;
class VornPrinterAccessPoint;
class VornPrinterAccountVal;
class VornPrinterLogin;
class VornPrinterPeriod;
class VornPrinterProfile;
class VornPrinterTags;
class VornPrinterWindow;
} // namespace kestrane

namespace vorntest {

class ControllerProbe
{
public:
    using Controller = kestrane::VornController;

    static kestrane::VornPrinterWindow*& window(Controller& a_oController) { return a_oController.m_pWindow; }
    static std::atomic<bool>& cancel(Controller& a_oController) { return a_oController.m_bCancel; }
    static QWidget*& savedScreen(Controller& a_oController) { return a_oController.m_pSavedScreen; }
    static kestrane::VornPrinterAccountVal*& accountValScreen(Controller& a_oController)
    {
        return a_oController.m_pAccountValScreen;
    }
    static kestrane::VornPrinterAccessPoint*& accessPointScreen(Controller& a_oController)
    {
        return a_oController.m_pAccessPointScreen;
    }
    static kestrane::VornPrinterLogin*& loginScreen(Controller& a_oController) { return a_oController.m_pLoginScreen; }
    static kestrane::VornPrinterPeriod*& periodScreen(Controller& a_oController)
    {
        return a_oController.m_pPeriodScreen;
    }
    static kestrane::VornPrinterTags*& tagsScreen(Controller& a_oController) { return a_oController.m_pTagsScreen; }
    static kestrane::VornAlternateSecurity*& alternateSecurity(Controller& a_oController)
    {
        return a_oController.m_pAlternateSecurity;
    }
    static kestrane::VornPrinterProfile*& profile(Controller& a_oController) { return a_oController.m_pProfile; }
    static std::atomic<bool>& sharedLoginAccepted(Controller& a_oController)
    {
        return a_oController.m_bSharedLoginAccepted;
    }
    static std::atomic<bool>& sharedLoginPending(Controller& a_oController)
    {
        return a_oController.m_bSharedLoginPending;
    }
    static std::atomic<int>& validationIntervalMs(Controller& a_oController)
    {
        return a_oController.m_nValidationIntervalMs;
    }
    static bool& ownsPassword(Controller& a_oController) { return a_oController.m_bOwnsPassword; }
    static kestrane::KSUpdateDownloadDialog*& downloadDialog(Controller& a_oController)
    {
        return a_oController.m_pDownloadDialog;
    }
    static kestrane::KSFileDownloader*& downloader(Controller& a_oController) { return a_oController.m_pDownloader; }
};

} // namespace vorntest
