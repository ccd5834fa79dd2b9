#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace vorntest {

// Starts a stand-in of localservice/ (a_lArguments: the script and its
// options), which ends with this process, and reads the "PORT <n>" line it
// prints once it listens; 0 when it did not.
int startStandIn(QProcess& a_oProcess, const QStringList& a_lArguments);
// Ends it (SIGTERM, then SIGKILL).
void stopStandIn(QProcess& a_oProcess);
// POSTs a JSON object to a stand-in's control address; its JSON answer, or
// an empty object.
QJsonObject postJson(QNetworkRequest a_oRequest, const QJsonObject& a_oBody);

// Our stand-in for the web service (localservice/vornservice.py) on a loopback
// port of its own, with a data folder that lives as long as this object.
class LocalService
{
public:
    LocalService();
    ~LocalService();

    // Starts the service; extra arguments are passed on (for example "--demo").
    bool start(const QStringList& a_oExtraArguments = {});
    // Before start: serve HTTPS with this certificate and key (PEM files, see
    // tests/webservice/make_test_certificates.py). The control requests then
    // trust that certificate; the program's requests trust it only once the
    // test has added it to the default TLS configuration.
    void useTls(const QString& a_sCertificateFile, const QString& a_sKeyFile);
    void stop();

    int port() const { return m_nPort; }
    // "http://127.0.0.1:<port>" (https with TLS), the value a test puts in "ServerURL".
    QString baseUrl() const;
    QString dataFolder() const { return m_oData.path(); }

    // Sends a request to the test-control interface ("/_control/<a_sPath>") and
    // returns its JSON answer (an empty object on failure).
    QJsonObject control(const QString& a_sPath, const QJsonObject& a_oBody = {});
    // How many chunk uploads of that content name the service's log holds.
    int chunkRequests(const QString& a_sContentName);
    // The declarations the service took of that content name, oldest first
    // (each its "time" and "params"); empty for none.
    QJsonArray declarations(const QString& a_sContentName);

private:
    QTemporaryDir m_oData;
    QProcess m_oProcess;
    int m_nPort = 0;
    QString m_sCertificateFile;
    QString m_sKeyFile;
};

} // namespace vorntest
