// Why a folder or a file is refused, in the words of the notices, and the
// notice for a level above the program's own with what puts it right.
#include "vornsafefolder.h"
#include "vornsafefolder_p.h"

#include "widgets/ksoutsidetext.h"

#include <QCoreApplication>
#include <QFile>

#include <acl/libacl.h>
#include <sys/acl.h>

namespace kestrane {
namespace VornSafeFolder {

// Maps each fault to its translated reason phrase, as it is set into the notices' sentences.
// a_bFolder changes only the NotFolder wording: "not a folder" for a folder, "not a regular file"
// for a file. None, and any value the switch does not list, give an empty string.
QString reasonText(Fault a_eFault, bool a_bFolder)
{
    switch (a_eFault) {
    case Fault::None:
        break;
    case Fault::Missing:
        return QCoreApplication::translate("VornSafeFolder", "il n'existe pas");
    case Fault::Link:
        return QCoreApplication::translate("VornSafeFolder", "c'est un lien symbolique");
    case Fault::NotFolder:
        return a_bFolder ? QCoreApplication::translate("VornSafeFolder", "ce n'est pas un dossier")
                         : QCoreApplication::translate("VornSafeFolder", "ce n'est pas un fichier ordinaire");
    case Fault::OtherOwner:
        return QCoreApplication::translate("VornSafeFolder", "il appartient à un autre utilisateur");
    case Fault::OpenToOthers:
        return QCoreApplication::translate("VornSafeFolder", "d'autres utilisateurs peuvent y écrire");
    case Fault::OpenToGroup:
        return QCoreApplication::translate("VornSafeFolder", "d'autres membres de son groupe peuvent y écrire");
    case Fault::OpenByAcl:
        return QCoreApplication::translate("VornSafeFolder",
                                           "sa liste de contrôle d'accès permet à d'autres utilisateurs d'y écrire");
    case Fault::NotCreated:
        return QCoreApplication::translate("VornSafeFolder", "il ne peut pas être créé");
    case Fault::NotWritable:
        return QCoreApplication::translate("VornSafeFolder", "il n'est pas accessible en écriture");
    case Fault::OutsideMap:
        // The owner carries the identifier that this container or sandbox gives to accounts
        // outside its identifier table, so whose the entry really is cannot be known from here.
        return QCoreApplication::translate("VornSafeFolder",
                                           "son propriétaire ne peut pas être connu ici : il porte l'identifiant que "
                                           "ce conteneur ou ce bac à sable donne aux comptes hors de sa table "
                                           "d'identifiants");
    case Fault::AclUnreadable:
        return QCoreApplication::translate("VornSafeFolder", "sa liste de contrôle d'accès ne peut pas être lue");
    case Fault::Unusable:
        return QCoreApplication::translate("VornSafeFolder", "il ne peut pas être ouvert");
    }
    return QString();
}

namespace {

// The entries of the access list of a_sFolder that let others write, for
// the notice (the folder was refused for them a moment ago).
QStringList listWritersOf(const QString& a_sFolder)
{
    // The access list is read again by path, only to name its entries in the notice. If it cannot
    // be read, the notice shows "…" where the entries would go.
    const acl_t pList = ::acl_get_file(QFile::encodeName(a_sFolder).constData(), ACL_TYPE_ACCESS);
    if (!pList)
        return {QStringLiteral("…")};
    // Only the named entries that writersOfList finds are kept. The list is freed as soon as they
    // are copied, and an empty result also gives "…".
    QStringList lNamed = writersOfList(pList).named;
    ::acl_free(pList);
    if (lNamed.isEmpty())
        lNamed << QStringLiteral("…");
    return lNamed;
}

} // namespace

// Builds a notice of two lines. The first names the folder and the reason, always in the folder
// wording of reasonText. The second tells the user what to do, and that advice is chosen by the
// fault. The path appears as KSOutsideText::isolatedPath gives it.
QString unsafeLevelText(const QString& a_sFolder, Fault a_eFault)
{
    const QString sFolder = KSOutsideText::isolatedPath(a_sFolder);
    QString sFix;
    switch (a_eFault) {
    // Each chmod hint quotes the folder so that the user can copy the command.
    case Fault::OpenToOthers:
        sFix = QCoreApplication::translate("VornSafeFolder", "Retirez aux autres utilisateurs le droit d'y écrire "
                                                             "(chmod o-w « %1 »), puis relancez le programme.")
                   .arg(sFolder);
        break;
    case Fault::OpenToGroup:
        sFix = QCoreApplication::translate("VornSafeFolder", "Retirez à son groupe le droit d'y écrire "
                                                             "(chmod g-w « %1 »), puis relancez le programme.")
                   .arg(sFolder);
        break;
    // The writers are joined with commas into one argument for setfacl -x, and that argument is
    // isolated as a whole. For writers X and Y, %1 becomes "X,Y" and %2 is the folder.
    case Fault::OpenByAcl:
        sFix = QCoreApplication::translate("VornSafeFolder", "Retirez de sa liste de contrôle d'accès les entrées qui "
                                                             "permettent à d'autres d'y écrire (setfacl -x %1 « %2 »), "
                                                             "puis relancez le programme.")
                   .arg(KSOutsideText::isolated(listWritersOf(a_sFolder).join(QLatin1Char(','))), sFolder);
        break;
    case Fault::OtherOwner:
        sFix = QCoreApplication::translate("VornSafeFolder", "Il doit être à vous ou à l'administrateur du système : "
                                                             "contactez votre support pour le corriger.");
        break;
    // Here no permission change can help: the owner seen inside the container says nothing about
    // who can write.
    case Fault::OutsideMap:
        sFix = QCoreApplication::translate("VornSafeFolder",
                                           "Le programme ne peut pas savoir qui d'autre peut y écrire. Lancez-le hors "
                                           "de ce conteneur, ou dans un conteneur dont les dossiers au-dessus de votre "
                                           "dossier personnel sont les siens, ou contactez votre support.");
        break;
    // Missing, Link, NotFolder and any other fault not listed above get only the general advice.
    default:
        sFix = QCoreApplication::translate("VornSafeFolder", "Vérifiez ce dossier ou contactez votre support.");
        break;
    }
    // %1 is the folder, %2 the reason and %3 the advice, which follows on the next line.
    return QCoreApplication::translate("VornSafeFolder",
                                       "Le dossier « %1 » ne protège pas les fichiers du programme (%2).\n%3")
        .arg(sFolder, reasonText(a_eFault), sFix);
}

} // namespace VornSafeFolder
} // namespace kestrane
