/*
 * Downloads one file per object. download() checks the address, creates a private temporary folder
 * and sends a HEAD. Each reply, whether HEAD, GET or redirection hop, goes through watch(), which
 * starts both timers. replyEnded() then sends the reply to failure, to the next hop, to
 * headEnded() or to getEnded(). readData() streams the GET body into the ".part" file. fail() and
 * cancel() share releaseReply() and removeFiles(), and ended() makes every slot return early once
 * either has run.
 */
#include "ksfiledownloader.h"

#include "core/vornprinterconfiguration.h"
#include "webservice/ksexchangelimit.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornservices_checkappupdate.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>

namespace kestrane {

namespace {

// watch(), readData() and downloadProgress() each restart this timer, so timeout() fires only
// after 5000 ms with no sign of life.
const int kInactivityMs = 5000;
// Each exchange must bring at least this much in every window of
// exchangeLimitMs(): a service that drips a byte now and then never lets the
// inactivity timer fire, and would hold the user for days.
const qint64 kMinimumBytesPerSecond = 8 * 1024;
// Together with the rate above, a full 60000 ms window must bring 8 * 1024 * 60000 / 1000 = 491520
// bytes.
const int kExchangeWindowMs = 60000;

// Atomic, so allowLoopbackHttp() and isAllowedUrl() can set and read it from different threads
// without a data race; while false, plain HTTP is always refused.
std::atomic<bool> g_bLoopbackHttp{false};

// The window of the minimum rate; tests shorten it.
int exchangeLimitMs()
{
    return KSExchangeLimit::ms(kExchangeWindowMs);
}

// Only these five codes are followed; any other 3xx, such as 300 or 304, is handled as a final
// answer.
bool isRedirection(int a_nStatus)
{
    return a_nStatus == 301 || a_nStatus == 302 || a_nStatus == 303 || a_nStatus == 307 || a_nStatus == 308;
}

} // namespace

// The inactivity timer is single-shot and is re-armed on each sign of life. The pace timer repeats
// with the interval given in watch(), so checkPace() runs at the end of every window.
KSFileDownloader::KSFileDownloader(QObject* a_pParent) : QObject(a_pParent)
{
    m_oTimer.setSingleShot(true);
    m_oTimer.setInterval(kInactivityMs);
    connect(&m_oTimer, &QTimer::timeout, this, &KSFileDownloader::timeout);
    connect(&m_oPace, &QTimer::timeout, this, &KSFileDownloader::checkPace);
}

// A download still running is cancelled, which removes its files. After a completed download,
// getEnded() has turned off auto-removal, so deleting m_pFolder leaves the file on disk.
KSFileDownloader::~KSFileDownloader()
{
    if (!ended() && m_pReply)
        cancel();
    releaseReply();
    delete m_pFile;
    delete m_pFolder;
}

bool KSFileDownloader::isAllowedUrl(const QUrl& a_oUrl)
{
    if (!a_oUrl.isValid() || a_oUrl.host().isEmpty())
        return false;
    const QString sScheme = a_oUrl.scheme().toLower();
    if (sScheme == QLatin1String("https"))
        return true;
    if (sScheme != QLatin1String("http") || !g_bLoopbackHttp)
        return false;
    const QString sHost = a_oUrl.host();
    return sHost == QLatin1String("localhost") || QHostAddress(sHost).isLoopback();
}

void KSFileDownloader::allowLoopbackHttp(bool a_bAllowed)
{
    g_bLoopbackHttp = a_bAllowed;
}

QString KSFileDownloader::safeFileName(const QUrl& a_oUrl)
{
    QString sName = a_oUrl.path(QUrl::FullyDecoded).section(QLatin1Char('/'), -1);
    sName.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    // This also catches "." and "..". What remains has no separator and no leading dot, so the
    // target always lies inside m_pFolder.
    if (sName.isEmpty() || sName.startsWith(QLatin1Char('.')))
        return QStringLiteral("VornFilesPrinter-update");
    return sName.left(200);
}

bool KSFileDownloader::isNewerVersion(const QString& a_sOffered, const QString& a_sInstalled)
{
    // The rule the offer itself is read by.
    return VornServices_CheckAppUpdate::isNewer(a_sOffered, a_sInstalled);
}

// Maps a Qt network error to its French message; any code not named here, such as
// UnknownNetworkError, gets "Erreur inconnue".
QString KSFileDownloader::errorText(QNetworkReply::NetworkError a_nCode)
{
    switch (a_nCode) {
    case QNetworkReply::ConnectionRefusedError:
        return tr("Connexion refusée");
    case QNetworkReply::RemoteHostClosedError:
        return tr("Connexion fermée par l'hôte");
    case QNetworkReply::HostNotFoundError:
        return tr("Hôte non trouvé");
    // Same wording as timeoutText(), so a Qt timeout and the downloader's own timers read alike.
    case QNetworkReply::TimeoutError:
        return tr("Le délai pour la requête de téléchargement a expiré.");
    case QNetworkReply::OperationCanceledError:
        return tr("Opération annulée");
    case QNetworkReply::SslHandshakeFailedError:
        return tr("Erreur SSL");
    case QNetworkReply::TemporaryNetworkFailureError:
        return tr("Erreur réseau temporaire");
    case QNetworkReply::NetworkSessionFailedError:
        return tr("Erreur réseau");
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return tr("Requête non autorisée");
    case QNetworkReply::TooManyRedirectsError:
        return tr("Trop de redirections");
    case QNetworkReply::InsecureRedirectError:
        return tr("Redirection refusée");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return tr("Erreur proxy");
    case QNetworkReply::ContentAccessDenied:
        return tr("Accès non autorisé");
    case QNetworkReply::ContentOperationNotPermittedError:
        return tr("Opération no autorisée");
    case QNetworkReply::ContentNotFoundError:
        return tr("Contenu non trouvé");
    case QNetworkReply::AuthenticationRequiredError:
        return tr("Authentification requise");
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolFailure:
        return tr("Erreur protocole");
    case QNetworkReply::InternalServerError:
        return tr("Erreur interne (serveur)");
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
        return tr("Erreur inconnue (server)");
    default:
        return tr("Erreur inconnue");
    }
}

// One download per object: the ended() flags are never cleared, and the folder and manager are
// created here.
void KSFileDownloader::download(VornPrinterConfiguration& a_oConfiguration, const QString& a_sUrl)
{
    const QUrl oUrl(a_sUrl);
    if (!isAllowedUrl(oUrl)) {
        // Reported once the caller has gone back to its event loop, like any
        // other failure.
        m_bError = true;
        // Invoking by name reaches the error(QString) signal. m_bError is set first, so ended() is
        // already true for any slot that runs before the queued call.
        QMetaObject::invokeMethod(this, "error", Qt::QueuedConnection,
                                  Q_ARG(QString, tr("Adresse de téléchargement refusée")));
        return;
    }

    const QString sTemp = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    // QTemporaryDir replaces the XXXXXX with random characters, so each download gets a fresh
    // folder. The folder is removed when deleted until getEnded() turns auto-removal off.
    m_pFolder = new QTemporaryDir(sTemp + QDir::separator() + QStringLiteral("VornFilesPrinter-update-XXXXXX"));
    // A folder that cannot be narrowed to owner-only access counts as a write failure; the unused
    // folder goes when m_pFolder is deleted.
    if (!m_pFolder->isValid()
        || !QFile::setPermissions(m_pFolder->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                         | QFileDevice::ExeOwner)) {
        m_bError = true;
        QMetaObject::invokeMethod(this, "error", Qt::QueuedConnection,
                                  Q_ARG(QString, tr("Impossible d'écrire le fichier téléchargé")));
        return;
    }
    m_sTargetPath = m_pFolder->filePath(safeFileName(oUrl));

    // Parented to this object, so the manager is destroyed along with the downloader.
    m_pManager = new QNetworkAccessManager(this);
    KSWebServiceUtilities::setupProxy(a_oConfiguration, m_pManager, oUrl);
    m_oRequest = QNetworkRequest(oUrl);
    // Each hop is checked here like the address itself.
    m_oRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Until a HEAD announces a length, the cap is m_nMaximumBytes, which a caller may lower before
    // calling download().
    m_nLimit = m_nMaximumBytes;
    sendHead();
}

// Each reply starts a fresh pace window with a zero byte count. A HEAD brings no body, so a HEAD
// that outlasts the window fails checkPace().
void KSFileDownloader::watch(QNetworkReply* a_pReply)
{
    m_pReply = a_pReply;
    connect(m_pReply, &QNetworkReply::finished, this, &KSFileDownloader::replyEnded);
    connect(m_pReply, &QNetworkReply::errorOccurred, this,
            QOverload<QNetworkReply::NetworkError>::of(&KSFileDownloader::error));
    m_oTimer.start();
    m_nWindowBytes = 0;
    m_oPace.start(exchangeLimitMs());
}

void KSFileDownloader::sendHead()
{
    watch(m_pManager->head(m_oRequest));
}

void KSFileDownloader::sendGet()
{
    QNetworkReply* pReply = m_pManager->get(m_oRequest);
    // The network is read only as fast as the file is written.
    pReply->setReadBufferSize(kReadBufferBytes);
    watch(pReply);
    // Connected after watch() because watch() is what sets m_pReply; only the GET reads a body.
    connect(m_pReply, &QIODevice::readyRead, this, &KSFileDownloader::readData);
    connect(m_pReply, &QNetworkReply::downloadProgress, this, &KSFileDownloader::downloadProgress);
}

// A missing, malformed or negative header, such as "abc" or "-5", yields -1.
qint64 KSFileDownloader::announcedLength() const
{
    bool bOk = false;
    const qint64 nLength = m_pReply->rawHeader("Content-Length").trimmed().toLongLong(&bOk);
    return bOk && nLength >= 0 ? nLength : -1;
}

bool KSFileDownloader::followRedirection()
{
    const int nStatus = m_pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!isRedirection(nStatus))
        return false;
    const QUrl oTarget =
        m_pReply->url().resolved(QUrl::fromEncoded(m_pReply->rawHeader("Location").trimmed(), QUrl::StrictMode));
    // The counter is shared by HEAD and GET hops and never reset, so with kMaxRedirects at 10 the
    // eleventh redirection of the whole download fails.
    if (++m_nRedirects > kMaxRedirects) {
        fail(errorText(QNetworkReply::TooManyRedirectsError));
        return true;
    }
    if (!isAllowedUrl(oTarget)) {
        fail(errorText(QNetworkReply::InsecureRedirectError));
        return true;
    }
    // Read before releaseReply() clears m_pReply, so the hop repeats the same kind of request with
    // m_oRequest's headers and attributes.
    const bool bHead = m_pReply->operation() == QNetworkAccessManager::HeadOperation;
    releaseReply();
    m_oRequest.setUrl(oTarget);
    if (bHead)
        sendHead();
    else
        sendGet();
    return true;
}

void KSFileDownloader::replyEnded()
{
    // Only the current reply counts. The timers stop here because the next hop's watch() starts
    // them again.
    if (ended() || sender() != m_pReply)
        return;
    m_oTimer.stop();
    m_oPace.stop();
    if (m_pReply->error() != QNetworkReply::NoError) {
        fail(errorText(m_pReply->error()));
        return;
    }
    if (followRedirection())
        return;
    if (m_pReply->operation() == QNetworkAccessManager::HeadOperation)
        headEnded();
    else
        getEnded();
}

void KSFileDownloader::headEnded()
{
    const qint64 nAnnounced = announcedLength();
    // -1 (unknown) never trips this check. An announced 2 GiB against the default 1073741824 bytes
    // fails before any byte is fetched.
    if (nAnnounced > m_nMaximumBytes) {
        fail(tooLargeText());
        return;
    }
    m_nAnnounced = nAnnounced;
    // A known length tightens the cap: with 5000 announced, the 5001st byte fails in readData().
    if (nAnnounced >= 0)
        m_nLimit = nAnnounced;
    releaseReply();

    // Both settings stay on m_oRequest for the GET and any of its redirection hops.
    m_oRequest.setRawHeader("Connection", "Keep-Alive");
    m_oRequest.setAttribute(QNetworkRequest::HttpPipeliningAllowedAttribute, true);

    m_pFile = new QFile(m_sTargetPath + QStringLiteral(".part"));
    if (!m_pFile->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fail(tr("Impossible d'écrire le fichier téléchargé"));
        return;
    }
    sendGet();
}

QString KSFileDownloader::tooLargeText()
{
    return tr("Le fichier proposé est plus grand que sa taille annoncée ou que toute mise à jour.");
}

void KSFileDownloader::readData()
{
    // Also called directly by getEnded(), after the reply may already be gone.
    if (ended() || !m_pReply || !m_pFile)
        return;
    m_oTimer.start();
    // Only the body of the final answer is the file; any other is dropped.
    const int nStatus = m_pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The body of a redirect or other answer is read off and dropped, but it still counts toward
    // the pace window because it is traffic.
    if (nStatus != 200) {
        m_nWindowBytes += m_pReply->readAll().size();
        return;
    }
    // Checked once, before the first byte is kept: the GET's own Content-Length may differ from
    // the HEAD's, and one above m_nLimit fails at once.
    if (m_nReceived == 0 && announcedLength() > m_nLimit) {
        fail(tooLargeText());
        return;
    }
    const QByteArray oData = m_pReply->readAll();
    m_nReceived += oData.size();
    m_nWindowBytes += oData.size();
    // Counting before writing means a chunk that crosses the cap is never written. With m_nLimit
    // at 5000, 4096 bytes kept plus 1024 more reaches 5120 and fails.
    if (m_nReceived > m_nLimit) {
        fail(tooLargeText());
        return;
    }
    if (m_pFile->write(oData) != oData.size())
        fail(tr("Impossible d'écrire le fichier téléchargé"));
}

void KSFileDownloader::downloadProgress(qint64 a_nBytesReceived, qint64 a_nBytesTotal)
{
    if (ended())
        return;
    m_oTimer.start();
    // A total of 0 or -1 emits nothing; 512 of 2048 bytes emits 25.
    if (a_nBytesTotal > 0)
        emit progress(int(a_nBytesReceived * 100 / a_nBytesTotal));
}

void KSFileDownloader::getEnded()
{
    const int nStatus = m_pReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (nStatus != 200) {
        fail(tr("Réponse inattendue du serveur (%1)").arg(nStatus));
        return;
    }
    // Drains whatever arrived with finished and was not yet read, so the counts below are final.
    readData();
    if (ended())
        return;
    const qint64 nLength = announcedLength();
    // Both the GET's length and the HEAD's announced length must equal what was kept. -1 skips
    // that check, so an unannounced file is taken at whatever length arrived under the cap.
    if (!m_pFile->flush() || (nLength >= 0 && m_nReceived != nLength)
        || (m_nAnnounced >= 0 && m_nReceived != m_nAnnounced)) {
        fail(tr("Le fichier téléchargé est incomplet"));
        return;
    }
    m_pFile->close();
    // QFile::rename does not overwrite an existing file, so a file of the same name is removed
    // first.
    if (QFile::exists(m_sTargetPath) && !QFile::remove(m_sTargetPath)) {
        fail(tr("Impossible d'écrire le fichier téléchargé"));
        return;
    }
    if (!m_pFile->rename(m_sTargetPath)) {
        fail(tr("Impossible d'écrire le fichier téléchargé"));
        return;
    }
    delete m_pFile;
    m_pFile = nullptr;
    releaseReply();
    // The downloaded file stays for the user to install.
    m_pFolder->setAutoRemove(false);
    emit downloadComplete();
}

void KSFileDownloader::error(QNetworkReply::NetworkError a_nCode)
{
    // fail() releases and disconnects the reply, so its later finished signal never reaches
    // replyEnded().
    if (ended() || sender() != m_pReply)
        return;
    fail(errorText(a_nCode));
}

void KSFileDownloader::timeout()
{
    if (ended())
        return;
    fail(timeoutText());
}

void KSFileDownloader::checkPace()
{
    if (ended())
        return;
    // Uses the pace timer's actual interval, so a shortened test window scales the minimum: a 1000
    // ms window needs 8192 bytes.
    const qint64 nMinimum = kMinimumBytesPerSecond * m_oPace.interval() / 1000;
    if (m_nWindowBytes < nMinimum) {
        fail(timeoutText());
        return;
    }
    m_nWindowBytes = 0;
}

QString KSFileDownloader::timeoutText()
{
    return tr("Le délai pour la requête de téléchargement a expiré.");
}

// m_bError is set first, so ended() is true for anything the teardown or the signal triggers.
// Unlike download()'s report, error(QString) is emitted directly.
void KSFileDownloader::fail(const QString& a_sText)
{
    m_bError = true;
    m_oTimer.stop();
    m_oPace.stop();
    releaseReply();
    removeFiles();
    emit error(a_sText);
}

// Emits nothing. A second call does nothing, and m_bCancelled makes every slot return early.
void KSFileDownloader::cancel()
{
    if (m_bCancelled)
        return;
    m_bCancelled = true;
    m_oTimer.stop();
    m_oPace.stop();
    releaseReply();
    removeFiles();
}

// m_pReply is cleared before the reply is disconnected and aborted. deleteLater() is used because
// this can run inside one of the reply's own signals.
void KSFileDownloader::releaseReply()
{
    if (!m_pReply)
        return;
    QNetworkReply* pReply = m_pReply;
    m_pReply = nullptr;
    pReply->disconnect(this);
    // A reply that reported its error has ended already.
    if (pReply->isRunning() && pReply->error() == QNetworkReply::NoError)
        pReply->abort();
    pReply->deleteLater();
}

// The ".part" file goes first, then the folder and anything in it. Both pointers end up null, so a
// later call, such as the destructor's, does nothing.
void KSFileDownloader::removeFiles()
{
    if (m_pFile) {
        m_pFile->close();
        m_pFile->remove();
        delete m_pFile;
        m_pFile = nullptr;
    }
    if (m_pFolder) {
        m_pFolder->remove();
        delete m_pFolder;
        m_pFolder = nullptr;
    }
}

} // namespace kestrane
