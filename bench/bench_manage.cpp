// What the management screen costs to open on a document with many
// recipients: the "users" of the document options answer read into records,
// the screen built with one row per recipient, shown and laid out.
#include "protection/vornmanagercontroller.h"
#include "protection/vornmanagersecurity.h"
#include "recipients/vornenlistmentcontact.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <rapidjson/document.h>

using kestrane::VornEnlistmentContact;
using kestrane::VornManagerController;
using kestrane::VornManagerSecurity;

namespace {

// The owner and N recipients, as the document options answer lists them.
QByteArray usersAnswer(int a_nCount)
{
    // The owner's entry holds every recipient in its "children" array, and recipient ids start at
    // 2 so none repeats the owner's 1; a count of 2 gives reader0 with id 2 and reader1 with id 3.
    QByteArray oText = "{\"users\":[{\"username\":\"owner@example.com\",\"id\":1,\"canaddrights\":true,\"children\":[";
    for (int i = 0; i < a_nCount; ++i) {
        // The comma goes only between entries, so a count of 0 leaves an empty, still valid
        // children array.
        if (i)
            oText += ',';
        oText += "{\"username\":\"reader" + QByteArray::number(i) + "@example.com\",\"id\":" +
                 QByteArray::number(i + 2) + ",\"canaddrights\":false,\"children\":[]}";
    }
    return oText + "]}]}";
}

// VmHWM is given in kB, so "VmHWM: 204800 kB" yields 200 MB; 0 comes back when the file or line is
// missing.
double peakResidentMegabytes()
{
    QFile oStatus(QStringLiteral("/proc/self/status"));
    if (!oStatus.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& oLine : oStatus.readAll().split('\n')) {
        if (oLine.startsWith("VmHWM:"))
            return oLine.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

void openManagementScreen(benchmark::State& a_oState)
{
    const int nCount = int(a_oState.range(0));
    const QByteArray oAnswer = usersAnswer(nCount);
    // One controller serves every iteration, so each iteration must empty its contact list before
    // the next one fills it.
    VornManagerController oController(QStringLiteral("/nonexistent.vorn"), false);
    for (auto _ : a_oState) {
        // Manual time: only parsing, building, showing and the first event pass are counted, not
        // the teardown after SetIterationTime.
        QElapsedTimer oClock;
        oClock.start();
        rapidjson::Document oDocument;
        oDocument.Parse(oAnswer.constData(), size_t(oAnswer.size()));
        oController.document().lContacts =
            VornEnlistmentContact::fromJSON(oDocument["users"], QStringLiteral("owner@example.com"));
        auto* pScreen = new VornManagerSecurity(oController);
        pScreen->resize(1000, 700);
        pScreen->show();
        QApplication::processEvents();
        a_oState.SetIterationTime(double(oClock.nsecsElapsed()) / 1e9);
        delete pScreen;
        // The contact records are freed here, before the next iteration's list replaces them.
        qDeleteAll(oController.document().lContacts);
        oController.document().lContacts.clear();
        QApplication::processEvents();
    }
    // The peak covers the whole process so far, so the 5000 run also reports the 500 run's
    // high-water mark if that was higher.
    a_oState.counters["peak_rss_MB"] = peakResidentMegabytes();
}
BENCHMARK(openManagementScreen)->Arg(500)->Arg(5000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Offscreen unless the caller chose a platform, so the screen can be shown without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication oApplication(argc, argv);
    QApplication::setOrganizationName("Kestrane");
    QApplication::setApplicationName("VornFilesPrinterBench");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
