// What the transfer holds once the user is signed in: the entry tree built
// from the command-line paths, checked against the account's limits, then the
// first transfer screen.
#include "vorntransfercontroller.h"

#include "app/vornprinterwindow.h"
#include "core/vornsettingsfile.h"
#include "recipients/vornenlistmentcontact.h"
#include "signin/vornprinteraccesspoint.h"
#include "signin/vornprinterlogin.h"
#include "transfer/vorntransferentry.h"
#include "transfer/vorntransferexceed.h"
#include "transfer/vorntransferpres.h"
#include "transfer/vorntransferselectfile.h"
#include "transfer/vorntransferwalk.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksoutsidetext.h"

#include <QFileInfo>

namespace kestrane {

namespace {
// Settings key read in connectUserDone. Compression is on only when this key is stored and holds
// true, so an absent key means no compression.
const QString kCompressTransfer = QStringLiteral("CompressTransfer");
// How many names a notice lists before it stops.
const int kListedNames = 10;

// Every list in a notice goes through here, so no notice names more than kListedNames (10)
// entries.
QString listOf(const QStringList& a_lNames)
{
    return KSOutsideText::isolatedList(a_lNames, kListedNames, true);
}
} // namespace

// Reads the per-file limit from the service part of the configuration and falls back to a_nDefault
// when none is set. getTransferSize passes each file's own size as the default, so with no limit
// no file can exceed it. walkEnded passes 0, so its notice then shows 0.
qint64 VornTransferController::maxFileSize(qint64 a_nDefault) const
{
    return account().oConfiguration.valueL(VornPrinterConfiguration::KEY_MAX_FILE_SIZE, a_nDefault,
                                   VornPrinterConfiguration::Service);
}

// Gives 0 when the service sets no upload limit. The value is only handed to the exceed screen
// here.
qint64 VornTransferController::maxUploadSize() const
{
    return account().oConfiguration.valueL(VornPrinterConfiguration::KEY_MAX_UPLOAD_SIZE, 0, VornPrinterConfiguration::Service);
}

// Adds the length of the base URL to the file total, from local configuration with API_BASE_URL as
// fallback, plus ESTIMATE_OVERHEAD. For example, 1,000,000 bytes with a 30-character URL gives
// 1,000,030 + ESTIMATE_OVERHEAD.
qint64 VornTransferController::estimateOf(qint64 a_nFilesSize) const
{
    const QString sServer = account().oConfiguration.valueS(VornPrinterConfiguration::KEY_BASE_URL,
                                                    VornPrinterConfiguration::API_BASE_URL,
                                                    VornPrinterConfiguration::Local);
    return a_nFilesSize + sServer.length() + ESTIMATE_OVERHEAD;
}

bool VornTransferController::isWide(qint64 a_nEstimate)
{
    // The bound is the largest signed 32-bit value: an estimate of 2147483648 is wide, while
    // 2147483647 is not.
    return a_nEstimate > 2147483647LL;
}

// Runs the walk on the calling thread and appends entries to a_rlEntries. A negative total means
// the walk failed, and the files identity is then left empty.
qint64 VornTransferController::getTransferSize(const QStringList& a_lPaths, bool& a_rbTooLarge,
                                               QList<VornTransferEntry*>& a_rlEntries)
{
    VornTransferWalk oWalk([this](qint64 a_nSize) { return maxFileSize(a_nSize); });
    const qint64 nTotal = oWalk.run(a_lPaths, a_rbTooLarge, a_rlEntries);
    // Counts and left-out notes are taken before the identity, whether or not the walk succeeded.
    takeWalk(oWalk);
    m_sFilesIdentity = nTotal >= 0 ? VornTransferEntry::identityOf(a_rlEntries) : QString();
    return nTotal;
}

// The file count adds up and the folder flag only ever turns on, so callers must reset both before
// a new walk, as connectUserDone does. The left-out text is replaced, not appended.
void VornTransferController::takeWalk(const VornTransferWalk& a_oWalk)
{
    m_nFileCount += a_oWalk.fileCount();
    m_bHasFolder = m_bHasFolder || a_oWalk.hasFolder();
    m_sLeftOut = leftOutText(a_oWalk);
}

// Sections always come in this order and are joined by blank lines. The result is empty when
// nothing was left out, and walkEnded relies on that to skip its notice.
QString VornTransferController::leftOutText(const VornTransferWalk& a_oWalk)
{
    QStringList lParts;
    if (!a_oWalk.skipped().isEmpty())
        lParts << tr("Ces liens mènent hors des dossiers choisis ou y reviennent ; ils ne font pas partie du transfert :\n%1")
                      .arg(listOf(a_oWalk.skipped()));
    if (!a_oWalk.special().isEmpty())
        lParts << specialFilesText(a_oWalk.special());
    if (!a_oWalk.unlisted().isEmpty())
        lParts << tr("Le contenu de ces dossiers n'a pas pu être lu ; ils font partie du transfert, mais vides :\n%1")
                      .arg(listOf(a_oWalk.unlisted()));
    if (!a_oWalk.unreadable().isEmpty())
        lParts << unreadableFilesText(a_oWalk.unreadable());
    if (!a_oWalk.badNames().isEmpty())
        lParts << tr("Ces noms ne sont pas écrits en UTF-8 valide ; ils ne font pas partie du transfert :\n%1")
                      .arg(listOf(a_oWalk.badNames()));
    if (!a_oWalk.tooDeep().isEmpty())
        lParts << tr("Ces chemins sont trop longs ou trop profonds pour être transmis ; ils ne font pas partie du "
                     "transfert, avec leur contenu :\n%1")
                      .arg(listOf(a_oWalk.tooDeep()));
    return lParts.join(QStringLiteral("\n\n"));
}

void VornTransferController::startWalk()
{
    // Read here: the configuration belongs to this thread.
    const qint64 nLimit = maxFileSize(-1);
    // The lambda captures only the limit value, never the controller's configuration. A limit of
    // -1 (none configured) makes each file's own size its limit, so no file is too large.
    m_oWalk.start(m_lPaths, [nLimit](qint64 a_nSize) { return nLimit < 0 ? a_nSize : nLimit; },
                  [this](VornBackgroundWalk::Result& a_rWalk) {
                      // A cancelled walk leaves entries, counts and identity as they were, and
                      // walkEnded is never reached.
                      if (a_rWalk.oWalk.cancelled())
                          return;
                      m_lEntries = a_rWalk.lEntries;
                      // The result's list is emptied, so after this only m_lEntries holds the
                      // entry pointers.
                      a_rWalk.lEntries.clear();
                      takeWalk(a_rWalk.oWalk);
                      m_sFilesIdentity = a_rWalk.sIdentity;
                      walkEnded(a_rWalk.nTotal, a_rWalk.bTooLarge);
                  },
                  true);
}

bool VornTransferController::stopWalk()
{
    return m_oWalk.stop();
}

bool VornTransferController::walkStopAsked() const
{
    return m_oWalk.stopAsked();
}

// Order is kept, and an empty path counts as missing. QFileInfo::exists follows links, which is
// why a dangling link lands here.
QStringList VornTransferController::missingPaths(const QStringList& a_lPaths)
{
    QStringList lMissing;
    for (const QString& sPath : a_lPaths) {
        // A link to nothing is as missing as no file at all.
        if (sPath.isEmpty() || !QFileInfo::exists(sPath))
            lMissing.append(sPath);
    }
    return lMissing;
}

QString VornTransferController::missingPathsText(const QStringList& a_lMissing)
{
    // The program ends after this notice: it says so, and what to do.
    const QString sEnd = tr("Le programme va se fermer. Vérifiez le chemin, puis relancez le transfert avec des "
                            "fichiers ou dossiers existants.");
    // A single path is shown whole; two or more go through listOf and are capped at ten.
    if (a_lMissing.size() == 1)
        return tr("Le fichier ou dossier à transférer est introuvable :\n%1").arg(KSOutsideText::isolatedPath(a_lMissing.first())) + "\n\n" + sEnd;
    return tr("Ces fichiers ou dossiers à transférer sont introuvables :\n%1").arg(listOf(a_lMissing)) + "\n\n" + sEnd;
}

// Returns true when every path exists; otherwise it shows the notice modally and returns false.
bool VornTransferController::checkPaths(const QStringList& a_lPaths, QWidget* a_pParent)
{
    const QStringList lMissing = missingPaths(a_lPaths);
    if (lMissing.isEmpty())
        return true;
    KSMessageBox oMessage(missingPathsText(lMissing), a_pParent);
    oMessage.exec();
    return false;
}

QString VornTransferController::specialFilesText(const QStringList& a_lPaths)
{
    return tr("Ces éléments ne sont ni des dossiers ni des fichiers ordinaires (tube, périphérique, socket) ; ils ne "
              "font pas partie du transfert :\n%1")
        .arg(listOf(a_lPaths));
}

QString VornTransferController::unreadableFilesText(const QStringList& a_lPaths)
{
    return tr("Ces fichiers n'ont pas pu être lus (droits d'accès) ; ils ne font pas partie du transfert :\n%1")
        .arg(listOf(a_lPaths));
}

QString VornTransferController::getFirstFilename() const
{
    // With no paths the default title stays empty.
    if (m_lPaths.isEmpty())
        return QString();
    return VornTransferEntry::nameOf(m_lPaths.first());
}

void VornTransferController::connectUserDone()
{
    emit saveProfileVisible(false);
    const VornSettings oPlain;
    // Settings are read afresh at each sign-in, so a changed setting applies to the next
    // connection.
    m_bCompress = oPlain.contains(kCompressTransfer) && oPlain.value(kCompressTransfer).toBool();
    if (document().sTitle.isEmpty())
        document().sTitle = getFirstFilename();
    updateWindowTitle();
    // The sender is never a recipient of his own transfer.
    while (VornEnlistmentContact* pSelf = VornEnlistmentContact::findContact(document().lContacts, account().sLogin))
        VornEnlistmentContact::removeContact(pSelf, document().lContacts);

    // A previous sign-in may have left entries: they are deleted and the counters reset before the
    // walk, because takeWalk accumulates.
    qDeleteAll(m_lEntries);
    m_lEntries.clear();
    m_nFileCount = 0;
    m_bHasFolder = false;
    // A large tree takes a while: the window stays alive, and closing it
    // stops the walk.
    startWalk();
}

// The checks run in a fixed order: walk failure, left-out notice, upload limit, per-file limit,
// refused names, and only then earlier pending transfers. Every failing step except the upload
// limit closes the program.
void VornTransferController::walkEnded(qint64 a_nTotal, bool a_bTooLarge)
{
    if (a_nTotal < 0) {
        // Gone since the start: named, as at the start.
        const QStringList lMissing = missingPaths(m_lPaths);
        if (!lMissing.isEmpty())
            tell(missingPathsText(lMissing));
        else
            tell(m_lPaths.size() < 2 ? tr("Le fichier à inclure dans le transfert n'est pas accessible.")
                                     : tr("Un ou plusieurs fichiers à inclure dans le transfert ne sont pas accessibles."));
        closeVornPrinter(true);
        return;
    }

    // Everything left out, named before anything else is asked.
    if (!m_sLeftOut.isEmpty()) {
        tell(m_sLeftOut);
        // If everything was left out there is nothing to send, so the program closes after the
        // notice.
        if (m_lEntries.isEmpty()) {
            closeVornPrinter(true);
            return;
        }
    }

    const qint64 nEstimate = estimateOf(a_nTotal);
    m_bWide = isWide(nEstimate);
    // Going over the upload limit does not close the program: the exceed screen takes over. The
    // account counts as free unless the service says otherwise.
    if (isOverUploadLimit(nEstimate)) {
        const bool bFree = account().oConfiguration.valueB(VornPrinterConfiguration::KEY_IS_FREE_ACCOUNT, true,
                                                   VornPrinterConfiguration::Service);
        m_pExceedScreen = new VornTransferExceed(*this, bFree, maxUploadSize(), m_pWindow);
        m_pWindow->setScreen(m_pExceedScreen);
        // The login screen is released only after the new screen is set, so the window always has
        // one.
        releaseScreen(m_pLoginScreen);
        return;
    }
    if (a_bTooLarge) {
        tell(tr("Un ou plusieurs fichiers à inclure dépassent le poids maximum autorisé par fichier (limité à %1 mo / "
                "fichier).")
                 .arg(maxFileSize(0) / 1000000));
        closeVornPrinter(true);
        return;
    }
    // A recipient extracting the transfer must not be led outside his folder
    // or have one file overwrite another.
    const QStringList lRefused = VornTransferEntry::refusedNames(m_lEntries);
    if (!lRefused.isEmpty()) {
        tell(tr("Ces noms ne peuvent pas être transmis : ils contiennent \\, : ou un caractère de contrôle, ou un "
                "autre élément du même dossier porte déjà ce nom :\n%1")
                 .arg(listOf(lRefused)));
        closeVornPrinter(true);
        return;
    }
    // This goes on to the first screen once every earlier record of the same files is settled.
    settlePendingTransfer();
}

void VornTransferController::showFirstScreen()
{
    // When the local tutorial key is set, the presentation screen is skipped and file selection
    // comes first.
    if (account().oConfiguration.valueB(VornPrinterConfiguration::KEY_TRANSFER_TUTO, false, VornPrinterConfiguration::Local)) {
        showSelectFile();
    } else {
        m_pPresScreen = new VornTransferPres(*this, m_pWindow);
        m_pWindow->setScreen(m_pPresScreen);
    }
    // Both sign-in screens are released here, after the new screen is set, whichever path led to
    // it.
    releaseScreen(m_pAccessPointScreen);
    releaseScreen(m_pLoginScreen);
    emit disconnectVisible(true);
}

} // namespace kestrane
