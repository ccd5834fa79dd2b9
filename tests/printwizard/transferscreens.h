#pragma once
// The TRANSFER mode's screens, each shown in its window as the program shows
// it, for the tests that read every screen of every mode.
#include "recipients/vorntransferenlistment.h"
#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferdetails.h"
#include "transfer/vorntransferoutput.h"
#include "transfer/vorntransferpres.h"
#include "transfer/vorntransferselectfile.h"

#include "common/testsupport.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace vorntest {

// Starts a transfer of one small PDF of a_oFiles (a_rTransfer holds it) and
// shows the screen a_sScreen names: "transfer presentation", "transfer
// name", "transfer contents", "transfer recipients", else the success page
// ("transfer done" once the transfer is sent). The page shown, or null when
// the file could not be written.
inline QWidget* showTransferScreen(const QString& a_sScreen, const QTemporaryDir& a_oFiles,
                                   std::unique_ptr<kestrane::VornTransferController>& a_rTransfer)
{
    using namespace kestrane;
    const QString sFile = a_oFiles.path() + "/rapport.pdf";
    if (!writeFile(sFile, "%PDF-1.4\n"))
        return nullptr;
    a_rTransfer.reset(new VornTransferController({sFile}));
    VornTransferController& oTransfer = *a_rTransfer;
    oTransfer.document().sTitle = QStringLiteral("rapport");
    // The success page: nothing left to build.
    oTransfer.m_bDone = a_sScreen == "transfer done";
    oTransfer.launch();
    QWidget* pWindow = oTransfer.window();
    QWidget* pPage = nullptr;
    if (a_sScreen == "transfer presentation")
        pPage = new VornTransferPres(oTransfer, pWindow);
    else if (a_sScreen == "transfer name")
        pPage = new VornTransferSelectFile(oTransfer, pWindow);
    else if (a_sScreen == "transfer contents")
        pPage = new VornTransferDetails(oTransfer, pWindow);
    else if (a_sScreen == "transfer recipients")
        pPage = new VornTransferEnlistment(oTransfer, pWindow);
    else
        pPage = new VornTransferOutput(oTransfer, pWindow);
    oTransfer.window()->setScreen(pPage);
    if (auto* pOutput = qobject_cast<VornTransferOutput*>(pPage))
        pOutput->transferDone();
    return pPage;
}

} // namespace vorntest
