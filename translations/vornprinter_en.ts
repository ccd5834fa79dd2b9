<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
    <context>
        <name>AlternateSecurity</name>
        <message>
            <source>Afficher / cacher les explications</source>
            <translation>Show / hide the explanations</translation>
        </message>
        <message>
            <source>Générer un mot de passe</source>
            <translation>Generate a password</translation>
        </message>
        <message>
            <source>Force du mot de passe</source>
            <translation>Password strength</translation>
        </message>
        <message>
            <source>Copier dans le presse-papier</source>
            <translation>Copy to the clipboard</translation>
        </message>
        <message>
            <source>Envoi par mail</source>
            <translation>Send by e-mail</translation>
        </message>
        <message>
            <source>Masquer</source>
            <translation>Hide</translation>
        </message>
        <message>
            <source>Voir la liste des destinataires concernés</source>
            <translation>See the recipients concerned</translation>
        </message>
        <message>
            <source>CONFIRMER</source>
            <translation>CONFIRM</translation>
        </message>
    </context>
    <context>
        <name>AuthTwoFactor</name>
        <message>
            <source>AUTHENTIFICATION PAR DOUBLE FACTEUR</source>
            <translation>TWO-FACTOR AUTHENTICATION</translation>
        </message>
        <message>
            <source>Vous avez activé l'authentification par double facteur, par code TOTP. Veuillez saisir ci-dessous le code qui apparait actuellement dans votre application mobile TOTP, pour VornPass, pour vous authentifier. </source>
            <translation>You have enabled two-factor authentication with a TOTP code. Please enter below the code currently shown in your TOTP mobile application for VornPass to sign in. </translation>
        </message>
        <message>
            <source>Perte de votre accès par TOTP ?</source>
            <translation>Lost your TOTP access?</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
    </context>
    <context>
        <name>EnterTOTP</name>
        <message>
            <source>VALIDATION DU POINT D'ACCES PAR TOTP</source>
            <translation>ACCESS POINT VALIDATION BY TOTP</translation>
        </message>
        <message>
            <source>Vous devez valider le point d'accès avant de pouvoir vous authentifier. Veuillez saisir le code qui apparait actuellement dans votre application mobile TOTP, pour VornPass.</source>
            <translation>You must validate this access point before you can sign in. Please enter the code currently shown in your TOTP mobile application for VornPass.</translation>
        </message>
        <message>
            <source>Perte de votre accès par TOTP ?</source>
            <translation>Lost your TOTP access?</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
    </context>
    <context>
        <name>KSWebServiceUtilities</name>
        <message>
            <source>Erreur : la réponse du serveur est mal formattée</source>
            <translation>Error: the server answer is badly formatted</translation>
        </message>
        <message>
            <source>Erreur : des données sont manquantes dans la réponse du serveur</source>
            <translation>Error: data is missing from the server answer</translation>
        </message>
        <message>
            <source>Erreur : un problème est survenu lors de la vérification de la signature sur la réponse envoyée par le serveur</source>
            <translation>Error: a problem occurred while checking the signature of the answer sent by the server</translation>
        </message>
        <message>
            <source>Erreur : un problème est survenu lors de l'établissement de la signature sur la requête</source>
            <translation>Error: a problem occurred while signing the request</translation>
        </message>
        <message>
            <source>Erreur : la réponse du serveur est corrompue (signature non valide)</source>
            <translation>Error: the server answer is corrupted (invalid signature)</translation>
        </message>
        <message>
            <source>Erreur : le serveur a répondu avec le code d'erreur : %1</source>
            <translation>Error: the server answered with error code: %1</translation>
        </message>
        <message>
            <source>Erreur lors de la création de demande d'authentification (Code d'erreur: %1).
Veuillez réessayer ou contacter votre support.</source>
            <translation>Error while creating the authentication request (error code: %1).
Please try again or contact your support.</translation>
        </message>
        <message>
            <source>Erreur : l'authentification a échoué. Veuillez vérifier vos identifiants.</source>
            <translation>Error: authentication failed. Please check your credentials.</translation>
        </message>
        <message>
            <source>Le serveur est inaccessible,
veuillez vérifier vos paramètres réseaux.</source>
            <translation>The server cannot be reached,
please check your network settings.</translation>
        </message>
        <message>
            <source>L'accès au serveur est interdit,
veuillez réessayer ou contacter votre support.</source>
            <translation>Access to the server is forbidden,
please try again or contact your support.</translation>
        </message>
        <message>
            <source>La connexion a échoué (le délai autorisé pour la requête est écoulé).
Veuillez réessayer ou contacter votre support.</source>
            <translation>The connection failed (the request timed out).
Please try again or contact your support.</translation>
        </message>
        <message>
            <source>Une erreur réseau est survenue.
Veuillez vérifier votre accès internet.</source>
            <translation>A network error occurred.
Please check your internet access.</translation>
        </message>
        <message>
            <source>La sécurisation de la connexion a échoué.
Veuillez réessayer ou contacter votre support.</source>
            <translation>Securing the connection failed.
Please try again or contact your support.</translation>
        </message>
        <message>
            <source>Les paramètres du serveur proxy définis sont erronés.
Veuillez les vérifier ou contacter votre support.</source>
            <translation>The proxy server settings are wrong.
Please check them or contact your support.</translation>
        </message>
        <message>
            <source>Serveur introuvable. Veuillez réessayer ou contacter votre support.</source>
            <translation>Server not found. Please try again or contact your support.</translation>
        </message>
        <message>
            <source>Une erreur inconnue est survenue.
Veuillez réessayer ou contacter votre support.</source>
            <translation>An unknown error occurred.
Please try again or contact your support.</translation>
        </message>
        <message>
            <source>Aucune session ne correspond à celle indiquée.
Veuillez réessayer ou contacter votre support.</source>
            <translation>No session matches the one given.
Please try again or contact your support.</translation>
        </message>
    </context>
    <context>
        <name>QObject</name>
        <message>
            <source>Erreur de chargement de la configuration de l'utilisateur.
Veuilez réessayer ou contacter votre support.</source>
            <translation>Error while loading the user's configuration.
Please try again or contact your support.</translation>
        </message>
        <message>
            <source>Une erreur est survenue à l'étape d'impression du fichier.
Veuillez réessayer ou contacter votre support.</source>
            <translation>An error occurred while printing the file.
Please try again or contact your support.</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors du chiffrement du contenu.
Veuillez réessayer ou contacter votre support.</source>
            <translation>An error occurred while encrypting the content.
Please try again or contact your support.</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors du calcul de l'intégrité du document vorn.
Veuillez réessayer ou contacter votre support.</source>
            <translation>An error occurred while computing the integrity of the vorn document.
Please try again or contact your support.</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors du calcul de l'intégrité du document vorn (un fichier est introuvable).
Veuillez réessayer ou contacter votre support.</source>
            <translation>An error occurred while computing the integrity of the vorn document (a file cannot be found).
Please try again or contact your support.</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors du chiffrement du document vorn.
Veuillez réessayer ou contacter votre support.</source>
            <translation>An error occurred while encrypting the vorn document.
Please try again or contact your support.</translation>
        </message>
    </context>
    <context>
        <name>SharedAccountLogin</name>
        <message>
            <source>Vous vous êtes authentifié sur un compte partagé. Veuillez sélectionner ci-dessous l'utilisateur qui va utiliser ce compte.</source>
            <translation>You have signed in to a shared account. Please select below the user who is going to use this account.</translation>
        </message>
        <message>
            <source>Utilisateur :</source>
            <translation>User:</translation>
        </message>
        <message>
            <source>Mot de passe :</source>
            <translation>Password:</translation>
        </message>
        <message>
            <source>Se connecter</source>
            <translation>Sign in</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>TempUserListScreen</name>
        <message>
            <source>Veuilez trouver ci-dessous les destinataires de votre contenu ne disposant pas encore d'un compte VornPass :</source>
            <translation>Below are the recipients of your content who do not have a VornPass account yet:</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
    </context>
    <context>
        <name>VornAlternateSecurity</name>
        <message>
            <source>[VornFiles] Mot de passe du contenu : </source>
            <translation>[VornFiles] Content password: </translation>
        </message>
        <message>
            <source>Bonjour,</source>
            <translation>Hello,</translation>
        </message>
        <message>
            <source>Le mot de passe pour accéder au contenu </source>
            <translation>The password to access the content </translation>
        </message>
        <message>
            <source> est le suivant:</source>
            <translation> is:</translation>
        </message>
    </context>
    <context>
        <name>VornEnlistmentContact</name>
        <message>
            <source>La liste des destinataires envoyée par le serveur dépasse %1 niveaux de partage et ne peut pas être lue.
Veuillez contacter votre support.</source>
            <translation>The recipient list sent by the server goes beyond %1 sharing levels and cannot be read.
Please contact your support.</translation>
        </message>
    </context>
    <context>
        <name>VornIODevice</name>
        <message>
            <source>Le document chiffré n'a pas pu être lu.
Veuillez réessayer ou contacter votre support.</source>
            <translation>The encrypted document could not be read.
Please try again or contact your support.</translation>
        </message>
        <message>
            <source>Le document n'a pas pu être signé : la clé de l'utilisateur n'est pas chargée.
Veuillez vous reconnecter.</source>
            <translation>The document could not be signed: the user's key is not loaded.
Please sign in again.</translation>
        </message>
    </context>
    <context>
        <name>VornPrintJobLaunch</name>
        <message>
            <source>Le document à imprimer ne peut pas être pris en charge : le dossier « %1 » est inutilisable (%2).
Vérifiez ce dossier ou contactez votre support.</source>
            <translation>The document to print cannot be handled: the folder “%1” cannot be used (%2).
Please check this folder or contact your support.</translation>
        </message>
        <message>
            <source>Le document à imprimer « %1 » est déjà pris en charge par le programme ouvert dans le processus %2 : il n'est pas envoyé une seconde fois. Si sa fenêtre ne s'ouvre pas, arrêtez ce processus : le document sera repris au prochain lancement.</source>
            <translation>The document to print “%1” is already being handled by the program open in process %2: it is not sent a second time. If its window does not open, stop that process: the document will be taken up at the next start.</translation>
        </message>
        <message>
            <source>Le document à imprimer « %1 » est pris en charge par le programme ouvert sur l'ordinateur « %2 » (processus %3), dont la fin ne peut pas être vérifiée depuis cet ordinateur : il n'est pas envoyé une seconde fois. Si ce programme ne l'envoie plus (il a été arrêté, ou l'ordinateur « %2 » a été éteint), supprimez son verrou « %4 » : le document sera repris au prochain lancement.</source>
            <translation>The document to print “%1” is being handled by the program open on the computer “%2” (process %3), whose end cannot be checked from this computer: it is not sent a second time. If that program no longer sends it (it was stopped, or the computer “%2” was shut down), remove its lock “%4”: the document will be taken up at the next start.</translation>
        </message>
        <message>
            <source>Le document à imprimer « %1 » n'est pas envoyé : son verrou « %2 » est vide. Une version précédente du programme laissait un tel verrou à un document déjà envoyé dont les fichiers n'avaient pas pu être supprimés ; un arrêt brutal de l'ordinateur au moment où le document était pris en charge en laisse aussi. Si ce document n'a pas été envoyé, supprimez ce verrou : il sera envoyé au prochain lancement. S'il l'a été, supprimez ses fichiers du dossier d'impression.</source>
            <translation>The document to print “%1” is not sent: its lock “%2” is empty. An earlier version of the program left such a lock on a document already sent whose files could not be removed; the computer stopping abruptly just as the document was being taken up leaves one too. If this document was not sent, remove this lock: it will be sent at the next start. If it was, remove its files from the print folder.</translation>
        </message>
        <message>
            <source>Le document à imprimer « %1 » n'est pas envoyé : son verrou « %2 » ne peut pas être lu (il est tronqué, illisible ou n'a pas été écrit par ce programme) ; le programme ne peut donc pas savoir si le document est en cours d'envoi ou déjà envoyé. Si aucune fenêtre du programme ne l'envoie et qu'il n'a pas été envoyé, supprimez ce verrou : il sera envoyé au prochain lancement.</source>
            <translation>The document to print “%1” is not sent: its lock “%2” cannot be read (it is cut short, unreadable or was not written by this program), so the program cannot tell whether the document is being sent or was sent already. If no window of the program is sending it and it was not sent, remove this lock: it will be sent at the next start.</translation>
        </message>
        <message>
            <source>Le document à imprimer « %1 » n'est pas envoyé : à la place de son verrou, « %2 » n'est pas un fichier ordinaire (c'est un dossier, un lien ou un fichier spécial). Supprimez-le : le document sera envoyé au prochain lancement.</source>
            <translation>The document to print “%1” is not sent: in place of its lock, “%2” is not an ordinary file (it is a folder, a link or a special file). Remove it: the document will be sent at the next start.</translation>
        </message>
        <message>
            <source>Le document à imprimer « %1 » n'est pas envoyé : son verrou « %2 » appartient à un autre compte (%3) ; le programme ne peut donc pas savoir si le document est en cours d'envoi ou déjà envoyé. Si aucune fenêtre du programme ne l'envoie et qu'il n'a pas été envoyé, supprimez ce verrou : il sera envoyé au prochain lancement.</source>
            <translation>The document to print “%1” is not sent: its lock “%2” belongs to another account (%3), so the program cannot tell whether the document is being sent or was sent already. If no window of the program is sending it and it was not sent, remove this lock: it will be sent at the next start.</translation>
        </message>
        <message>
            <source>Le document à imprimer « %1 » n'est pas envoyé : le fichier « %2 », qui indique que son envoi a été interrompu pendant que le serveur VornFiles le recevait, ne peut pas être lu (%3) ; le programme ne peut donc pas savoir si le document a déjà été envoyé. S'il ne l'a pas été, supprimez ce fichier : le document sera envoyé au prochain lancement. S'il l'a été, supprimez les fichiers de sa tâche du dossier d'impression.</source>
            <translation>The document to print “%1” is not sent: the file “%2”, which tells that its sending was interrupted while the VornFiles server was receiving it, cannot be read (%3), so the program cannot tell whether the document was sent already. If it was not, remove this file: the document will be sent at the next start. If it was, remove the files of its print job from the print folder.</translation>
        </message>
        <message>
            <source>Le fichier d'impression « %1 » n'est pas envoyé : il appartient à un autre compte (%2), qui a pu le déposer dans votre dossier d'impression. Si vous n'avez pas imprimé ce document, supprimez ce fichier et ceux de la même tâche, ou demandez-le à votre support.</source>
            <translation>The print file “%1” is not sent: it belongs to another account (%2), which may have put it into your print folder. If you did not print this document, remove this file and the other files of the same job, or ask your support to do it.</translation>
        </message>
        <message>
            <source>Les tâches d'impression non envoyées sont plus nombreuses (%1 en tout) : voyez le dossier d'impression « %2 ».</source>
            <translation>More print jobs are not sent (%1 in all): see the print folder “%2”.</translation>
        </message>
        <message>
            <source>Le document à imprimer est conservé : il sera repris au prochain lancement.</source>
            <translation>The document to print is kept: it will be taken up at the next start.</translation>
        </message>
        <message>
            <source>Le document à imprimer ne peut pas être pris en charge : le dossier « %1 » est inutilisable (%2).
Un administrateur doit le supprimer : demandez-le à votre support.</source>
            <translation>The document to print cannot be handled: the folder “%1” cannot be used (%2).
An administrator must remove it: ask your support.</translation>
        </message>
        <message>
            <source>Le document à imprimer « %1 » ne peut pas être envoyé : son fichier « %2 » n'est plus dans le dossier d'impression. La tâche d'impression est supprimée ; imprimez de nouveau le document.</source>
            <translation>The document to print “%1” cannot be sent: its file “%2” is no longer in the print folder. The print job is removed; print the document again.</translation>
        </message>
    </context>
    <context>
        <name>VornPrinterFileUploader</name>
        <message>
            <source>La connexion au serveur a été refusée.
Veuillez réessayer ou contacter votre support.</source>
            <translation>The connection to the server was refused.
Please try again or contact your support.</translation>
        </message>
        <message>
            <source>La connexion a été fermée par le serveur.
Veuillez réessayer ou contacter votre support.</source>
            <translation>The connection was closed by the server.
Please try again or contact your support.</translation>
        </message>
        <message>
            <source>Une partie du document a été envoyée, mais la connexion a été coupée avant que le serveur ne confirme l'avoir reçue.
Veuillez réessayer ou contacter votre support.</source>
            <translation>Part of the document was sent, but the connection was cut before the server confirmed receiving it.
Please try again or contact your support.</translation>
        </message>
        <message>
            <source>Une partie du document a été envoyée, mais le serveur n'a pas confirmé l'avoir reçue dans le temps alloué : il l'a peut-être reçue.
Veuillez réessayer ou contacter votre support.</source>
            <translation>Part of the document was sent, but the server did not confirm receiving it in the time allowed: it may have received it.
Please try again or contact your support.</translation>
        </message>
        <message>
            <source>La réponse du serveur n'a pas pu être lue.
Veuillez réessayer ou contacter votre support.</source>
            <translation>The server's answer could not be read.
Please try again or contact your support.</translation>
        </message>
        <message>
            <source>La connexion au serveur est trop lente pour l'envoi.
Veuillez réessayer plus tard ou contacter votre support.</source>
            <translation>The connection to the server is too slow for the sending.
Please try again later or contact your support.</translation>
        </message>
        <message>
            <source>Le temps alloué pour la requête de connexion au serveur a expiré.
Veuillez réessayer ou contacter votre support.</source>
            <translation>The time allowed for the connection to the server has run out.
Please try again or contact your support.</translation>
        </message>
        <message>
            <source>Veuillez vérifier vos paramètres de connexion ou contacter votre support.</source>
            <translation>Please check your connection settings or contact your support.</translation>
        </message>
        <message>
            <source>La connexion a été fermée par le serveur proxy.
Veuillez réessayer ou contacter votre support.</source>
            <translation>The connection was closed by the proxy server.
Please try again or contact your support.</translation>
        </message>
        <message>
            <source>Le serveur proxy n'a pas pu joindre le serveur.
Veuillez réessayer ou contacter votre support.</source>
            <translation>The proxy server could not reach the server.
Please try again or contact your support.</translation>
        </message>
        <message>
            <source>Une erreur d'autentification est survenue.
Veuillez vérifier les paramètres d'upload ou contacter votre support.</source>
            <translation>An authentication error occurred.
Please check the upload settings or contact your support.</translation>
        </message>
        <message>
            <source>L'envoi a été refusé (statut %1).
Veuillez réessayer ou contacter votre support.</source>
            <translation>The upload was refused (status %1).
Please try again or contact your support.</translation>
        </message>
    </context>
    <context>
        <name>VornServices_DocumentOptions</name>
        <message>
            <source>Erreur lors du déchiffrement de certaines données</source>
            <translation>Error while decrypting some data</translation>
        </message>
    </context>
    <context>
        <name>VornServices_EnlistmentUserKeys</name>
        <message>
            <source>La récupération des clés publiques a échoué.
Veuillez réessayer ou contacter votre support.</source>
            <translation>Retrieving the public keys failed.
Please try again or contact your support.</translation>
        </message>
    </context>
    <context>
        <name>VornServices_ReserveDocumentID</name>
        <message>
            <source>Le serveur a attribué au document un nom de contenu invalide.
Veuillez réessayer ou contacter votre support.</source>
            <translation>The server gave the document an invalid content name.
Please try again or contact your support.</translation>
        </message>
    </context>
    <context>
        <name>VornServices_SaveProfile</name>
        <message>
            <source>Le profil a peut-être été enregistré : la réponse du serveur VornFiles n'est pas parvenue. Un nouvel enregistrement du même profil vérifie d'abord s'il l'a été.</source>
            <translation>The profile may have been saved: the VornFiles server's answer did not arrive. Saving the same profile again first checks whether it was.</translation>
        </message>
    </context>
    <context>
        <name>VornServices_UpdateDocument</name>
        <message>
            <source>Erreur lors du chiffrement de certaines données</source>
            <translation>An error occurred while encrypting some data</translation>
        </message>
    </context>
    <context>
        <name>VornStorageNotices</name>
        <message>
            <source>il n'existe pas</source>
            <translation>it does not exist</translation>
        </message>
        <message>
            <source>c'est un lien symbolique</source>
            <translation>it is a symbolic link</translation>
        </message>
        <message>
            <source>ce n'est pas un dossier</source>
            <translation>it is not a folder</translation>
        </message>
        <message>
            <source>ce n'est pas un fichier ordinaire</source>
            <translation>it is not a regular file</translation>
        </message>
        <message>
            <source>il appartient à un autre utilisateur</source>
            <translation>it belongs to another user</translation>
        </message>
        <message>
            <source>d'autres utilisateurs peuvent y écrire</source>
            <translation>other users can write to it</translation>
        </message>
        <message>
            <source>il ne peut pas être créé</source>
            <translation>it cannot be created</translation>
        </message>
        <message>
            <source>il n'est pas accessible en écriture</source>
            <translation>it cannot be written to</translation>
        </message>
        <message>
            <source>il ne peut pas être ouvert</source>
            <translation>it cannot be opened</translation>
        </message>
        <message>
            <source>son propriétaire ne peut pas être connu ici : il porte l'identifiant que ce conteneur ou ce bac à sable donne aux comptes hors de sa table d'identifiants</source>
            <translation>its owner cannot be known here: it bears the id that this container or sandbox gives to accounts outside its id map</translation>
        </message>
        <message>
            <source>sa liste de contrôle d'accès ne peut pas être lue</source>
            <translation>its access control list cannot be read</translation>
        </message>
        <message>
            <source>d'autres membres de son groupe peuvent y écrire</source>
            <translation>other members of its group can write to it</translation>
        </message>
        <message>
            <source>sa liste de contrôle d'accès permet à d'autres utilisateurs d'y écrire</source>
            <translation>its access control list lets other users write to it</translation>
        </message>
        <message>
            <source>Retirez aux autres utilisateurs le droit d'y écrire (chmod o-w « %1 »), puis relancez le programme.</source>
            <translation>Take away other users' right to write to it (chmod o-w “%1”), then start the program again.</translation>
        </message>
        <message>
            <source>Retirez à son groupe le droit d'y écrire (chmod g-w « %1 »), puis relancez le programme.</source>
            <translation>Take away its group's right to write to it (chmod g-w “%1”), then start the program again.</translation>
        </message>
        <message>
            <source>Retirez de sa liste de contrôle d'accès les entrées qui permettent à d'autres d'y écrire (setfacl -x %1 « %2 »), puis relancez le programme.</source>
            <translation>Remove from its access control list the entries that let others write to it (setfacl -x %1 “%2”), then start the program again.</translation>
        </message>
        <message>
            <source>Il doit être à vous ou à l'administrateur du système : contactez votre support pour le corriger.</source>
            <translation>It must belong to you or to the system administrator: contact your support to correct it.</translation>
        </message>
        <message>
            <source>Le programme ne peut pas savoir qui d'autre peut y écrire. Lancez-le hors de ce conteneur, ou dans un conteneur dont les dossiers au-dessus de votre dossier personnel sont les siens, ou contactez votre support.</source>
            <translation>The program cannot know who else may write into it. Start it outside this container, or in a container whose folders above your home folder are its own, or contact your support.</translation>
        </message>
        <message>
            <source>Vérifiez ce dossier ou contactez votre support.</source>
            <translation>Check this folder or contact your support.</translation>
        </message>
        <message>
            <source>Le dossier « %1 » ne protège pas les fichiers du programme (%2).
%3</source>
            <translation>The folder “%1” does not protect the program's files (%2).
%3</translation>
        </message>
        <message>
            <source>Le dossier de travail « %1 » est inutilisable (%2).
Vérifiez ce dossier ou contactez votre support.</source>
            <translation>The work folder “%1” cannot be used (%2).
Please check this folder or contact your support.</translation>
        </message>
        <message>
            <source>Les paramètres ne peuvent pas être lus : le dossier « %1 » est inutilisable (%2).
Vérifiez ce dossier ou contactez votre support.</source>
            <translation>The settings cannot be read: the folder “%1” cannot be used (%2).
Check this folder or contact your support.</translation>
        </message>
        <message>
            <source>Les paramètres ne peuvent pas être lus : le fichier « %1 » est inutilisable (%2).
Vérifiez ce fichier ou contactez votre support.</source>
            <translation>The settings cannot be read: the file “%1” cannot be used (%2).
Check this file or contact your support.</translation>
        </message>
        <message>
            <source>Les paramètres ne peuvent pas être lus : le programme a besoin du système de fichiers « /proc », qui n'est pas monté ici (« /proc/self/fd » est introuvable).
Montez « /proc » ou contactez votre support.</source>
            <translation>The settings cannot be read: the program needs the “/proc” file system, which is not mounted here (“/proc/self/fd” cannot be found).
Mount “/proc” or contact your support.</translation>
        </message>
        <message>
            <source>Votre choix n'a pas pu être enregistré : le fichier des paramètres « %1 » est resté verrouillé par un autre programme.
Il reste valable jusqu'à la fermeture du programme ; refaites-le plus tard pour le garder.</source>
            <translation>Your choice could not be saved: the settings file “%1” stayed locked by another program.
It stays in effect until the program is closed; make it again later to keep it.</translation>
        </message>
        <message>
            <source>Votre choix n'a pas pu être enregistré : le fichier des paramètres « %1 » est inutilisable (%2).
Il reste valable jusqu'à la fermeture du programme. Vérifiez ce fichier ou contactez votre support.</source>
            <translation>Your choice could not be saved: the settings file “%1” cannot be used (%2).
It stays in effect until the program is closed. Check this file or contact your support.</translation>
        </message>
        <message>
            <source>Votre choix n'a pas pu être enregistré : le fichier des paramètres « %1 » n'a pas pu être écrit.
Il reste valable jusqu'à la fermeture du programme. Vérifiez ce fichier et la place libre sur le disque, ou contactez votre support.</source>
            <translation>Your choice could not be saved: the settings file “%1” could not be written.
It stays in effect until the program is closed. Check this file and the free space on the disk, or contact your support.</translation>
        </message>
        <message>
            <source>ce n'est pas un fichier ordinaire : c'est un dossier, un lien ou un fichier spécial</source>
            <translation>it is not an ordinary file: it is a folder, a link or a special file</translation>
        </message>
        <message>
            <source>il appartient à un autre compte (%1)</source>
            <translation>it belongs to another account (%1)</translation>
        </message>
        <message>
            <source>il est tronqué, trop long ou n'a pas été écrit par ce programme</source>
            <translation>it is cut short, too long or was not written by this program</translation>
        </message>
    </context>
    <context>
        <name>VornTransferUrl</name>
        <message>
            <source>https://%1/fr/offers</source>
            <translation>https://%1/en/offers</translation>
        </message>
    </context>
    <context>
        <name>accountValScreen</name>
        <message>
            <source>Veuillez patienter...</source>
            <translation>Please wait...</translation>
        </message>
        <message>
            <source>Une fois la validation effectuée, vous serez redirigé automatiquement.</source>
            <translation>Once the validation is done, you will be redirected automatically.</translation>
        </message>
        <message>
            <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=" font-weight:600;"&gt;Vous ne recevez pas cet e-mail ?&lt;/span&gt; Pensez à vérifier les spams.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
            <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=" font-weight:600;"&gt;Did not receive this e-mail?&lt;/span&gt; Remember to check your spam folder.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
        </message>
    </context>
    <context>
        <name>alternateSecurityAlert</name>
        <message>
            <source>Copier dans le presse-papier</source>
            <translation>Copy to the clipboard</translation>
        </message>
        <message>
            <source>Envoi par mail</source>
            <translation>Send by e-mail</translation>
        </message>
        <message>
            <source>Masquer</source>
            <translation>Hide</translation>
        </message>
        <message>
            <source>Voir la liste des destinataires concernés</source>
            <translation>See the recipients concerned</translation>
        </message>
        <message>
            <source>Ne plus afficher automatiquement cette alerte</source>
            <translation>Do not show this alert automatically any more</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
    </context>
    <context>
        <name>contactSrcMenu</name>
        <message>
            <source>Contacts connus de mon équipe</source>
            <translation>Contacts known to my team</translation>
        </message>
        <message>
            <source>Mes contacts personnels</source>
            <translation>My personal contacts</translation>
        </message>
        <message>
            <source>Utilisateurs de ma société</source>
            <translation>Users of my company</translation>
        </message>
    </context>
    <context>
        <name>contentPassword</name>
        <message>
            <source>Ce contenu est protégé par un mot de passe, veuillez le saisir pour continuer la gestion des droits.</source>
            <translation>This content is protected by a password; please enter it to continue managing the rights.</translation>
        </message>
        <message>
            <source>Quitter</source>
            <translation>Quit</translation>
        </message>
        <message>
            <source>Valider</source>
            <translation>Confirm</translation>
        </message>
    </context>
    <context>
        <name>dirDialog</name>
        <message>
            <source>Annuaire</source>
            <translation>Directory</translation>
        </message>
        <message>
            <source>Filtrer par nom, prénom, email</source>
            <translation>Filter by last name, first name, e-mail</translation>
        </message>
        <message>
            <source>Sélectionner un groupe :</source>
            <translation>Select a group:</translation>
        </message>
        <message>
            <source>Tout sélectionner</source>
            <translation>Select all</translation>
        </message>
        <message>
            <source>Page</source>
            <translation>Page</translation>
        </message>
        <message>
            <source>Ajouter le groupe sélectionné</source>
            <translation>Add the selected group</translation>
        </message>
        <message>
            <source>Ajouter les contacts sélectionnés</source>
            <translation>Add the selected contacts</translation>
        </message>
    </context>
    <context>
        <name>dirSortMenu</name>
        <message>
            <source>Nom</source>
            <translation>Last name</translation>
        </message>
        <message>
            <source>Prénom</source>
            <translation>First name</translation>
        </message>
        <message>
            <source>Adresse e-mail</source>
            <translation>E-mail address</translation>
        </message>
    </context>
    <context>
        <name>enlistmentScreen</name>
        <message>
            <source>Document</source>
            <translation>Document</translation>
        </message>
        <message>
            <source>Destinataires</source>
            <translation>Recipients</translation>
        </message>
        <message>
            <source>Options</source>
            <translation>Options</translation>
        </message>
        <message>
            <source>Envoi</source>
            <translation>Sending</translation>
        </message>
        <message>
            <source>Vos destinataires</source>
            <translation>Your recipients</translation>
        </message>
        <message>
            <source>E-mail, Groupe</source>
            <translation>E-mail, Group</translation>
        </message>
        <message>
            <source>AJOUTER</source>
            <translation>ADD</translation>
        </message>
        <message>
            <source>ANNUAIRE</source>
            <translation>DIRECTORY</translation>
        </message>
        <message>
            <source>SUPPRIMER TOUT</source>
            <translation>REMOVE ALL</translation>
        </message>
        <message>
            <source>Important</source>
            <translation>Important</translation>
        </message>
        <message>
            <source>Ajouter un message (facultatif)</source>
            <translation>Add a message (optional)</translation>
        </message>
        <message>
            <source>Effacer</source>
            <translation>Clear</translation>
        </message>
        <message>
            <source>PRECEDENT</source>
            <translation>BACK</translation>
        </message>
        <message>
            <source>SUIVANT</source>
            <translation>NEXT</translation>
        </message>
        <message>
            <source>ENVOYER MAINTENANT</source>
            <translation>SEND NOW</translation>
        </message>
    </context>
    <context>
        <name>exceedScreen</name>
        <message>
            <source>Taille maximale de l'envoi dépassée</source>
            <translation>Maximum sending size exceeded</translation>
        </message>
        <message>
            <source>Vous êtes limité à 25 Mo dans le cadre de l'offre gratuite.</source>
            <translation>You are limited to 25 MB with the free plan.</translation>
        </message>
        <message>
            <source>PASSEZ A 2 GO MAINTENANT</source>
            <translation>UPGRADE TO 2 GB NOW</translation>
        </message>
        <message>
            <source>QUITTER</source>
            <translation>QUIT</translation>
        </message>
        <message>
            <source>Vous êtes limité à 2 Go maximum par envoi</source>
            <translation>You are limited to 2 GB per sending</translation>
        </message>
    </context>
    <context>
        <name>infofilter</name>
        <message>
            <source>Informations utilisateur</source>
            <translation>User information</translation>
        </message>
        <message>
            <source>Adresse IP : XXX.XXX.XXX.XXX</source>
            <translation>IP address: XXX.XXX.XXX.XXX</translation>
        </message>
        <message>
            <source>UUID :  ABCD-ABCD-ABCD-ABCD</source>
            <translation>UUID:  ABCD-ABCD-ABCD-ABCD</translation>
        </message>
        <message>
            <source>Email : prenom.nom@exemple.fr</source>
            <translation>Email: first.last@example.com</translation>
        </message>
        <message>
            <source>Société : Ma société</source>
            <translation>Company: My company</translation>
        </message>
        <message>
            <source>Système d'exploitation : Mon système</source>
            <translation>Operating system: My system</translation>
        </message>
    </context>
    <context>
        <name>kestrane::KSAccessibility</name>
        <message>
            <source>Aide</source>
            <translation>Help</translation>
        </message>
        <message>
            <source>Aide : %1</source>
            <translation>Help: %1</translation>
        </message>
    </context>
    <context>
        <name>kestrane::KSBusyFocus</name>
        <message>
            <source>Veuillez patienter</source>
            <translation>Please wait</translation>
        </message>
    </context>
    <context>
        <name>kestrane::KSColour</name>
        <message>
            <source>noir</source>
            <translation>black</translation>
        </message>
        <message>
            <source>gris foncé</source>
            <translation>dark grey</translation>
        </message>
        <message>
            <source>gris</source>
            <translation>grey</translation>
        </message>
        <message>
            <source>gris clair</source>
            <translation>light grey</translation>
        </message>
        <message>
            <source>blanc</source>
            <translation>white</translation>
        </message>
        <message>
            <source>rouge</source>
            <translation>red</translation>
        </message>
        <message>
            <source>bordeaux</source>
            <translation>burgundy</translation>
        </message>
        <message>
            <source>rose</source>
            <translation>pink</translation>
        </message>
        <message>
            <source>fuchsia</source>
            <translation>magenta</translation>
        </message>
        <message>
            <source>violet</source>
            <translation>purple</translation>
        </message>
        <message>
            <source>mauve</source>
            <translation>mauve</translation>
        </message>
        <message>
            <source>orange</source>
            <translation>orange</translation>
        </message>
        <message>
            <source>marron</source>
            <translation>brown</translation>
        </message>
        <message>
            <source>beige</source>
            <translation>beige</translation>
        </message>
        <message>
            <source>jaune</source>
            <translation>yellow</translation>
        </message>
        <message>
            <source>olive</source>
            <translation>olive</translation>
        </message>
        <message>
            <source>vert clair</source>
            <translation>light green</translation>
        </message>
        <message>
            <source>vert</source>
            <translation>green</translation>
        </message>
        <message>
            <source>vert foncé</source>
            <translation>dark green</translation>
        </message>
        <message>
            <source>turquoise</source>
            <translation>turquoise</translation>
        </message>
        <message>
            <source>cyan</source>
            <translation>cyan</translation>
        </message>
        <message>
            <source>bleu ciel</source>
            <translation>sky blue</translation>
        </message>
        <message>
            <source>bleu vif</source>
            <translation>bright blue</translation>
        </message>
        <message>
            <source>bleu</source>
            <translation>blue</translation>
        </message>
        <message>
            <source>bleu acier</source>
            <translation>steel blue</translation>
        </message>
        <message>
            <source>bleu foncé</source>
            <translation>dark blue</translation>
        </message>
        <message>
            <source>bleu marine</source>
            <translation>navy blue</translation>
        </message>
    </context>
    <context>
        <name>kestrane::KSFileDownloader</name>
        <message>
            <source>Trop de redirections</source>
            <translation>Too many redirections</translation>
        </message>
        <message>
            <source>Connexion refusée</source>
            <translation>Connection refused</translation>
        </message>
        <message>
            <source>Connexion fermée par l'hôte</source>
            <translation>Connection closed by the host</translation>
        </message>
        <message>
            <source>Hôte non trouvé</source>
            <translation>Host not found</translation>
        </message>
        <message>
            <source>Le délai pour la requête de téléchargement a expiré.</source>
            <translation>The download request timed out.</translation>
        </message>
        <message>
            <source>Opération annulée</source>
            <translation>Operation cancelled</translation>
        </message>
        <message>
            <source>Erreur SSL</source>
            <translation>SSL error</translation>
        </message>
        <message>
            <source>Erreur réseau temporaire</source>
            <translation>Temporary network error</translation>
        </message>
        <message>
            <source>Erreur réseau</source>
            <translation>Network error</translation>
        </message>
        <message>
            <source>Requête non autorisée</source>
            <translation>Request not allowed</translation>
        </message>
        <message>
            <source>Redirection refusée</source>
            <translation>Redirection refused</translation>
        </message>
        <message>
            <source>Erreur proxy</source>
            <translation>Proxy error</translation>
        </message>
        <message>
            <source>Accès non autorisé</source>
            <translation>Access denied</translation>
        </message>
        <message>
            <source>Opération no autorisée</source>
            <translation>Operation not allowed</translation>
        </message>
        <message>
            <source>Contenu non trouvé</source>
            <translation>Content not found</translation>
        </message>
        <message>
            <source>Authentification requise</source>
            <translation>Authentication required</translation>
        </message>
        <message>
            <source>Erreur protocole</source>
            <translation>Protocol error</translation>
        </message>
        <message>
            <source>Erreur interne (serveur)</source>
            <translation>Internal error (server)</translation>
        </message>
        <message>
            <source>Erreur inconnue (server)</source>
            <translation>Unknown error (server)</translation>
        </message>
        <message>
            <source>Erreur inconnue</source>
            <translation>Unknown error</translation>
        </message>
        <message>
            <source>Adresse de téléchargement refusée</source>
            <translation>Download address refused</translation>
        </message>
        <message>
            <source>Impossible d'écrire le fichier téléchargé</source>
            <translation>The downloaded file could not be written</translation>
        </message>
        <message>
            <source>Réponse inattendue du serveur (%1)</source>
            <translation>Unexpected answer from the server (%1)</translation>
        </message>
        <message>
            <source>Le fichier téléchargé est incomplet</source>
            <translation>The downloaded file is incomplete</translation>
        </message>
        <message>
            <source>Le fichier proposé est plus grand que sa taille annoncée ou que toute mise à jour.</source>
            <translation>The offered file is larger than its announced size or than any update.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::KSHoverLabel</name>
        <message>
            <source>Afficher ou masquer l'aide</source>
            <translation>Show or hide the help</translation>
        </message>
    </context>
    <context>
        <name>kestrane::KSKeyboard</name>
        <message>
            <source>Vos modifications ne sont pas enregistrées. Quitter sans les enregistrer ?</source>
            <translation>Your changes are not saved. Leave without saving them?</translation>
        </message>
        <message>
            <source>Quitter sans enregistrer</source>
            <translation>Leave without saving</translation>
        </message>
        <message>
            <source>Continuer la saisie</source>
            <translation>Keep editing</translation>
        </message>
    </context>
    <context>
        <name>kestrane::KSStepBar</name>
        <message>
            <source>Étape %1 sur %2 : %3</source>
            <translation>Step %1 of %2: %3</translation>
        </message>
        <message>
            <source>Étapes</source>
            <translation>Steps</translation>
        </message>
    </context>
    <context>
        <name>kestrane::KSSwitchButton</name>
        <message>
            <source>Oui</source>
            <translation>Yes</translation>
        </message>
        <message>
            <source>Non</source>
            <translation>No</translation>
        </message>
    </context>
    <context>
        <name>kestrane::KSTabStop</name>
        <message>
            <source>%1 sur %2</source>
            <translation>%1 of %2</translation>
        </message>
    </context>
    <context>
        <name>kestrane::KSUtilities</name>
        <message>
            <source>0 ko</source>
            <translation>0 KB</translation>
        </message>
        <message>
            <source>%1 o</source>
            <translation>%1 B</translation>
        </message>
        <message>
            <source>%1 Ko</source>
            <translation>%1 KB</translation>
        </message>
        <message>
            <source>%1 Mo</source>
            <translation>%1 MB</translation>
        </message>
        <message>
            <source>%1 Go</source>
            <translation>%1 GB</translation>
        </message>
        <message>
            <source>%1 To</source>
            <translation>%1 TB</translation>
        </message>
        <message>
            <source>%1 Po</source>
            <translation>%1 PB</translation>
        </message>
        <message>
            <source>%1 Eo</source>
            <translation>%1 EB</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornAccessPointTOTP</name>
        <message>
            <source>Le code saisi est invalide. Veuillez réessayer.</source>
            <translation>The code entered is invalid. Please try again.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornAcknowledgeActionMenu</name>
        <message>
            <source>Activer pour tous</source>
            <translation>Enable for everyone</translation>
        </message>
        <message>
            <source>Activer pour tous sauf membres de ma société</source>
            <translation>Enable for everyone but members of my company</translation>
        </message>
        <message>
            <source>Activer pour tous sauf membres de mon équipe</source>
            <translation>Enable for everyone but members of my team</translation>
        </message>
        <message>
            <source>Désactiver pour tous</source>
            <translation>Disable for everyone</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornAlternateSecurity</name>
        <message>
            <source>Certains des destinataires que vous avez autorisés sur ce contenu ne possèdent pas encore de compte VornPass.</source>
            <translation>Some of the recipients you authorised on this content do not have a VornPass account yet.</translation>
        </message>
        <message>
            <source>Afin de faciliter leur démarche pour accéder au contenu et leur éviter la création d'un compte VornPass, vous avez la possibilité, pour ces utilisateurs, de protéger ce contenu différemment. </source>
            <translation>To make access to the content easier for them and spare them creating a VornPass account, you can protect this content differently for these users. </translation>
        </message>
        <message>
            <source>A noter qu'il n'est pas possible de transférer la propriété d'un contenu à un utilisateur ne disposant pas de compte VornPass, ni de l'autoriser à partager lui même ce contenu à d'autres.</source>
            <translation>Note that the ownership of a content cannot be transferred to a user without a VornPass account, nor can such a user be allowed to share the content with others.</translation>
        </message>
        <message>
            <source>Vos choix sont les suivants (%1) :</source>
            <translation>Your choices are (%1):</translation>
        </message>
        <message>
            <source>par ordre décroissant de sécurité</source>
            <translation>from the most to the least secure</translation>
        </message>
        <message>
            <source>Protéger par compte VornPass + mot de passe :</source>
            <translation>Protect with a VornPass account + password:</translation>
        </message>
        <message>
            <source> les utilisateurs devront créer leur compte VornPass ainsi que saisir un mot de passe pour accéder à mon contenu.</source>
            <translation> users will have to create their VornPass account and enter a password to access my content.</translation>
        </message>
        <message>
            <source> Je devrai leur fournir ce mot de passe par mes propres moyens</source>
            <translation> I will have to give them this password by my own means</translation>
        </message>
        <message>
            <source>Protéger par compte VornPass + mot de passe</source>
            <translation>Protect with a VornPass account + password</translation>
        </message>
        <message>
            <source>Protéger par compte VornPass :</source>
            <translation>Protect with a VornPass account:</translation>
        </message>
        <message>
            <source> les utilisateurs devront créer leur compte VornPass pour accéder à mon contenu.</source>
            <translation> users will have to create their VornPass account to access my content.</translation>
        </message>
        <message>
            <source>Protéger par compte VornPass</source>
            <translation>Protect with a VornPass account</translation>
        </message>
        <message>
            <source>Protéger mon contenu par un mot de passe :</source>
            <translation>Protect my content with a password:</translation>
        </message>
        <message>
            <source> les utilisateurs pourront accéder à mon contenu à l'aide de ce mot de passe que </source>
            <translation> users will be able to access my content with this password, which </translation>
        </message>
        <message>
            <source>je devrai leur fournir par mes propres moyens</source>
            <translation>I will have to give them by my own means</translation>
        </message>
        <message>
            <source>Protéger mon contenu par un mot de passe</source>
            <translation>Protect my content with a password</translation>
        </message>
        <message>
            <source>Ne pas appliquer de protection supplémentaire :</source>
            <translation>Apply no further protection:</translation>
        </message>
        <message>
            <source> seule la connaissance du lien vers le contenu, que les utilisateurs recevront par mail, suffira à accéder au contenu.</source>
            <translation> knowing the link to the content, which users will receive by e-mail, will be enough to access it.</translation>
        </message>
        <message>
            <source>Ce mode de protection n'est pas recommandé car il offre une sécurité plus faible que les autres.</source>
            <translation>This protection mode is not recommended, as it is less secure than the others.</translation>
        </message>
        <message>
            <source>Ne pas appliquer de protection supplémentaire</source>
            <translation>Apply no further protection</translation>
        </message>
        <message>
            <source> (Non recommandé)</source>
            <translation> (Not recommended)</translation>
        </message>
        <message>
            <source>Saisissez le mot de passe de votre choix (8 caractères min.), ou générez en un au hasard :</source>
            <translation>Enter a password of your choice (8 characters min.), or generate a random one:</translation>
        </message>
        <message>
            <source>Masquer</source>
            <translation>Hide</translation>
        </message>
        <message>
            <source>Afficher</source>
            <translation>Show</translation>
        </message>
        <message>
            <source>Pour obtenir un mot de passe suffisamment robuste, il convient d'en spécifier un d'au moins 8 caractères, composé de différents types de caractères (majuscule, minuscule, nombres, symboles), plus les types de caractères employés seront variés, meilleure sera la qualité du mot de passe. La jauge ici présente vous indiquera la force de votre mot de passe.

Pour un mot de passe optimal, vous pouvez également utiliser la génération aléatoire.</source>
            <translation>For a strong enough password, choose one of at least 8 characters mixing different kinds of characters (upper case, lower case, digits, symbols): the more varied the characters, the better the password. The gauge here shows the strength of your password.

For an optimal password, you can also use random generation.</translation>
        </message>
        <message>
            <source>Protection des destinataires sans compte</source>
            <translation>Protection of recipients without an account</translation>
        </message>
        <message>
            <source>Un nouveau mot de passe a été généré dans le champ du mot de passe.</source>
            <translation>A new password has been generated in the password field.</translation>
        </message>
        <message>
            <source>Masquer le mot de passe</source>
            <translation>Hide the password</translation>
        </message>
        <message>
            <source>Afficher le mot de passe</source>
            <translation>Show the password</translation>
        </message>
        <message>
            <source>Force du mot de passe : %1.</source>
            <translation>Password strength: %1.</translation>
        </message>
        <message>
            <source>%1 est disponible.</source>
            <translation>%1 is available.</translation>
        </message>
        <message>
            <source>%1 n'est plus disponible.</source>
            <translation>%1 is no longer available.</translation>
        </message>
        <message>
            <source>Explications affichées.</source>
            <translation>Explanations shown.</translation>
        </message>
        <message>
            <source>Explications masquées.</source>
            <translation>Explanations hidden.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornAlternateSecurityAlert</name>
        <message>
            <source>Attention, une sécurité particulière a été appliqué sur ce contenu pour les destinataires ne disposant pas (encore) d'un compte VornPass :</source>
            <translation>Note: a particular protection was applied to this content for the recipients who do not have a VornPass account (yet):</translation>
        </message>
        <message>
            <source>Les destinataires devront obligatoirement créer leur compte VornPass puis saisir le mot de passe qui a été appliqué sur ce contenu afin de pouvoir y accéder.</source>
            <translation>The recipients will have to create their VornPass account and then enter the password applied to this content to access it.</translation>
        </message>
        <message>
            <source>Les destinataires n'auront pas besoin de créer de compte VornPass pour accéder à leur contenu, il leur sera cependant demandé de saisir le mot de passe protégeant ce contenu.</source>
            <translation>The recipients will not need to create a VornPass account to access their content; they will however be asked for the password protecting it.</translation>
        </message>
        <message>
            <source>Les destinataires n'auront pas besoin de créer de compte VornPass, ils pourront accéder à leur contenu à directement à l'aide du lien qu'ils recevront par Email. </source>
            <translation>The recipients will not need to create a VornPass account; they will access their content directly with the link they receive by e-mail. </translation>
        </message>
        <message>
            <source>(Il s'agit d'un mode de protection non recommandé pour les contenus les plus sensibles)</source>
            <translation>(This protection mode is not recommended for the most sensitive contents)</translation>
        </message>
        <message>
            <source>Le mot de passe de ce contenu devra leur être fourni par vos propres moyens. Le mot de passe qui a été défini pour ce contenu est le suivant :</source>
            <translation>You will have to give them the password of this content by your own means. The password set for this content is:</translation>
        </message>
        <message>
            <source>Masquer</source>
            <translation>Hide</translation>
        </message>
        <message>
            <source>Afficher</source>
            <translation>Show</translation>
        </message>
        <message>
            <source>Masquer le mot de passe</source>
            <translation>Hide the password</translation>
        </message>
        <message>
            <source>Afficher le mot de passe</source>
            <translation>Show the password</translation>
        </message>
        <message>
            <source>Vous pourrez ouvrir cette fenêtre à nouveau à l'aide du bouton %1 présent sur l'écran de sélection des destinataires</source>
            <translation>You can open this window again with the button %1 on the recipients screen</translation>
        </message>
        <message>
            <source>« %1 »</source>
            <translation>“%1”</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornCompleterModel</name>
        <message>
            <source> (Annuaire de la société)</source>
            <translation> (Company directory)</translation>
        </message>
        <message>
            <source> (Annuaire de l'équipe)</source>
            <translation> (Team directory)</translation>
        </message>
        <message>
            <source> (Annuaire personnel)</source>
            <translation> (Personal directory)</translation>
        </message>
        <message>
            <source>Membres de l'équipe : %1</source>
            <translation>Members of team: %1</translation>
        </message>
        <message>
            <source>Membres de mon équipe</source>
            <translation>Members of my team</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornController</name>
        <message>
            <source>Une erreur est survenue lors d'une communication avec le serveur VornFiles. Si le problème persiste veuillez contacter le support.</source>
            <translation>An error occurred while communicating with the VornFiles server. If the problem persists, please contact support.</translation>
        </message>
        <message>
            <source>Réessayer</source>
            <translation>Retry</translation>
        </message>
        <message>
            <source>Quitter</source>
            <translation>Quit</translation>
        </message>
        <message>
            <source>Une mise à jour est disponible vers la version %1. Voulez-vous l'installer ?</source>
            <translation>An update to version %1 is available. Do you want to install it?</translation>
        </message>
        <message>
            <source>Une mise à jour est disponible vers la version %1.

%2

Voulez-vous l'installer ?</source>
            <translation>An update to version %1 is available.

%2

Do you want to install it?</translation>
        </message>
        <message>
            <source>Oui</source>
            <translation>Yes</translation>
        </message>
        <message>
            <source>Non</source>
            <translation>No</translation>
        </message>
        <message>
            <source>Une erreur est survenue pendant le téléchargement.&lt;br/&gt;%1&lt;br/&gt;&lt;br/&gt;Veuillez réessayer plus tard, ou rendez-vous sur &lt;br/&gt;&lt;br/&gt; %2 &lt;br/&gt;&lt;br/&gt; pour télécharger la mise à jour.</source>
            <translation>An error occurred during the download.&lt;br/&gt;%1&lt;br/&gt;&lt;br/&gt;Please try again later, or go to &lt;br/&gt;&lt;br/&gt; %2 &lt;br/&gt;&lt;br/&gt; to download the update.</translation>
        </message>
        <message>
            <source>Une erreur inconnue est survenue pendant le transfert du fichier</source>
            <translation>An unknown error occurred while sending the file</translation>
        </message>
        <message>
            <source>Récupération des clés de chiffrement des destinataires…</source>
            <translation>Fetching the recipients' encryption keys…</translation>
        </message>
        <message>
            <source>les destinataires</source>
            <translation>the recipients</translation>
        </message>
        <message>
            <source>les droits des destinataires</source>
            <translation>the recipients' rights</translation>
        </message>
        <message>
            <source>les destinataires du document que vous mettez à jour</source>
            <translation>the recipients of the document you are updating</translation>
        </message>
        <message>
            <source>la période de consultation</source>
            <translation>the consultation period</translation>
        </message>
        <message>
            <source>les mots-clés</source>
            <translation>the keywords</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>La connexion n'a pas abouti : la réponse du serveur VornFiles n'est pas parvenue.</source>
            <translation>The sign-in did not complete: the VornFiles server's answer did not arrive.</translation>
        </message>
        <message>
            <source>Votre mot de passe est conservé pour réessayer.</source>
            <translation>Your password is kept so that you can retry.</translation>
        </message>
        <message>
            <source>Rien n'a été envoyé : le document est relu sur le serveur VornFiles avant chaque mise à jour, et sa réponse n'est pas parvenue. Vous pouvez réessayer.</source>
            <translation>Nothing was sent: the document is read again from the VornFiles server before each update, and its answer did not arrive. You can try again.</translation>
        </message>
        <message>
            <source>Rien n'a été envoyé : le document n'a pas pu être relu sur le serveur VornFiles avant la mise à jour. %1</source>
            <translation>Nothing was sent: the document could not be read again from the VornFiles server before the update. %1</translation>
        </message>
        <message>
            <source>Rien n'a été reçu : une réponse a dit votre envoi reçu, mais le serveur VornFiles ne le détient pas. Cette réponse n'était pas la sienne à cet envoi. Vous pouvez réessayer.</source>
            <translation>Nothing was received: an answer said your sending was received, but the VornFiles server does not hold it. That answer was not the server's answer to this sending. You can try again.</translation>
        </message>
        <message>
            <source>Le serveur VornFiles a répondu, mais le document qu'il détient a été modifié depuis, dans une autre fenêtre ou sur un autre ordinateur : on ne peut pas savoir si votre envoi a été reçu avant ce changement. Un nouvel essai l'interroge de nouveau, sans rien envoyer une seconde fois.</source>
            <translation>The VornFiles server answered, but the document it holds has been changed since, in another window or on another computer: whether your sending was received before that change cannot be known. A new try asks it again, without sending anything a second time.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornDirectory</name>
        <message>
            <source>Tout déselectionner</source>
            <translation>Deselect all</translation>
        </message>
        <message>
            <source>Tout sélectionner</source>
            <translation>Select all</translation>
        </message>
        <message>
            <source>Annuaire personnel</source>
            <translation>Personal directory</translation>
        </message>
        <message>
            <source>Annuaire équipe</source>
            <translation>Team directory</translation>
        </message>
        <message>
            <source>Annuaires pers. + équipe</source>
            <translation>Personal + team directories</translation>
        </message>
        <message>
            <source>Annuaire société</source>
            <translation>Company directory</translation>
        </message>
        <message>
            <source>Annuaires pers. + société</source>
            <translation>Personal + company directories</translation>
        </message>
        <message>
            <source>Annuaires équipe + société</source>
            <translation>Team + company directories</translation>
        </message>
        <message>
            <source>Tous les annuaires</source>
            <translation>All directories</translation>
        </message>
        <message>
            <source>Membres de mon équipe</source>
            <translation>Members of my team</translation>
        </message>
        <message>
            <source>Membres de l'équipe : %1</source>
            <translation>Members of team: %1</translation>
        </message>
        <message>
            <source>Groupe : %1</source>
            <translation>Group: %1</translation>
        </message>
        <message>
            <source> (Annuaire personnel)</source>
            <translation> (Personal directory)</translation>
        </message>
        <message>
            <source> (Annuaire équipe)</source>
            <translation> (Team directory)</translation>
        </message>
        <message>
            <source> (Annuaire société)</source>
            <translation> (Company directory)</translation>
        </message>
        <message>
            <source>Triés par Prénom</source>
            <translation>Sorted by first name</translation>
        </message>
        <message>
            <source>Triés par Nom</source>
            <translation>Sorted by last name</translation>
        </message>
        <message>
            <source>Triés par Email</source>
            <translation>Sorted by e-mail</translation>
        </message>
        <message>
            <source> (inverse)</source>
            <translation> (reversed)</translation>
        </message>
        <message>
            <source>Ce contact est déjà parmi vos destinataires.</source>
            <translation>This contact is already among your recipients.</translation>
        </message>
        <message>
            <source>Ces contacts sont déjà parmi vos destinataires.</source>
            <translation>These contacts are already among your recipients.</translation>
        </message>
        <message>
            <source>Ajouté à vos destinataires : %1</source>
            <translation>Added to your recipients: %1</translation>
        </message>
        <message>
            <source>%1 contacts ajoutés à vos destinataires : %2</source>
            <translation>%1 contacts added to your recipients: %2</translation>
        </message>
        <message>
            <source>Rechercher</source>
            <translation>Search</translation>
        </message>
        <message>
            <source>Filtrer par annuaire</source>
            <translation>Filter by directory</translation>
        </message>
        <message>
            <source>Trier</source>
            <translation>Sort</translation>
        </message>
        <message>
            <source>Page précédente</source>
            <translation>Previous page</translation>
        </message>
        <message>
            <source>Page suivante</source>
            <translation>Next page</translation>
        </message>
        <message>
            <source>Vous avez coché %1 contact(s) sans les ajouter à vos destinataires. Fermer l'annuaire sans les ajouter ?</source>
            <translation>You ticked %1 contact(s) without adding them to your recipients. Close the directory without adding them?</translation>
        </message>
        <message>
            <source>Fermer sans ajouter</source>
            <translation>Close without adding</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>%1 sur %2</source>
            <translation>%1 of %2</translation>
        </message>
        <message>
            <source>Aucun contact trouvé.</source>
            <translation>No contact found.</translation>
        </message>
        <message>
            <source>%1 contacts trouvés : page %2 sur %3.</source>
            <translation>%1 contacts found: page %2 of %3.</translation>
        </message>
        <message>
            <source>%1 contact(s) trouvé(s).</source>
            <translation>%1 contact(s) found.</translation>
        </message>
        <message>
            <source>Page %1 sur %2.</source>
            <translation>Page %1 of %2.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornDirectoryDelegate</name>
        <message>
            <source> (Annuaire personnel)</source>
            <translation> (Personal directory)</translation>
        </message>
        <message>
            <source> (Annuaire de mon équipe)</source>
            <translation> (My team's directory)</translation>
        </message>
        <message>
            <source> (Annuaire société)</source>
            <translation> (Company directory)</translation>
        </message>
        <message>
            <source>Ce contact n'est présent que dans votre annuaire personnel.
Si vous l'ajoutez, il sera indiqué comme étant un contact privé par défaut.

</source>
            <translation>This contact is only in your personal directory.
If you add it, it will be marked as a private contact by default.

</translation>
        </message>
        <message>
            <source>Ce contact ne fait partie d'aucun groupe</source>
            <translation>This contact belongs to no group</translation>
        </message>
        <message>
            <source>Ce contact fait partie des groupes suivants :
</source>
            <translation>This contact belongs to the following groups:
</translation>
        </message>
        <message>
            <source>Informations : %1</source>
            <translation>Information: %1</translation>
        </message>
        <message>
            <source>Afficher ou masquer les informations</source>
            <translation>Show or hide the information</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornDirectoryGroupsModel</name>
        <message>
            <source>Aucun groupe</source>
            <translation>No group</translation>
        </message>
        <message>
            <source>Membres (Equipe %1)</source>
            <translation>Members (Team %1)</translation>
        </message>
        <message>
            <source> (Equipe %1)</source>
            <translation> (Team %1)</translation>
        </message>
        <message>
            <source> (Personnel)</source>
            <translation> (Personal)</translation>
        </message>
        <message>
            <source>Equipe </source>
            <translation>Team </translation>
        </message>
        <message>
            <source> (Société)</source>
            <translation> (Company)</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornDirectorySortMenu</name>
        <message>
            <source>%1, ordre croissant</source>
            <translation>%1, ascending order</translation>
        </message>
        <message>
            <source>%1, ordre décroissant</source>
            <translation>%1, descending order</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornEnlistment</name>
        <message>
            <source>Si vous cliquez sur « OUI », vos destinataires pourront partager le document à d'autres destinataires.
En tant que propriétaire du document, vous conservez les pleins droits sur les autorisations de partage et pouvez à tout moment les révoquer.</source>
            <translation>If you click “YES”, your recipients will be able to share the document with other recipients.
As the owner of the document, you keep full rights over the sharing permissions and can revoke them at any time.</translation>
        </message>
        <message>
            <source>Vous pouvez regrouper plusieurs utilisateurs au sein de groupes à partir de la rubrique "Annuaire" de votre back-office. Vous pouvez alors ajouter tous les contacts associés à un groupe directement ici, en entrant le nom du groupe.</source>
            <translation>You can gather users into groups in the "Directory" section of your back office. You can then add all the contacts of a group directly here by typing the group's name.</translation>
        </message>
        <message>
            <source>Par défaut, lorsque vous ajoutez des nouveaux contacts sur vos contenus ceux-ci sont ensuite référencés dans l'annuaire de votre équipe. En activant cette option, vous empêcherez leur référencement dans cet annuaire (sauf s'ils y sont déjà présent), ils ne seront alors ajoutés que dans votre annuaire personnel, non visible par les autres utilisateurs de votre équipe. Vous pouvez également activer cette option pour certains des contacts seulement dans la liste ci-dessous.</source>
            <translation>By default, new contacts you add to your contents are then listed in your team's directory. With this option they are not listed there (unless they already are): they are added only to your personal directory, which the other users of your team cannot see. You can also enable this option for some of the contacts only in the list below.</translation>
        </message>
        <message>
            <source>Vous pouvez positionner un accusé-réception pour vos destinataires, afin d'être notifié par email lorsque ceux-ci accèdent à votre envoi. Vous recevrez également une alerte par email si des destinataires pour lesquels vous avez positionné un accusé-réception n'ont pas encore accéder à un contenu proche de sa date d'expiration, ceux-ci recevront également cette alerte.</source>
            <translation>You can set an acknowledgement of receipt for your recipients, to be notified by e-mail when they open what you sent. You will also get an e-mail alert if recipients with an acknowledgement have not yet opened a content close to its expiry date; they will get this alert too.</translation>
        </message>
        <message>
            <source>Les personnes disposent d’un droit d’accès aux informations contenues dans cette zone de texte. Les informations que vous y inscrivez doivent être PERTINENTES au regard du contexte. Elles ne doivent pas comporter d’appréciation subjective, ni faire apparaître, directement ou indirectement des données de santé, les origines raciales, les opinions politiques, philosophiques ou religieuses, les appartenances syndicales ou les mœurs de la personne concernée.

Veuillez noter également que ce message n'est pas sécurisé dans l'envoi, il sera transmis sous forme non chiffrée dans le mail reçu par vos destinataires.</source>
            <translation>People have a right of access to the information in this text box. What you write there must be RELEVANT to the context. It must contain no subjective judgement and must not reveal, directly or indirectly, health data, racial origins, political, philosophical or religious opinions, trade-union membership or the private life of the person concerned.

Please also note that this message is not protected when sent: it goes unencrypted in the e-mail your recipients receive.</translation>
        </message>
        <message>
            <source> (Annuaire personnel)</source>
            <translation> (Personal directory)</translation>
        </message>
        <message>
            <source> (Annuaire de l'équipe)</source>
            <translation> (Team directory)</translation>
        </message>
        <message>
            <source> (Annuaire de la société)</source>
            <translation> (Company directory)</translation>
        </message>
        <message>
            <source>Aucun groupe de ce nom n'a été trouvé dans l'annuaire indiqué</source>
            <translation>No group of that name was found in the given directory</translation>
        </message>
        <message>
            <source>Plusieurs groupes présents dans les différents annuaires qui vous sont accessibles portent ce nom.
Veuillez sélectionner le groupe souhaité dans la liste déroulante, ou bien veuillez passer par le bouton annuaire pour y sélectionner le groupe souhaité.</source>
            <translation>Several groups of the directories you can see have this name.
Please choose the group you want in the drop-down list, or use the directory button to choose it there.</translation>
        </message>
        <message>
            <source>Aucun contact ne correspond à ce tag</source>
            <translation>No contact matches this tag</translation>
        </message>
        <message>
            <source>Le propriétaire du document est toujours autorisé pour la lecture du document.</source>
            <translation>The owner of the document may always read it.</translation>
        </message>
        <message>
            <source>Le contact est déjà présent parmi les lecteurs autorisés.</source>
            <translation>The contact is already among the authorised readers.</translation>
        </message>
        <message>
            <source>Les contacts sont déjà présents parmi les lecteurs autorisés.</source>
            <translation>The contacts are already among the authorised readers.</translation>
        </message>
        <message>
            <source>Certains des contacts indiqués sont déjà présents parmi les lecteurs autorisés.</source>
            <translation>Some of these contacts are already among the authorised readers.</translation>
        </message>
        <message>
            <source>Ces adresses ne sont pas des adresses e-mail valides et n'ont pas été ajoutées :
%1</source>
            <translation>These are not valid e-mail addresses and were not added:
%1</translation>
        </message>
        <message>
            <source>Réessayer</source>
            <translation>Retry</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Si vous supprimer ce contact, toutes les personnes ajoutées par lui n'auront plus les droits de lecture.</source>
            <translation>If you remove this contact, everyone this contact added will lose the right to read.</translation>
        </message>
        <message>
            <source>Poursuivre</source>
            <translation>Continue</translation>
        </message>
        <message>
            <source>Si vous désactivez les droits de ce contact, toutes les personnes ajoutées par lui n'auront plus les droits.</source>
            <translation>If you withdraw this contact's rights, everyone this contact added will lose them too.</translation>
        </message>
        <message>
            <source>Confirmer</source>
            <translation>Confirm</translation>
        </message>
        <message>
            <source>Tous les destinataires seront retirés de la liste. Voulez-vous continuer ?</source>
            <translation>All recipients will be removed from the list. Do you want to continue?</translation>
        </message>
        <message>
            <source>Vous avez saisi un contact sans confirmer son ajout à la liste : il ne sera pas conservé. Êtes-vous sûr de vouloir revenir à l'étape précédente ?</source>
            <translation>You typed a contact without adding it to the list: it will not be kept. Do you really want to go back to the previous step?</translation>
        </message>
        <message>
            <source>Accusé de réception des destinataires</source>
            <translation>Recipients' acknowledgement of receipt</translation>
        </message>
        <message>
            <source>Rendre tous les contacts privés</source>
            <translation>Make all contacts private</translation>
        </message>
        <message>
            <source>Autoriser tous les destinataires à partager le document</source>
            <translation>Allow all recipients to share the document</translation>
        </message>
        <message>
            <source>Message aux destinataires</source>
            <translation>Message to the recipients</translation>
        </message>
        <message>
            <source>Ajouté à vos destinataires : %1</source>
            <translation>Added to your recipients: %1</translation>
        </message>
        <message>
            <source>%1 contacts ajoutés à vos destinataires : %2</source>
            <translation>%1 contacts added to your recipients: %2</translation>
        </message>
        <message>
            <source>Retiré de vos destinataires : %1</source>
            <translation>Removed from your recipients: %1</translation>
        </message>
        <message>
            <source>Accusé de réception activé pour tous vos destinataires.</source>
            <translation>Acknowledgement of receipt turned on for all your recipients.</translation>
        </message>
        <message>
            <source>Accusé de réception activé pour vos destinataires hors de votre société, les autres inchangés.</source>
            <translation>Acknowledgement of receipt turned on for your recipients outside your company, the others unchanged.</translation>
        </message>
        <message>
            <source>Accusé de réception activé pour vos destinataires hors de votre équipe, les autres inchangés.</source>
            <translation>Acknowledgement of receipt turned on for your recipients outside your team, the others unchanged.</translation>
        </message>
        <message>
            <source>La société de ces destinataires n'a pas pu être connue ; leur accusé de réception a été activé :
%1</source>
            <translation>The company of these recipients could not be known; their acknowledgement of receipt was turned on:
%1</translation>
        </message>
        <message>
            <source>L'équipe de ces destinataires n'a pas pu être connue ; leur accusé de réception a été activé :
%1</source>
            <translation>The team of these recipients could not be known; their acknowledgement of receipt was turned on:
%1</translation>
        </message>
        <message>
            <source>Accusé de réception désactivé pour tous vos destinataires.</source>
            <translation>Acknowledgement of receipt turned off for all your recipients.</translation>
        </message>
        <message>
            <source>« %1 » n'est plus coché : le contact ajouté n'est pas privé.</source>
            <translation>“%1” is no longer ticked: the contact added is not private.</translation>
        </message>
        <message>
            <source>« %1 » n'est plus coché : les contacts ajoutés ne sont pas tous privés.</source>
            <translation>“%1” is no longer ticked: the contacts added are not all private.</translation>
        </message>
        <message>
            <source>%1 suggestion(s) sous le champ : Flèche bas pour les parcourir.</source>
            <translation>%1 suggestion(s) under the field: Down arrow to go through them.</translation>
        </message>
        <message>
            <source>Effacer le message</source>
            <translation>Clear the message</translation>
        </message>
        <message>
            <source>Message effacé. Ctrl+Z dans le message le rétablit.</source>
            <translation>Message cleared. Ctrl+Z in the message brings it back.</translation>
        </message>
        <message>
            <source>Liste des destinataires</source>
            <translation>Recipient list</translation>
        </message>
        <message>
            <source>Caractères restants dans le message : %1</source>
            <translation>Characters left in the message: %1</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornLostPassword</name>
        <message>
            <source>Réinitialisation du mode d'authentification</source>
            <translation>Authentication mode reset</translation>
        </message>
        <message>
            <source>Votre demande de changement de mot de passe a été effectuée avec succès.
Un e-mail vous a été envoyé pour créer un nouveau votre mot de passe.</source>
            <translation>Your password change request has been made successfully.
An e-mail has been sent to you to create your new password.</translation>
        </message>
        <message>
            <source>L'erreur suivante est survenue lors de votre demande de changement de mot de passe :

%1

Veuillez réessayer ou contacter votre support.</source>
            <translation>The following error occurred during your password change request:

%1

Please try again or contact your support.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornManagerController</name>
        <message>
            <source>Impossible d'ouvrir le document</source>
            <translation>The document cannot be opened</translation>
        </message>
        <message>
            <source>« %1 » n'existe pas. Rien n'a été envoyé.</source>
            <translation>“%1” does not exist. Nothing was sent.</translation>
        </message>
        <message>
            <source>« %1 » est un lien vers un fichier qui n'existe pas. Rien n'a été envoyé.</source>
            <translation>“%1” is a link to a file that does not exist. Nothing was sent.</translation>
        </message>
        <message>
            <source>« %1 » est un dossier, pas un document VornFiles. Rien n'a été envoyé.</source>
            <translation>“%1” is a folder, not a VornFiles document. Nothing was sent.</translation>
        </message>
        <message>
            <source>« %1 » ne peut pas être lu : vérifiez que vous avez le droit de l'ouvrir. Rien n'a été envoyé.</source>
            <translation>“%1” cannot be read: check that you are allowed to open it. Nothing was sent.</translation>
        </message>
        <message>
            <source>Format de fichier non supporté</source>
            <translation>Unsupported file format</translation>
        </message>
        <message>
            <source>« %1 » n'est pas un document VornFiles que ce programme peut ouvrir. Rien n'a été envoyé.</source>
            <translation>“%1” is not a VornFiles document that this program can open. Nothing was sent.</translation>
        </message>
        <message>
            <source>« %1 » est incomplet : le fichier s'arrête avant la fin de son en-tête. Rien n'a été envoyé.</source>
            <translation>“%1” is incomplete: the file ends before the end of its header. Nothing was sent.</translation>
        </message>
        <message>
            <source>Erreur lors du déchiffrement de certaines données</source>
            <translation>Error while decrypting some data</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors du chiffrement des données.</source>
            <translation>An error occurred while encrypting the data.</translation>
        </message>
        <message>
            <source>Erreur de chiffrement par la clé d'un destinataire.</source>
            <translation>Encryption with a recipient's key failed.</translation>
        </message>
        <message>
            <source>Le serveur VornFiles a peut-être déjà appliqué vos modifications : il n'a pas encore dit ce qu'il en a fait. Si vous quittez maintenant, vous ne le saurez pas ; en rouvrant le document, vous verrez ses destinataires et ses options tels que le serveur les détient. Voulez-vous quitter ?</source>
            <translation>The VornFiles server may already have applied your changes: it has not yet said what it did with them. If you quit now, you will not know; by opening the document again, you will see its recipients and options as the server holds them. Do you want to quit?</translation>
        </message>
        <message>
            <source>Si vous quittez maintenant, les modifications des destinataires et des options que vous n'avez pas validées seront perdues ; le document envoyé reste tel quel. Voulez-vous quitter ?</source>
            <translation>If you quit now, the changes to the recipients and options that you have not confirmed will be lost; the document already sent stays as it is. Do you want to quit?</translation>
        </message>
        <message>
            <source>Etes-vous sûr de vouloir quitter ?</source>
            <translation>Are you sure you want to quit?</translation>
        </message>
        <message>
            <source>Oui</source>
            <translation>Yes</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Le serveur VornFiles a peut-être reçu vos modifications : sa réponse n'est pas parvenue et il n'a pas pu être interrogé. Une nouvelle mise à jour lui demande d'abord s'il les a reçues, sans les envoyer une seconde fois.</source>
            <translation>The VornFiles server may have received your changes: its answer did not arrive and it could not be asked. A new update first asks it whether it received them, without sending them a second time.</translation>
        </message>
        <message>
            <source>Le document n'a pas pu être ouvert : la réponse du serveur VornFiles n'est pas parvenue. Rien n'a été modifié.</source>
            <translation>The document could not be opened: the VornFiles server's answer did not arrive. Nothing was changed.</translation>
        </message>
        <message>
            <source>Réessayer</source>
            <translation>Retry</translation>
        </message>
        <message>
            <source>Quitter</source>
            <translation>Quit</translation>
        </message>
        <message>
            <source>Gérer « %1 »</source>
            <translation>Manage “%1”</translation>
        </message>
        <message>
            <source>Le document a été modifié depuis que cette fenêtre l'a lu, dans une autre fenêtre ou sur un autre ordinateur :</source>
            <translation>The document was changed since this window read it, in another window or on another computer:</translation>
        </message>
        <message>
            <source>Vos modifications n'ont pas été envoyées. La fenêtre montre maintenant le document tel que le serveur VornFiles le détient : refaites-les si vous le souhaitez, puis mettez à jour.</source>
            <translation>Your changes were not sent. The window now shows the document as the VornFiles server holds it: make them again if you wish, then update.</translation>
        </message>
        <message>
            <source>Ce document est déjà ouvert dans une autre fenêtre du programme : gérez-le depuis celle-ci. « Quitter » la laisse seule à le modifier ; « Ouvrir quand même » l'ouvre aussi dans celle-ci, et les modifications faites depuis l'une pourraient défaire celles de l'autre.</source>
            <translation>This document is already open in another window of the program: manage it from that one. “Quit” leaves it the only one to change it; “Open anyway” opens it in this one too, and the changes made from one could undo those of the other.</translation>
        </message>
        <message>
            <source>Le programme ne peut pas savoir si ce document est déjà ouvert dans une autre fenêtre : le dossier où il le note ne le lui permet pas. « Quitter » laisse une éventuelle autre fenêtre seule à le modifier ; « Ouvrir quand même » l'ouvre dans celle-ci, et les modifications faites depuis l'une pourraient défaire celles de l'autre.</source>
            <translation>The program cannot tell whether this document is already open in another window: the folder where it notes it does not let it. “Quit” leaves any other window the only one to change it; “Open anyway” opens it in this one, and the changes made from one could undo those of the other.</translation>
        </message>
        <message>
            <source>Ouvrir quand même</source>
            <translation>Open anyway</translation>
        </message>
        <message>
            <source>Le programme ne peut pas savoir si ce document est déjà ouvert dans une autre fenêtre : le dossier où il le note ne peut pas servir.

%1

« Quitter » laisse une éventuelle autre fenêtre seule à le modifier ; « Ouvrir quand même » l'ouvre dans celle-ci, et les modifications faites depuis l'une pourraient défaire celles de l'autre.</source>
            <translation>The program cannot tell whether this document is already open in another window: the folder where it notes it cannot be used.

%1

“Quit” leaves any other window the only one to change it; “Open anyway” opens it in this one, and the changes made from one could undo those of the other.</translation>
        </message>
        <message>
            <source>Le document a été modifié dans une autre fenêtre ou sur un autre ordinateur après votre dernière mise à jour, dont la réponse n'est pas parvenue : le serveur VornFiles ne permet pas de savoir si elle a été reçue avant ce changement. Par rapport à ce que votre mise à jour demandait, le document diffère ainsi :</source>
            <translation>The document was changed in another window or on another computer after your last update, whose answer did not arrive: the VornFiles server does not tell whether that update was received before the change. Compared with what your update asked for, the document differs as follows:</translation>
        </message>
        <message>
            <source>Rien de plus n'a été envoyé. La fenêtre montre maintenant le document tel que le serveur VornFiles le détient : vérifiez-le, refaites les modifications qui y manquent si vous le souhaitez, puis mettez à jour.</source>
            <translation>Nothing more was sent. The window now shows the document as the VornFiles server holds it: check it, make again the changes it lacks if you wish, then update.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornManagerSecurity</name>
        <message>
            <source>Mise à jour en cours</source>
            <translation>Updating</translation>
        </message>
        <message>
            <source>OPTION(S) MISE(S) A JOUR AVEC SUCCES</source>
            <translation>OPTION(S) UPDATED SUCCESSFULLY</translation>
        </message>
        <message>
            <source>Gestion du document</source>
            <translation>Document management</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornOptionEditor</name>
        <message>
            <source>Réinitialiser la configuration par défaut</source>
            <translation>Restore the default settings</translation>
        </message>
        <message>
            <source>Gras</source>
            <translation>Bold</translation>
        </message>
        <message>
            <source>Italique</source>
            <translation>Italic</translation>
        </message>
        <message>
            <source>Souligné</source>
            <translation>Underline</translation>
        </message>
        <message>
            <source>En haut à gauche</source>
            <translation>Top left</translation>
        </message>
        <message>
            <source>En haut au centre</source>
            <translation>Top centre</translation>
        </message>
        <message>
            <source>En haut à droite</source>
            <translation>Top right</translation>
        </message>
        <message>
            <source>Au milieu à gauche</source>
            <translation>Middle left</translation>
        </message>
        <message>
            <source>Au centre</source>
            <translation>Centre</translation>
        </message>
        <message>
            <source>Au milieu à droite</source>
            <translation>Middle right</translation>
        </message>
        <message>
            <source>En bas à gauche</source>
            <translation>Bottom left</translation>
        </message>
        <message>
            <source>En bas au centre</source>
            <translation>Bottom centre</translation>
        </message>
        <message>
            <source>En bas à droite</source>
            <translation>Bottom right</translation>
        </message>
        <message>
            <source>Position : %1</source>
            <translation>Position: %1</translation>
        </message>
        <message>
            <source>Police</source>
            <translation>Font</translation>
        </message>
        <message>
            <source>Taille du texte</source>
            <translation>Text size</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPassStrength</name>
        <message>
            <source>Faible</source>
            <translation>Weak</translation>
        </message>
        <message>
            <source>Moyenne</source>
            <translation>Fair</translation>
        </message>
        <message>
            <source>Passable</source>
            <translation>Acceptable</translation>
        </message>
        <message>
            <source>Bonne</source>
            <translation>Good</translation>
        </message>
        <message>
            <source>Très bonne</source>
            <translation>Very good</translation>
        </message>
        <message>
            <source>Parfaite</source>
            <translation>Perfect</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPasswordMsgBox</name>
        <message>
            <source>Le service a transmis un paramètre de vérification du mot de passe invalide.
Veuillez contacter votre support.</source>
            <translation>The service sent an invalid password verification parameter.
Please contact your support.</translation>
        </message>
        <message>
            <source>Le mot de passe n'a pas pu être vérifié.
Veuillez réessayer ou contacter votre support.</source>
            <translation>The password could not be checked.
Please try again or contact your support.</translation>
        </message>
        <message>
            <source>La clé du mot de passe n'a pas pu être calculée.
Veuillez réessayer ou contacter votre support.</source>
            <translation>The password's key could not be computed.
Please try again or contact your support.</translation>
        </message>
        <message>
            <source>L'erreur suivante a été rencontrée:

%1</source>
            <translation>The following error occurred:

%1</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterAccessPoint</name>
        <message>
            <source>&lt;b&gt;%1&lt;/b&gt;</source>
            <translation>&lt;b&gt;%1&lt;/b&gt;</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterAccountVal</name>
        <message>
            <source>Vous n'avez pas encore validé votre identité VornPass</source>
            <translation>You have not validated your VornPass identity yet</translation>
        </message>
        <message>
            <source>Un e-mail vous a été transmis pour valider votre identité VornPass</source>
            <translation>An e-mail has been sent to you to validate your VornPass identity</translation>
        </message>
        <message>
            <source>Vous n'avez pas encore finalisé la création de votre compte VornFiles</source>
            <translation>You have not finished creating your VornFiles account yet</translation>
        </message>
        <message>
            <source>Un e-mail vous a été transmis pour valider votre compte</source>
            <translation>An e-mail has been sent to you to validate your account</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterContactCell</name>
        <message>
            <source>Ce contact est déjà référencé dans un autre annuaire que le vôtre, vous ne pouvez donc le rendre privé.</source>
            <translation>This contact is already listed in a directory other than yours, so you cannot make it private.</translation>
        </message>
        <message>
            <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style="font-size:%1px; color: #6C6C6C;"&gt;%2&lt;/span&gt;&lt;span style="font-size:%1px; color:#0066A0; font-style: italic;"&gt; (Vous êtes le propriétaire)&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</source>
            <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style="font-size:%1px; color: #6C6C6C;"&gt;%2&lt;/span&gt;&lt;span style="font-size:%1px; color:#0066A0; font-style: italic;"&gt; (You are the owner)&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</translation>
        </message>
        <message>
            <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style="font-size:%1px; color: #6C6C6C;"&gt;%2&lt;/span&gt;&lt;span style="font-size:%1px; color:#B84A00; font-style: italic;"&gt; (L'utilisateur a supprimé son compte)&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</source>
            <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style="font-size:%1px; color: #6C6C6C;"&gt;%2&lt;/span&gt;&lt;span style="font-size:%1px; color:#B84A00; font-style: italic;"&gt; (The user deleted their account)&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</translation>
        </message>
        <message>
            <source>Vous ne pouvez autoriser ce contact à partager le contenu, celui-ci ne disposant pas d'un compte VornPass</source>
            <translation>You cannot allow this contact to share the content, as it has no VornPass account</translation>
        </message>
        <message>
            <source>Accusé de réception : %1</source>
            <translation>Acknowledgement of receipt: %1</translation>
        </message>
        <message>
            <source>Contact privé : %1</source>
            <translation>Private contact: %1</translation>
        </message>
        <message>
            <source>Autoriser le partage : %1</source>
            <translation>Allow sharing: %1</translation>
        </message>
        <message>
            <source>Supprimer %1</source>
            <translation>Remove %1</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterController</name>
        <message>
            <source>VornFiles Printer</source>
            <translation>VornFiles Printer</translation>
        </message>
        <message>
            <source>VornFiles Printer - </source>
            <translation>VornFiles Printer - </translation>
        </message>
        <message>
            <source>Réessayer</source>
            <translation>Retry</translation>
        </message>
        <message>
            <source>Quitter</source>
            <translation>Quit</translation>
        </message>
        <message>
            <source>Si vous vous déconnectez maintenant, les destinataires, le message et les options choisis pour cet envoi seront perdus. Êtes-vous sûr de vouloir vous déconnecter ?</source>
            <translation>If you sign out now, the recipients, the message and the options chosen for this sending will be lost. Are you sure you want to sign out?</translation>
        </message>
        <message>
            <source>Confirmer</source>
            <translation>Confirm</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Oui</source>
            <translation>Yes</translation>
        </message>
        <message>
            <source>Imprimé par</source>
            <translation>Printed by</translation>
        </message>
        <message>
            <source>Le</source>
            <translation>On</translation>
        </message>
        <message>
            <source>Émis par</source>
            <translation>Issued by</translation>
        </message>
        <message>
            <source>Vous devez indiquer où enregistrer votre fichier VornFiles pour continuer.</source>
            <translation>You must choose where to save your VornFiles file to continue.</translation>
        </message>
        <message>
            <source>Indiquer le chemin du fichier</source>
            <translation>Choose the file location</translation>
        </message>
        <message>
            <source>Quitter l'application</source>
            <translation>Quit the application</translation>
        </message>
        <message>
            <source>Sauvegarde d'un fichier VornFiles</source>
            <translation>Save a VornFiles file</translation>
        </message>
        <message>
            <source>Fichier VornFiles (*.vorn)</source>
            <translation>VornFiles file (*.vorn)</translation>
        </message>
        <message>
            <source>Erreur lors de la protection du document par mot de passe.</source>
            <translation>An error occurred while protecting the document with the password.</translation>
        </message>
        <message>
            <source>Erreur de chiffrement par la clé d'un destinataire.</source>
            <translation>Encryption with a recipient's key failed.</translation>
        </message>
        <message>
            <source>Envoi du document chiffré sur la plateforme VornFiles</source>
            <translation>Sending the encrypted document to the VornFiles platform</translation>
        </message>
        <message>
            <source>Erreur lors de l'écriture du fichier VornFiles</source>
            <translation>An error occurred while writing the VornFiles file</translation>
        </message>
        <message>
            <source>Envoi d'un e-mail à vos destinataires</source>
            <translation>Sending an e-mail to your recipients</translation>
        </message>
        <message>
            <source>Impossible d'écrire le fichier </source>
            <translation>Unable to write the file </translation>
        </message>
        <message>
            <source>Mise à jour des informations pour le nouveau contenu</source>
            <translation>Updating the information for the new content</translation>
        </message>
        <message>
            <source>Votre document a été envoyé. Voulez-vous quitter ?</source>
            <translation>Your document has been sent. Do you want to quit?</translation>
        </message>
        <message>
            <source>L'envoi de votre document est en cours. Si vous quittez maintenant, il sera interrompu, le document ne sera pas envoyé et la tâche d'impression sera supprimée. Voulez-vous quitter ?</source>
            <translation>Your document is being sent. If you quit now, the sending stops, the document is not sent and the print job is deleted. Do you want to quit?</translation>
        </message>
        <message>
            <source>Si vous quittez maintenant, le document ne sera pas envoyé et la tâche d'impression sera supprimée. Voulez-vous quitter ?</source>
            <translation>If you quit now, the document is not sent and the print job is deleted. Do you want to quit?</translation>
        </message>
        <message>
            <source>Si vous quittez maintenant, le document ne sera pas envoyé ; la tâche d'impression est conservée et sera reprise au prochain lancement. Voulez-vous quitter ?</source>
            <translation>If you quit now, the document is not sent; the print job is kept and will be taken up at the next start. Do you want to quit?</translation>
        </message>
        <message>
            <source>Ces fichiers de la tâche d'impression n'ont pas pu être supprimés du dossier d'impression, où le document reste lisible en clair ; la tâche ne sera pas envoyée une seconde fois. Supprimez-les ou contactez votre support :
%1</source>
            <translation>These files of the print job could not be removed from the print folder, where the document stays readable in clear; the job will not be sent a second time. Remove them or contact your support:
%1</translation>
        </message>
        <message>
            <source>le filigrane</source>
            <translation>the watermark</translation>
        </message>
        <message>
            <source>les mentions à l'impression</source>
            <translation>the printed mentions</translation>
        </message>
        <message>
            <source>l'option « Gêner la capture »</source>
            <translation>the “Hinder screenshots” option</translation>
        </message>
        <message>
            <source>la qualité d'image</source>
            <translation>the image quality</translation>
        </message>
        <message>
            <source>Le document « %1 » a déjà été envoyé : le serveur VornFiles l'a reçu avant que le programme ne soit interrompu. La tâche d'impression est supprimée.</source>
            <translation>The document “%1” has already been sent: the VornFiles server received it before the program was interrupted. The print job is deleted.</translation>
        </message>
        <message>
            <source>Le serveur VornFiles a peut-être reçu votre document. Si vous quittez maintenant, la tâche d'impression est conservée et le serveur sera interrogé au prochain lancement, avant tout nouvel envoi. Voulez-vous quitter ?</source>
            <translation>The VornFiles server may have received your document. If you quit now, the print job is kept and the server will be asked at the next start, before anything is sent again. Do you want to quit?</translation>
        </message>
        <message>
            <source>Erreur lors de l'écriture dans le dossier d'impression : le document n'a pas été envoyé.</source>
            <translation>Error while writing to the print folder: the document was not sent.</translation>
        </message>
        <message>
            <source>Le serveur VornFiles a peut-être reçu votre document : sa réponse n'est pas parvenue et il n'a pas pu être interrogé. « Réessayer » lui demande d'abord s'il l'a reçu, sans l'envoyer une seconde fois. Si vous quittez, la tâche d'impression est conservée et le serveur sera interrogé au prochain lancement.</source>
            <translation>The VornFiles server may have received your document: its answer did not arrive and it could not be asked. “Retry” first asks it whether it received the document, without sending it a second time. If you quit, the print job is kept and the server will be asked at the next start.</translation>
        </message>
        <message>
            <source>Plus tard</source>
            <translation>Later</translation>
        </message>
        <message>
            <source>Abandonner</source>
            <translation>Give up</translation>
        </message>
        <message>
            <source>Envoyer quand même</source>
            <translation>Send anyway</translation>
        </message>
        <message>
            <source>Le programme a été interrompu pendant l'envoi du document « %1 » et le serveur VornFiles n'a pas pu être interrogé : le document a peut-être déjà été envoyé. « Réessayer » l'interroge de nouveau ; « Plus tard » conserve la tâche d'impression pour un prochain lancement et passe aux documents suivants ; « Abandonner » la supprime.</source>
            <translation>The program was interrupted while sending the document “%1” and the VornFiles server could not be asked: the document may already have been sent. “Retry” asks it again; “Later” keeps the print job for a later start and goes on to the next documents; “Give up” deletes it.</translation>
        </message>
        <message>
            <source>Le programme a été interrompu pendant l'envoi du document « %1 » avec le compte « %2 » : ce compte l'a peut-être déjà envoyé, et lui seul peut demander au serveur VornFiles s'il l'a reçu. « Plus tard » conserve la tâche d'impression pour un lancement avec ce compte et passe aux documents suivants ; « Envoyer quand même » l'envoie avec votre compte, et ses destinataires pourraient le recevoir deux fois ; « Abandonner » la supprime.</source>
            <translation>The program was interrupted while sending the document “%1” with the account “%2”: that account may already have sent it, and only that account can ask the VornFiles server whether it received it. “Later” keeps the print job for a start with that account and goes on to the next documents; “Send anyway” sends it with your account, and its recipients could receive it twice; “Give up” deletes it.</translation>
        </message>
        <message>
            <source>Le document « %1 » a peut-être déjà été envoyé à ses destinataires. Si vous abandonnez la tâche d'impression, elle est supprimée et le programme ne pourra plus demander au serveur VornFiles s'il l'a reçu ; pour l'envoyer, il faudra l'imprimer de nouveau. Voulez-vous l'abandonner ?</source>
            <translation>The document “%1” may already have been sent to its recipients. If you give up the print job, it is deleted and the program can no longer ask the VornFiles server whether it received it; to send it, you will have to print it again. Do you want to give it up?</translation>
        </message>
        <message>
            <source>Le document a été modifié depuis que vous l'avez choisi, dans une autre fenêtre ou sur un autre ordinateur :</source>
            <translation>The document was changed since you chose it, in another window or on another computer:</translation>
        </message>
        <message>
            <source>Vos propres modifications n'ont pas été envoyées et les étapes ne les montrent plus (refaites-les si vous le souhaitez) :</source>
            <translation>Your own changes were not sent and the steps no longer show them (make them again if you wish):</translation>
        </message>
        <message>
            <source>Le profil « %1 » n'est plus appliqué à cet envoi.</source>
            <translation>The profile “%1” is no longer applied to this sending.</translation>
        </message>
        <message>
            <source>Votre document n'a pas été envoyé. Les étapes montrent maintenant le document tel que le serveur VornFiles le détient : vérifiez ses destinataires et ses options, puis envoyez-le.</source>
            <translation>Your document was not sent. The steps now show the document as the VornFiles server holds it: check its recipients and its options, then send it.</translation>
        </message>
        <message>
            <source>Votre document n'a pas été envoyé, et le document tel que le serveur VornFiles le détient maintenant n'a pas pu être préparé :
%1</source>
            <translation>Your document was not sent, and the document as the VornFiles server now holds it could not be prepared:
%1</translation>
        </message>
        <message>
            <source>Le document « %1 », dont l'envoi a été interrompu lors d'un lancement précédent, n'a pas été reçu par le serveur VornFiles : vous pouvez l'envoyer maintenant.</source>
            <translation>The document “%1”, whose sending was interrupted in an earlier start, was not received by the VornFiles server: you can send it now.</translation>
        </message>
        <message>
            <source>Le programme a été interrompu pendant l'envoi du document « %1 ». Le serveur VornFiles a répondu, mais le document qu'il détient a été modifié depuis, dans une autre fenêtre ou sur un autre ordinateur : on ne peut pas savoir si cet envoi a été reçu avant ce changement. « Réessayer » l'interroge de nouveau ; « Plus tard » conserve la tâche d'impression pour un prochain lancement et passe aux documents suivants ; « Abandonner » la supprime.</source>
            <translation>The program was interrupted while sending the document “%1”. The VornFiles server answered, but the document it holds has been changed since, in another window or on another computer: whether this sending was received before that change cannot be known. “Retry” asks it again; “Later” keeps the print job for a later start and goes on to the next documents; “Give up” deletes it.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterConverter</name>
        <message>
            <source>Conversion du document</source>
            <translation>Converting the document</translation>
        </message>
        <message>
            <source>Chiffrement local de votre document</source>
            <translation>Encrypting your document locally</translation>
        </message>
        <message>
            <source>Le document à imprimer ne peut pas être converti : le fichier « %1 » est inutilisable (%2).
Vérifiez ce fichier ou contactez votre support.</source>
            <translation>The document to print cannot be converted: the file “%1” cannot be used (%2).
Please check this file or contact your support.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterEnlistment</name>
        <message>
            <source>Vous avez saisi un contact sans confirmer son ajout à la liste. Êtes-vous sûr de vouloir continuer ?</source>
            <translation>You typed a contact without adding it to the list. Do you really want to continue?</translation>
        </message>
        <message>
            <source>Vous n'avez spécifié aucun contact à qui partager le document. Êtes-vous sûr de vouloir continuer ?</source>
            <translation>You have not chosen anyone to share the document with. Do you really want to continue?</translation>
        </message>
        <message>
            <source>Protection des destinataires sans compte</source>
            <translation>Protection of recipients without an account</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterInfoFilter</name>
        <message>
            <source>Aucun</source>
            <translation>None</translation>
        </message>
        <message>
            <source>Rectangle centré</source>
            <translation>Centred rectangle</translation>
        </message>
        <message>
            <source>Bande horizontale</source>
            <translation>Horizontal band</translation>
        </message>
        <message>
            <source>Bande horizontale doublée</source>
            <translation>Double horizontal band</translation>
        </message>
        <message>
            <source>Bande verticale</source>
            <translation>Vertical band</translation>
        </message>
        <message>
            <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style="font-size:%1px;"&gt;Ces informations seront affichées sur le VornFiles Reader, au premier plan du document. Elles permettent de gêner d'éventuelles captures d'écran ou photographies du document à l'insu du lecteur.&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</source>
            <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style="font-size:%1px;"&gt;This information is shown by VornFiles Reader in front of the document. It hinders screenshots or photographs of the document taken without the reader's knowledge.&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</translation>
        </message>
        <message>
            <source>Couleur du fond : blanc</source>
            <translation>Background colour: white</translation>
        </message>
        <message>
            <source>Couleur du fond : noir</source>
            <translation>Background colour: black</translation>
        </message>
        <message>
            <source>Couleur du texte : blanc</source>
            <translation>Text colour: white</translation>
        </message>
        <message>
            <source>Couleur du texte : noir</source>
            <translation>Text colour: black</translation>
        </message>
        <message>
            <source>Les informations à afficher, leurs couleurs et leur opacité sont disponibles après cette liste.</source>
            <translation>The data to show, their colours and opacity are available after this list.</translation>
        </message>
        <message>
            <source>Les informations à afficher, leurs couleurs et leur opacité ne sont plus disponibles.</source>
            <translation>The data to show, their colours and opacity are no longer available.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterLogin</name>
        <message>
            <source>Veuillez saisir votre identifiant.</source>
            <translation>Please enter your login.</translation>
        </message>
        <message>
            <source>Veuillez saisir votre identifiant et votre mot de passe.</source>
            <translation>Please enter your login and your password.</translation>
        </message>
        <message>
            <source>Veuillez saisir votre mot de passe.</source>
            <translation>Please enter your password.</translation>
        </message>
        <message>
            <source>Veuillez saisir une adresse e-mail valide.</source>
            <translation>Please enter a valid e-mail address.</translation>
        </message>
        <message>
            <source>avec votre compte vornPASS</source>
            <translation>with your vornPASS account</translation>
        </message>
        <message>
            <source>Vos paramètres ne seront pas conservés : le trousseau de clés de la session est absent ou verrouillé.</source>
            <translation>Your settings will not be kept: the session's keyring is missing or locked.</translation>
        </message>
        <message>
            <source>RÉESSAYER</source>
            <translation>RETRY</translation>
        </message>
        <message>
            <source>Fermer le message</source>
            <translation>Close the message</translation>
        </message>
        <message>
            <source>L'adresse e-mail de votre compte vornPASS</source>
            <translation>The e-mail address of your vornPASS account</translation>
        </message>
        <message>
            <source>Le mot de passe de votre compte vornPASS</source>
            <translation>The password of your vornPASS account</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterModify</name>
        <message>
            <source>Aucun document n'est associé à votre compte.</source>
            <translation>No document is linked to your account.</translation>
        </message>
        <message>
            <source>Mettre à jour le document « %1 » reprend ses destinataires et ses options, et remplace ce que vous avez choisi vous-même pour cet envoi : %2. Voulez-vous mettre à jour ce document ?</source>
            <translation>Updating the document “%1” takes its recipients and options, and replaces what you chose yourself for this sending: %2. Do you want to update this document?</translation>
        </message>
        <message>
            <source>Confirmer</source>
            <translation>Confirm</translation>
        </message>
        <message>
            <source>Liste filtrée sur « %1 » : aucun document sur %2. Effacez le filtre pour voir toute la liste.</source>
            <translation>List filtered on “%1”: no document of %2. Clear the filter to see the whole list.</translation>
        </message>
        <message>
            <source>Liste filtrée sur « %1 » : %2 document(s) sur %3. Effacez le filtre pour voir toute la liste.</source>
            <translation>List filtered on “%1”: %2 document(s) of %3. Clear the filter to see the whole list.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterOutputs</name>
        <message>
            <source>Réessayer</source>
            <translation>Retry</translation>
        </message>
        <message>
            <source>Quitter</source>
            <translation>Quit</translation>
        </message>
        <message>
            <source>Fichier VornFiles (*.vorn)</source>
            <translation>VornFiles file (*.vorn)</translation>
        </message>
        <message>
            <source>Sauvegarde d'une copie</source>
            <translation>Saving a copy</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors de la sauvegarde du fichier</source>
            <translation>An error occurred while saving the file</translation>
        </message>
        <message>
            <source>Votre envoi dépasse la taille permise par l'offre gratuite.</source>
            <translation>Your sending is larger than the free plan allows.</translation>
        </message>
        <message>
            <source>Votre envoi dépasse la taille permise pour votre compte.</source>
            <translation>Your sending is larger than your account allows.</translation>
        </message>
        <message>
            <source>Vous pouvez enregistrer la copie du fichier chiffré au format .vorn (VornFiles).

Installer VornFiles Reader pour pouvoir le consulter sur votre poste.</source>
            <translation>You can save a copy of the encrypted file in the .vorn (VornFiles) format.

Install VornFiles Reader to view it on your computer.</translation>
        </message>
        <message>
            <source>Vous êtes limité à %1 dans le cadre de l'offre gratuite.</source>
            <translation>You are limited to %1 with the free plan.</translation>
        </message>
        <message>
            <source>Vous êtes limité à %1 maximum par envoi.</source>
            <translation>You are limited to %1 per sending.</translation>
        </message>
        <message>
            <source>Copie enregistrée : %1</source>
            <translation>Copy saved: %1</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterPeriod</name>
        <message>
            <source>La fin de la période de consultation doit suivre son début.</source>
            <translation>The end of the viewing period must come after its start.</translation>
        </message>
        <message>
            <source>La programmation de l’heure se fait manuellement après saisie de la date.
Modifiez-la directement en positionnant votre curseur sur le chiffre à modifier.</source>
            <translation>The time is set by hand once the date is entered.
Change it directly by placing your cursor on the figure to change.</translation>
        </message>
        <message>
            <source>dd/MM/yyyy - HH'h'mm</source>
            <comment>date and time format of the period fields</comment>
            <translation>dd/MM/yyyy - HH:mm</translation>
        </message>
        <message>
            <source>Supprimer la période</source>
            <translation>Remove the period</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterPres</name>
        <message>
            <source>https://%1/en/use</source>
            <translation>https://%1/en/use</translation>
        </message>
        <message>
            <source>https://%1/en/use#how-transfer</source>
            <translation>https://%1/en/use#how-transfer</translation>
        </message>
        <message>
            <source>https://%1/fr/use</source>
            <translation>https://%1/fr/use</translation>
        </message>
        <message>
            <source>https://%1/fr/use#how-transfer</source>
            <translation>https://%1/fr/use#how-transfer</translation>
        </message>
        <message>
            <source>En savoir plus sur l'impression VornFiles</source>
            <translation>Learn more about VornFiles printing</translation>
        </message>
        <message>
            <source>En savoir plus sur le transfert sécurisé</source>
            <translation>Learn more about secure transfer</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterProxy</name>
        <message>
            <source>HTTP</source>
            <translation>HTTP</translation>
        </message>
        <message>
            <source>SOCKS</source>
            <translation>SOCKS</translation>
        </message>
        <message>
            <source>Sélection du script de configuration</source>
            <translation>Choose the configuration script</translation>
        </message>
        <message>
            <source>Fichier PAC (*.pac)</source>
            <translation>PAC file (*.pac)</translation>
        </message>
        <message>
            <source>L'adresse du serveur VornFiles doit commencer par https:// (http:// n'est accepté que pour un serveur de cet ordinateur).
Veuillez corriger l'adresse.</source>
            <translation>The VornFiles server address must begin with https:// (http:// is only accepted for a server on this computer).
Please correct the address.</translation>
        </message>
        <message>
            <source>Le serveur proxy nécessite un mot de passe : veuillez saisir aussi le nom d'utilisateur.</source>
            <translation>The proxy server requires a password: please also enter the user name.</translation>
        </message>
        <message>
            <source>Port</source>
            <translation>Port</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterSecurity</name>
        <message>
            <source>Ces options sont accessibles uniquement à la création du document</source>
            <translation>These options are only available when the document is created</translation>
        </message>
        <message>
            <source>Cette option vous permet d'afficher les informations d'un utilisateur à l'écran lors de la consultation du document afin de gêner d'éventuelles captures d'écran</source>
            <translation>This option shows a user's details on screen while the document is viewed, to hinder screenshots</translation>
        </message>
        <message>
            <source>Cette option vous permet d'apposer un filigrane image ou texte sur vos documents, visible à l'écran comme à l'impression</source>
            <translation>This option puts an image or text watermark on your documents, visible on screen and in print</translation>
        </message>
        <message>
            <source>Cette option vous permet d'apposer un texte personnalisé ainsi qu'un horodatage visible uniquement à l'impression du document</source>
            <translation>This option adds a custom text and a timestamp that only appear when the document is printed</translation>
        </message>
        <message>
            <source>Cette option vous permet de restreindre la consultation de votre fichier à une période donnée</source>
            <translation>This option restricts viewing of your file to a given period</translation>
        </message>
        <message>
            <source>Contactez votre administrateur pour gérer cette option</source>
            <translation>Contact your administrator to manage this option</translation>
        </message>
        <message>
            <source>En cochant cette option, vous empêcherez le contenu d'être envoyé sur le serveur. Vous devrez alors le fournir à vos destinataires par vos propres moyens.</source>
            <translation>With this option the content is not sent to the server. You will then have to give it to your recipients by your own means.</translation>
        </message>
        <message>
            <source>L'ajout de mots-clés vous permettra de retrouver plus aisément vos documents dans le back-office depuis le moteur de recherche dédié</source>
            <translation>Keywords help you find your documents more easily with the search engine of the back office</translation>
        </message>
        <message>
            <source>Vos destinataires ne pourront pas imprimer le fichier depuis VornFiles Reader</source>
            <translation>Your recipients will not be able to print the file from VornFiles Reader</translation>
        </message>
        <message>
            <source>Vos destinataires ne pourront pas télécharger le fichier depuis VornFiles Reader</source>
            <translation>Your recipients will not be able to download the file from VornFiles Reader</translation>
        </message>
        <message>
            <source>Personnaliser : %1</source>
            <translation>Customise: %1</translation>
        </message>
        <message>
            <source>Les images du document sont ramenées à cette résolution avant l'envoi : plus elle est élevée, plus elles sont nettes et plus le document est lourd</source>
            <translation>The document's images are brought down to this resolution before sending: the higher it is, the sharper they are and the heavier the document</translation>
        </message>
        <message>
            <source>Personnaliser : %1 (%2)</source>
            <translation>Customise: %1 (%2)</translation>
        </message>
        <message>
            <source>En cochant cette option, vos destinataires seront prévenus de ce partage par un e-mail du serveur VornFiles. Le contenu ne leur est pas envoyé pour autant : vous devrez toujours le leur fournir par vos propres moyens.</source>
            <translation>With this option the VornFiles server lets your recipients know of this sharing by e-mail. The content itself is still not sent to them: you will have to give it to them by your own means.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterSelectFile</name>
        <message>
            <source>Modifier un autre document</source>
            <translation>Modify another document</translation>
        </message>
        <message>
            <source>Vos correspondants sont notifiés par e-mail en cas de mise à jour d'un document et peuvent consulter directement la nouvelle version. Vous pouvez également mettre à jour le nom d'un document transmis.</source>
            <translation>Your recipients are notified by e-mail when a document is updated and can view the new version directly. You can also update the name of a document already sent.</translation>
        </message>
        <message>
            <source>Ne plus mettre à jour ce document remet cet envoi à son état de départ et remplace ce que vous avez choisi vous-même : %1. Voulez-vous continuer ?</source>
            <translation>Not updating this document any more puts this sending back as it was at the start and replaces what you chose yourself: %1. Do you want to continue?</translation>
        </message>
        <message>
            <source>Confirmer</source>
            <translation>Confirm</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterTags</name>
        <message>
            <source>Vous avez saisi un mot-clé sans confirmer son ajout à la liste : il ne sera pas enregistré. Êtes-vous sûr de vouloir continuer ?</source>
            <translation>You typed a keyword without adding it to the list: it will not be saved. Do you really want to continue?</translation>
        </message>
        <message>
            <source>Confirmer</source>
            <translation>Confirm</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Mot-clé ajouté : %1</source>
            <translation>Keyword added: %1</translation>
        </message>
        <message>
            <source>Ce mot-clé est déjà dans la liste : %1</source>
            <translation>This keyword is already in the list: %1</translation>
        </message>
        <message>
            <source>Mot-clé retiré : %1</source>
            <translation>Keyword removed: %1</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterTextPrint</name>
        <message>
            <source>Petit</source>
            <translation>Small</translation>
        </message>
        <message>
            <source>Moyen</source>
            <translation>Medium</translation>
        </message>
        <message>
            <source>Grand</source>
            <translation>Large</translation>
        </message>
        <message>
            <source>Horizontale</source>
            <translation>Horizontal</translation>
        </message>
        <message>
            <source>Verticale</source>
            <translation>Vertical</translation>
        </message>
        <message>
            <source>Couleur du texte</source>
            <translation>Text colour</translation>
        </message>
        <message>
            <source>Couleur de fond</source>
            <translation>Background colour</translation>
        </message>
        <message>
            <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style="font-size:%1px;"&gt;Les mentions Date, Utilisateur, Société sont automatiquement référencées. Vous pouvez cependant personnaliser les textes qui précèdent ces mentions. Ces mentions sont visibles uniquement à l'impression du document.&lt;/span&gt;&lt;br/&gt;&lt;span style="font-size:%2px;"&gt;Ex : Émis par (Nom de la société). Imprimé par (Utilisateur ou UUID). Le (Date).&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</source>
            <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style="font-size:%1px;"&gt;The Date, User and Company mentions are filled in automatically. You can, however, reword the texts that come before them. These mentions only appear when the document is printed.&lt;/span&gt;&lt;br/&gt;&lt;span style="font-size:%2px;"&gt;E.g.: Issued by (Company name). Printed by (User or UUID). On (Date).&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</translation>
        </message>
        <message>
            <source>Vérifiez que votre texte n'est pas hors-champ.</source>
            <translation>Check that your text does not run off the page.</translation>
        </message>
        <message>
            <source>L'aperçu est là à titre indicatif. Suivant la taille de votre document, le rendu peut être différent.</source>
            <translation>The preview is only a guide. Depending on the size of your document, the result may differ.</translation>
        </message>
        <message>
            <source>Opacité du texte</source>
            <translation>Text opacity</translation>
        </message>
        <message>
            <source>Opacité de l'arrière-plan</source>
            <translation>Background opacity</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterWatermark</name>
        <message>
            <source>Horizontale</source>
            <translation>Horizontal</translation>
        </message>
        <message>
            <source>Verticale</source>
            <translation>Vertical</translation>
        </message>
        <message>
            <source>Diagonale</source>
            <translation>Diagonal</translation>
        </message>
        <message>
            <source>Petit</source>
            <translation>Small</translation>
        </message>
        <message>
            <source>Moyen</source>
            <translation>Medium</translation>
        </message>
        <message>
            <source>Grand</source>
            <translation>Large</translation>
        </message>
        <message>
            <source>Image par défaut</source>
            <translation>Default image</translation>
        </message>
        <message>
            <source>Couleur du filigrane</source>
            <translation>Watermark colour</translation>
        </message>
        <message>
            <source>Sélection de l'image pour le filigrane</source>
            <translation>Choose the watermark image</translation>
        </message>
        <message>
            <source>Fichier image (*.jpg *.png *.svg)</source>
            <translation>Image file (*.jpg *.png *.svg)</translation>
        </message>
        <message>
            <source>Ce fichier n'est pas une image utilisable : choisissez une image png, jpg ou svg de %1 au plus.</source>
            <translation>This file is not a usable image: choose a png, jpg or svg image of %1 at most.</translation>
        </message>
        <message>
            <source>L'image est obligatoire</source>
            <translation>The image is required</translation>
        </message>
        <message>
            <source>Le fichier indiqué pour l'image n'est pas accessible.</source>
            <translation>The image file cannot be reached.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterWindow</name>
        <message>
            <source>Version %1 (Build %2)</source>
            <translation>Version %1 (Build %2)</translation>
        </message>
        <message>
            <source>Se déconnecter</source>
            <translation>Sign out</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornProfileList</name>
        <message>
            <source>Sélectionner un profil</source>
            <translation>Select a profile</translation>
        </message>
        <message>
            <source>Aucun profil</source>
            <translation>No profile</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors du chargement du profil :
</source>
            <translation>An error occurred while loading the profile:
</translation>
        </message>
        <message>
            <source>La suppression du profil a été effectuée</source>
            <translation>The profile has been deleted</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors de la suppression du profil :
</source>
            <translation>An error occurred while deleting the profile:
</translation>
        </message>
        <message>
            <source>Appliquer</source>
            <translation>Apply</translation>
        </message>
        <message>
            <source>Confirmer</source>
            <translation>Confirm</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Appliquer le profil « %1 » remplace ce que vous avez choisi vous-même pour cet envoi : %2. Voulez-vous appliquer ce profil ?</source>
            <translation>Applying the profile “%1” replaces what you chose yourself for this sending: %2. Do you want to apply this profile?</translation>
        </message>
        <message>
            <source>Ne plus appliquer de profil remet cet envoi à son état de départ et remplace ce que vous avez choisi vous-même : %1. Voulez-vous continuer ?</source>
            <translation>Applying no profile puts this sending back as it was at the start and replaces what you chose yourself: %1. Do you want to continue?</translation>
        </message>
        <message>
            <source>Profil d'envoi</source>
            <translation>Sending profile</translation>
        </message>
        <message>
            <source>Supprimer le profil « %1 »</source>
            <translation>Delete the profile “%1”</translation>
        </message>
        <message>
            <source>Profil « %1 » appliqué à cet envoi.</source>
            <translation>Profile “%1” applied to this sending.</translation>
        </message>
        <message>
            <source>Plus aucun profil n'est appliqué à cet envoi.</source>
            <translation>No profile is applied to this sending any more.</translation>
        </message>
        <message>
            <source>« %1 » n'a pas été appliqué : Entrée sur la liste applique le choix affiché.</source>
            <translation>“%1” was not applied: Return on the list applies the choice shown.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornSaveProfile</name>
        <message>
            <source>(sans titre)</source>
            <translation>(untitled)</translation>
        </message>
        <message>
            <source>Le profil a été correctement enregistré</source>
            <translation>The profile has been saved</translation>
        </message>
        <message>
            <source>Un profil vous permet d'enregistrer une liste de correspondants et des options de document (téléchargement, impression, filigrane, mentions à l'impression, gêne à la capture). Vous pourrez ainsi sélectionner le profil lors de vos prochaines impressions ou transferts afin de réutiliser les paramètres définis.</source>
            <translation>A profile lets you save a list of recipients and document options (download, printing, watermark, printed mentions, capture hindrance). You can then select the profile for your next prints or transfers to reuse these settings.</translation>
        </message>
        <message>
            <source>Êtes-vous certain de vouloir supprimer le profil « %1 » ?</source>
            <translation>Are you sure you want to delete the profile “%1”?</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornSharedAccountLogin</name>
        <message>
            <source>Code TOTP :</source>
            <translation>TOTP code:</translation>
        </message>
        <message>
            <source>Mot de passe :</source>
            <translation>Password:</translation>
        </message>
        <message>
            <source>Veuillez choisir un utilisateur.</source>
            <translation>Please choose a user.</translation>
        </message>
        <message>
            <source>Le mot de passe n'a pas pu être vérifié.
Veuillez réessayer ou contacter votre support.</source>
            <translation>The password could not be checked.
Please try again or contact your support.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornTransferController</name>
        <message>
            <source>VornFiles Transfer</source>
            <translation>VornFiles Transfer</translation>
        </message>
        <message>
            <source>VornFiles Transfer - </source>
            <translation>VornFiles Transfer - </translation>
        </message>
        <message>
            <source>Si vous vous déconnectez maintenant, les destinataires et le message de ce transfert seront perdus ; vos fichiers restent sur votre disque. Êtes-vous sûr de vouloir vous déconnecter ?</source>
            <translation>If you sign out now, the recipients and the message of this transfer will be lost; your files stay on your disk. Are you sure you want to sign out?</translation>
        </message>
        <message>
            <source>Confirmer</source>
            <translation>Confirm</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Si vous quittez maintenant, le transfert ne sera pas envoyé ; vos fichiers restent sur votre disque. Voulez-vous quitter ?</source>
            <translation>If you quit now, the transfer will not be sent; your files stay on your disk. Do you want to quit?</translation>
        </message>
        <message>
            <source>Oui</source>
            <translation>Yes</translation>
        </message>
        <message>
            <source>Le fichier à inclure dans le transfert n'est pas accessible.</source>
            <translation>The file to include in the transfer cannot be accessed.</translation>
        </message>
        <message>
            <source>Un ou plusieurs fichiers à inclure dans le transfert ne sont pas accessibles.</source>
            <translation>One or more files to include in the transfer cannot be accessed.</translation>
        </message>
        <message>
            <source>Un ou plusieurs fichiers à inclure dépassent le poids maximum autorisé par fichier (limité à %1 mo / fichier).</source>
            <translation>One or more files to include exceed the maximum size allowed per file (limited to %1 MB per file).</translation>
        </message>
        <message>
            <source>Ces noms ne peuvent pas être transmis : ils contiennent \, : ou un caractère de contrôle, ou un autre élément du même dossier porte déjà ce nom :
%1</source>
            <translation>These names cannot be sent: they contain \, : or a control character, or another item of the same folder already has this name:
%1</translation>
        </message>
        <message>
            <source>Ces liens mènent hors des dossiers choisis ou y reviennent ; ils ne font pas partie du transfert :
%1</source>
            <translation>These links lead outside the chosen folders or back into them; they are not part of the transfer:
%1</translation>
        </message>
        <message>
            <source>Le contenu de ces dossiers n'a pas pu être lu ; ils font partie du transfert, mais vides :
%1</source>
            <translation>The contents of these folders could not be read; they are part of the transfer, but empty:
%1</translation>
        </message>
        <message>
            <source>Ces fichiers n'ont pas pu être lus (droits d'accès) ; ils ne font pas partie du transfert :
%1</source>
            <translation>These files could not be read (access rights); they are not part of the transfer:
%1</translation>
        </message>
        <message>
            <source>Ces noms ne sont pas écrits en UTF-8 valide ; ils ne font pas partie du transfert :
%1</source>
            <translation>These names are not valid UTF-8; they are not part of the transfer:
%1</translation>
        </message>
        <message>
            <source>Ces chemins sont trop longs ou trop profonds pour être transmis ; ils ne font pas partie du transfert, avec leur contenu :
%1</source>
            <translation>These paths are too long or too deep to be sent; they are not part of the transfer, nor is what they hold:
%1</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors de la création du répertoire de travail</source>
            <translation>An error occurred while creating the working folder</translation>
        </message>
        <message>
            <source>Chiffrement local de votre fichier</source>
            <translation>Encrypting your file locally</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors de la génération de l'archive</source>
            <translation>An error occurred while generating the archive</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors du chiffrement de l'archive</source>
            <translation>An error occurred while encrypting the archive</translation>
        </message>
        <message>
            <source>Erreur lors de la protection du document par mot de passe.</source>
            <translation>Error while protecting the document with a password.</translation>
        </message>
        <message>
            <source>Erreur de chiffrement par la clé d'un destinataire.</source>
            <translation>Encryption error with a recipient's key.</translation>
        </message>
        <message>
            <source>Envoi du fichier chiffré sur la plateforme VornFiles</source>
            <translation>Sending the encrypted file to the VornFiles platform</translation>
        </message>
        <message>
            <source>Le fichier %1 est inaccessible</source>
            <translation>The file %1 cannot be accessed</translation>
        </message>
        <message>
            <source>Erreur d'ouverture du fichier %1</source>
            <translation>Error opening the file %1</translation>
        </message>
        <message>
            <source>Le fichier %1 a été modifié pendant la préparation du transfert</source>
            <translation>The file %1 was changed while the transfer was being prepared</translation>
        </message>
        <message>
            <source>Une erreur est survenue pendant la signature de l'archive</source>
            <translation>An error occurred while signing the archive</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors de la compression du transfert, un des fichiers du transfert est inaccessible</source>
            <translation>An error occurred while compressing the transfer: one of its files cannot be accessed</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors de la compression du transfert</source>
            <translation>An error occurred while compressing the transfer</translation>
        </message>
        <message>
            <source>Envoi d'un e-mail à vos destinataires</source>
            <translation>Sending an e-mail to your recipients</translation>
        </message>
        <message>
            <source>Mise à jour des informations pour le nouveau contenu</source>
            <translation>Updating the information for the new content</translation>
        </message>
        <message>
            <source>Erreur lors de l'écriture du fichier VornFiles</source>
            <translation>Error while writing the VornFiles file</translation>
        </message>
        <message>
            <source>Impossible d'écrire le fichier </source>
            <translation>Cannot write the file </translation>
        </message>
        <message>
            <source>Le fichier ou dossier à transférer est introuvable :
%1</source>
            <translation>The file or folder to transfer cannot be found:
%1</translation>
        </message>
        <message>
            <source>Ces fichiers ou dossiers à transférer sont introuvables :
%1</source>
            <translation>These files or folders to transfer cannot be found:
%1</translation>
        </message>
        <message>
            <source>Le programme va se fermer. Vérifiez le chemin, puis relancez le transfert avec des fichiers ou dossiers existants.</source>
            <translation>The program will now close. Check the path, then start the transfer again with files or folders that exist.</translation>
        </message>
        <message>
            <source>Ces éléments ne sont ni des dossiers ni des fichiers ordinaires (tube, périphérique, socket) ; ils ne font pas partie du transfert :
%1</source>
            <translation>These items are neither folders nor regular files (pipe, device, socket); they are not part of the transfer:
%1</translation>
        </message>
        <message>
            <source>L'envoi de votre transfert est en cours. Si vous quittez maintenant, il sera interrompu et le transfert ne sera pas envoyé ; vos fichiers restent sur votre disque. Voulez-vous quitter ?</source>
            <translation>Your transfer is being sent. If you quit now, the sending will be interrupted and the transfer will not be sent; your files stay on your disk. Do you want to quit?</translation>
        </message>
        <message>
            <source>Votre transfert a été envoyé. Voulez-vous quitter ?</source>
            <translation>Your transfer has been sent. Do you want to quit?</translation>
        </message>
        <message>
            <source>Le serveur VornFiles a peut-être reçu votre transfert, mais nul ne le sait encore. Si vous quittez maintenant, cela reste inconnu : le programme le demandera au serveur au prochain transfert de ces mêmes fichiers, avant tout nouvel envoi. Voulez-vous quitter ?</source>
            <translation>The VornFiles server may have received your transfer, but nobody knows yet. If you quit now, it stays unknown: the program will ask the server at the next transfer of these same files, before anything is sent again. Do you want to quit?</translation>
        </message>
        <message>
            <source>Erreur lors de l'écriture dans le dossier « %1 » : le transfert n'a pas été envoyé.</source>
            <translation>Error while writing into the folder “%1”: the transfer was not sent.</translation>
        </message>
        <message>
            <source>Le serveur VornFiles a peut-être reçu votre transfert : sa réponse n'est pas parvenue et il n'a pas pu être interrogé. « Réessayer » lui demande d'abord s'il l'a reçu, sans l'envoyer une seconde fois. Si vous quittez, il sera interrogé au prochain transfert de ces mêmes fichiers.</source>
            <translation>The VornFiles server may have received your transfer: its answer did not arrive and it could not be asked. “Retry” first asks it whether it received the transfer, without sending it a second time. If you quit, it will be asked at the next transfer of these same files.</translation>
        </message>
        <message>
            <source>Le serveur VornFiles a reçu le transfert de ces fichiers qui avait été interrompu lors d'un lancement précédent : ses destinataires l'ont déjà. Voulez-vous les envoyer de nouveau ?</source>
            <translation>The VornFiles server received the transfer of these files that was interrupted in an earlier start: its recipients already have it. Do you want to send them again?</translation>
        </message>
        <message>
            <source>Le transfert de ces fichiers interrompu lors d'un lancement précédent n'a pas été reçu par le serveur VornFiles : vous pouvez l'envoyer maintenant.</source>
            <translation>The transfer of these files interrupted in an earlier start was not received by the VornFiles server: you can send it now.</translation>
        </message>
        <message>
            <source>Le transfert de ces fichiers a été interrompu lors d'un lancement précédent et le serveur VornFiles n'a pas pu être interrogé : il l'a peut-être déjà reçu. « Réessayer » l'interroge de nouveau ; « Quitter » garde la question pour le prochain transfert de ces fichiers ; « Envoyer quand même » les envoie, et les destinataires pourraient les recevoir deux fois.</source>
            <translation>The transfer of these files was interrupted in an earlier start and the VornFiles server could not be asked: it may already have received it. “Retry” asks it again; “Quit” keeps the question for the next transfer of these files; “Send anyway” sends them, and the recipients could receive them twice.</translation>
        </message>
        <message>
            <source>Le transfert de ces fichiers a été interrompu lors d'un lancement précédent avec le compte « %1 » : ce compte l'a peut-être déjà envoyé, et lui seul peut demander au serveur VornFiles s'il l'a reçu. « Quitter » garde la question pour un transfert avec ce compte ; « Envoyer quand même » les envoie avec votre compte, et les destinataires pourraient les recevoir deux fois.</source>
            <translation>The transfer of these files was interrupted in an earlier start with the account “%1”: that account may already have sent it, and only that account can ask the VornFiles server whether it received it. “Quit” keeps the question for a transfer with that account; “Send anyway” sends them with your account, and the recipients could receive them twice.</translation>
        </message>
        <message>
            <source>Le fichier « %1 », qui indique qu'un transfert de ces fichiers a été interrompu pendant que le serveur VornFiles le recevait, ne peut pas être lu (%2) : le programme ne peut donc pas savoir si ce transfert a été reçu. « Quitter » le laisse tel quel : si ce transfert n'a pas été reçu, supprimez ce fichier et relancez-le. « Envoyer quand même » envoie ces fichiers, et les destinataires pourraient les recevoir deux fois.</source>
            <translation>The file “%1”, which tells that a transfer of these files was interrupted while the VornFiles server was receiving it, cannot be read (%2), so the program cannot tell whether that transfer was received. “Quit” leaves it as it is: if that transfer was not received, remove this file and start it again. “Send anyway” sends these files, and the recipients could receive them twice.</translation>
        </message>
        <message>
            <source>Quitter</source>
            <translation>Quit</translation>
        </message>
        <message>
            <source>Envoyer quand même</source>
            <translation>Send anyway</translation>
        </message>
        <message>
            <source>Envoyer de nouveau</source>
            <translation>Send again</translation>
        </message>
        <message>
            <source>Réessayer</source>
            <translation>Retry</translation>
        </message>
        <message>
            <source>Ces fichiers sont en cours d'envoi depuis une autre fenêtre du programme. « Quitter » la laisse l'achever ; « Envoyer quand même » les envoie aussi depuis celle-ci, et les destinataires pourraient les recevoir deux fois.</source>
            <translation>These files are being sent from another window of the program. “Quit” lets it finish; “Send anyway” sends them from this one too, and the recipients could receive them twice.</translation>
        </message>
        <message>
            <source>Ces fichiers sont en cours d'envoi depuis une autre fenêtre du programme. « Annuler » vous laisse sur cet écran sans rien envoyer ; « Envoyer quand même » les envoie aussi depuis celle-ci, et les destinataires pourraient les recevoir deux fois.</source>
            <translation>These files are being sent from another window of the program. “Cancel” leaves you on this screen without sending anything; “Send anyway” sends them from this one too, and the recipients could receive them twice.</translation>
        </message>
        <message>
            <source>Ces fichiers ont été envoyés depuis une autre fenêtre du programme le %1. « Annuler » vous laisse sur cet écran sans rien envoyer ; « Envoyer quand même » les envoie de nouveau depuis celle-ci, et les destinataires les recevront deux fois.</source>
            <translation>These files were sent from another window of the program on %1. “Cancel” leaves you on this screen without sending anything; “Send anyway” sends them again from this one, and the recipients will receive them twice.</translation>
        </message>
        <message>
            <source>Le fichier « %1 » indique que ces fichiers ont commencé à être envoyés, dans une autre fenêtre du programme ou lors d'un lancement précédent, et le serveur VornFiles n'a pas reçu ce transfert ; mais le dossier où se trouve ce fichier ne permet pas de savoir si cet envoi est encore en cours. « Quitter » le laisse tel quel : si aucune autre fenêtre n'envoie ces fichiers, supprimez ce fichier et relancez le transfert. « Envoyer quand même » envoie ces fichiers, et les destinataires pourraient les recevoir deux fois.</source>
            <translation>The file “%1” tells that the sending of these files began, in another window of the program or in an earlier start, and the VornFiles server has not received that transfer; but the folder this file lies in does not let the program tell whether that sending is still under way. “Quit” leaves it as it is: if no other window is sending these files, remove this file and start the transfer again. “Send anyway” sends these files, and the recipients could receive them twice.</translation>
        </message>
        <message>
            <source>Le fichier « %1 » indique que ces fichiers ont été envoyés, dans une autre fenêtre du programme ou lors d'un lancement précédent, et le serveur VornFiles n'a pas pu être interrogé : il a peut-être reçu ce transfert, et le dossier où se trouve ce fichier ne permet pas de savoir si cet envoi est encore en cours. « Réessayer » l'interroge de nouveau. « Quitter » le laisse tel quel : si ce transfert n'a pas été reçu et qu'aucune autre fenêtre n'envoie ces fichiers, supprimez ce fichier et relancez le transfert. « Envoyer quand même » envoie ces fichiers, et les destinataires pourraient les recevoir deux fois.</source>
            <translation>The file “%1” tells that these files were sent, in another window of the program or in an earlier start, and the VornFiles server could not be asked: it may have received that transfer, and the folder this file lies in does not let the program tell whether that sending is still under way. “Retry” asks it again. “Quit” leaves it as it is: if that transfer was not received and no other window is sending these files, remove this file and start the transfer again. “Send anyway” sends these files, and the recipients could receive them twice.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornTransferDetails</name>
        <message>
            <source>Sélectionnez les fichiers à ajouter à votre transfert</source>
            <translation>Select the files to add to your transfer</translation>
        </message>
        <message>
            <source>Sélectionnez le répertoire à ajouter à votre transfert</source>
            <translation>Select the folder to add to your transfer</translation>
        </message>
        <message>
            <source>Un ou plusieurs des fichiers sélectionnés dépassent le poids maximum autorisé par fichier (limité à %1 mo / fichier).</source>
            <translation>One or more of the selected files exceed the maximum size allowed per file (limited to %1 MB per file).</translation>
        </message>
        <message>
            <source>Le poids maximum du transfert dépasse la limite autorisée par le type de compte que vous possédez (limité à %1 mo).</source>
            <translation>The size of the transfer exceeds the limit allowed by your type of account (limited to %1 MB).</translation>
        </message>
        <message>
            <source>Ces noms ne peuvent pas être transmis : ils contiennent \, : ou un caractère de contrôle, ou un autre élément du même dossier porte déjà ce nom :
%1</source>
            <translation>These names cannot be sent: they contain \, : or a control character, or another item of the same folder already has this name:
%1</translation>
        </message>
        <message>
            <source>répertoire</source>
            <translation>folder</translation>
        </message>
        <message>
            <source>fichier</source>
            <translation>file</translation>
        </message>
        <message>
            <source>Oui</source>
            <translation>Yes</translation>
        </message>
        <message>
            <source>Non</source>
            <translation>No</translation>
        </message>
        <message>
            <source>Vous ne pouvez retirer ce %1 du transfert : plus aucun élément n'y serait présent.</source>
            <translation>You cannot remove this %1 from the transfer: nothing would be left in it.</translation>
        </message>
        <message>
            <source>Retirer le %1 « %2 » du transfert ? Il reste sur votre disque.</source>
            <translation>Remove the %1 "%2" from the transfer? It stays on your disk.</translation>
        </message>
        <message>
            <source>Lecture du répertoire… Éléments trouvés : %1</source>
            <translation>Reading the folder… Items found: %1</translation>
        </message>
        <message>
            <source>Répertoire « %1 » retiré du transfert.</source>
            <translation>Folder “%1” removed from the transfer.</translation>
        </message>
        <message>
            <source>Fichier « %1 » retiré du transfert.</source>
            <translation>File “%1” removed from the transfer.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornTransferEnlistment</name>
        <message>
            <source>Vous avez saisi un contact sans confirmer son ajout à la liste. Êtes-vous sûr de vouloir continuer avec l'envoi ?</source>
            <translation>You typed a contact without adding it to the list. Do you really want to go on with the sending?</translation>
        </message>
        <message>
            <source>Vous n'avez spécifié aucun contact à qui partager ce transfert. Êtes-vous sûr de vouloir continuer ?</source>
            <translation>You have not chosen anyone to share this transfer with. Do you really want to continue?</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornTransferExceed</name>
        <message>
            <source>Vous êtes limité à %1 dans le cadre de l'offre gratuite.</source>
            <translation>You are limited to %1 with the free plan.</translation>
        </message>
        <message>
            <source>Vous êtes limité à %1 maximum par envoi.</source>
            <translation>You are limited to %1 per sending.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornTransferOutput</name>
        <message>
            <source>Sauvegarde d'un fichier VornFiles</source>
            <translation>Saving a VornFiles file</translation>
        </message>
        <message>
            <source>Fichier VornFiles (*.vorn)</source>
            <translation>VornFiles file (*.vorn)</translation>
        </message>
        <message>
            <source>Vous devez indiquer où enregistrer votre fichier VornFiles pour continuer.</source>
            <translation>You must say where to save your VornFiles file to continue.</translation>
        </message>
        <message>
            <source>Indiquer le chemin du fichier</source>
            <translation>Choose the file path</translation>
        </message>
        <message>
            <source>Quitter l'application</source>
            <translation>Quit the application</translation>
        </message>
        <message>
            <source>Réessayer</source>
            <translation>Try again</translation>
        </message>
        <message>
            <source>Quitter</source>
            <translation>Quit</translation>
        </message>
        <message>
            <source>Vous êtes limité à %1 dans le cadre de l'offre gratuite.</source>
            <translation>You are limited to %1 with the free plan.</translation>
        </message>
        <message>
            <source>Vous êtes limité à %1 maximum par envoi.</source>
            <translation>You are limited to %1 at most per sending.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornTransferPres</name>
        <message>
            <source>https://%1/fr/use</source>
            <translation>https://%1/fr/use</translation>
        </message>
        <message>
            <source>https://%1/en/use</source>
            <translation>https://%1/en/use</translation>
        </message>
        <message>
            <source>https://%1/fr/use#how-transfer</source>
            <translation>https://%1/fr/use#how-transfer</translation>
        </message>
        <message>
            <source>https://%1/en/use#how-transfer</source>
            <translation>https://%1/en/use#how-transfer</translation>
        </message>
        <message>
            <source>En savoir plus sur le transfert sécurisé</source>
            <translation>Learn more about secure transfer</translation>
        </message>
        <message>
            <source>En savoir plus sur l'impression VornFiles</source>
            <translation>Learn more about VornFiles printing</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornTransferSelectFile</name>
        <message>
            <source>Votre transfert inclut 1 fichier (%1).</source>
            <translation>Your transfer includes 1 file (%1).</translation>
        </message>
        <message>
            <source>Votre transfert inclut %1 fichiers répartis dans un ou plusieurs répertoires (%2).</source>
            <translation>Your transfer includes %1 files spread over one or more folders (%2).</translation>
        </message>
        <message>
            <source>Votre transfert inclut %1 fichiers (%2).</source>
            <translation>Your transfer includes %1 files (%2).</translation>
        </message>
        <message>
            <source>Cette option vous permet de compresser les fichiers de votre transfert au sein d'une archive ZIP. Vos destinataires n'auront alors que ce fichier ZIP à télécharger. Le nom du fichier ZIP se base sur le nom du transfert, hors caractères non autorisés pour les noms de fichier.</source>
            <translation>This option compresses the files of your transfer into one ZIP archive. Your recipients then only have this ZIP file to download. The ZIP file is named after the transfer, without the characters that file names do not allow.</translation>
        </message>
        <message>
            <source>En cochant cette option, vous empêcherez le contenu d'être envoyé sur le serveur. Vous devrez alors le fournir à vos destinataires par vos propres moyens.</source>
            <translation>With this option the content is not sent to the server. You will then have to give it to your recipients by your own means.</translation>
        </message>
        <message>
            <source>En cochant cette option, vos destinataires seront prévenus de ce partage par un e-mail du serveur VornFiles. Le contenu ne leur est pas envoyé pour autant : vous devrez toujours le leur fournir par vos propres moyens.</source>
            <translation>With this option the VornFiles server lets your recipients know of this sharing by e-mail. The content itself is still not sent to them: you will have to give it to them by your own means.</translation>
        </message>
    </context>
    <context>
        <name>loaderConnexion</name>
        <message>
            <source>Connexion en cours</source>
            <translation>Signing in</translation>
        </message>
    </context>
    <context>
        <name>loginScreen</name>
        <message>
            <source>Configurez le serveur proxy ?</source>
            <translation>Set up the proxy server?</translation>
        </message>
        <message>
            <source>Connectez-vous</source>
            <translation>Sign in</translation>
        </message>
        <message>
            <source>avec votre compte vornPASS</source>
            <translation>with your vornPASS account</translation>
        </message>
        <message>
            <source>E-mail</source>
            <translation>E-mail</translation>
        </message>
        <message>
            <source>Mot de passe</source>
            <translation>Password</translation>
        </message>
        <message>
            <source>Mot de passe oublié ?</source>
            <translation>Forgotten password?</translation>
        </message>
        <message>
            <source>SE CONNECTER</source>
            <translation>SIGN IN</translation>
        </message>
        <message>
            <source>Se connecter automatiquement</source>
            <translation>Sign in automatically</translation>
        </message>
        <message>
            <source>CREER UN COMPTE</source>
            <translation>CREATE AN ACCOUNT</translation>
        </message>
    </context>
    <context>
        <name>lostPwd</name>
        <message>
            <source>Mot de passe oublié</source>
            <translation>Forgotten password</translation>
        </message>
        <message>
            <source>Saisissez votre adresse mail :</source>
            <translation>Enter your e-mail address:</translation>
        </message>
        <message>
            <source>La réinitialisation de votre mode d'authentification nécessite de changer votre mot de passe. De ce fait, les autorisations sur vos contenus actuels seront bloquées, il vous sera nécessaire d'en redemander l'accès à leur propriétaire, ou à tout autre utilisateur apte à le faire, par la fonction de "Rétablissement des droits d'accès" </source>
            <translation>Resetting your authentication mode requires changing your password. As a result, the rights on your current contents will be blocked; you will need to ask their owner, or any other user able to do so, for access again through the "Restore access rights" function </translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Confirmer</source>
            <translation>Confirm</translation>
        </message>
    </context>
    <context>
        <name>managerSecurityScreen</name>
        <message>
            <source>Destinataires</source>
            <translation>Recipients</translation>
        </message>
        <message>
            <source>Options distantes</source>
            <translation>Remote options</translation>
        </message>
        <message>
            <source>METTRE A JOUR LES OPTIONS</source>
            <translation>UPDATE THE OPTIONS</translation>
        </message>
        <message>
            <source>QUITTER</source>
            <translation>QUIT</translation>
        </message>
    </context>
    <context>
        <name>messageBox</name>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
    </context>
    <context>
        <name>messageBoxYN</name>
        <message>
            <source>Ne plus afficher cet avertissement.</source>
            <translation>Do not show this warning again.</translation>
        </message>
        <message>
            <source>Non</source>
            <translation>No</translation>
        </message>
        <message>
            <source>Oui</source>
            <translation>Yes</translation>
        </message>
    </context>
    <context>
        <name>modifyDocument</name>
        <message>
            <source>ANNULER</source>
            <translation>CANCEL</translation>
        </message>
        <message>
            <source>CONFIRMER</source>
            <translation>CONFIRM</translation>
        </message>
        <message>
            <source>Créé le</source>
            <translation>Created on</translation>
        </message>
        <message>
            <source>Filtrer par nom de document</source>
            <translation>Filter by document name</translation>
        </message>
        <message>
            <source>Modifié le</source>
            <translation>Modified on</translation>
        </message>
        <message>
            <source>Nom du document</source>
            <translation>Document name</translation>
        </message>
        <message>
            <source>Sélectionner le document à modifier</source>
            <translation>Select the document to modify</translation>
        </message>
        <message>
            <source>Version</source>
            <translation>Version</translation>
        </message>
    </context>
    <context>
        <name>outputScreen</name>
        <message>
            <source>Destinataires</source>
            <translation>Recipients</translation>
        </message>
        <message>
            <source>Document</source>
            <translation>Document</translation>
        </message>
        <message>
            <source>En cours</source>
            <translation>In progress</translation>
        </message>
        <message>
            <source>Envoi</source>
            <translation>Sending</translation>
        </message>
        <message>
            <source>Options</source>
            <translation>Options</translation>
        </message>
        <message>
            <source>PASSEZ A 2 GO MAINTENANT</source>
            <translation>UPGRADE TO 2 GB NOW</translation>
        </message>
        <message>
            <source>QUITTER</source>
            <translation>QUIT</translation>
        </message>
        <message>
            <source>SAUVEGARDER UNE COPIE</source>
            <translation>SAVE A COPY</translation>
        </message>
        <message>
            <source>Taille maximale de l'envoi dépassée</source>
            <translation>Maximum sending size exceeded</translation>
        </message>
        <message>
            <source>Votre envoi a été effectué avec succès !</source>
            <translation>Your document was sent successfully!</translation>
        </message>
        <message>
            <source>Vous êtes limité à %1 dans le cadre de l'offre gratuite.</source>
            <translation>You are limited to %1 with the free plan.</translation>
        </message>
        <message>
            <source>Vous êtes limité à %1 maximum par envoi</source>
            <translation>You are limited to %1 per sending</translation>
        </message>
    </context>
    <context>
        <name>outputTransferScreen</name>
        <message>
            <source>Transfert</source>
            <translation>Transfer</translation>
        </message>
        <message>
            <source>Destinataires</source>
            <translation>Recipients</translation>
        </message>
        <message>
            <source>Envoi</source>
            <translation>Sending</translation>
        </message>
        <message>
            <source>En cours</source>
            <translation>In progress</translation>
        </message>
        <message>
            <source>Chiffrement local de votre fichier</source>
            <translation>Encrypting your file locally</translation>
        </message>
        <message>
            <source>Votre envoi a été effectué avec succès !</source>
            <translation>Your sending was completed successfully!</translation>
        </message>
        <message>
            <source>QUITTER</source>
            <translation>QUIT</translation>
        </message>
        <message>
            <source>Taille maximale de l'envoi dépassée</source>
            <translation>Maximum sending size exceeded</translation>
        </message>
        <message>
            <source>Vous êtes limité à 25 Mo dans le cadre de l'offre gratuite.</source>
            <translation>You are limited to 25 MB with the free plan.</translation>
        </message>
        <message>
            <source>PASSEZ A 2 GO MAINTENANT</source>
            <translation>UPGRADE TO 2 GB NOW</translation>
        </message>
        <message>
            <source>Vous êtes limité à 2 Go maximum par envoi</source>
            <translation>You are limited to 2 GB at most per sending</translation>
        </message>
    </context>
    <context>
        <name>periodScreen</name>
        <message>
            <source>Ajouter une période de consultation</source>
            <translation>Add a viewing period</translation>
        </message>
        <message>
            <source>Vos destinataires pourront consulter le fichier durant la période que vous aurez définie dans VornFiles Reader.</source>
            <translation>Your recipients will be able to view the file in VornFiles Reader during the period you set.</translation>
        </message>
        <message>
            <source>Ajouter une période</source>
            <translation>Add a period</translation>
        </message>
        <message>
            <source>Du</source>
            <translation>From</translation>
        </message>
        <message>
            <source>au</source>
            <translation>to</translation>
        </message>
        <message>
            <source>ANNULER</source>
            <translation>CANCEL</translation>
        </message>
        <message>
            <source>ENREGISTRER</source>
            <translation>SAVE</translation>
        </message>
        <message>
            <source>&lt;p align="justify"&gt;Attention : La période de consultation correspond à la période pendant laquelle vos utilisateurs seront autorisés à &amp;quot;ouvrir&amp;quot; le contenu, que celui-ci soit ou non encore présent sur le serveur&lt;/p&gt;&lt;ul&gt;&lt;li align="justify"&gt;La mise en place d'une période d'une consultation n'a pas d'influence sur le temps pendant lequel le contenu sera conservé sur le serveur, ce délai est invariable en fonction du type de compte que vous possédez, et démarre à partir de la date de création du contenu.&lt;/li&gt;&lt;li align="justify"&gt;Les utilisateurs pourront télécharger le contenu à tout moment tant qu'il est disponible sur le serveur, mais ils ne pourront l'ouvrir que durant la période de consultation définie.&lt;/li&gt;&lt;li align="justify"&gt;Un contenu qui n'est plus disponible sur le serveur peut continuer à être consulté (pendant la période définie) si l'utilisateur l'a téléchargé au préalable (ou qu'une copie lui est fournie).&lt;/li&gt;&lt;li align="justify"&gt;Vous pouvez modifier la période de consultation à tout moment, à partir de la plateforme web, ou avec le VornFiles Printer (commande &amp;quot;VornFilesPrinter MANAGE fichier.vorn&amp;quot;).&lt;/li&gt;&lt;/ul&gt;</source>
            <translation>&lt;p align="justify"&gt;Note: the viewing period is the period during which your users are allowed to &amp;quot;open&amp;quot; the content, whether or not it is still on the server&lt;/p&gt;&lt;ul&gt;&lt;li align="justify"&gt;Setting a viewing period has no effect on how long the content is kept on the server; that time is fixed by the type of account you hold and starts from the date the content was created.&lt;/li&gt;&lt;li align="justify"&gt;Users can download the content at any time while it is available on the server, but they can open it only during the viewing period set.&lt;/li&gt;&lt;li align="justify"&gt;Content that is no longer available on the server can still be viewed (during the period set) if the user downloaded it beforehand (or was given a copy).&lt;/li&gt;&lt;li align="justify"&gt;You can change the viewing period at any time, from the web platform or with VornFiles Printer (command &amp;quot;VornFilesPrinter MANAGE file.vorn&amp;quot;).&lt;/li&gt;&lt;/ul&gt;</translation>
        </message>
    </context>
    <context>
        <name>printPresentation</name>
        <message>
            <source>Accès au fichier en clair au format d'origine</source>
            <translation>Access to the plain file in its original format</translation>
        </message>
        <message>
            <source>Authentification du destinataire</source>
            <translation>Recipient authentication</translation>
        </message>
        <message>
            <source>Consultation web sécurisée (data room virtuelle)</source>
            <translation>Secure web viewing (virtual data room)</translation>
        </message>
        <message>
            <source>Contrôle distant de mon fichier</source>
            <translation>Remote control of my file</translation>
        </message>
        <message>
            <source>En savoir plus &gt;</source>
            <translation>Learn more &gt;</translation>
        </message>
        <message>
            <source>Envoi chiffré</source>
            <translation>Encrypted sending</translation>
        </message>
        <message>
            <source>Fichier toujours chiffré, en lecture seule (.vorn)</source>
            <translation>File always encrypted, read-only (.vorn)</translation>
        </message>
        <message>
            <source>IMPRESSION VORNFILES</source>
            <translation>VORNFILES PRINTING</translation>
        </message>
        <message>
            <source>J'ai compris. Je ne souhaite pas revoir cet écran à chaque fois.</source>
            <translation>Got it. I do not want to see this screen every time.</translation>
        </message>
        <message>
            <source>PASSER CETTE ETAPE</source>
            <translation>SKIP THIS STEP</translation>
        </message>
        <message>
            <source>Vous avez choisi l'option</source>
            <translation>You have chosen the option</translation>
        </message>
        <message>
            <source>La commande « VornFilesPrinter TRANSFER » suivie des fichiers à envoyer vous permet de réaliser un transfert sécurisé avec VornFiles</source>
            <translation>The command "VornFilesPrinter TRANSFER" followed by the files to send lets you make a secure transfer with VornFiles</translation>
        </message>
    </context>
    <context>
        <name>printTextForm</name>
        <message>
            <source>Mentions additionnelles à l'impression</source>
            <translation>Additional mentions when printing</translation>
        </message>
        <message>
            <source>Votre texte</source>
            <translation>Your text</translation>
        </message>
        <message>
            <source>Insérez un texte personnalisé</source>
            <translation>Enter a custom text</translation>
        </message>
        <message>
            <source>Société</source>
            <translation>Company</translation>
        </message>
        <message>
            <source>Émis par</source>
            <translation>Issued by</translation>
        </message>
        <message>
            <source>32 caractères max.</source>
            <translation>32 characters max.</translation>
        </message>
        <message>
            <source>Utilisateur</source>
            <translation>User</translation>
        </message>
        <message>
            <source>Imprimé par</source>
            <translation>Printed by</translation>
        </message>
        <message>
            <source>E-mail / UUID</source>
            <translation>E-mail / UUID</translation>
        </message>
        <message>
            <source>Date</source>
            <translation>Date</translation>
        </message>
        <message>
            <source>Le</source>
            <translation>On</translation>
        </message>
        <message>
            <source>Style de texte</source>
            <translation>Text style</translation>
        </message>
        <message>
            <source>Couleur texte</source>
            <translation>Text colour</translation>
        </message>
        <message>
            <source>Opacité</source>
            <translation>Opacity</translation>
        </message>
        <message>
            <source>Arrière-plan</source>
            <translation>Background</translation>
        </message>
        <message>
            <source>Disposition</source>
            <translation>Layout</translation>
        </message>
        <message>
            <source>Position</source>
            <translation>Position</translation>
        </message>
        <message>
            <source>Marge texte</source>
            <translation>Text margin</translation>
        </message>
        <message>
            <source>Marge page</source>
            <translation>Page margin</translation>
        </message>
        <message>
            <source>Aperçu</source>
            <translation>Preview</translation>
        </message>
        <message>
            <source>CONFIGURATION
PAR DÉFAUT</source>
            <translation>DEFAULT
SETTINGS</translation>
        </message>
        <message>
            <source>ANNULER</source>
            <translation>CANCEL</translation>
        </message>
        <message>
            <source>ENREGISTRER</source>
            <translation>SAVE</translation>
        </message>
    </context>
    <context>
        <name>proxyScreen</name>
        <message>
            <source>Configuration du serveur proxy</source>
            <translation>Proxy server settings</translation>
        </message>
        <message>
            <source>Pas de proxy</source>
            <translation>No proxy</translation>
        </message>
        <message>
            <source>Script de configuration</source>
            <translation>Configuration script</translation>
        </message>
        <message>
            <source>Détecter automatiquement</source>
            <translation>Detect automatically</translation>
        </message>
        <message>
            <source>Adresse du script</source>
            <translation>Script address</translation>
        </message>
        <message>
            <source>Parcourir</source>
            <translation>Browse</translation>
        </message>
        <message>
            <source>Configuration manuelle</source>
            <translation>Manual configuration</translation>
        </message>
        <message>
            <source>Type de proxy</source>
            <translation>Proxy type</translation>
        </message>
        <message>
            <source>Serveur</source>
            <translation>Server</translation>
        </message>
        <message>
            <source>Le serveur proxy nécessite un mot de passe</source>
            <translation>The proxy server requires a password</translation>
        </message>
        <message>
            <source>Utilisateur</source>
            <translation>User</translation>
        </message>
        <message>
            <source>Mot de passe</source>
            <translation>Password</translation>
        </message>
        <message>
            <source>Serveur VornFiles</source>
            <translation>VornFiles server</translation>
        </message>
        <message>
            <source>METTRE À JOUR LES RÉGLAGES</source>
            <translation>UPDATE THE SETTINGS</translation>
        </message>
        <message>
            <source>Mise à jour effectuée</source>
            <translation>Settings updated</translation>
        </message>
        <message>
            <source>POURSUIVRE</source>
            <translation>CONTINUE</translation>
        </message>
    </context>
    <context>
        <name>qualityScreen</name>
        <message>
            <source>Qualité d'image</source>
            <translation>Image quality</translation>
        </message>
        <message>
            <source>Sélectionner une qualité d'image</source>
            <translation>Select an image quality</translation>
        </message>
        <message>
            <source>Basse</source>
            <translation>Low</translation>
        </message>
        <message>
            <source>Elevée</source>
            <translation>High</translation>
        </message>
        <message>
            <source>Vous pouvez augmenter la qualité du rendu des images du document. Sachez cependant que cela jouera sur le poids du document et le temps de téléchargement de ce dernier.</source>
            <translation>You can raise the rendering quality of the document's images. Note that this increases the document's size and its download time.</translation>
        </message>
        <message>
            <source>ANNULER</source>
            <translation>CANCEL</translation>
        </message>
        <message>
            <source>ENREGISTRER</source>
            <translation>SAVE</translation>
        </message>
    </context>
    <context>
        <name>saveprofile</name>
        <message>
            <source>Nommez votre profil</source>
            <translation>Name your profile</translation>
        </message>
        <message>
            <source>Nom du profil (sans titre)</source>
            <translation>Profile name (untitled)</translation>
        </message>
        <message>
            <source>ANNULER</source>
            <translation>CANCEL</translation>
        </message>
        <message>
            <source>ENREGISTRER</source>
            <translation>SAVE</translation>
        </message>
        <message>
            <source>Un profil du même nom existe déjà. Souhaitez-vous le remplacer ?</source>
            <translation>A profile with the same name already exists. Do you want to replace it?</translation>
        </message>
        <message>
            <source>Êtes-vous certain de vouloir supprimer ce profil ?</source>
            <translation>Are you sure you want to delete this profile?</translation>
        </message>
        <message>
            <source>CONFIRMER</source>
            <translation>CONFIRM</translation>
        </message>
    </context>
    <context>
        <name>screenshot</name>
        <message>
            <source>Choisissez les données utilisateur que vous souhaitez afficher</source>
            <translation>Choose the user data you want to show</translation>
        </message>
        <message>
            <source>E-mail</source>
            <translation>E-mail</translation>
        </message>
        <message>
            <source>Société</source>
            <translation>Company</translation>
        </message>
        <message>
            <source>UUID</source>
            <translation>UUID</translation>
        </message>
        <message>
            <source>Adresse IP</source>
            <translation>IP address</translation>
        </message>
        <message>
            <source>Système d'exploitation</source>
            <translation>Operating system</translation>
        </message>
        <message>
            <source>Choisissez une mise en forme</source>
            <translation>Choose a layout</translation>
        </message>
        <message>
            <source>Modèle</source>
            <translation>Layout</translation>
        </message>
        <message>
            <source>Couleur du fond</source>
            <translation>Background colour</translation>
        </message>
        <message>
            <source>Opacité du fond</source>
            <translation>Background opacity</translation>
        </message>
        <message>
            <source>Couleur du texte</source>
            <translation>Text colour</translation>
        </message>
        <message>
            <source>Opacité du texte</source>
            <translation>Text opacity</translation>
        </message>
        <message>
            <source>Aperçu</source>
            <translation>Preview</translation>
        </message>
        <message>
            <source>CONFIGURATION
PAR DÉFAUT</source>
            <translation>DEFAULT
SETTINGS</translation>
        </message>
        <message>
            <source>ANNULER</source>
            <translation>CANCEL</translation>
        </message>
        <message>
            <source>ENREGISTRER</source>
            <translation>SAVE</translation>
        </message>
        <message>
            <source>Gêner la capture d'écran</source>
            <translation>Hinder screenshots</translation>
        </message>
    </context>
    <context>
        <name>securityScreen</name>
        <message>
            <source>Destinataires</source>
            <translation>Recipients</translation>
        </message>
        <message>
            <source>Document</source>
            <translation>Document</translation>
        </message>
        <message>
            <source>ENVOYER</source>
            <translation>SEND</translation>
        </message>
        <message>
            <source>Envoi</source>
            <translation>Sending</translation>
        </message>
        <message>
            <source>Envoyer un mail aux destinataires</source>
            <translation>Send an e-mail to the recipients</translation>
        </message>
        <message>
            <source>Filigrane</source>
            <translation>Watermark</translation>
        </message>
        <message>
            <source>Gêner la capture</source>
            <translation>Hinder screenshots</translation>
        </message>
        <message>
            <source>Interdire l'impression</source>
            <translation>Forbid printing</translation>
        </message>
        <message>
            <source>Interdire le téléchargement</source>
            <translation>Forbid downloading</translation>
        </message>
        <message>
            <source>Mentions à l'impression</source>
            <translation>Printed mentions</translation>
        </message>
        <message>
            <source>Mots-clés</source>
            <translation>Keywords</translation>
        </message>
        <message>
            <source>Ne pas envoyer le contenu sur le serveur</source>
            <translation>Do not send the content to the server</translation>
        </message>
        <message>
            <source>Options</source>
            <translation>Options</translation>
        </message>
        <message>
            <source>PRECEDENT</source>
            <translation>BACK</translation>
        </message>
        <message>
            <source>Personnaliser</source>
            <translation>Customise</translation>
        </message>
        <message>
            <source>Période de consultation</source>
            <translation>Consultation period</translation>
        </message>
        <message>
            <source>Qualité d'image</source>
            <translation>Image quality</translation>
        </message>
    </context>
    <context>
        <name>selectFile</name>
        <message>
            <source>ANNULER</source>
            <translation>CANCEL</translation>
        </message>
        <message>
            <source>Créé le :</source>
            <translation>Created on:</translation>
        </message>
        <message>
            <source>Destinataires</source>
            <translation>Recipients</translation>
        </message>
        <message>
            <source>Document</source>
            <translation>Document</translation>
        </message>
        <message>
            <source>Document sélectionné :</source>
            <translation>Selected document:</translation>
        </message>
        <message>
            <source>Envoi</source>
            <translation>Sending</translation>
        </message>
        <message>
            <source>Mettre à jour un document existant</source>
            <translation>Update an existing document</translation>
        </message>
        <message>
            <source>Modifié le :</source>
            <translation>Modified on:</translation>
        </message>
        <message>
            <source>NOM DU DOCUMENT</source>
            <translation>DOCUMENT NAME</translation>
        </message>
        <message>
            <source>Options</source>
            <translation>Options</translation>
        </message>
        <message>
            <source>SUIVANT</source>
            <translation>NEXT</translation>
        </message>
        <message>
            <source>Supprimer ce profil</source>
            <translation>Delete this profile</translation>
        </message>
        <message>
            <source>Version</source>
            <translation>Version</translation>
        </message>
    </context>
    <context>
        <name>tagCell</name>
        <message>
            <source>Supprimer</source>
            <translation>Delete</translation>
        </message>
    </context>
    <context>
        <name>tagsScreen</name>
        <message>
            <source>Mots-clés</source>
            <translation>Keywords</translation>
        </message>
        <message>
            <source>Ces mots-clés vous permettront de retrouver plus aisément vos documents dans votre back-office depuis le moteur de recherche.</source>
            <translation>These keywords will help you find your documents more easily with the search engine of your back-office.</translation>
        </message>
        <message>
            <source>Mot-clé</source>
            <translation>Keyword</translation>
        </message>
        <message>
            <source>Liste de mots-clés</source>
            <translation>List of keywords</translation>
        </message>
        <message>
            <source>Ajouter un mot-clé</source>
            <translation>Add a keyword</translation>
        </message>
        <message>
            <source>AJOUTER</source>
            <translation>ADD</translation>
        </message>
        <message>
            <source>ANNULER</source>
            <translation>CANCEL</translation>
        </message>
        <message>
            <source>ENREGISTRER</source>
            <translation>SAVE</translation>
        </message>
    </context>
    <context>
        <name>transferDetails</name>
        <message>
            <source>Contenu de votre transfert VornFiles</source>
            <translation>Contents of your VornFiles transfer</translation>
        </message>
        <message>
            <source>Ouvrir l'élément choisi de la liste (Entrée)</source>
            <translation>Open the chosen item of the list (Enter)</translation>
        </message>
        <message>
            <source>Ouvrir</source>
            <translation>Open</translation>
        </message>
        <message>
            <source>Retirer du transfert l'élément choisi de la liste (Suppr)</source>
            <translation>Remove the chosen item of the list from the transfer (Delete)</translation>
        </message>
        <message>
            <source>Retirer</source>
            <translation>Remove</translation>
        </message>
        <message>
            <source>Ajouter des fichiers</source>
            <translation>Add files</translation>
        </message>
        <message>
            <source>Ajouter un répertoire</source>
            <translation>Add a folder</translation>
        </message>
        <message>
            <source>RETOUR</source>
            <translation>BACK</translation>
        </message>
        <message>
            <source>Annuler l'ajout</source>
            <translation>Cancel adding</translation>
        </message>
    </context>
    <context>
        <name>transferEnlistment</name>
        <message>
            <source>Transfert</source>
            <translation>Transfer</translation>
        </message>
        <message>
            <source>Destinataires</source>
            <translation>Recipients</translation>
        </message>
        <message>
            <source>Envoi</source>
            <translation>Sending</translation>
        </message>
        <message>
            <source>Vos destinataires</source>
            <translation>Your recipients</translation>
        </message>
        <message>
            <source>E-mail, Groupe</source>
            <translation>E-mail, Group</translation>
        </message>
        <message>
            <source>AJOUTER</source>
            <translation>ADD</translation>
        </message>
        <message>
            <source>ANNUAIRE</source>
            <translation>DIRECTORY</translation>
        </message>
        <message>
            <source>SUPPRIMER TOUT</source>
            <translation>REMOVE ALL</translation>
        </message>
        <message>
            <source>Important</source>
            <translation>Important</translation>
        </message>
        <message>
            <source>Ajouter un message (facultatif)</source>
            <translation>Add a message (optional)</translation>
        </message>
        <message>
            <source>Effacer</source>
            <translation>Clear</translation>
        </message>
        <message>
            <source>PRECEDENT</source>
            <translation>BACK</translation>
        </message>
        <message>
            <source>ENVOYER</source>
            <translation>SEND</translation>
        </message>
    </context>
    <context>
        <name>transferFile</name>
        <message>
            <source>Transfert</source>
            <translation>Transfer</translation>
        </message>
        <message>
            <source>Destinataires</source>
            <translation>Recipients</translation>
        </message>
        <message>
            <source>Envoi</source>
            <translation>Sending</translation>
        </message>
        <message>
            <source>NOM DU TRANSFERT</source>
            <translation>TRANSFER NAME</translation>
        </message>
        <message>
            <source>Votre transfert inclut X fichiers.</source>
            <translation>Your transfer includes X files.</translation>
        </message>
        <message>
            <source>Visualiser / Modifier le contenu du transfert</source>
            <translation>View / Modify the contents of the transfer</translation>
        </message>
        <message>
            <source>Compresser les fichiers dans une archive ZIP ?</source>
            <translation>Compress the files into a ZIP archive?</translation>
        </message>
        <message>
            <source>Ne pas envoyer le contenu sur le serveur</source>
            <translation>Do not send the content to the server</translation>
        </message>
        <message>
            <source>Envoyer un mail aux destinataires</source>
            <translation>Send an e-mail to the recipients</translation>
        </message>
        <message>
            <source>CONTINUER</source>
            <translation>CONTINUE</translation>
        </message>
    </context>
    <context>
        <name>transferPresentation</name>
        <message>
            <source>Vous avez choisi l'option</source>
            <translation>You have chosen the option</translation>
        </message>
        <message>
            <source>TRANSFERT SECURISE</source>
            <translation>SECURE TRANSFER</translation>
        </message>
        <message>
            <source>Envoi chiffré</source>
            <translation>Encrypted sending</translation>
        </message>
        <message>
            <source>Le destinataire télécharge le fichier d'origine en clair après authentification</source>
            <translation>The recipient downloads the original file in clear after signing in</translation>
        </message>
        <message>
            <source>Accès au fichier en clair, au format d'origine</source>
            <translation>Access to the file in clear, in its original format</translation>
        </message>
        <message>
            <source>En savoir plus &gt;</source>
            <translation>Learn more &gt;</translation>
        </message>
        <message>
            <source>Passez par l'impression VornFiles Printer pour garder la main sur vos fichiers :</source>
            <translation>Print with VornFiles Printer to keep control of your files:</translation>
        </message>
        <message>
            <source>Contrôle distant de mon fichier</source>
            <translation>Remote control of my file</translation>
        </message>
        <message>
            <source>Fichier toujours chiffré, en lecture seule (.vorn)</source>
            <translation>File always encrypted, read-only (.vorn)</translation>
        </message>
        <message>
            <source>Consultation web sécurisée</source>
            <translation>Secure web viewing</translation>
        </message>
        <message>
            <source>J'ai compris. Je ne souhaite pas revoir cet écran à chaque fois.</source>
            <translation>Understood. I do not want to see this screen every time.</translation>
        </message>
        <message>
            <source>PASSER CETTE ETAPE</source>
            <translation>SKIP THIS STEP</translation>
        </message>
    </context>
    <context>
        <name>updateDownloadDialog</name>
        <message>
            <source>Téléchargement de la mise à jour en cours ...</source>
            <translation>Downloading the update ...</translation>
        </message>
        <message>
            <source>Annuler le téléchargement</source>
            <translation>Cancel the download</translation>
        </message>
    </context>
    <context>
        <name>vornpassScreen</name>
        <message>
            <source>VornPass doit vérifier votre identité pour le compte :</source>
            <translation>VornPass must check your identity for the account:</translation>
        </message>
        <message>
            <source>Un e-mail vous a été envoyé pour valider l'accès depuis ce nouvel appareil</source>
            <translation>An e-mail has been sent to you to validate access from this new device</translation>
        </message>
        <message>
            <source>Veuillez patienter...</source>
            <translation>Please wait...</translation>
        </message>
        <message>
            <source>Une fois la validation effectuée, vous serez redirigé automatiquement.</source>
            <translation>Once the validation is done, you will be redirected automatically.</translation>
        </message>
        <message>
            <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=" font-weight:600;"&gt;Vous ne recevez pas cet e-mail ?&lt;/span&gt; Pensez à vérifier les spams.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
            <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=" font-weight:600;"&gt;Did not receive this e-mail?&lt;/span&gt; Remember to check your spam folder.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
        </message>
    </context>
    <context>
        <name>vpwindow</name>
        <message>
            <source>VornFiles Printer</source>
            <translation>VornFiles Printer</translation>
        </message>
        <message>
            <source>Enregistrer un profil</source>
            <translation>Save a profile</translation>
        </message>
    </context>
    <context>
        <name>watermarkForm</name>
        <message>
            <source>Apposer un filigrane sur votre document</source>
            <translation>Put a watermark on your document</translation>
        </message>
        <message>
            <source>Pas de filigrane</source>
            <translation>No watermark</translation>
        </message>
        <message>
            <source>Texte</source>
            <translation>Text</translation>
        </message>
        <message>
            <source>Image</source>
            <translation>Image</translation>
        </message>
        <message>
            <source>Texte prédéfini</source>
            <translation>Preset text</translation>
        </message>
        <message>
            <source>Votre texte</source>
            <translation>Your text</translation>
        </message>
        <message>
            <source>Insérez votre texte</source>
            <translation>Type your text</translation>
        </message>
        <message>
            <source>32 caractères max.</source>
            <translation>32 characters max.</translation>
        </message>
        <message>
            <source>Style de texte</source>
            <translation>Text style</translation>
        </message>
        <message>
            <source>Couleur</source>
            <translation>Colour</translation>
        </message>
        <message>
            <source>Sélectionnez une image</source>
            <translation>Select an image</translation>
        </message>
        <message>
            <source>Parcourir</source>
            <translation>Browse</translation>
        </message>
        <message>
            <source>Formats acceptés: png, jpg, svg.</source>
            <translation>Accepted formats: png, jpg, svg.</translation>
        </message>
        <message>
            <source>Opacité</source>
            <translation>Opacity</translation>
        </message>
        <message>
            <source>Echelle</source>
            <translation>Scale</translation>
        </message>
        <message>
            <source>Disposition</source>
            <translation>Layout</translation>
        </message>
        <message>
            <source>Position</source>
            <translation>Position</translation>
        </message>
        <message>
            <source>Répéter</source>
            <translation>Repeat</translation>
        </message>
        <message>
            <source>Espacement</source>
            <translation>Spacing</translation>
        </message>
        <message>
            <source>Marge page</source>
            <translation>Page margin</translation>
        </message>
        <message>
            <source>Aperçu</source>
            <translation>Preview</translation>
        </message>
        <message>
            <source>CONFIGURATION
PAR DÉFAUT</source>
            <translation>DEFAULT
SETTINGS</translation>
        </message>
        <message>
            <source>ANNULER</source>
            <translation>CANCEL</translation>
        </message>
        <message>
            <source>ENREGISTRER</source>
            <translation>SAVE</translation>
        </message>
        <message>
            <source>CONFIDENTIEL</source>
            <translation>CONFIDENTIAL</translation>
        </message>
        <message>
            <source>BROUILLON</source>
            <translation>DRAFT</translation>
        </message>
        <message>
            <source>PROJET</source>
            <translation>PROJECT</translation>
        </message>
        <message>
            <source>EN COURS</source>
            <translation>IN PROGRESS</translation>
        </message>
        <message>
            <source>DUPLICATA</source>
            <translation>DUPLICATE</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterTagCell</name>
        <message>
            <source>Supprimer %1</source>
            <translation>Remove %1</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornTransferDetailModel</name>
        <message>
            <source>Ouvrir %1</source>
            <translation>Open %1</translation>
        </message>
        <message>
            <source>Retirer %1 du transfert</source>
            <translation>Remove %1 from the transfer</translation>
        </message>
        <message>
            <source>Nom (taille)</source>
            <translation>Name (size)</translation>
        </message>
        <message>
            <source>Ouvrir</source>
            <translation>Open</translation>
        </message>
        <message>
            <source>Retirer du transfert</source>
            <translation>Remove from the transfer</translation>
        </message>
    </context>
    <context>
        <name>VornServices_Base</name>
        <message>
            <source>Le serveur a refusé la demande (statut %1).
Veuillez réessayer ou contacter votre support.</source>
            <translation>The server refused the request (status %1).
Please try again or contact your support.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornDocumentState</name>
        <message>
            <source>Destinataires ajoutés : %1</source>
            <translation>Recipients added: %1</translation>
        </message>
        <message>
            <source>Destinataires dont les droits ont changé : %1</source>
            <translation>Recipients whose rights changed: %1</translation>
        </message>
        <message>
            <source>Destinataires retirés : %1</source>
            <translation>Recipients removed: %1</translation>
        </message>
        <message>
            <source>L'impression est maintenant autorisée.</source>
            <translation>Printing is now allowed.</translation>
        </message>
        <message>
            <source>L'impression est maintenant interdite.</source>
            <translation>Printing is now forbidden.</translation>
        </message>
        <message>
            <source>La description a changé.</source>
            <translation>The description changed.</translation>
        </message>
        <message>
            <source>La lecture du document est de nouveau permise.</source>
            <translation>Reading the document is allowed again.</translation>
        </message>
        <message>
            <source>La lecture du document est maintenant interdite.</source>
            <translation>Reading the document is now forbidden.</translation>
        </message>
        <message>
            <source>La protection des destinataires sans compte a changé.</source>
            <translation>The protection of recipients without an account changed.</translation>
        </message>
        <message>
            <source>Le suivi des consultations est maintenant activé.</source>
            <translation>Tracking of consultations is now on.</translation>
        </message>
        <message>
            <source>Le suivi des consultations est maintenant désactivé.</source>
            <translation>Tracking of consultations is now off.</translation>
        </message>
        <message>
            <source>Le téléchargement est maintenant autorisé.</source>
            <translation>Downloading is now allowed.</translation>
        </message>
        <message>
            <source>Le téléchargement est maintenant interdit.</source>
            <translation>Downloading is now forbidden.</translation>
        </message>
        <message>
            <source>Mots-clés : %1</source>
            <translation>Keywords: %1</translation>
        </message>
        <message>
            <source>Mots-clés : aucun</source>
            <translation>Keywords: none</translation>
        </message>
        <message>
            <source>Période de consultation : du %1 au %2</source>
            <translation>Consultation period: from %1 to %2</translation>
        </message>
        <message>
            <source>Titre : %1</source>
            <translation>Title: %1</translation>
        </message>
        <message>
            <source>Une nouvelle version du document a été envoyée.</source>
            <translation>A new version of the document was sent.</translation>
        </message>
        <message>
            <source>dd/MM/yyyy HH'h'mm</source>
            <comment>date and time format of a consultation period</comment>
            <translation>dd/MM/yyyy HH:mm</translation>
        </message>
    </context>
</TS>
