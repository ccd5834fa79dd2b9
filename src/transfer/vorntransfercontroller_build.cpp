// The build of a transfer: numbered, resumable steps run on a pool thread of
// the lowest priority. The step counter survives a failed run, so a retry
// repeats only the step that failed and the ones after it.
//
//   0 work file picked (a retry after a failed encryption starts here again:
//     the old work file and the archive go, the chosen entries come back)
//   1 content name reserved     2 container header written
//   3 with compression: archive index, its hashes, the ZIP archive
//   4 transfer index: offsets and IVs   5 files encrypted, size checked
//   6 integrity value   7, 8 content keys protected and wrapped
//   9 upload or local copy (continued by nextChunk / transferDone / the copy)
//  10 declaration   11 done
//
// One run at a time: startBuild() refuses a second while one is under way,
// and the run mutex keeps a retry from overlapping the end of the run that
// reported the failure.
#include "transfer/vorntransfercontroller.h"

#include "core/vornpacer.h"
#include "core/vorntasks.h"
#include "core/vornworkfiles.h"
#include "protection/s_index.h"
#include "protection/vornprinterconverter.h"
#include "transfer/vorndescriptoroutput.h"
#include "transfer/vorntransferentry.h"
#include "transfer/vorntransfersource.h"
#include "transfer/vornzipper.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornservices_reservetransfertid.h"
#include "widgets/ksoutsidetext.h"
#include "widgets/vornstoragenotices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <QtConcurrent>

#include <cryptopp/aes.h>
#include <cryptopp/filters.h>
#include <cryptopp/files.h>
#include <cryptopp/gcm.h>
#include <cryptopp/hex.h>
#include <cryptopp/hmac.h>
#include <cryptopp/osrng.h>
#include <cryptopp/sha.h>

#include <algorithm>
#include <cerrno>
#include <stack>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrane {

std::atomic<int> VornTransferController::s_nBlockPauseMs{50};

namespace {

constexpr int kRecordOverhead = 32; // additional data and tag
constexpr int kAadLength = 16;
constexpr int kIvLength = 12;

QString lowerHex(const CryptoPP::byte* a_pDigest, size_t a_nLength)
{
    std::string sHex;
    CryptoPP::StringSource(a_pDigest, a_nLength, true, new CryptoPP::HexEncoder(new CryptoPP::StringSink(sHex), false));
    return QString::fromLatin1(sHex.data(), int(sHex.size()));
}

void pause(VornPacer& a_oPacer)
{
    a_oPacer.pause(VornTransferController::s_nBlockPauseMs.load());
}

// Makes a work file in the folder a_nFolder, for the user alone (0600
// whatever the mask), exclusively and not through a link, under a name of
// the pattern XXXXXX.vorn that nothing has yet. The descriptor (open for
// writing), or -1.
int createUniqueFile(int a_nFolder, QByteArray& a_roName)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int nTry = 0; nTry < 100; ++nTry) {
        QByteArray oName;
        for (int i = 0; i < 6; ++i)
            oName += kLetters[QRandomGenerator::system()->bounded(int(sizeof kLetters) - 1)];
        oName += ".vorn";
        const int nFd = ::openat(a_nFolder, oName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                 S_IRUSR | S_IWUSR);
        if (nFd >= 0) {
            if (::fchmod(nFd, S_IRUSR | S_IWUSR) != 0) {
                ::unlinkat(a_nFolder, oName.constData(), 0);
                ::close(nFd);
                return -1;
            }
            a_roName = oName;
            return nFd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

} // namespace

QString VornTransferController::cacheFolder()
{
    return VornWorkFiles::dataFolder(QStringLiteral("cache"));
}

QString VornTransferController::archiveName(const QString& a_sTitle)
{
    // The readers of a transfer derive the name from the title with the same
    // rule: lower-case letters and the characters from "." to "_" stay,
    // everything else (blanks, hyphens, accented letters) becomes "_". Of
    // those, "/", ":", "<", ">", "?" and the backslash cannot stand in a file name on
    // the recipients' systems (or would name a folder) and become "_" too.
    QString sName = a_sTitle;
    static const QRegularExpression oRefused(QStringLiteral("[^a-z0-9A-Z.;=@\\[\\]^_]"));
    sName.replace(oRefused, QStringLiteral("_"));
    // Dots alone would name the folder itself or its parent.
    if (sName.size() <= 1 || sName.count(QLatin1Char('.')) == sName.size())
        sName = QStringLiteral("Transfer");
    return sName + QStringLiteral(".zip");
}

void VornTransferController::fail(const QString& a_sText)
{
    emit generateTransferError(a_sText);
}

bool VornTransferController::startBuild()
{
    if (m_bDone || m_bBuilding.exchange(true))
        return false;
    VornTasks::run([this] { generateTransfer(); });
    return true;
}

void VornTransferController::buildEnded()
{
    m_bBuilding = false;
}

void VornTransferController::restoreChosenEntries()
{
    if (m_lChosenEntries.isEmpty())
        return;
    qDeleteAll(m_lEntries);
    m_lEntries = m_lChosenEntries;
    m_lChosenEntries.clear();
}

int VornTransferController::holdWorkFolder(QString& a_rsUnusable)
{
    VornSafeFolder::Finding oUnusable;
    if (m_nWorkFolder < 0) {
        m_nWorkFolder = VornWorkFiles::openPrivateFolder(cacheFolder(), &oUnusable);
        if (m_nWorkFolder < 0) {
            a_rsUnusable = VornStorageNotices::workFolderText(oUnusable);
            return -1;
        }
    }
    // So is the folder that keeps what names a declaration in flight.
    if (m_nPendingFolder < 0) {
        m_nPendingFolder = VornWorkFiles::openPrivateFolder(pendingFolder(), &oUnusable);
        if (m_nPendingFolder < 0) {
            a_rsUnusable = VornStorageNotices::workFolderText(oUnusable);
            return -1;
        }
    }
    return m_nWorkFolder;
}

int VornTransferController::openWorkFile(int a_nFlags) const
{
    if (m_nWorkFolder < 0 || m_oWorkFileName.isEmpty()) {
        errno = ENOENT;
        return -1;
    }
    return ::openat(m_nWorkFolder, m_oWorkFileName.constData(), a_nFlags | O_NOFOLLOW | O_CLOEXEC);
}

qint64 VornTransferController::workFileSize() const
{
    struct stat oInfo;
    if (m_nWorkFolder < 0 || m_oWorkFileName.isEmpty()
        || ::fstatat(m_nWorkFolder, m_oWorkFileName.constData(), &oInfo, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISREG(oInfo.st_mode))
        return -1;
    return qint64(oInfo.st_size);
}

void VornTransferController::removeArchive()
{
    // Both go through the folders the build holds, never by their names from
    // the root, which may lead elsewhere now.
    if (m_nArchiveFolder >= 0) {
        const QString sFolder =
            VornWorkFiles::pathThrough(m_nWorkFolder) + QLatin1Char('/') + QFile::decodeName(m_oArchiveFolderName);
        if (!m_oArchiveName.isEmpty()) {
            ::unlinkat(m_nArchiveFolder, m_oArchiveName.constData(), 0);
            VornWorkFiles::forget(VornWorkFiles::pathThrough(m_nArchiveFolder) + QLatin1Char('/')
                                  + QFile::decodeName(m_oArchiveName));
        }
        ::close(m_nArchiveFolder);
        m_nArchiveFolder = -1;
        ::unlinkat(m_nWorkFolder, m_oArchiveFolderName.constData(), AT_REMOVEDIR);
        VornWorkFiles::forget(sFolder);
    }
    m_oArchiveFolderName.clear();
    m_oArchiveName.clear();
    m_sArchivePath.clear();
}

void VornTransferController::removeWorkFile()
{
    if (m_nWorkFolder < 0 || m_oWorkFileName.isEmpty())
        return;
    ::unlinkat(m_nWorkFolder, m_oWorkFileName.constData(), 0);
    VornWorkFiles::forget(m_sWorkFile);
    m_oWorkFileName.clear();
}

void VornTransferController::generateTransfer()
{
    QMutexLocker oRun(&m_oRunMutex);
    QThread::currentThread()->setPriority(QThread::LowestPriority);
    emit disconnectVisible(false);

    // Only the steps up to the encryption write the work file; a run that
    // resumes later leaves it as it is (and finds it missing if it is).
    VornDescriptorOutput oStream;
    if (m_nStep != 0 && m_nStep <= 5)
        oStream.open(openWorkFile(O_WRONLY | O_APPEND));

    // Each step moves the counter on when it succeeds; false stops the run
    // (the step has said why, or the build was cancelled).
    if (m_nStep == 0 && !startWorkFile(oStream))
        return;
    if (m_bCancel)
        return;
    if (m_nStep == 1 && !reserveContentName())
        return;
    if (m_bCancel)
        return;
    if (m_nStep == 2)
        writeHeader(oStream);
    if (m_bCancel)
        return;
    if (m_nStep == 3 && !packArchive())
        return;
    if (m_bCancel)
        return;
    if (m_nStep == 4 && !indexTransfer())
        return;
    if (m_bCancel)
        return;
    if (m_nStep == 5 && !encryptFiles(oStream))
        return;
    oStream.close();
    if (m_bCancel)
        return;
    if (m_nStep == 6 && !signContainer())
        return;
    if (m_nStep == 7) {
        emit transferProgress(0.80f);
        m_nStep = 8;
    }
    if (m_bCancel)
        return;
    if (m_nStep == 8) {
        if (!protectContentKeys())
            return;
        emit transferStep(tr("Envoi du fichier chiffré sur la plateforme VornFiles"));
        m_nStep = 9;
        uploadFile();
        return;
    }
    if (m_nStep == 9) {
        uploadFile();
        return;
    }
    if (m_nStep == 10 || m_nStep == 11)
        updateDocumentStep();
}

bool VornTransferController::startWorkFile(VornDescriptorOutput& a_roStream)
{
    emit transferProgress(0.0f);
    // A new build: nothing of an earlier, failed one is kept.
    removeWorkFile();
    m_sWorkFile.clear();
    removeArchive();
    restoreChosenEntries();
    delete m_pArchiveIndex;
    m_pArchiveIndex = nullptr;
    m_mOffsets.clear();
    delete m_pTransferIndex;
    m_pTransferIndex = nullptr;
    // The folder is checked again, and held from the check on: the work
    // files are made, written, read and removed in it through its
    // descriptor, so that a level above it swapped afterwards (another user
    // may write in ~/.local) leads nothing elsewhere.
    if (m_nWorkFolder >= 0) {
        ::close(m_nWorkFolder);
        m_nWorkFolder = -1;
    }
    if (m_nPendingFolder >= 0) {
        ::close(m_nPendingFolder);
        m_nPendingFolder = -1;
    }
    QString sUnusable;
    if (holdWorkFolder(sUnusable) < 0) {
        fail(sUnusable);
        return false;
    }
    // The files are claimed at ENVOYER; a claim that could not be written
    // then stops the build here, which says why.
    if (!claimFiles()) {
        fail(recordNotWrittenText());
        return false;
    }
    const int nFd = createUniqueFile(m_nWorkFolder, m_oWorkFileName);
    if (nFd < 0) {
        fail(tr("Une erreur est survenue lors de la création du répertoire de travail"));
        return false;
    }
    m_sWorkFile = VornWorkFiles::pathThrough(m_nWorkFolder) + QLatin1Char('/') + QFile::decodeName(m_oWorkFileName);
    VornWorkFiles::add(m_sWorkFile);
    a_roStream.open(nFd);
    emit transferStep(tr("Chiffrement local de votre fichier"));
    m_nStep = 1;
    m_nRunningOffset = 0;
    return true;
}

bool VornTransferController::reserveContentName()
{
    emit transferProgress(0.05f);
    QString sName;
    const auto fReport = [this](const QString& a_sError) { emit generateTransferError(a_sError); };
    if (VornServices_ReserveTransfertID::callService(account(), sName, fReport) != 0)
        return false;
    document().sContentName = sName;
    m_nStep = 2;
    return true;
}

void VornTransferController::writeHeader(std::ostream& a_roStream)
{
    emit transferProgress(0.10f);
    generateHeader(m_nRunningOffset, a_roStream);
    m_nStep = 3;
}

bool VornTransferController::packArchive()
{
    if (m_bCompress) {
        QSet<VornTransferEntry*> oMessage;
        getMailEntries(oMessage);
        QList<VornTransferEntry*> lArchived;
        for (VornTransferEntry* pEntry : qAsConst(m_lEntries))
            if (!oMessage.contains(pEntry))
                lArchived.append(pEntry);
        delete m_pArchiveIndex;
        QString sError;
        qint64 nOffset = m_nRunningOffset;
        m_pArchiveIndex = generateIndex(lArchived, nOffset, sError, false);
        if (!m_pArchiveIndex && !lArchived.isEmpty()) {
            fail(sError.isEmpty() ? tr("Une erreur est survenue lors de la génération de l'archive") : sError);
            return false;
        }
        if (hashArchiveFiles(m_pArchiveIndex) != 0 || m_bCancel)
            return false;
        if (compressFile() != 0)
            return false;
    }
    m_nStep = 4;
    return true;
}

bool VornTransferController::indexTransfer()
{
    emit transferProgress(0.15f);
    m_mOffsets.clear();
    delete m_pTransferIndex;
    m_pTransferIndex = nullptr;
    QString sError;
    // The running offset moves only when the whole index was built, so a
    // retry after a missing file starts again after the header.
    qint64 nOffset = m_nRunningOffset;
    m_pTransferIndex = generateIndex(m_lEntries, nOffset, sError, true);
    if (!m_pTransferIndex) {
        m_mOffsets.clear();
        fail(sError.isEmpty() ? tr("Une erreur est survenue lors de la génération de l'archive") : sError);
        return false;
    }
    m_nRunningOffset = nOffset;
    m_nStep = 5;
    return true;
}

bool VornTransferController::encryptFiles(VornDescriptorOutput& a_roStream)
{
    emit transferProgress(0.20f);
    const int nResult = cryptDataToFile(a_roStream);
    a_roStream.close();
    if (nResult != 0) {
        m_nStep = 0;
        return false;
    }
    // The closed work file holds the header and every record, no more.
    if (a_roStream.fail() || workFileSize() != m_nRunningOffset) {
        m_nStep = 0;
        fail(tr("Une erreur est survenue lors du chiffrement de l'archive"));
        return false;
    }
    // The plain archive is not needed any more.
    removeArchive();
    using Config = VornPrinterConfiguration;
    const qint64 nMaximum = account().oConfiguration.valueL(Config::KEY_MAX_UPLOAD_SIZE, -1, Config::Service);
    if (workFileSize() > nMaximum) {
        emit vornFileTooBig(account().oConfiguration.valueB(Config::KEY_IS_FREE_ACCOUNT, true, Config::Service), nMaximum);
        return false;
    }
    m_nStep = 6;
    return true;
}

bool VornTransferController::signContainer()
{
    emit transferProgress(0.75f);
    // The value covers exactly the container the index describes.
    if (workFileSize() != m_nRunningOffset) {
        fail(tr("Une erreur est survenue pendant la signature de l'archive"));
        return false;
    }
    if (computeHMACAndSign() != 0)
        return false;
    m_nStep = 7;
    return true;
}

bool VornTransferController::protectContentKeys()
{
    emit transferProgress(0.85f);
    // Once per build, right before the wrapping: the recipients' keys and
    // the declared password material stay one set.
    if ((document().nSecurityMode == 1 || document().nSecurityMode == 2)
        && !protectContentByPassword(document().oAesKey, document().oHmacKey)) {
        fail(tr("Erreur lors de la protection du document par mot de passe."));
        return false;
    }
    const int nWrapped = cryptEnlistmentUserKeys();
    emit transferProgress(1.0f);
    if (nWrapped != 0) {
        fail(tr("Erreur de chiffrement par la clé d'un destinataire."));
        return false;
    }
    return true;
}

// --- Container ------------------------------------------------------------------

int VornTransferController::generateHeader(qint64& a_rnOffset, std::ostream& a_roStream)
{
    CryptoPP::SecByteBlock oHeader = VornPrinterConverter::containerHeader(
        VornPrinterConverter::CONTAINER_KIND_TRANSFER, KSWebServiceUtilities::serverUrl(account().oConfiguration),
        account().nCompanyId, account().sCompany, document().sContentName, document().sVersion);
    a_roStream.write(reinterpret_cast<const char*>(oHeader.data()), std::streamsize(oHeader.size()));
    a_rnOffset += qint64(oHeader.size());
    return 0;
}

s_index* VornTransferController::generateIndex(const QList<VornTransferEntry*>& a_roEntries, qint64& a_rnOffset,
                                               QString& a_rsError, bool a_bAssign)
{
    CryptoPP::AutoSeededRandomPool oRandom;
    s_index* pHead = nullptr;
    s_index* pTail = nullptr;
    for (const VornTransferEntry* pEntry : a_roEntries) {
        QString sPath = pEntry->m_sPath;
        if (sPath.endsWith(QLatin1Char('/')))
            sPath.chop(1);
        // The path only names the entry; it is reached by its place.
        auto* pNode = new s_index(pEntry->m_bFolder ? s_index::TYPE_FOLDER : s_index::TYPE_FILE,
                                  VornTransferEntry::nameOf(sPath));
        pNode->sourcePath = QFileInfo(sPath).absoluteFilePath();
        pNode->source = pEntry->m_pPlace;
        qint64 nLength = 0;
        if (!pEntry->m_bFolder) {
            // The size of the file the walk saw, never of what its path leads
            // to now.
            QFile oFile;
            const VornTransferSource::Result eOpened = pEntry->open(oFile);
            if (eOpened != VornTransferSource::Result::Ok) {
                a_rsError = sourceError(eOpened, pNode->sourcePath);
                delete pNode;
                delete pHead;
                return nullptr;
            }
            nLength = oFile.size();
        }
        if (pEntry->m_bFolder) {
            pNode->childCount = static_cast<unsigned int>(pEntry->m_lChildren.size());
            if (!pEntry->m_lChildren.isEmpty()) {
                pNode->firstChild = generateIndex(pEntry->m_lChildren, a_rnOffset, a_rsError, a_bAssign);
                if (!pNode->firstChild) {
                    delete pNode;
                    delete pHead;
                    return nullptr;
                }
            }
        } else {
            const qint64 nSize = nLength + kRecordOverhead;
            pNode->wideOffset = a_rnOffset;
            pNode->offset = static_cast<unsigned int>(a_rnOffset);
            pNode->wideSize = nSize;
            pNode->size = static_cast<unsigned int>(nSize);
            if (a_bAssign) {
                a_rnOffset += nSize;
                pNode->iv.New(kIvLength);
                oRandom.GenerateBlock(pNode->iv, pNode->iv.size());
                m_mOffsets.insert(pNode->wideOffset, pNode);
            }
        }
        if (pTail)
            pTail->next = pNode;
        else
            pHead = pNode;
        pTail = pNode;
    }
    return pHead;
}

QString VornTransferController::sourceError(VornTransferSource::Result a_eResult, const QString& a_sPath)
{
    if (a_eResult == VornTransferSource::Result::Missing)
        return tr("Le fichier %1 est inaccessible").arg(KSOutsideText::isolatedPath(a_sPath));
    if (a_eResult == VornTransferSource::Result::Unreadable)
        return tr("Erreur d'ouverture du fichier %1").arg(KSOutsideText::isolatedPath(a_sPath));
    // Something else stands where the file was: it is not what the user chose.
    return tr("Le fichier %1 a été modifié pendant la préparation du transfert").arg(KSOutsideText::isolatedPath(a_sPath));
}

bool VornTransferController::openSource(const s_index* a_pNode, QFile& a_rFile)
{
    const VornTransferSource::Result eResult = VornTransferSource::open(a_pNode->source, a_rFile);
    if (eResult == VornTransferSource::Result::Ok)
        return true;
    fail(sourceError(eResult, a_pNode->sourcePath));
    return false;
}

int VornTransferController::hashFile(const s_index* a_pNode, std::string& a_rsHash)
{
    QFile oFile;
    if (!openSource(a_pNode, oFile))
        return 1;
    CryptoPP::SHA256 oHash;
    std::vector<char> oBlock(kBlockSize);
    VornPacer oPacer;
    for (;;) {
        const qint64 nRead = oFile.read(oBlock.data(), kBlockSize);
        if (nRead < 0) {
            fail(tr("Erreur d'ouverture du fichier %1").arg(KSOutsideText::isolatedPath(a_pNode->sourcePath)));
            return 1;
        }
        if (nRead == 0)
            break;
        oHash.Update(reinterpret_cast<const CryptoPP::byte*>(oBlock.data()), size_t(nRead));
        pause(oPacer);
        if (m_bCancel)
            return 1;
    }
    CryptoPP::byte aDigest[CryptoPP::SHA256::DIGESTSIZE];
    oHash.Final(aDigest);
    a_rsHash = lowerHex(aDigest, sizeof aDigest).toStdString();
    return 0;
}

int VornTransferController::hashArchiveFiles(s_index* a_poIndex)
{
    for (s_index* pNode = a_poIndex; pNode; pNode = pNode->next) {
        if (pNode->type == s_index::TYPE_FILE && hashFile(pNode, pNode->hash) != 0)
            return 1;
        if (hashArchiveFiles(pNode->firstChild) != 0)
            return 1;
    }
    return 0;
}

int VornTransferController::cryptDataToFile(std::ostream& a_roStream)
{
    CryptoPP::AutoSeededRandomPool oRandom;
    document().oAesKey.New(32);
    oRandom.GenerateBlock(document().oAesKey, document().oAesKey.size());

    QList<qint64> lOffsets = m_mOffsets.keys();
    std::sort(lOffsets.begin(), lOffsets.end(), intComparator);
    std::vector<char> oBlock(kBlockSize);
    VornPacer oPacer;
    CryptoPP::SecByteBlock oAad(kAadLength);
    int nResult = 0;
    try {
        for (const qint64 nOffset : qAsConst(lOffsets)) {
            s_index* pNode = m_mOffsets.value(nOffset);
            QFile oFile;
            if (!openSource(pNode, oFile)) {
                nResult = 1;
                break;
            }
            // Exactly the indexed length goes into the record: a file that
            // changed since it was indexed would not match its index entry.
            const qint64 nLength = pNode->wideSize - kRecordOverhead;
            if (oFile.size() != nLength) {
                fail(tr("Le fichier %1 a été modifié pendant la préparation du transfert")
                         .arg(KSOutsideText::isolatedPath(pNode->sourcePath)));
                nResult = 1;
                break;
            }
            oRandom.GenerateBlock(oAad, oAad.size());
            a_roStream.write(reinterpret_cast<const char*>(oAad.data()), kAadLength);

            CryptoPP::GCM<CryptoPP::AES>::Encryption oGcm;
            oGcm.SetKeyWithIV(document().oAesKey, document().oAesKey.size(), pNode->iv, pNode->iv.size());
            CryptoPP::AuthenticatedEncryptionFilter oFilter(oGcm, new CryptoPP::FileSink(a_roStream), false, 16);
            oFilter.ChannelPut(CryptoPP::AAD_CHANNEL, oAad, oAad.size());
            oFilter.ChannelMessageEnd(CryptoPP::AAD_CHANNEL);
            CryptoPP::SHA256 oHash;
            qint64 nDone = 0;
            bool bShort = false;
            while (nDone < nLength) {
                const qint64 nRead = oFile.read(oBlock.data(), std::min<qint64>(kBlockSize, nLength - nDone));
                if (nRead <= 0) {
                    bShort = true;
                    break;
                }
                oHash.Update(reinterpret_cast<const CryptoPP::byte*>(oBlock.data()), size_t(nRead));
                oFilter.ChannelPut(CryptoPP::DEFAULT_CHANNEL, reinterpret_cast<const CryptoPP::byte*>(oBlock.data()),
                                   size_t(nRead));
                nDone += nRead;
                pause(oPacer);
                if (m_bCancel) {
                    nResult = 1;
                    break;
                }
            }
            if (nResult != 0)
                break;
            char cMore = 0;
            if (bShort || oFile.read(&cMore, 1) != 0 || oFile.size() != nLength) {
                fail(tr("Le fichier %1 a été modifié pendant la préparation du transfert")
                         .arg(KSOutsideText::isolatedPath(pNode->sourcePath)));
                nResult = 1;
                break;
            }
            oFilter.ChannelMessageEnd(CryptoPP::DEFAULT_CHANNEL);
            CryptoPP::byte aDigest[CryptoPP::SHA256::DIGESTSIZE];
            oHash.Final(aDigest);
            pNode->hash = lowerHex(aDigest, sizeof aDigest).toStdString();
            if (!a_roStream) {
                fail(tr("Une erreur est survenue lors du chiffrement de l'archive"));
                nResult = 1;
                break;
            }
        }
    } catch (const CryptoPP::Exception&) {
        fail(tr("Une erreur est survenue lors du chiffrement de l'archive"));
        nResult = 1;
    }
    std::fill(oBlock.begin(), oBlock.end(), '\0');
    return nResult;
}

int VornTransferController::computeHMACAndSign()
{
    const QString sError = tr("Une erreur est survenue pendant la signature de l'archive");
    QFile oFile;
    const int nFd = openWorkFile(O_RDONLY);
    if (nFd < 0 || !oFile.open(nFd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (nFd >= 0)
            ::close(nFd);
        fail(sError);
        return 1;
    }
    try {
        CryptoPP::AutoSeededRandomPool oRandom;
        document().oHmacKey.New(32);
        oRandom.GenerateBlock(document().oHmacKey, document().oHmacKey.size());
        CryptoPP::HMAC<CryptoPP::SHA256> oHmac(document().oHmacKey, document().oHmacKey.size());
        std::vector<char> oBlock(kBlockSize);
        VornPacer oPacer;
        qint64 nDone = 0;
        for (;;) {
            const qint64 nRead = oFile.read(oBlock.data(), kBlockSize);
            if (nRead < 0) {
                fail(sError);
                return 1;
            }
            if (nRead == 0)
                break;
            oHmac.Update(reinterpret_cast<const CryptoPP::byte*>(oBlock.data()), size_t(nRead));
            nDone += nRead;
            pause(oPacer);
            if (m_bCancel)
                return 1;
        }
        if (nDone != oFile.size()) {
            fail(sError);
            return 1;
        }
        m_oIntegrity.New(CryptoPP::HMAC<CryptoPP::SHA256>::DIGESTSIZE);
        oHmac.Final(m_oIntegrity);
    } catch (const CryptoPP::Exception&) {
        fail(sError);
        return 1;
    }
    return 0;
}

// --- ZIP packaging -----------------------------------------------------------------

int VornTransferController::getMailEntries(QSet<VornTransferEntry*>& a_roEntries)
{
    for (VornTransferEntry* pEntry : qAsConst(m_lEntries)) {
        if (QFileInfo(pEntry->m_sDisplayName).fileName() == QLatin1String("message.html")) {
            a_roEntries.insert(pEntry);
            break;
        }
    }
    return 0;
}

int VornTransferController::compressFile()
{
    const QString sNotCreated =
        tr("Une erreur est survenue lors de la compression du transfert, un des fichiers du transfert est inaccessible");
    QString sFailed = tr("Une erreur est survenue lors de la compression du transfert");
    // What an earlier try of this step left goes first.
    removeArchive();
    QString sUnusable;
    if (holdWorkFolder(sUnusable) < 0) {
        fail(sUnusable);
        return 1;
    }
    // The archive lies in its own folder, whatever the title, reached from
    // the work folder the build holds.
    const QString sName = archiveName(document().sTitle);
    if (document().sContentName.isEmpty() || document().sContentName == QLatin1String(".")
        || document().sContentName == QLatin1String("..") || document().sContentName.contains(QLatin1Char('/'))
        || sName.contains(QLatin1Char('/'))) {
        fail(sNotCreated);
        return 1;
    }
    const QByteArray oFolderName = QFile::encodeName(document().sContentName);
    VornSafeFolder::Fault eFault = VornSafeFolder::Fault::None;
    m_nArchiveFolder =
        VornSafeFolder::openLevel(m_nWorkFolder, oFolderName, VornSafeFolder::Level::Own, true, eFault);
    if (m_nArchiveFolder < 0) {
        fail(VornStorageNotices::workFolderText({eFault, cacheFolder() + QLatin1Char('/') + document().sContentName}));
        return 1;
    }
    m_oArchiveFolderName = oFolderName;
    VornWorkFiles::add(VornWorkFiles::pathThrough(m_nWorkFolder) + QLatin1Char('/') + document().sContentName, true);
    m_oArchiveName = QFile::encodeName(sName);
    VornWorkFiles::add(VornWorkFiles::pathThrough(m_nArchiveFolder) + QLatin1Char('/') + sName);
    m_sArchivePath =
        QDir::cleanPath(cacheFolder() + QLatin1Char('/') + document().sContentName + QLatin1Char('/') + sName);
    // The archive holds the files in clear: created for the user alone
    // (0600 whatever the mask), exclusively and not through a link, and
    // written through that descriptor. Whatever had its name goes first.
    int nCreated = -1;
    if (::unlinkat(m_nArchiveFolder, m_oArchiveName.constData(), 0) == 0 || errno == ENOENT)
        nCreated = ::openat(m_nArchiveFolder, m_oArchiveName.constData(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (nCreated >= 0 && ::fchmod(nCreated, S_IRUSR | S_IWUSR) != 0) {
        ::close(nCreated);
        nCreated = -1;
    }
    VornZipper oZipper;
    oZipper.setCancel(&m_bCancel);
    if (nCreated < 0 || !oZipper.createZipFile(nCreated)) {
        fail(sNotCreated);
        return 1;
    }

    std::stack<QPair<QString, VornTransferEntry*>> oStack;
    for (VornTransferEntry* pEntry : qAsConst(m_lEntries))
        oStack.push(qMakePair(QString(), pEntry));
    bool bFailed = false;
    while (!bFailed && !oStack.empty()) {
        const QPair<QString, VornTransferEntry*> oItem = oStack.top();
        oStack.pop();
        QString sEntryPath = oItem.second->m_sPath;
        if (sEntryPath.endsWith(QLatin1Char('/')))
            sEntryPath.chop(1);
        const QString sName = VornTransferEntry::nameOf(sEntryPath);
        if (!VornTransferEntry::isSafeName(sName)) {
            bFailed = true;
            break;
        }
        if (oItem.second->m_bFolder) {
            for (VornTransferEntry* pChild : qAsConst(oItem.second->m_lChildren))
                oStack.push(qMakePair(oItem.first + sName + QLatin1Char('/'), pChild));
            continue;
        }
        QFile oInput;
        const VornTransferSource::Result eOpened = oItem.second->open(oInput);
        if (eOpened != VornTransferSource::Result::Ok) {
            sFailed = sourceError(eOpened, QFileInfo(sEntryPath).absoluteFilePath());
            bFailed = true;
            break;
        }
        if (!oZipper.addEntry((oItem.first + sName).toUtf8().toStdString())) {
            bFailed = true;
            break;
        }
        oZipper << oInput;
        bFailed = !oZipper.good() || oZipper.cancelled() || m_bCancel;
    }
    if (!oZipper.close())
        bFailed = true;
    if (bFailed) {
        if (!m_bCancel)
            fail(sFailed);
        return 1;
    }

    // The archive is read back as it is now, in the folder the build holds:
    // its place starts at that folder's descriptor, not at its path.
    struct stat oFolder;
    struct stat oArchive;
    if (::fstat(m_nArchiveFolder, &oFolder) != 0
        || ::fstatat(m_nArchiveFolder, m_oArchiveName.constData(), &oArchive, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISREG(oArchive.st_mode)) {
        fail(sFailed);
        return 1;
    }
    auto* pArchive = new VornTransferEntry;
    pArchive->m_bFolder = false;
    pArchive->m_sPath = m_sArchivePath;
    pArchive->m_sDisplayName = document().sTitle;
    pArchive->m_nSize = qint64(oArchive.st_size);
    const VornTransferSource::PlacePtr pFolder = VornTransferSource::rootPlace(
        QFile::encodeName(VornWorkFiles::pathThrough(m_nArchiveFolder)) + "/.", quint64(oFolder.st_dev),
        quint64(oFolder.st_ino));
    pArchive->m_pPlace =
        VornTransferSource::childPlace(pFolder, m_oArchiveName, quint64(oArchive.st_dev), quint64(oArchive.st_ino),
                                       qint64(oArchive.st_size), VornTransferSource::modifiedOf(oArchive));
    // The chosen entries wait aside: a build that starts again packs them anew.
    m_lChosenEntries = m_lEntries;
    m_lEntries = {pArchive};
    return 0;
}

} // namespace kestrane
