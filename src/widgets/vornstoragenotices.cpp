/*
 * Turns what the folder, settings and declaration checks found into translated French notices.
 * reasonText gives the short cause that the other builders put in parentheses. unsafeLevelText
 * adds a sentence on what puts a parent level right, and both workFolderText and settingsText hand
 * every LevelAbove finding to it. Each path goes through KSOutsideText::isolatedPath before it
 * enters a sentence, and every string uses the VornStorageNotices translation context.
 */
#include "vornstoragenotices.h"

#include "widgets/ksoutsidetext.h"

#include <QCoreApplication>

namespace kestrane {
namespace VornStorageNotices {

using VornSafeFolder::Fault;
using VornSafeFolder::Finding;
using VornSafeFolder::Place;

// Returns an empty string for None and NoProc, which have no cause wording here. settingsText
// words NoProc itself before that case could reach this function.
QString reasonText(Fault a_eFault, bool a_bFolder)
{
    // Values that no case returns for end at the empty string after the switch.
    switch (a_eFault) {
    case Fault::None:
        break;
    case Fault::Missing:
        return QCoreApplication::translate("VornStorageNotices", "il n'existe pas");
    case Fault::Link:
        return QCoreApplication::translate("VornStorageNotices", "c'est un lien symbolique");
    case Fault::NotFolder:
        // a_bFolder only matters here. It is true by default, for a folder. It is false for a
        // file, as settingsText passes for a non-folder place and unsavedText always passes.
        return a_bFolder ? QCoreApplication::translate("VornStorageNotices", "ce n'est pas un dossier")
                         : QCoreApplication::translate("VornStorageNotices", "ce n'est pas un fichier ordinaire");
    case Fault::OtherOwner:
        return QCoreApplication::translate("VornStorageNotices", "il appartient à un autre utilisateur");
    case Fault::OpenToOthers:
        return QCoreApplication::translate("VornStorageNotices", "d'autres utilisateurs peuvent y écrire");
    case Fault::OpenToGroup:
        return QCoreApplication::translate("VornStorageNotices", "d'autres membres de son groupe peuvent y écrire");
    case Fault::OpenByAcl:
        return QCoreApplication::translate("VornStorageNotices",
                                           "sa liste de contrôle d'accès permet à d'autres utilisateurs d'y écrire");
    case Fault::NotCreated:
        return QCoreApplication::translate("VornStorageNotices", "il ne peut pas être créé");
    case Fault::NotWritable:
        return QCoreApplication::translate("VornStorageNotices", "il n'est pas accessible en écriture");
    // Covers an owner that carries the identifier a container or sandbox gives to accounts outside
    // its table, so who owns the folder cannot be known.
    case Fault::OutsideMap:
        return QCoreApplication::translate("VornStorageNotices",
                                           "son propriétaire ne peut pas être connu ici : il porte l'identifiant que "
                                           "ce conteneur ou ce bac à sable donne aux comptes hors de sa table "
                                           "d'identifiants");
    case Fault::AclUnreadable:
        return QCoreApplication::translate("VornStorageNotices", "sa liste de contrôle d'accès ne peut pas être lue");
    case Fault::NoProc:
        break;
    case Fault::Unusable:
        return QCoreApplication::translate("VornStorageNotices", "il ne peut pas être ouvert");
    }
    return QString();
}

namespace {

// The entries that the fix's command removes: those the check named, or an
// ellipsis when their list could not be read.
QStringList writersOf(const Finding& a_oFound)
{
    return a_oFound.writers.isEmpty() ? QStringList{QStringLiteral("…")} : a_oFound.writers;
}

} // namespace

QString unsafeLevelText(const Finding& a_oFound)
{
    // The folder is isolated once and used both in the advice and in the opening sentence.
    const QString sFolder = KSOutsideText::isolatedPath(a_oFound.path);
    QString sFix;
    // Each fault with a known cure gets its own instruction. Any other fault, such as Missing or
    // Link, falls to the general advice to check the folder.
    switch (a_oFound.fault) {
    case Fault::OpenToOthers:
        sFix = QCoreApplication::translate("VornStorageNotices",
                                           "Retirez aux autres utilisateurs le droit d'y écrire (chmod o-w « %1 »), "
                                           "puis relancez le programme.")
                   .arg(sFolder);
        break;
    case Fault::OpenToGroup:
        sFix = QCoreApplication::translate("VornStorageNotices",
                                           "Retirez à son groupe le droit d'y écrire (chmod g-w « %1 »), puis relancez "
                                           "le programme.")
                   .arg(sFolder);
        break;
    case Fault::OpenByAcl:
        sFix = QCoreApplication::translate("VornStorageNotices",
                                           "Retirez de sa liste de contrôle d'accès les entrées qui permettent à "
                                           "d'autres d'y écrire (setfacl -x %1 « %2 »), puis relancez le programme.")
                   .arg(KSOutsideText::isolated(writersOf(a_oFound).join(QLatin1Char(','))), sFolder);
        break;
    case Fault::OtherOwner:
        sFix = QCoreApplication::translate("VornStorageNotices",
                                           "Il doit être à vous ou à l'administrateur du système : contactez votre "
                                           "support pour le corriger.");
        break;
    case Fault::OutsideMap:
        sFix = QCoreApplication::translate("VornStorageNotices",
                                           "Le programme ne peut pas savoir qui d'autre peut y écrire. Lancez-le hors "
                                           "de ce conteneur, ou dans un conteneur dont les dossiers au-dessus de votre "
                                           "dossier personnel sont les siens, ou contactez votre support.");
        break;
    default:
        sFix = QCoreApplication::translate("VornStorageNotices", "Vérifiez ce dossier ou contactez votre support.");
        break;
    }
    // The notice has three parts: the folder, the cause in parentheses, then the advice on a new
    // line. For OpenToGroup, for example, it names the group's write access, then suggests chmod
    // g-w.
    return QCoreApplication::translate("VornStorageNotices",
                                       "Le dossier « %1 » ne protège pas les fichiers du programme (%2).\n%3")
        .arg(sFolder, reasonText(a_oFound.fault), sFix);
}

QString workFolderText(const Finding& a_oFound)
{
    // A LevelAbove finding is about a parent of the work folder, not the folder itself. It
    // therefore gets the level notice and its advice.
    if (a_oFound.place == Place::LevelAbove)
        return unsafeLevelText(a_oFound);
    return QCoreApplication::translate("VornStorageNotices",
                                       "Le dossier de travail « %1 » est inutilisable (%2).\nVérifiez ce dossier ou "
                                       "contactez votre support.")
        .arg(KSOutsideText::isolatedPath(a_oFound.path), reasonText(a_oFound.fault));
}

QString settingsText(const Finding& a_oFound)
{
    if (a_oFound.place == Place::LevelAbove)
        return unsafeLevelText(a_oFound);
    // NoProc is tested before the place because reasonText has no words for it. It gets a notice
    // of its own about mounting /proc.
    if (a_oFound.fault == Fault::NoProc)
        return QCoreApplication::translate("VornStorageNotices",
                                           "Les paramètres ne peuvent pas être lus : le programme a besoin du système "
                                           "de fichiers « /proc », qui n'est pas monté ici (« /proc/self/fd » est "
                                           "introuvable).\nMontez « /proc » ou contactez votre support.");
    // Place::Folder selects both the folder sentence and the folder wording of NotFolder. Every
    // other place is worded as the settings file.
    const bool bFolder = a_oFound.place == Place::Folder;
    const QString sText =
        bFolder ? QCoreApplication::translate("VornStorageNotices",
                                              "Les paramètres ne peuvent pas être lus : le dossier « %1 » est "
                                              "inutilisable (%2).\nVérifiez ce dossier ou contactez votre support.")
                : QCoreApplication::translate("VornStorageNotices",
                                              "Les paramètres ne peuvent pas être lus : le fichier « %1 » est "
                                              "inutilisable (%2).\nVérifiez ce fichier ou contactez votre support.");
    return sText.arg(KSOutsideText::isolatedPath(a_oFound.path), reasonText(a_oFound.fault, bFolder));
}

// Busy only says that the file stayed locked and suggests trying again later. Unsafe adds the
// file's cause in file wording. NotWritten, and any value the switch leaves, ends at the general
// write-failure notice, which also points to free disk space.
QString unsavedText(const VornSettingsFile::UnsavedFinding& a_oMissed)
{
    using VornSettingsFile::Unsaved;
    const QString sFile = KSOutsideText::isolatedPath(a_oMissed.file);
    switch (a_oMissed.why) {
    case Unsaved::Busy:
        return QCoreApplication::translate("VornStorageNotices",
                                           "Votre choix n'a pas pu être enregistré : le fichier des paramètres « %1 » "
                                           "est resté verrouillé par un autre programme.\nIl reste valable jusqu'à la "
                                           "fermeture du programme ; refaites-le plus tard pour le garder.")
            .arg(sFile);
    case Unsaved::Unsafe:
        return QCoreApplication::translate("VornStorageNotices",
                                           "Votre choix n'a pas pu être enregistré : le fichier des paramètres « %1 » "
                                           "est inutilisable (%2).\nIl reste valable jusqu'à la fermeture du programme. "
                                           "Vérifiez ce fichier ou contactez votre support.")
            .arg(sFile, reasonText(a_oMissed.fault, false));
    case Unsaved::NotWritten:
        break;
    }
    return QCoreApplication::translate("VornStorageNotices",
                                       "Votre choix n'a pas pu être enregistré : le fichier des paramètres « %1 » n'a "
                                       "pas pu être écrit.\nIl reste valable jusqu'à la fermeture du programme. "
                                       "Vérifiez ce fichier et la place libre sur le disque, ou contactez votre support.")
        .arg(sFile);
}

// Only NotAFile, NotTheUsers and Damaged have a reason. The other four values give an empty
// string.
QString unreadableRecordReason(VornPendingDeclaration::Found a_eFound, qint64 a_nOwner)
{
    switch (a_eFound) {
    case VornPendingDeclaration::Found::NotAFile:
        return QCoreApplication::translate("VornStorageNotices",
                                           "ce n'est pas un fichier ordinaire : c'est un dossier, un lien ou un "
                                           "fichier spécial");
    case VornPendingDeclaration::Found::NotTheUsers:
        return QCoreApplication::translate("VornStorageNotices", "il appartient à un autre compte (%1)")
            .arg(KSOutsideText::isolated(VornSafeFolder::accountName(uid_t(a_nOwner))));
    case VornPendingDeclaration::Found::Damaged:
        return QCoreApplication::translate("VornStorageNotices",
                                           "il est tronqué, trop long ou n'a pas été écrit par ce programme");
    case VornPendingDeclaration::Found::None:
    case VornPendingDeclaration::Found::Record:
    case VornPendingDeclaration::Found::Held:
    case VornPendingDeclaration::Found::Unsure:
        break;
    }
    return QString();
}

} // namespace VornStorageNotices
} // namespace kestrane
