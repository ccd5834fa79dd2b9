#include "vornstoragenotices.h"

#include "widgets/ksoutsidetext.h"

#include <QCoreApplication>

namespace kestrane {
namespace VornStorageNotices {

using VornSafeFolder::Fault;
using VornSafeFolder::Finding;
using VornSafeFolder::Place;

QString reasonText(Fault a_eFault, bool a_bFolder)
{
    switch (a_eFault) {
    case Fault::None:
        break;
    case Fault::Missing:
        return QCoreApplication::translate("VornStorageNotices", "il n'existe pas");
    case Fault::Link:
        return QCoreApplication::translate("VornStorageNotices", "c'est un lien symbolique");
    case Fault::NotFolder:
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
    case Fault::OutsideMap:
        return QCoreApplication::translate("VornStorageNotices",
                                           "son propriétaire ne peut pas être connu ici : il porte l'identifiant que "
                                           "ce conteneur ou ce bac à sable donne aux comptes hors de sa table "
                                           "d'identifiants");
    case Fault::AclUnreadable:
        return QCoreApplication::translate("VornStorageNotices", "sa liste de contrôle d'accès ne peut pas être lue");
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
    const QString sFolder = KSOutsideText::isolatedPath(a_oFound.path);
    QString sFix;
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
    return QCoreApplication::translate("VornStorageNotices",
                                       "Le dossier « %1 » ne protège pas les fichiers du programme (%2).\n%3")
        .arg(sFolder, reasonText(a_oFound.fault), sFix);
}

QString workFolderText(const Finding& a_oFound)
{
    if (a_oFound.place == Place::LevelAbove)
        return unsafeLevelText(a_oFound);
    return QCoreApplication::translate("VornStorageNotices",
                                       "Le dossier de travail « %1 » est inutilisable (%2).\nVérifiez ce dossier ou "
                                       "contactez votre support.")
        .arg(KSOutsideText::isolatedPath(a_oFound.path), reasonText(a_oFound.fault));
}

} // namespace VornStorageNotices
} // namespace kestrane
