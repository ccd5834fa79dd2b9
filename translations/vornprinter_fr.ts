<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="fr">
    <context>
        <name>AlternateSecurity</name>
        <message>
            <source>Afficher / cacher les explications</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Générer un mot de passe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Force du mot de passe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Copier dans le presse-papier</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Envoi par mail</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Masquer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Voir la liste des destinataires concernés</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>CONFIRMER</source>
            <translation>CONFIRMER</translation>
        </message>
    </context>
    <context>
        <name>AuthTwoFactor</name>
        <message>
            <source>AUTHENTIFICATION PAR DOUBLE FACTEUR</source>
            <translation>AUTHENTIFICATION PAR DOUBLE FACTEUR</translation>
        </message>
        <message>
            <source>Vous avez activé l'authentification par double facteur, par code TOTP. Veuillez saisir ci-dessous le code qui apparait actuellement dans votre application mobile TOTP, pour VornPass, pour vous authentifier. </source>
            <translation>Vous avez activé l'authentification par double facteur, par code TOTP. Veuillez saisir ci-dessous le code qui apparait actuellement dans votre application mobile TOTP, pour VornPass, pour vous authentifier. </translation>
        </message>
        <message>
            <source>Perte de votre accès par TOTP ?</source>
            <translation>Perte de votre accès par TOTP ?</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Annuler</translation>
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
            <translation>VALIDATION DU POINT D'ACCES PAR TOTP</translation>
        </message>
        <message>
            <source>Vous devez valider le point d'accès avant de pouvoir vous authentifier. Veuillez saisir le code qui apparait actuellement dans votre application mobile TOTP, pour VornPass.</source>
            <translation>Vous devez valider le point d'accès avant de pouvoir vous authentifier. Veuillez saisir le code qui apparait actuellement dans votre application mobile TOTP, pour VornPass.</translation>
        </message>
        <message>
            <source>Perte de votre accès par TOTP ?</source>
            <translation>Perte de votre accès par TOTP ?</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Annuler</translation>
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
            <translation>Erreur : la réponse du serveur est mal formattée</translation>
        </message>
        <message>
            <source>Erreur : des données sont manquantes dans la réponse du serveur</source>
            <translation>Erreur : des données sont manquantes dans la réponse du serveur</translation>
        </message>
        <message>
            <source>Erreur : un problème est survenu lors de la vérification de la signature sur la réponse envoyée par le serveur</source>
            <translation>Erreur : un problème est survenu lors de la vérification de la signature sur la réponse envoyée par le serveur</translation>
        </message>
        <message>
            <source>Erreur : un problème est survenu lors de l'établissement de la signature sur la requête</source>
            <translation>Erreur : un problème est survenu lors de l'établissement de la signature sur la requête</translation>
        </message>
        <message>
            <source>Erreur : la réponse du serveur est corrompue (signature non valide)</source>
            <translation>Erreur : la réponse du serveur est corrompue (signature non valide)</translation>
        </message>
        <message>
            <source>Erreur : le serveur a répondu avec le code d'erreur : %1</source>
            <translation>Erreur : le serveur a répondu avec le code d'erreur : %1</translation>
        </message>
        <message>
            <source>Erreur lors de la création de demande d'authentification (Code d'erreur: %1).
Veuillez réessayer ou contacter votre support.</source>
            <translation>Erreur lors de la création de demande d'authentification (Code d'erreur: %1).
Veuillez réessayer ou contacter votre support.</translation>
        </message>
        <message>
            <source>Erreur : l'authentification a échoué. Veuillez vérifier vos identifiants.</source>
            <translation>Erreur : l'authentification a échoué. Veuillez vérifier vos identifiants.</translation>
        </message>
        <message>
            <source>Le serveur est inaccessible,
veuillez vérifier vos paramètres réseaux.</source>
            <translation>Le serveur est inaccessible,
veuillez vérifier vos paramètres réseaux.</translation>
        </message>
        <message>
            <source>L'accès au serveur est interdit,
veuillez réessayer ou contacter votre support.</source>
            <translation>L'accès au serveur est interdit,
veuillez réessayer ou contacter votre support.</translation>
        </message>
        <message>
            <source>La connexion a échoué (le délai autorisé pour la requête est écoulé).
Veuillez réessayer ou contacter votre support.</source>
            <translation>La connexion a échoué (le délai autorisé pour la requête est écoulé).
Veuillez réessayer ou contacter votre support.</translation>
        </message>
        <message>
            <source>Une erreur réseau est survenue.
Veuillez vérifier votre accès internet.</source>
            <translation>Une erreur réseau est survenue.
Veuillez vérifier votre accès internet.</translation>
        </message>
        <message>
            <source>La sécurisation de la connexion a échoué.
Veuillez réessayer ou contacter votre support.</source>
            <translation>La sécurisation de la connexion a échoué.
Veuillez réessayer ou contacter votre support.</translation>
        </message>
        <message>
            <source>Les paramètres du serveur proxy définis sont erronés.
Veuillez les vérifier ou contacter votre support.</source>
            <translation>Les paramètres du serveur proxy définis sont erronés.
Veuillez les vérifier ou contacter votre support.</translation>
        </message>
        <message>
            <source>Serveur introuvable. Veuillez réessayer ou contacter votre support.</source>
            <translation>Serveur introuvable. Veuillez réessayer ou contacter votre support.</translation>
        </message>
        <message>
            <source>Une erreur inconnue est survenue.
Veuillez réessayer ou contacter votre support.</source>
            <translation>Une erreur inconnue est survenue.
Veuillez réessayer ou contacter votre support.</translation>
        </message>
        <message>
            <source>Aucune session ne correspond à celle indiquée.
Veuillez réessayer ou contacter votre support.</source>
            <translation>Aucune session ne correspond à celle indiquée.
Veuillez réessayer ou contacter votre support.</translation>
        </message>
    </context>
    <context>
        <name>QObject</name>
        <message>
            <source>Erreur de chargement de la configuration de l'utilisateur.
Veuilez réessayer ou contacter votre support.</source>
            <translation>Erreur de chargement de la configuration de l'utilisateur.
Veuilez réessayer ou contacter votre support.</translation>
        </message>
        <message>
            <source>Une erreur est survenue à l'étape d'impression du fichier.
Veuillez réessayer ou contacter votre support.</source>
            <translation>Une erreur est survenue à l'étape d'impression du fichier.
Veuillez réessayer ou contacter votre support.</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors du chiffrement du contenu.
Veuillez réessayer ou contacter votre support.</source>
            <translation>Une erreur est survenue lors du chiffrement du contenu.
Veuillez réessayer ou contacter votre support.</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors du calcul de l'intégrité du document vorn.
Veuillez réessayer ou contacter votre support.</source>
            <translation>Une erreur est survenue lors du calcul de l'intégrité du document vorn.
Veuillez réessayer ou contacter votre support.</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors du calcul de l'intégrité du document vorn (un fichier est introuvable).
Veuillez réessayer ou contacter votre support.</source>
            <translation>Une erreur est survenue lors du calcul de l'intégrité du document vorn (un fichier est introuvable).
Veuillez réessayer ou contacter votre support.</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors du chiffrement du document vorn.
Veuillez réessayer ou contacter votre support.</source>
            <translation>Une erreur est survenue lors du chiffrement du document vorn.
Veuillez réessayer ou contacter votre support.</translation>
        </message>
    </context>
    <context>
        <name>SharedAccountLogin</name>
        <message>
            <source>Vous vous êtes authentifié sur un compte partagé. Veuillez sélectionner ci-dessous l'utilisateur qui va utiliser ce compte.</source>
            <translation>Vous vous êtes authentifié sur un compte partagé. Veuillez sélectionner ci-dessous l'utilisateur qui va utiliser ce compte.</translation>
        </message>
        <message>
            <source>Utilisateur :</source>
            <translation>Utilisateur :</translation>
        </message>
        <message>
            <source>Mot de passe :</source>
            <translation>Mot de passe :</translation>
        </message>
        <message>
            <source>Se connecter</source>
            <translation>Se connecter</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Annuler</translation>
        </message>
    </context>
    <context>
        <name>TempUserListScreen</name>
        <message>
            <source>Veuilez trouver ci-dessous les destinataires de votre contenu ne disposant pas encore d'un compte VornPass :</source>
            <translation type="unfinished" />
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
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bonjour,</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Le mot de passe pour accéder au contenu </source>
            <translation type="unfinished" />
        </message>
        <message>
            <source> est le suivant:</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>VornEnlistmentContact</name>
        <message>
            <source>La liste des destinataires envoyée par le serveur dépasse %1 niveaux de partage et ne peut pas être lue.
Veuillez contacter votre support.</source>
            <translation>La liste des destinataires envoyée par le serveur dépasse %1 niveaux de partage et ne peut pas être lue.
Veuillez contacter votre support.</translation>
        </message>
    </context>
    <context>
        <name>VornIODevice</name>
        <message>
            <source>Le document chiffré n'a pas pu être lu.
Veuillez réessayer ou contacter votre support.</source>
            <translation>Le document chiffré n'a pas pu être lu.
Veuillez réessayer ou contacter votre support.</translation>
        </message>
        <message>
            <source>Le document n'a pas pu être signé : la clé de l'utilisateur n'est pas chargée.
Veuillez vous reconnecter.</source>
            <translation>Le document n'a pas pu être signé : la clé de l'utilisateur n'est pas chargée.
Veuillez vous reconnecter.</translation>
        </message>
    </context>
    <context>
        <name>VornPrintJobLaunch</name>
        <message>
            <source>Le document à imprimer ne peut pas être pris en charge : le dossier « %1 » est inutilisable (%2).
Vérifiez ce dossier ou contactez votre support.</source>
            <translation>Le document à imprimer ne peut pas être pris en charge : le dossier « %1 » est inutilisable (%2).
Vérifiez ce dossier ou contactez votre support.</translation>
        </message>
        <message>
            <source>Le document à imprimer « %1 » est déjà pris en charge par le programme ouvert dans le processus %2 : il n'est pas envoyé une seconde fois. Si sa fenêtre ne s'ouvre pas, arrêtez ce processus : le document sera repris au prochain lancement.</source>
            <translation>Le document à imprimer « %1 » est déjà pris en charge par le programme ouvert dans le processus %2 : il n'est pas envoyé une seconde fois. Si sa fenêtre ne s'ouvre pas, arrêtez ce processus : le document sera repris au prochain lancement.</translation>
        </message>
        <message>
            <source>Le document à imprimer « %1 » est pris en charge par le programme ouvert sur l'ordinateur « %2 » (processus %3), dont la fin ne peut pas être vérifiée depuis cet ordinateur : il n'est pas envoyé une seconde fois. Si ce programme ne l'envoie plus (il a été arrêté, ou l'ordinateur « %2 » a été éteint), supprimez son verrou « %4 » : le document sera repris au prochain lancement.</source>
            <translation>Le document à imprimer « %1 » est pris en charge par le programme ouvert sur l'ordinateur « %2 » (processus %3), dont la fin ne peut pas être vérifiée depuis cet ordinateur : il n'est pas envoyé une seconde fois. Si ce programme ne l'envoie plus (il a été arrêté, ou l'ordinateur « %2 » a été éteint), supprimez son verrou « %4 » : le document sera repris au prochain lancement.</translation>
        </message>
        <message>
            <source>Le document à imprimer « %1 » n'est pas envoyé : son verrou « %2 » est vide. Une version précédente du programme laissait un tel verrou à un document déjà envoyé dont les fichiers n'avaient pas pu être supprimés ; un arrêt brutal de l'ordinateur au moment où le document était pris en charge en laisse aussi. Si ce document n'a pas été envoyé, supprimez ce verrou : il sera envoyé au prochain lancement. S'il l'a été, supprimez ses fichiers du dossier d'impression.</source>
            <translation>Le document à imprimer « %1 » n'est pas envoyé : son verrou « %2 » est vide. Une version précédente du programme laissait un tel verrou à un document déjà envoyé dont les fichiers n'avaient pas pu être supprimés ; un arrêt brutal de l'ordinateur au moment où le document était pris en charge en laisse aussi. Si ce document n'a pas été envoyé, supprimez ce verrou : il sera envoyé au prochain lancement. S'il l'a été, supprimez ses fichiers du dossier d'impression.</translation>
        </message>
        <message>
            <source>Le document à imprimer « %1 » n'est pas envoyé : son verrou « %2 » ne peut pas être lu (il est tronqué, illisible ou n'a pas été écrit par ce programme) ; le programme ne peut donc pas savoir si le document est en cours d'envoi ou déjà envoyé. Si aucune fenêtre du programme ne l'envoie et qu'il n'a pas été envoyé, supprimez ce verrou : il sera envoyé au prochain lancement.</source>
            <translation>Le document à imprimer « %1 » n'est pas envoyé : son verrou « %2 » ne peut pas être lu (il est tronqué, illisible ou n'a pas été écrit par ce programme) ; le programme ne peut donc pas savoir si le document est en cours d'envoi ou déjà envoyé. Si aucune fenêtre du programme ne l'envoie et qu'il n'a pas été envoyé, supprimez ce verrou : il sera envoyé au prochain lancement.</translation>
        </message>
        <message>
            <source>Le document à imprimer « %1 » n'est pas envoyé : à la place de son verrou, « %2 » n'est pas un fichier ordinaire (c'est un dossier, un lien ou un fichier spécial). Supprimez-le : le document sera envoyé au prochain lancement.</source>
            <translation>Le document à imprimer « %1 » n'est pas envoyé : à la place de son verrou, « %2 » n'est pas un fichier ordinaire (c'est un dossier, un lien ou un fichier spécial). Supprimez-le : le document sera envoyé au prochain lancement.</translation>
        </message>
        <message>
            <source>Le document à imprimer « %1 » n'est pas envoyé : son verrou « %2 » appartient à un autre compte (%3) ; le programme ne peut donc pas savoir si le document est en cours d'envoi ou déjà envoyé. Si aucune fenêtre du programme ne l'envoie et qu'il n'a pas été envoyé, supprimez ce verrou : il sera envoyé au prochain lancement.</source>
            <translation>Le document à imprimer « %1 » n'est pas envoyé : son verrou « %2 » appartient à un autre compte (%3) ; le programme ne peut donc pas savoir si le document est en cours d'envoi ou déjà envoyé. Si aucune fenêtre du programme ne l'envoie et qu'il n'a pas été envoyé, supprimez ce verrou : il sera envoyé au prochain lancement.</translation>
        </message>
        <message>
            <source>Le document à imprimer « %1 » n'est pas envoyé : le fichier « %2 », qui indique que son envoi a été interrompu pendant que le serveur VornFiles le recevait, ne peut pas être lu (%3) ; le programme ne peut donc pas savoir si le document a déjà été envoyé. S'il ne l'a pas été, supprimez ce fichier : le document sera envoyé au prochain lancement. S'il l'a été, supprimez les fichiers de sa tâche du dossier d'impression.</source>
            <translation>Le document à imprimer « %1 » n'est pas envoyé : le fichier « %2 », qui indique que son envoi a été interrompu pendant que le serveur VornFiles le recevait, ne peut pas être lu (%3) ; le programme ne peut donc pas savoir si le document a déjà été envoyé. S'il ne l'a pas été, supprimez ce fichier : le document sera envoyé au prochain lancement. S'il l'a été, supprimez les fichiers de sa tâche du dossier d'impression.</translation>
        </message>
        <message>
            <source>Le fichier d'impression « %1 » n'est pas envoyé : il appartient à un autre compte (%2), qui a pu le déposer dans votre dossier d'impression. Si vous n'avez pas imprimé ce document, supprimez ce fichier et ceux de la même tâche, ou demandez-le à votre support.</source>
            <translation>Le fichier d'impression « %1 » n'est pas envoyé : il appartient à un autre compte (%2), qui a pu le déposer dans votre dossier d'impression. Si vous n'avez pas imprimé ce document, supprimez ce fichier et ceux de la même tâche, ou demandez-le à votre support.</translation>
        </message>
        <message>
            <source>Les tâches d'impression non envoyées sont plus nombreuses (%1 en tout) : voyez le dossier d'impression « %2 ».</source>
            <translation>Les tâches d'impression non envoyées sont plus nombreuses (%1 en tout) : voyez le dossier d'impression « %2 ».</translation>
        </message>
        <message>
            <source>Le document à imprimer est conservé : il sera repris au prochain lancement.</source>
            <translation>Le document à imprimer est conservé : il sera repris au prochain lancement.</translation>
        </message>
        <message>
            <source>Le document à imprimer ne peut pas être pris en charge : le dossier « %1 » est inutilisable (%2).
Un administrateur doit le supprimer : demandez-le à votre support.</source>
            <translation>Le document à imprimer ne peut pas être pris en charge : le dossier « %1 » est inutilisable (%2).
Un administrateur doit le supprimer : demandez-le à votre support.</translation>
        </message>
        <message>
            <source>Le document à imprimer « %1 » ne peut pas être envoyé : son fichier « %2 » n'est plus dans le dossier d'impression. La tâche d'impression est supprimée ; imprimez de nouveau le document.</source>
            <translation>Le document à imprimer « %1 » ne peut pas être envoyé : son fichier « %2 » n'est plus dans le dossier d'impression. La tâche d'impression est supprimée ; imprimez de nouveau le document.</translation>
        </message>
    </context>
    <context>
        <name>VornPrinterFileUploader</name>
        <message>
            <source>La connexion au serveur a été refusée.
Veuillez réessayer ou contacter votre support.</source>
            <translation>La connexion au serveur a été refusée.
Veuillez réessayer ou contacter votre support.</translation>
        </message>
        <message>
            <source>La connexion a été fermée par le serveur.
Veuillez réessayer ou contacter votre support.</source>
            <translation>La connexion a été fermée par le serveur.
Veuillez réessayer ou contacter votre support.</translation>
        </message>
        <message>
            <source>Une partie du document a été envoyée, mais la connexion a été coupée avant que le serveur ne confirme l'avoir reçue.
Veuillez réessayer ou contacter votre support.</source>
            <translation>Une partie du document a été envoyée, mais la connexion a été coupée avant que le serveur ne confirme l'avoir reçue.
Veuillez réessayer ou contacter votre support.</translation>
        </message>
        <message>
            <source>Une partie du document a été envoyée, mais le serveur n'a pas confirmé l'avoir reçue dans le temps alloué : il l'a peut-être reçue.
Veuillez réessayer ou contacter votre support.</source>
            <translation>Une partie du document a été envoyée, mais le serveur n'a pas confirmé l'avoir reçue dans le temps alloué : il l'a peut-être reçue.
Veuillez réessayer ou contacter votre support.</translation>
        </message>
        <message>
            <source>La réponse du serveur n'a pas pu être lue.
Veuillez réessayer ou contacter votre support.</source>
            <translation>La réponse du serveur n'a pas pu être lue.
Veuillez réessayer ou contacter votre support.</translation>
        </message>
        <message>
            <source>La connexion au serveur est trop lente pour l'envoi.
Veuillez réessayer plus tard ou contacter votre support.</source>
            <translation>La connexion au serveur est trop lente pour l'envoi.
Veuillez réessayer plus tard ou contacter votre support.</translation>
        </message>
        <message>
            <source>Le temps alloué pour la requête de connexion au serveur a expiré.
Veuillez réessayer ou contacter votre support.</source>
            <translation>Le temps alloué pour la requête de connexion au serveur a expiré.
Veuillez réessayer ou contacter votre support.</translation>
        </message>
        <message>
            <source>Veuillez vérifier vos paramètres de connexion ou contacter votre support.</source>
            <translation>Veuillez vérifier vos paramètres de connexion ou contacter votre support.</translation>
        </message>
        <message>
            <source>La connexion a été fermée par le serveur proxy.
Veuillez réessayer ou contacter votre support.</source>
            <translation>La connexion a été fermée par le serveur proxy.
Veuillez réessayer ou contacter votre support.</translation>
        </message>
        <message>
            <source>Le serveur proxy n'a pas pu joindre le serveur.
Veuillez réessayer ou contacter votre support.</source>
            <translation>Le serveur proxy n'a pas pu joindre le serveur.
Veuillez réessayer ou contacter votre support.</translation>
        </message>
        <message>
            <source>Une erreur d'autentification est survenue.
Veuillez vérifier les paramètres d'upload ou contacter votre support.</source>
            <translation>Une erreur d'autentification est survenue.
Veuillez vérifier les paramètres d'upload ou contacter votre support.</translation>
        </message>
        <message>
            <source>L'envoi a été refusé (statut %1).
Veuillez réessayer ou contacter votre support.</source>
            <translation>L'envoi a été refusé (statut %1).
Veuillez réessayer ou contacter votre support.</translation>
        </message>
    </context>
    <context>
        <name>VornServices_DocumentOptions</name>
        <message>
            <source>Erreur lors du déchiffrement de certaines données</source>
            <translation>Erreur lors du déchiffrement de certaines données</translation>
        </message>
    </context>
    <context>
        <name>VornServices_EnlistmentUserKeys</name>
        <message>
            <source>La récupération des clés publiques a échoué.
Veuillez réessayer ou contacter votre support.</source>
            <translation>La récupération des clés publiques a échoué.
Veuillez réessayer ou contacter votre support.</translation>
        </message>
    </context>
    <context>
        <name>VornServices_ReserveDocumentID</name>
        <message>
            <source>Le serveur a attribué au document un nom de contenu invalide.
Veuillez réessayer ou contacter votre support.</source>
            <translation>Le serveur a attribué au document un nom de contenu invalide.
Veuillez réessayer ou contacter votre support.</translation>
        </message>
    </context>
    <context>
        <name>VornServices_SaveProfile</name>
        <message>
            <source>Le profil a peut-être été enregistré : la réponse du serveur VornFiles n'est pas parvenue. Un nouvel enregistrement du même profil vérifie d'abord s'il l'a été.</source>
            <translation>Le profil a peut-être été enregistré : la réponse du serveur VornFiles n'est pas parvenue. Un nouvel enregistrement du même profil vérifie d'abord s'il l'a été.</translation>
        </message>
    </context>
    <context>
        <name>VornServices_UpdateDocument</name>
        <message>
            <source>Erreur lors du chiffrement de certaines données</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>VornStorageNotices</name>
        <message>
            <source>il n'existe pas</source>
            <translation>il n'existe pas</translation>
        </message>
        <message>
            <source>c'est un lien symbolique</source>
            <translation>c'est un lien symbolique</translation>
        </message>
        <message>
            <source>ce n'est pas un dossier</source>
            <translation>ce n'est pas un dossier</translation>
        </message>
        <message>
            <source>ce n'est pas un fichier ordinaire</source>
            <translation>ce n'est pas un fichier ordinaire</translation>
        </message>
        <message>
            <source>il appartient à un autre utilisateur</source>
            <translation>il appartient à un autre utilisateur</translation>
        </message>
        <message>
            <source>d'autres utilisateurs peuvent y écrire</source>
            <translation>d'autres utilisateurs peuvent y écrire</translation>
        </message>
        <message>
            <source>il ne peut pas être créé</source>
            <translation>il ne peut pas être créé</translation>
        </message>
        <message>
            <source>il n'est pas accessible en écriture</source>
            <translation>il n'est pas accessible en écriture</translation>
        </message>
        <message>
            <source>il ne peut pas être ouvert</source>
            <translation>il ne peut pas être ouvert</translation>
        </message>
        <message>
            <source>son propriétaire ne peut pas être connu ici : il porte l'identifiant que ce conteneur ou ce bac à sable donne aux comptes hors de sa table d'identifiants</source>
            <translation>son propriétaire ne peut pas être connu ici : il porte l'identifiant que ce conteneur ou ce bac à sable donne aux comptes hors de sa table d'identifiants</translation>
        </message>
        <message>
            <source>sa liste de contrôle d'accès ne peut pas être lue</source>
            <translation>sa liste de contrôle d'accès ne peut pas être lue</translation>
        </message>
        <message>
            <source>d'autres membres de son groupe peuvent y écrire</source>
            <translation>d'autres membres de son groupe peuvent y écrire</translation>
        </message>
        <message>
            <source>sa liste de contrôle d'accès permet à d'autres utilisateurs d'y écrire</source>
            <translation>sa liste de contrôle d'accès permet à d'autres utilisateurs d'y écrire</translation>
        </message>
        <message>
            <source>Retirez aux autres utilisateurs le droit d'y écrire (chmod o-w « %1 »), puis relancez le programme.</source>
            <translation>Retirez aux autres utilisateurs le droit d'y écrire (chmod o-w « %1 »), puis relancez le programme.</translation>
        </message>
        <message>
            <source>Retirez à son groupe le droit d'y écrire (chmod g-w « %1 »), puis relancez le programme.</source>
            <translation>Retirez à son groupe le droit d'y écrire (chmod g-w « %1 »), puis relancez le programme.</translation>
        </message>
        <message>
            <source>Retirez de sa liste de contrôle d'accès les entrées qui permettent à d'autres d'y écrire (setfacl -x %1 « %2 »), puis relancez le programme.</source>
            <translation>Retirez de sa liste de contrôle d'accès les entrées qui permettent à d'autres d'y écrire (setfacl -x %1 « %2 »), puis relancez le programme.</translation>
        </message>
        <message>
            <source>Il doit être à vous ou à l'administrateur du système : contactez votre support pour le corriger.</source>
            <translation>Il doit être à vous ou à l'administrateur du système : contactez votre support pour le corriger.</translation>
        </message>
        <message>
            <source>Le programme ne peut pas savoir qui d'autre peut y écrire. Lancez-le hors de ce conteneur, ou dans un conteneur dont les dossiers au-dessus de votre dossier personnel sont les siens, ou contactez votre support.</source>
            <translation>Le programme ne peut pas savoir qui d'autre peut y écrire. Lancez-le hors de ce conteneur, ou dans un conteneur dont les dossiers au-dessus de votre dossier personnel sont les siens, ou contactez votre support.</translation>
        </message>
        <message>
            <source>Vérifiez ce dossier ou contactez votre support.</source>
            <translation>Vérifiez ce dossier ou contactez votre support.</translation>
        </message>
        <message>
            <source>Le dossier « %1 » ne protège pas les fichiers du programme (%2).
%3</source>
            <translation>Le dossier « %1 » ne protège pas les fichiers du programme (%2).
%3</translation>
        </message>
        <message>
            <source>Le dossier de travail « %1 » est inutilisable (%2).
Vérifiez ce dossier ou contactez votre support.</source>
            <translation>Le dossier de travail « %1 » est inutilisable (%2).
Vérifiez ce dossier ou contactez votre support.</translation>
        </message>
        <message>
            <source>Les paramètres ne peuvent pas être lus : le dossier « %1 » est inutilisable (%2).
Vérifiez ce dossier ou contactez votre support.</source>
            <translation>Les paramètres ne peuvent pas être lus : le dossier « %1 » est inutilisable (%2).
Vérifiez ce dossier ou contactez votre support.</translation>
        </message>
        <message>
            <source>Les paramètres ne peuvent pas être lus : le fichier « %1 » est inutilisable (%2).
Vérifiez ce fichier ou contactez votre support.</source>
            <translation>Les paramètres ne peuvent pas être lus : le fichier « %1 » est inutilisable (%2).
Vérifiez ce fichier ou contactez votre support.</translation>
        </message>
        <message>
            <source>Les paramètres ne peuvent pas être lus : le programme a besoin du système de fichiers « /proc », qui n'est pas monté ici (« /proc/self/fd » est introuvable).
Montez « /proc » ou contactez votre support.</source>
            <translation>Les paramètres ne peuvent pas être lus : le programme a besoin du système de fichiers « /proc », qui n'est pas monté ici (« /proc/self/fd » est introuvable).
Montez « /proc » ou contactez votre support.</translation>
        </message>
        <message>
            <source>Votre choix n'a pas pu être enregistré : le fichier des paramètres « %1 » est resté verrouillé par un autre programme.
Il reste valable jusqu'à la fermeture du programme ; refaites-le plus tard pour le garder.</source>
            <translation>Votre choix n'a pas pu être enregistré : le fichier des paramètres « %1 » est resté verrouillé par un autre programme.
Il reste valable jusqu'à la fermeture du programme ; refaites-le plus tard pour le garder.</translation>
        </message>
        <message>
            <source>Votre choix n'a pas pu être enregistré : le fichier des paramètres « %1 » est inutilisable (%2).
Il reste valable jusqu'à la fermeture du programme. Vérifiez ce fichier ou contactez votre support.</source>
            <translation>Votre choix n'a pas pu être enregistré : le fichier des paramètres « %1 » est inutilisable (%2).
Il reste valable jusqu'à la fermeture du programme. Vérifiez ce fichier ou contactez votre support.</translation>
        </message>
        <message>
            <source>Votre choix n'a pas pu être enregistré : le fichier des paramètres « %1 » n'a pas pu être écrit.
Il reste valable jusqu'à la fermeture du programme. Vérifiez ce fichier et la place libre sur le disque, ou contactez votre support.</source>
            <translation>Votre choix n'a pas pu être enregistré : le fichier des paramètres « %1 » n'a pas pu être écrit.
Il reste valable jusqu'à la fermeture du programme. Vérifiez ce fichier et la place libre sur le disque, ou contactez votre support.</translation>
        </message>
        <message>
            <source>ce n'est pas un fichier ordinaire : c'est un dossier, un lien ou un fichier spécial</source>
            <translation>ce n'est pas un fichier ordinaire : c'est un dossier, un lien ou un fichier spécial</translation>
        </message>
        <message>
            <source>il appartient à un autre compte (%1)</source>
            <translation>il appartient à un autre compte (%1)</translation>
        </message>
        <message>
            <source>il est tronqué, trop long ou n'a pas été écrit par ce programme</source>
            <translation>il est tronqué, trop long ou n'a pas été écrit par ce programme</translation>
        </message>
    </context>
    <context>
        <name>VornTransferUrl</name>
        <message>
            <source>https://%1/fr/offers</source>
            <translation>https://%1/fr/offers</translation>
        </message>
    </context>
    <context>
        <name>accountValScreen</name>
        <message>
            <source>Veuillez patienter...</source>
            <translation>Veuillez patienter...</translation>
        </message>
        <message>
            <source>Une fois la validation effectuée, vous serez redirigé automatiquement.</source>
            <translation>Une fois la validation effectuée, vous serez redirigé automatiquement.</translation>
        </message>
        <message>
            <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=" font-weight:600;"&gt;Vous ne recevez pas cet e-mail ?&lt;/span&gt; Pensez à vérifier les spams.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
            <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=" font-weight:600;"&gt;Vous ne recevez pas cet e-mail ?&lt;/span&gt; Pensez à vérifier les spams.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
        </message>
    </context>
    <context>
        <name>alternateSecurityAlert</name>
        <message>
            <source>Copier dans le presse-papier</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Envoi par mail</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Masquer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Voir la liste des destinataires concernés</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ne plus afficher automatiquement cette alerte</source>
            <translation type="unfinished" />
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
            <translation>Contacts connus de mon équipe</translation>
        </message>
        <message>
            <source>Mes contacts personnels</source>
            <translation>Mes contacts personnels</translation>
        </message>
        <message>
            <source>Utilisateurs de ma société</source>
            <translation>Utilisateurs de ma société</translation>
        </message>
    </context>
    <context>
        <name>contentPassword</name>
        <message>
            <source>Ce contenu est protégé par un mot de passe, veuillez le saisir pour continuer la gestion des droits.</source>
            <translation>Ce contenu est protégé par un mot de passe, veuillez le saisir pour continuer la gestion des droits.</translation>
        </message>
        <message>
            <source>Quitter</source>
            <translation>Quitter</translation>
        </message>
        <message>
            <source>Valider</source>
            <translation>Valider</translation>
        </message>
    </context>
    <context>
        <name>dirDialog</name>
        <message>
            <source>Annuaire</source>
            <translation>Annuaire</translation>
        </message>
        <message>
            <source>Filtrer par nom, prénom, email</source>
            <translation>Filtrer par nom, prénom, email</translation>
        </message>
        <message>
            <source>Sélectionner un groupe :</source>
            <translation>Sélectionner un groupe :</translation>
        </message>
        <message>
            <source>Tout sélectionner</source>
            <translation>Tout sélectionner</translation>
        </message>
        <message>
            <source>Page</source>
            <translation>Page</translation>
        </message>
        <message>
            <source>Ajouter le groupe sélectionné</source>
            <translation>Ajouter le groupe sélectionné</translation>
        </message>
        <message>
            <source>Ajouter les contacts sélectionnés</source>
            <translation>Ajouter les contacts sélectionnés</translation>
        </message>
    </context>
    <context>
        <name>dirSortMenu</name>
        <message>
            <source>Nom</source>
            <translation>Nom</translation>
        </message>
        <message>
            <source>Prénom</source>
            <translation>Prénom</translation>
        </message>
        <message>
            <source>Adresse e-mail</source>
            <translation>Adresse e-mail</translation>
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
            <translation>Destinataires</translation>
        </message>
        <message>
            <source>Options</source>
            <translation>Options</translation>
        </message>
        <message>
            <source>Envoi</source>
            <translation>Envoi</translation>
        </message>
        <message>
            <source>Vos destinataires</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>E-mail, Groupe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>AJOUTER</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>ANNUAIRE</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>SUPPRIMER TOUT</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Important</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ajouter un message (facultatif)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Effacer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>PRECEDENT</source>
            <translation>PRECEDENT</translation>
        </message>
        <message>
            <source>SUIVANT</source>
            <translation>SUIVANT</translation>
        </message>
        <message>
            <source>ENVOYER MAINTENANT</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>exceedScreen</name>
        <message>
            <source>Taille maximale de l'envoi dépassée</source>
            <translation>Taille maximale de l'envoi dépassée</translation>
        </message>
        <message>
            <source>Vous êtes limité à 25 Mo dans le cadre de l'offre gratuite.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>PASSEZ A 2 GO MAINTENANT</source>
            <translation>PASSEZ A 2 GO MAINTENANT</translation>
        </message>
        <message>
            <source>QUITTER</source>
            <translation>QUITTER</translation>
        </message>
        <message>
            <source>Vous êtes limité à 2 Go maximum par envoi</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>infofilter</name>
        <message>
            <source>Informations utilisateur</source>
            <translation>Informations utilisateur</translation>
        </message>
        <message>
            <source>Adresse IP : XXX.XXX.XXX.XXX</source>
            <translation>Adresse IP : XXX.XXX.XXX.XXX</translation>
        </message>
        <message>
            <source>UUID :  ABCD-ABCD-ABCD-ABCD</source>
            <translation>UUID :  ABCD-ABCD-ABCD-ABCD</translation>
        </message>
        <message>
            <source>Email : prenom.nom@exemple.fr</source>
            <translation>Email : prenom.nom@exemple.fr</translation>
        </message>
        <message>
            <source>Société : Ma société</source>
            <translation>Société : Ma société</translation>
        </message>
        <message>
            <source>Système d'exploitation : Mon système</source>
            <translation>Système d'exploitation : Mon système</translation>
        </message>
    </context>
    <context>
        <name>kestrane::KSAccessibility</name>
        <message>
            <source>Aide</source>
            <translation>Aide</translation>
        </message>
        <message>
            <source>Aide : %1</source>
            <translation>Aide : %1</translation>
        </message>
    </context>
    <context>
        <name>kestrane::KSBusyFocus</name>
        <message>
            <source>Veuillez patienter</source>
            <translation>Veuillez patienter</translation>
        </message>
    </context>
    <context>
        <name>kestrane::KSColour</name>
        <message>
            <source>noir</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>gris foncé</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>gris</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>gris clair</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>blanc</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>rouge</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>bordeaux</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>rose</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>fuchsia</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>violet</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>mauve</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>orange</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>marron</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>beige</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>jaune</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>olive</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>vert clair</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>vert</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>vert foncé</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>turquoise</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>cyan</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>bleu ciel</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>bleu vif</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>bleu</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>bleu acier</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>bleu foncé</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>bleu marine</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>kestrane::KSFileDownloader</name>
        <message>
            <source>Trop de redirections</source>
            <translation>Trop de redirections</translation>
        </message>
        <message>
            <source>Connexion refusée</source>
            <translation>Connexion refusée</translation>
        </message>
        <message>
            <source>Connexion fermée par l'hôte</source>
            <translation>Connexion fermée par l'hôte</translation>
        </message>
        <message>
            <source>Hôte non trouvé</source>
            <translation>Hôte non trouvé</translation>
        </message>
        <message>
            <source>Le délai pour la requête de téléchargement a expiré.</source>
            <translation>Le délai pour la requête de téléchargement a expiré.</translation>
        </message>
        <message>
            <source>Opération annulée</source>
            <translation>Opération annulée</translation>
        </message>
        <message>
            <source>Erreur SSL</source>
            <translation>Erreur SSL</translation>
        </message>
        <message>
            <source>Erreur réseau temporaire</source>
            <translation>Erreur réseau temporaire</translation>
        </message>
        <message>
            <source>Erreur réseau</source>
            <translation>Erreur réseau</translation>
        </message>
        <message>
            <source>Requête non autorisée</source>
            <translation>Requête non autorisée</translation>
        </message>
        <message>
            <source>Redirection refusée</source>
            <translation>Redirection refusée</translation>
        </message>
        <message>
            <source>Erreur proxy</source>
            <translation>Erreur proxy</translation>
        </message>
        <message>
            <source>Accès non autorisé</source>
            <translation>Accès non autorisé</translation>
        </message>
        <message>
            <source>Opération no autorisée</source>
            <translation>Opération non autorisée</translation>
        </message>
        <message>
            <source>Contenu non trouvé</source>
            <translation>Contenu non trouvé</translation>
        </message>
        <message>
            <source>Authentification requise</source>
            <translation>Authentification requise</translation>
        </message>
        <message>
            <source>Erreur protocole</source>
            <translation>Erreur protocole</translation>
        </message>
        <message>
            <source>Erreur interne (serveur)</source>
            <translation>Erreur interne (serveur)</translation>
        </message>
        <message>
            <source>Erreur inconnue (server)</source>
            <translation>Erreur inconnue (serveur)</translation>
        </message>
        <message>
            <source>Erreur inconnue</source>
            <translation>Erreur inconnue</translation>
        </message>
        <message>
            <source>Adresse de téléchargement refusée</source>
            <translation>Adresse de téléchargement refusée</translation>
        </message>
        <message>
            <source>Impossible d'écrire le fichier téléchargé</source>
            <translation>Impossible d'écrire le fichier téléchargé</translation>
        </message>
        <message>
            <source>Réponse inattendue du serveur (%1)</source>
            <translation>Réponse inattendue du serveur (%1)</translation>
        </message>
        <message>
            <source>Le fichier téléchargé est incomplet</source>
            <translation>Le fichier téléchargé est incomplet</translation>
        </message>
        <message>
            <source>Le fichier proposé est plus grand que sa taille annoncée ou que toute mise à jour.</source>
            <translation>Le fichier proposé est plus grand que sa taille annoncée ou que toute mise à jour.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::KSHoverLabel</name>
        <message>
            <source>Afficher ou masquer l'aide</source>
            <translation>Afficher ou masquer l'aide</translation>
        </message>
    </context>
    <context>
        <name>kestrane::KSKeyboard</name>
        <message>
            <source>Vos modifications ne sont pas enregistrées. Quitter sans les enregistrer ?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Quitter sans enregistrer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Continuer la saisie</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>kestrane::KSStepBar</name>
        <message>
            <source>Étape %1 sur %2 : %3</source>
            <translation type="unfinished"></translation>
        </message>
        <message>
            <source>Étapes</source>
            <translation type="unfinished"></translation>
        </message>
    </context>
    <context>
        <name>kestrane::KSSwitchButton</name>
        <message>
            <source>Oui</source>
            <translation>Oui</translation>
        </message>
        <message>
            <source>Non</source>
            <translation>Non</translation>
        </message>
    </context>
    <context>
        <name>kestrane::KSTabStop</name>
        <message>
            <source>%1 sur %2</source>
            <translation>%1 sur %2</translation>
        </message>
    </context>
    <context>
        <name>kestrane::KSUtilities</name>
        <message>
            <source>0 ko</source>
            <translation>0 ko</translation>
        </message>
        <message>
            <source>%1 o</source>
            <translation>%1 o</translation>
        </message>
        <message>
            <source>%1 Ko</source>
            <translation>%1 Ko</translation>
        </message>
        <message>
            <source>%1 Mo</source>
            <translation>%1 Mo</translation>
        </message>
        <message>
            <source>%1 Go</source>
            <translation>%1 Go</translation>
        </message>
        <message>
            <source>%1 To</source>
            <translation>%1 To</translation>
        </message>
        <message>
            <source>%1 Po</source>
            <translation>%1 Po</translation>
        </message>
        <message>
            <source>%1 Eo</source>
            <translation>%1 Eo</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornAccessPointTOTP</name>
        <message>
            <source>Le code saisi est invalide. Veuillez réessayer.</source>
            <translation>Le code saisi est invalide. Veuillez réessayer.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornAcknowledgeActionMenu</name>
        <message>
            <source>Activer pour tous</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Activer pour tous sauf membres de ma société</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Activer pour tous sauf membres de mon équipe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Désactiver pour tous</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>kestrane::VornAlternateSecurity</name>
        <message>
            <source>Certains des destinataires que vous avez autorisés sur ce contenu ne possèdent pas encore de compte VornPass.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Afin de faciliter leur démarche pour accéder au contenu et leur éviter la création d'un compte VornPass, vous avez la possibilité, pour ces utilisateurs, de protéger ce contenu différemment. </source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>A noter qu'il n'est pas possible de transférer la propriété d'un contenu à un utilisateur ne disposant pas de compte VornPass, ni de l'autoriser à partager lui même ce contenu à d'autres.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Vos choix sont les suivants (%1) :</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>par ordre décroissant de sécurité</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Protéger par compte VornPass + mot de passe :</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source> les utilisateurs devront créer leur compte VornPass ainsi que saisir un mot de passe pour accéder à mon contenu.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source> Je devrai leur fournir ce mot de passe par mes propres moyens</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Protéger par compte VornPass + mot de passe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Protéger par compte VornPass :</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source> les utilisateurs devront créer leur compte VornPass pour accéder à mon contenu.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Protéger par compte VornPass</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Protéger mon contenu par un mot de passe :</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source> les utilisateurs pourront accéder à mon contenu à l'aide de ce mot de passe que </source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>je devrai leur fournir par mes propres moyens</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Protéger mon contenu par un mot de passe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ne pas appliquer de protection supplémentaire :</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source> seule la connaissance du lien vers le contenu, que les utilisateurs recevront par mail, suffira à accéder au contenu.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ce mode de protection n'est pas recommandé car il offre une sécurité plus faible que les autres.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ne pas appliquer de protection supplémentaire</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source> (Non recommandé)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Saisissez le mot de passe de votre choix (8 caractères min.), ou générez en un au hasard :</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Masquer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Afficher</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Pour obtenir un mot de passe suffisamment robuste, il convient d'en spécifier un d'au moins 8 caractères, composé de différents types de caractères (majuscule, minuscule, nombres, symboles), plus les types de caractères employés seront variés, meilleure sera la qualité du mot de passe. La jauge ici présente vous indiquera la force de votre mot de passe.

Pour un mot de passe optimal, vous pouvez également utiliser la génération aléatoire.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Protection des destinataires sans compte</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Un nouveau mot de passe a été généré dans le champ du mot de passe.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Masquer le mot de passe</source>
            <translation type="unfinished"></translation>
        </message>
        <message>
            <source>Afficher le mot de passe</source>
            <translation type="unfinished"></translation>
        </message>
        <message>
            <source>Force du mot de passe : %1.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 est disponible.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 n'est plus disponible.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Explications affichées.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Explications masquées.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>kestrane::VornAlternateSecurityAlert</name>
        <message>
            <source>Attention, une sécurité particulière a été appliqué sur ce contenu pour les destinataires ne disposant pas (encore) d'un compte VornPass :</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Les destinataires devront obligatoirement créer leur compte VornPass puis saisir le mot de passe qui a été appliqué sur ce contenu afin de pouvoir y accéder.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Les destinataires n'auront pas besoin de créer de compte VornPass pour accéder à leur contenu, il leur sera cependant demandé de saisir le mot de passe protégeant ce contenu.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Les destinataires n'auront pas besoin de créer de compte VornPass, ils pourront accéder à leur contenu à directement à l'aide du lien qu'ils recevront par Email. </source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>(Il s'agit d'un mode de protection non recommandé pour les contenus les plus sensibles)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Le mot de passe de ce contenu devra leur être fourni par vos propres moyens. Le mot de passe qui a été défini pour ce contenu est le suivant :</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Masquer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Afficher</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Masquer le mot de passe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Afficher le mot de passe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Vous pourrez ouvrir cette fenêtre à nouveau à l'aide du bouton %1 présent sur l'écran de sélection des destinataires</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>« %1 »</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>kestrane::VornCompleterModel</name>
        <message>
            <source> (Annuaire de la société)</source>
            <translation> (Annuaire de la société)</translation>
        </message>
        <message>
            <source> (Annuaire de l'équipe)</source>
            <translation> (Annuaire de l'équipe)</translation>
        </message>
        <message>
            <source> (Annuaire personnel)</source>
            <translation> (Annuaire personnel)</translation>
        </message>
        <message>
            <source>Membres de l'équipe : %1</source>
            <translation>Membres de l'équipe : %1</translation>
        </message>
        <message>
            <source>Membres de mon équipe</source>
            <translation>Membres de mon équipe</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornController</name>
        <message>
            <source>Une erreur est survenue lors d'une communication avec le serveur VornFiles. Si le problème persiste veuillez contacter le support.</source>
            <translation>Une erreur est survenue lors d'une communication avec le serveur VornFiles. Si le problème persiste veuillez contacter le support.</translation>
        </message>
        <message>
            <source>Réessayer</source>
            <translation>Réessayer</translation>
        </message>
        <message>
            <source>Quitter</source>
            <translation>Quitter</translation>
        </message>
        <message>
            <source>Une mise à jour est disponible vers la version %1. Voulez-vous l'installer ?</source>
            <translation>Une mise à jour est disponible vers la version %1. Voulez-vous l'installer ?</translation>
        </message>
        <message>
            <source>Une mise à jour est disponible vers la version %1.

%2

Voulez-vous l'installer ?</source>
            <translation>Une mise à jour est disponible vers la version %1.

%2

Voulez-vous l'installer ?</translation>
        </message>
        <message>
            <source>Oui</source>
            <translation>Oui</translation>
        </message>
        <message>
            <source>Non</source>
            <translation>Non</translation>
        </message>
        <message>
            <source>Une erreur est survenue pendant le téléchargement.&lt;br/&gt;%1&lt;br/&gt;&lt;br/&gt;Veuillez réessayer plus tard, ou rendez-vous sur &lt;br/&gt;&lt;br/&gt; %2 &lt;br/&gt;&lt;br/&gt; pour télécharger la mise à jour.</source>
            <translation>Une erreur est survenue pendant le téléchargement.&lt;br/&gt;%1&lt;br/&gt;&lt;br/&gt;Veuillez réessayer plus tard, ou rendez-vous sur &lt;br/&gt;&lt;br/&gt; %2 &lt;br/&gt;&lt;br/&gt; pour télécharger la mise à jour.</translation>
        </message>
        <message>
            <source>Une erreur inconnue est survenue pendant le transfert du fichier</source>
            <translation>Une erreur inconnue est survenue pendant le transfert du fichier</translation>
        </message>
        <message>
            <source>Récupération des clés de chiffrement des destinataires…</source>
            <translation>Récupération des clés de chiffrement des destinataires…</translation>
        </message>
        <message>
            <source>les destinataires</source>
            <translation>les destinataires</translation>
        </message>
        <message>
            <source>les droits des destinataires</source>
            <translation>les droits des destinataires</translation>
        </message>
        <message>
            <source>les destinataires du document que vous mettez à jour</source>
            <translation>les destinataires du document que vous mettez à jour</translation>
        </message>
        <message>
            <source>la période de consultation</source>
            <translation>la période de consultation</translation>
        </message>
        <message>
            <source>les mots-clés</source>
            <translation>les mots-clés</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>La connexion n'a pas abouti : la réponse du serveur VornFiles n'est pas parvenue.</source>
            <translation>La connexion n'a pas abouti : la réponse du serveur VornFiles n'est pas parvenue.</translation>
        </message>
        <message>
            <source>Votre mot de passe est conservé pour réessayer.</source>
            <translation>Votre mot de passe est conservé pour réessayer.</translation>
        </message>
        <message>
            <source>Rien n'a été envoyé : le document est relu sur le serveur VornFiles avant chaque mise à jour, et sa réponse n'est pas parvenue. Vous pouvez réessayer.</source>
            <translation>Rien n'a été envoyé : le document est relu sur le serveur VornFiles avant chaque mise à jour, et sa réponse n'est pas parvenue. Vous pouvez réessayer.</translation>
        </message>
        <message>
            <source>Rien n'a été envoyé : le document n'a pas pu être relu sur le serveur VornFiles avant la mise à jour. %1</source>
            <translation>Rien n'a été envoyé : le document n'a pas pu être relu sur le serveur VornFiles avant la mise à jour. %1</translation>
        </message>
        <message>
            <source>Rien n'a été reçu : une réponse a dit votre envoi reçu, mais le serveur VornFiles ne le détient pas. Cette réponse n'était pas la sienne à cet envoi. Vous pouvez réessayer.</source>
            <translation>Rien n'a été reçu : une réponse a dit votre envoi reçu, mais le serveur VornFiles ne le détient pas. Cette réponse n'était pas la sienne à cet envoi. Vous pouvez réessayer.</translation>
        </message>
        <message>
            <source>Le serveur VornFiles a répondu, mais le document qu'il détient a été modifié depuis, dans une autre fenêtre ou sur un autre ordinateur : on ne peut pas savoir si votre envoi a été reçu avant ce changement. Un nouvel essai l'interroge de nouveau, sans rien envoyer une seconde fois.</source>
            <translation>Le serveur VornFiles a répondu, mais le document qu'il détient a été modifié depuis, dans une autre fenêtre ou sur un autre ordinateur : on ne peut pas savoir si votre envoi a été reçu avant ce changement. Un nouvel essai l'interroge de nouveau, sans rien envoyer une seconde fois.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornDirectory</name>
        <message>
            <source>Tout déselectionner</source>
            <translation>Tout déselectionner</translation>
        </message>
        <message>
            <source>Tout sélectionner</source>
            <translation>Tout sélectionner</translation>
        </message>
        <message>
            <source>Annuaire personnel</source>
            <translation>Annuaire personnel</translation>
        </message>
        <message>
            <source>Annuaire équipe</source>
            <translation>Annuaire équipe</translation>
        </message>
        <message>
            <source>Annuaires pers. + équipe</source>
            <translation>Annuaires pers. + équipe</translation>
        </message>
        <message>
            <source>Annuaire société</source>
            <translation>Annuaire société</translation>
        </message>
        <message>
            <source>Annuaires pers. + société</source>
            <translation>Annuaires pers. + société</translation>
        </message>
        <message>
            <source>Annuaires équipe + société</source>
            <translation>Annuaires équipe + société</translation>
        </message>
        <message>
            <source>Tous les annuaires</source>
            <translation>Tous les annuaires</translation>
        </message>
        <message>
            <source>Membres de mon équipe</source>
            <translation>Membres de mon équipe</translation>
        </message>
        <message>
            <source>Membres de l'équipe : %1</source>
            <translation>Membres de l'équipe : %1</translation>
        </message>
        <message>
            <source>Groupe : %1</source>
            <translation>Groupe : %1</translation>
        </message>
        <message>
            <source> (Annuaire personnel)</source>
            <translation> (Annuaire personnel)</translation>
        </message>
        <message>
            <source> (Annuaire équipe)</source>
            <translation> (Annuaire équipe)</translation>
        </message>
        <message>
            <source> (Annuaire société)</source>
            <translation> (Annuaire société)</translation>
        </message>
        <message>
            <source>Triés par Prénom</source>
            <translation>Triés par Prénom</translation>
        </message>
        <message>
            <source>Triés par Nom</source>
            <translation>Triés par Nom</translation>
        </message>
        <message>
            <source>Triés par Email</source>
            <translation>Triés par Email</translation>
        </message>
        <message>
            <source> (inverse)</source>
            <translation> (inverse)</translation>
        </message>
        <message>
            <source>Ce contact est déjà parmi vos destinataires.</source>
            <translation>Ce contact est déjà parmi vos destinataires.</translation>
        </message>
        <message>
            <source>Ces contacts sont déjà parmi vos destinataires.</source>
            <translation>Ces contacts sont déjà parmi vos destinataires.</translation>
        </message>
        <message>
            <source>Ajouté à vos destinataires : %1</source>
            <translation>Ajouté à vos destinataires : %1</translation>
        </message>
        <message>
            <source>%1 contacts ajoutés à vos destinataires : %2</source>
            <translation>%1 contacts ajoutés à vos destinataires : %2</translation>
        </message>
        <message>
            <source>Rechercher</source>
            <translation>Rechercher</translation>
        </message>
        <message>
            <source>Filtrer par annuaire</source>
            <translation>Filtrer par annuaire</translation>
        </message>
        <message>
            <source>Trier</source>
            <translation>Trier</translation>
        </message>
        <message>
            <source>Page précédente</source>
            <translation>Page précédente</translation>
        </message>
        <message>
            <source>Page suivante</source>
            <translation>Page suivante</translation>
        </message>
        <message>
            <source>Vous avez coché %1 contact(s) sans les ajouter à vos destinataires. Fermer l'annuaire sans les ajouter ?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Fermer sans ajouter</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Annuler</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 sur %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Aucun contact trouvé.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 contacts trouvés : page %2 sur %3.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 contact(s) trouvé(s).</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Page %1 sur %2.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>kestrane::VornDirectoryDelegate</name>
        <message>
            <source> (Annuaire personnel)</source>
            <translation> (Annuaire personnel)</translation>
        </message>
        <message>
            <source> (Annuaire de mon équipe)</source>
            <translation> (Annuaire de mon équipe)</translation>
        </message>
        <message>
            <source> (Annuaire société)</source>
            <translation> (Annuaire société)</translation>
        </message>
        <message>
            <source>Ce contact n'est présent que dans votre annuaire personnel.
Si vous l'ajoutez, il sera indiqué comme étant un contact privé par défaut.

</source>
            <translation>Ce contact n'est présent que dans votre annuaire personnel.
Si vous l'ajoutez, il sera indiqué comme étant un contact privé par défaut.

</translation>
        </message>
        <message>
            <source>Ce contact ne fait partie d'aucun groupe</source>
            <translation>Ce contact ne fait partie d'aucun groupe</translation>
        </message>
        <message>
            <source>Ce contact fait partie des groupes suivants :
</source>
            <translation>Ce contact fait partie des groupes suivants :
</translation>
        </message>
        <message>
            <source>Informations : %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Afficher ou masquer les informations</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>kestrane::VornDirectoryGroupsModel</name>
        <message>
            <source>Aucun groupe</source>
            <translation>Aucun groupe</translation>
        </message>
        <message>
            <source>Membres (Equipe %1)</source>
            <translation>Membres (Equipe %1)</translation>
        </message>
        <message>
            <source> (Equipe %1)</source>
            <translation> (Equipe %1)</translation>
        </message>
        <message>
            <source> (Personnel)</source>
            <translation> (Personnel)</translation>
        </message>
        <message>
            <source>Equipe </source>
            <translation>Equipe </translation>
        </message>
        <message>
            <source> (Société)</source>
            <translation> (Société)</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornDirectorySortMenu</name>
        <message>
            <source>%1, ordre croissant</source>
            <translation>%1, ordre croissant</translation>
        </message>
        <message>
            <source>%1, ordre décroissant</source>
            <translation>%1, ordre décroissant</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornEnlistment</name>
        <message>
            <source>Si vous cliquez sur « OUI », vos destinataires pourront partager le document à d'autres destinataires.
En tant que propriétaire du document, vous conservez les pleins droits sur les autorisations de partage et pouvez à tout moment les révoquer.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Vous pouvez regrouper plusieurs utilisateurs au sein de groupes à partir de la rubrique "Annuaire" de votre back-office. Vous pouvez alors ajouter tous les contacts associés à un groupe directement ici, en entrant le nom du groupe.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Par défaut, lorsque vous ajoutez des nouveaux contacts sur vos contenus ceux-ci sont ensuite référencés dans l'annuaire de votre équipe. En activant cette option, vous empêcherez leur référencement dans cet annuaire (sauf s'ils y sont déjà présent), ils ne seront alors ajoutés que dans votre annuaire personnel, non visible par les autres utilisateurs de votre équipe. Vous pouvez également activer cette option pour certains des contacts seulement dans la liste ci-dessous.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Vous pouvez positionner un accusé-réception pour vos destinataires, afin d'être notifié par email lorsque ceux-ci accèdent à votre envoi. Vous recevrez également une alerte par email si des destinataires pour lesquels vous avez positionné un accusé-réception n'ont pas encore accéder à un contenu proche de sa date d'expiration, ceux-ci recevront également cette alerte.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Les personnes disposent d’un droit d’accès aux informations contenues dans cette zone de texte. Les informations que vous y inscrivez doivent être PERTINENTES au regard du contexte. Elles ne doivent pas comporter d’appréciation subjective, ni faire apparaître, directement ou indirectement des données de santé, les origines raciales, les opinions politiques, philosophiques ou religieuses, les appartenances syndicales ou les mœurs de la personne concernée.

Veuillez noter également que ce message n'est pas sécurisé dans l'envoi, il sera transmis sous forme non chiffrée dans le mail reçu par vos destinataires.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source> (Annuaire personnel)</source>
            <translation> (Annuaire personnel)</translation>
        </message>
        <message>
            <source> (Annuaire de l'équipe)</source>
            <translation> (Annuaire de l'équipe)</translation>
        </message>
        <message>
            <source> (Annuaire de la société)</source>
            <translation> (Annuaire de la société)</translation>
        </message>
        <message>
            <source>Aucun groupe de ce nom n'a été trouvé dans l'annuaire indiqué</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Plusieurs groupes présents dans les différents annuaires qui vous sont accessibles portent ce nom.
Veuillez sélectionner le groupe souhaité dans la liste déroulante, ou bien veuillez passer par le bouton annuaire pour y sélectionner le groupe souhaité.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Aucun contact ne correspond à ce tag</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Le propriétaire du document est toujours autorisé pour la lecture du document.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Le contact est déjà présent parmi les lecteurs autorisés.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Les contacts sont déjà présents parmi les lecteurs autorisés.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Certains des contacts indiqués sont déjà présents parmi les lecteurs autorisés.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ces adresses ne sont pas des adresses e-mail valides et n'ont pas été ajoutées :
%1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Réessayer</source>
            <translation>Réessayer</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Si vous supprimer ce contact, toutes les personnes ajoutées par lui n'auront plus les droits de lecture.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Poursuivre</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Si vous désactivez les droits de ce contact, toutes les personnes ajoutées par lui n'auront plus les droits.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Confirmer</source>
            <translation>Confirmer</translation>
        </message>
        <message>
            <source>Tous les destinataires seront retirés de la liste. Voulez-vous continuer ?</source>
            <translation>Tous les destinataires seront retirés de la liste. Voulez-vous continuer ?</translation>
        </message>
        <message>
            <source>Vous avez saisi un contact sans confirmer son ajout à la liste : il ne sera pas conservé. Êtes-vous sûr de vouloir revenir à l'étape précédente ?</source>
            <translation>Vous avez saisi un contact sans confirmer son ajout à la liste : il ne sera pas conservé. Êtes-vous sûr de vouloir revenir à l'étape précédente ?</translation>
        </message>
        <message>
            <source>Accusé de réception des destinataires</source>
            <translation>Accusé de réception des destinataires</translation>
        </message>
        <message>
            <source>Rendre tous les contacts privés</source>
            <translation>Rendre tous les contacts privés</translation>
        </message>
        <message>
            <source>Autoriser tous les destinataires à partager le document</source>
            <translation>Autoriser tous les destinataires à partager le document</translation>
        </message>
        <message>
            <source>Message aux destinataires</source>
            <translation>Message aux destinataires</translation>
        </message>
        <message>
            <source>Ajouté à vos destinataires : %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 contacts ajoutés à vos destinataires : %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Retiré de vos destinataires : %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Accusé de réception activé pour tous vos destinataires.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Accusé de réception activé pour vos destinataires hors de votre société, les autres inchangés.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Accusé de réception activé pour vos destinataires hors de votre équipe, les autres inchangés.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>La société de ces destinataires n'a pas pu être connue ; leur accusé de réception a été activé :
%1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>L'équipe de ces destinataires n'a pas pu être connue ; leur accusé de réception a été activé :
%1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Accusé de réception désactivé pour tous vos destinataires.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>« %1 » n'est plus coché : le contact ajouté n'est pas privé.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>« %1 » n'est plus coché : les contacts ajoutés ne sont pas tous privés.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 suggestion(s) sous le champ : Flèche bas pour les parcourir.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Effacer le message</source>
            <translation>Effacer le message</translation>
        </message>
        <message>
            <source>Message effacé. Ctrl+Z dans le message le rétablit.</source>
            <translation>Message effacé. Ctrl+Z dans le message le rétablit.</translation>
        </message>
        <message>
            <source>Liste des destinataires</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Caractères restants dans le message : %1</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>kestrane::VornLostPassword</name>
        <message>
            <source>Réinitialisation du mode d'authentification</source>
            <translation>Réinitialisation du mode d'authentification</translation>
        </message>
        <message>
            <source>Votre demande de changement de mot de passe a été effectuée avec succès.
Un e-mail vous a été envoyé pour créer un nouveau votre mot de passe.</source>
            <translation>Votre demande de changement de mot de passe a été effectuée avec succès.
Un e-mail vous a été envoyé pour créer un nouveau votre mot de passe.</translation>
        </message>
        <message>
            <source>L'erreur suivante est survenue lors de votre demande de changement de mot de passe :

%1

Veuillez réessayer ou contacter votre support.</source>
            <translation>L'erreur suivante est survenue lors de votre demande de changement de mot de passe :

%1

Veuillez réessayer ou contacter votre support.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornManagerController</name>
        <message>
            <source>Impossible d'ouvrir le document</source>
            <translation>Impossible d'ouvrir le document</translation>
        </message>
        <message>
            <source>« %1 » n'existe pas. Rien n'a été envoyé.</source>
            <translation>« %1 » n'existe pas. Rien n'a été envoyé.</translation>
        </message>
        <message>
            <source>« %1 » est un lien vers un fichier qui n'existe pas. Rien n'a été envoyé.</source>
            <translation>« %1 » est un lien vers un fichier qui n'existe pas. Rien n'a été envoyé.</translation>
        </message>
        <message>
            <source>« %1 » est un dossier, pas un document VornFiles. Rien n'a été envoyé.</source>
            <translation>« %1 » est un dossier, pas un document VornFiles. Rien n'a été envoyé.</translation>
        </message>
        <message>
            <source>« %1 » ne peut pas être lu : vérifiez que vous avez le droit de l'ouvrir. Rien n'a été envoyé.</source>
            <translation>« %1 » ne peut pas être lu : vérifiez que vous avez le droit de l'ouvrir. Rien n'a été envoyé.</translation>
        </message>
        <message>
            <source>Format de fichier non supporté</source>
            <translation>Format de fichier non supporté</translation>
        </message>
        <message>
            <source>« %1 » n'est pas un document VornFiles que ce programme peut ouvrir. Rien n'a été envoyé.</source>
            <translation>« %1 » n'est pas un document VornFiles que ce programme peut ouvrir. Rien n'a été envoyé.</translation>
        </message>
        <message>
            <source>« %1 » est incomplet : le fichier s'arrête avant la fin de son en-tête. Rien n'a été envoyé.</source>
            <translation>« %1 » est incomplet : le fichier s'arrête avant la fin de son en-tête. Rien n'a été envoyé.</translation>
        </message>
        <message>
            <source>Erreur lors du déchiffrement de certaines données</source>
            <translation>Erreur lors du déchiffrement de certaines données</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors du chiffrement des données.</source>
            <translation>Une erreur est survenue lors du chiffrement des données.</translation>
        </message>
        <message>
            <source>Erreur de chiffrement par la clé d'un destinataire.</source>
            <translation>Erreur de chiffrement par la clé d'un destinataire.</translation>
        </message>
        <message>
            <source>Le serveur VornFiles a peut-être déjà appliqué vos modifications : il n'a pas encore dit ce qu'il en a fait. Si vous quittez maintenant, vous ne le saurez pas ; en rouvrant le document, vous verrez ses destinataires et ses options tels que le serveur les détient. Voulez-vous quitter ?</source>
            <translation>Le serveur VornFiles a peut-être déjà appliqué vos modifications : il n'a pas encore dit ce qu'il en a fait. Si vous quittez maintenant, vous ne le saurez pas ; en rouvrant le document, vous verrez ses destinataires et ses options tels que le serveur les détient. Voulez-vous quitter ?</translation>
        </message>
        <message>
            <source>Si vous quittez maintenant, les modifications des destinataires et des options que vous n'avez pas validées seront perdues ; le document envoyé reste tel quel. Voulez-vous quitter ?</source>
            <translation>Si vous quittez maintenant, les modifications des destinataires et des options que vous n'avez pas validées seront perdues ; le document envoyé reste tel quel. Voulez-vous quitter ?</translation>
        </message>
        <message>
            <source>Etes-vous sûr de vouloir quitter ?</source>
            <translation>Etes-vous sûr de vouloir quitter ?</translation>
        </message>
        <message>
            <source>Oui</source>
            <translation>Oui</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Le serveur VornFiles a peut-être reçu vos modifications : sa réponse n'est pas parvenue et il n'a pas pu être interrogé. Une nouvelle mise à jour lui demande d'abord s'il les a reçues, sans les envoyer une seconde fois.</source>
            <translation>Le serveur VornFiles a peut-être reçu vos modifications : sa réponse n'est pas parvenue et il n'a pas pu être interrogé. Une nouvelle mise à jour lui demande d'abord s'il les a reçues, sans les envoyer une seconde fois.</translation>
        </message>
        <message>
            <source>Le document n'a pas pu être ouvert : la réponse du serveur VornFiles n'est pas parvenue. Rien n'a été modifié.</source>
            <translation>Le document n'a pas pu être ouvert : la réponse du serveur VornFiles n'est pas parvenue. Rien n'a été modifié.</translation>
        </message>
        <message>
            <source>Réessayer</source>
            <translation>Réessayer</translation>
        </message>
        <message>
            <source>Quitter</source>
            <translation>Quitter</translation>
        </message>
        <message>
            <source>Gérer « %1 »</source>
            <translation type="unfinished"></translation>
        </message>
        <message>
            <source>Le document a été modifié depuis que cette fenêtre l'a lu, dans une autre fenêtre ou sur un autre ordinateur :</source>
            <translation>Le document a été modifié depuis que cette fenêtre l'a lu, dans une autre fenêtre ou sur un autre ordinateur :</translation>
        </message>
        <message>
            <source>Vos modifications n'ont pas été envoyées. La fenêtre montre maintenant le document tel que le serveur VornFiles le détient : refaites-les si vous le souhaitez, puis mettez à jour.</source>
            <translation>Vos modifications n'ont pas été envoyées. La fenêtre montre maintenant le document tel que le serveur VornFiles le détient : refaites-les si vous le souhaitez, puis mettez à jour.</translation>
        </message>
        <message>
            <source>Ce document est déjà ouvert dans une autre fenêtre du programme : gérez-le depuis celle-ci. « Quitter » la laisse seule à le modifier ; « Ouvrir quand même » l'ouvre aussi dans celle-ci, et les modifications faites depuis l'une pourraient défaire celles de l'autre.</source>
            <translation>Ce document est déjà ouvert dans une autre fenêtre du programme : gérez-le depuis celle-ci. « Quitter » la laisse seule à le modifier ; « Ouvrir quand même » l'ouvre aussi dans celle-ci, et les modifications faites depuis l'une pourraient défaire celles de l'autre.</translation>
        </message>
        <message>
            <source>Le programme ne peut pas savoir si ce document est déjà ouvert dans une autre fenêtre : le dossier où il le note ne le lui permet pas. « Quitter » laisse une éventuelle autre fenêtre seule à le modifier ; « Ouvrir quand même » l'ouvre dans celle-ci, et les modifications faites depuis l'une pourraient défaire celles de l'autre.</source>
            <translation>Le programme ne peut pas savoir si ce document est déjà ouvert dans une autre fenêtre : le dossier où il le note ne le lui permet pas. « Quitter » laisse une éventuelle autre fenêtre seule à le modifier ; « Ouvrir quand même » l'ouvre dans celle-ci, et les modifications faites depuis l'une pourraient défaire celles de l'autre.</translation>
        </message>
        <message>
            <source>Ouvrir quand même</source>
            <translation>Ouvrir quand même</translation>
        </message>
        <message>
            <source>Le programme ne peut pas savoir si ce document est déjà ouvert dans une autre fenêtre : le dossier où il le note ne peut pas servir.

%1

« Quitter » laisse une éventuelle autre fenêtre seule à le modifier ; « Ouvrir quand même » l'ouvre dans celle-ci, et les modifications faites depuis l'une pourraient défaire celles de l'autre.</source>
            <translation>Le programme ne peut pas savoir si ce document est déjà ouvert dans une autre fenêtre : le dossier où il le note ne peut pas servir.

%1

« Quitter » laisse une éventuelle autre fenêtre seule à le modifier ; « Ouvrir quand même » l'ouvre dans celle-ci, et les modifications faites depuis l'une pourraient défaire celles de l'autre.</translation>
        </message>
        <message>
            <source>Le document a été modifié dans une autre fenêtre ou sur un autre ordinateur après votre dernière mise à jour, dont la réponse n'est pas parvenue : le serveur VornFiles ne permet pas de savoir si elle a été reçue avant ce changement. Par rapport à ce que votre mise à jour demandait, le document diffère ainsi :</source>
            <translation>Le document a été modifié dans une autre fenêtre ou sur un autre ordinateur après votre dernière mise à jour, dont la réponse n'est pas parvenue : le serveur VornFiles ne permet pas de savoir si elle a été reçue avant ce changement. Par rapport à ce que votre mise à jour demandait, le document diffère ainsi :</translation>
        </message>
        <message>
            <source>Rien de plus n'a été envoyé. La fenêtre montre maintenant le document tel que le serveur VornFiles le détient : vérifiez-le, refaites les modifications qui y manquent si vous le souhaitez, puis mettez à jour.</source>
            <translation>Rien de plus n'a été envoyé. La fenêtre montre maintenant le document tel que le serveur VornFiles le détient : vérifiez-le, refaites les modifications qui y manquent si vous le souhaitez, puis mettez à jour.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornManagerSecurity</name>
        <message>
            <source>Mise à jour en cours</source>
            <translation>Mise à jour en cours</translation>
        </message>
        <message>
            <source>OPTION(S) MISE(S) A JOUR AVEC SUCCES</source>
            <translation>OPTION(S) MISE(S) A JOUR AVEC SUCCES</translation>
        </message>
        <message>
            <source>Gestion du document</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>kestrane::VornOptionEditor</name>
        <message>
            <source>Réinitialiser la configuration par défaut</source>
            <translation>Réinitialiser la configuration par défaut</translation>
        </message>
        <message>
            <source>Gras</source>
            <translation>Gras</translation>
        </message>
        <message>
            <source>Italique</source>
            <translation>Italique</translation>
        </message>
        <message>
            <source>Souligné</source>
            <translation>Souligné</translation>
        </message>
        <message>
            <source>En haut à gauche</source>
            <translation>En haut à gauche</translation>
        </message>
        <message>
            <source>En haut au centre</source>
            <translation>En haut au centre</translation>
        </message>
        <message>
            <source>En haut à droite</source>
            <translation>En haut à droite</translation>
        </message>
        <message>
            <source>Au milieu à gauche</source>
            <translation>Au milieu à gauche</translation>
        </message>
        <message>
            <source>Au centre</source>
            <translation>Au centre</translation>
        </message>
        <message>
            <source>Au milieu à droite</source>
            <translation>Au milieu à droite</translation>
        </message>
        <message>
            <source>En bas à gauche</source>
            <translation>En bas à gauche</translation>
        </message>
        <message>
            <source>En bas au centre</source>
            <translation>En bas au centre</translation>
        </message>
        <message>
            <source>En bas à droite</source>
            <translation>En bas à droite</translation>
        </message>
        <message>
            <source>Position : %1</source>
            <translation>Position : %1</translation>
        </message>
        <message>
            <source>Police</source>
            <translation>Police</translation>
        </message>
        <message>
            <source>Taille du texte</source>
            <translation>Taille du texte</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPassStrength</name>
        <message>
            <source>Faible</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Moyenne</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Passable</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bonne</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Très bonne</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Parfaite</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>kestrane::VornPasswordMsgBox</name>
        <message>
            <source>Le service a transmis un paramètre de vérification du mot de passe invalide.
Veuillez contacter votre support.</source>
            <translation>Le service a transmis un paramètre de vérification du mot de passe invalide.
Veuillez contacter votre support.</translation>
        </message>
        <message>
            <source>Le mot de passe n'a pas pu être vérifié.
Veuillez réessayer ou contacter votre support.</source>
            <translation>Le mot de passe n'a pas pu être vérifié.
Veuillez réessayer ou contacter votre support.</translation>
        </message>
        <message>
            <source>La clé du mot de passe n'a pas pu être calculée.
Veuillez réessayer ou contacter votre support.</source>
            <translation>La clé du mot de passe n'a pas pu être calculée.
Veuillez réessayer ou contacter votre support.</translation>
        </message>
        <message>
            <source>L'erreur suivante a été rencontrée:

%1</source>
            <translation>L'erreur suivante a été rencontrée:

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
            <translation>Vous n'avez pas encore validé votre identité VornPass</translation>
        </message>
        <message>
            <source>Un e-mail vous a été transmis pour valider votre identité VornPass</source>
            <translation>Un e-mail vous a été transmis pour valider votre identité VornPass</translation>
        </message>
        <message>
            <source>Vous n'avez pas encore finalisé la création de votre compte VornFiles</source>
            <translation>Vous n'avez pas encore finalisé la création de votre compte VornFiles</translation>
        </message>
        <message>
            <source>Un e-mail vous a été transmis pour valider votre compte</source>
            <translation>Un e-mail vous a été transmis pour valider votre compte</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterContactCell</name>
        <message>
            <source>Ce contact est déjà référencé dans un autre annuaire que le vôtre, vous ne pouvez donc le rendre privé.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style="font-size:%1px; color: #6C6C6C;"&gt;%2&lt;/span&gt;&lt;span style="font-size:%1px; color:#0066A0; font-style: italic;"&gt; (Vous êtes le propriétaire)&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style="font-size:%1px; color: #6C6C6C;"&gt;%2&lt;/span&gt;&lt;span style="font-size:%1px; color:#B84A00; font-style: italic;"&gt; (L'utilisateur a supprimé son compte)&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Vous ne pouvez autoriser ce contact à partager le contenu, celui-ci ne disposant pas d'un compte VornPass</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Accusé de réception : %1</source>
            <translation>Accusé de réception : %1</translation>
        </message>
        <message>
            <source>Contact privé : %1</source>
            <translation>Contact privé : %1</translation>
        </message>
        <message>
            <source>Autoriser le partage : %1</source>
            <translation>Autoriser le partage : %1</translation>
        </message>
        <message>
            <source>Supprimer %1</source>
            <translation>Supprimer %1</translation>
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
            <translation>Réessayer</translation>
        </message>
        <message>
            <source>Quitter</source>
            <translation>Quitter</translation>
        </message>
        <message>
            <source>Si vous vous déconnectez maintenant, les destinataires, le message et les options choisis pour cet envoi seront perdus. Êtes-vous sûr de vouloir vous déconnecter ?</source>
            <translation>Si vous vous déconnectez maintenant, les destinataires, le message et les options choisis pour cet envoi seront perdus. Êtes-vous sûr de vouloir vous déconnecter ?</translation>
        </message>
        <message>
            <source>Confirmer</source>
            <translation>Confirmer</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Oui</source>
            <translation>Oui</translation>
        </message>
        <message>
            <source>Imprimé par</source>
            <translation>Imprimé par</translation>
        </message>
        <message>
            <source>Le</source>
            <translation>Le</translation>
        </message>
        <message>
            <source>Émis par</source>
            <translation>Émis par</translation>
        </message>
        <message>
            <source>Vous devez indiquer où enregistrer votre fichier VornFiles pour continuer.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Indiquer le chemin du fichier</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Quitter l'application</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Sauvegarde d'un fichier VornFiles</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Fichier VornFiles (*.vorn)</source>
            <translation>Fichier VornFiles (*.vorn)</translation>
        </message>
        <message>
            <source>Erreur lors de la protection du document par mot de passe.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Erreur de chiffrement par la clé d'un destinataire.</source>
            <translation>Erreur de chiffrement par la clé d'un destinataire.</translation>
        </message>
        <message>
            <source>Envoi du document chiffré sur la plateforme VornFiles</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Erreur lors de l'écriture du fichier VornFiles</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Envoi d'un e-mail à vos destinataires</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Impossible d'écrire le fichier </source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Mise à jour des informations pour le nouveau contenu</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Votre document a été envoyé. Voulez-vous quitter ?</source>
            <translation>Votre document a été envoyé. Voulez-vous quitter ?</translation>
        </message>
        <message>
            <source>L'envoi de votre document est en cours. Si vous quittez maintenant, il sera interrompu, le document ne sera pas envoyé et la tâche d'impression sera supprimée. Voulez-vous quitter ?</source>
            <translation>L'envoi de votre document est en cours. Si vous quittez maintenant, il sera interrompu, le document ne sera pas envoyé et la tâche d'impression sera supprimée. Voulez-vous quitter ?</translation>
        </message>
        <message>
            <source>Si vous quittez maintenant, le document ne sera pas envoyé et la tâche d'impression sera supprimée. Voulez-vous quitter ?</source>
            <translation>Si vous quittez maintenant, le document ne sera pas envoyé et la tâche d'impression sera supprimée. Voulez-vous quitter ?</translation>
        </message>
        <message>
            <source>Si vous quittez maintenant, le document ne sera pas envoyé ; la tâche d'impression est conservée et sera reprise au prochain lancement. Voulez-vous quitter ?</source>
            <translation>Si vous quittez maintenant, le document ne sera pas envoyé ; la tâche d'impression est conservée et sera reprise au prochain lancement. Voulez-vous quitter ?</translation>
        </message>
        <message>
            <source>Ces fichiers de la tâche d'impression n'ont pas pu être supprimés du dossier d'impression, où le document reste lisible en clair ; la tâche ne sera pas envoyée une seconde fois. Supprimez-les ou contactez votre support :
%1</source>
            <translation>Ces fichiers de la tâche d'impression n'ont pas pu être supprimés du dossier d'impression, où le document reste lisible en clair ; la tâche ne sera pas envoyée une seconde fois. Supprimez-les ou contactez votre support :
%1</translation>
        </message>
        <message>
            <source>le filigrane</source>
            <translation>le filigrane</translation>
        </message>
        <message>
            <source>les mentions à l'impression</source>
            <translation>les mentions à l'impression</translation>
        </message>
        <message>
            <source>l'option « Gêner la capture »</source>
            <translation>l'option « Gêner la capture »</translation>
        </message>
        <message>
            <source>la qualité d'image</source>
            <translation>la qualité d'image</translation>
        </message>
        <message>
            <source>Le document « %1 » a déjà été envoyé : le serveur VornFiles l'a reçu avant que le programme ne soit interrompu. La tâche d'impression est supprimée.</source>
            <translation>Le document « %1 » a déjà été envoyé : le serveur VornFiles l'a reçu avant que le programme ne soit interrompu. La tâche d'impression est supprimée.</translation>
        </message>
        <message>
            <source>Le serveur VornFiles a peut-être reçu votre document. Si vous quittez maintenant, la tâche d'impression est conservée et le serveur sera interrogé au prochain lancement, avant tout nouvel envoi. Voulez-vous quitter ?</source>
            <translation>Le serveur VornFiles a peut-être reçu votre document. Si vous quittez maintenant, la tâche d'impression est conservée et le serveur sera interrogé au prochain lancement, avant tout nouvel envoi. Voulez-vous quitter ?</translation>
        </message>
        <message>
            <source>Erreur lors de l'écriture dans le dossier d'impression : le document n'a pas été envoyé.</source>
            <translation>Erreur lors de l'écriture dans le dossier d'impression : le document n'a pas été envoyé.</translation>
        </message>
        <message>
            <source>Le serveur VornFiles a peut-être reçu votre document : sa réponse n'est pas parvenue et il n'a pas pu être interrogé. « Réessayer » lui demande d'abord s'il l'a reçu, sans l'envoyer une seconde fois. Si vous quittez, la tâche d'impression est conservée et le serveur sera interrogé au prochain lancement.</source>
            <translation>Le serveur VornFiles a peut-être reçu votre document : sa réponse n'est pas parvenue et il n'a pas pu être interrogé. « Réessayer » lui demande d'abord s'il l'a reçu, sans l'envoyer une seconde fois. Si vous quittez, la tâche d'impression est conservée et le serveur sera interrogé au prochain lancement.</translation>
        </message>
        <message>
            <source>Plus tard</source>
            <translation>Plus tard</translation>
        </message>
        <message>
            <source>Abandonner</source>
            <translation>Abandonner</translation>
        </message>
        <message>
            <source>Envoyer quand même</source>
            <translation>Envoyer quand même</translation>
        </message>
        <message>
            <source>Le programme a été interrompu pendant l'envoi du document « %1 » et le serveur VornFiles n'a pas pu être interrogé : le document a peut-être déjà été envoyé. « Réessayer » l'interroge de nouveau ; « Plus tard » conserve la tâche d'impression pour un prochain lancement et passe aux documents suivants ; « Abandonner » la supprime.</source>
            <translation>Le programme a été interrompu pendant l'envoi du document « %1 » et le serveur VornFiles n'a pas pu être interrogé : le document a peut-être déjà été envoyé. « Réessayer » l'interroge de nouveau ; « Plus tard » conserve la tâche d'impression pour un prochain lancement et passe aux documents suivants ; « Abandonner » la supprime.</translation>
        </message>
        <message>
            <source>Le programme a été interrompu pendant l'envoi du document « %1 » avec le compte « %2 » : ce compte l'a peut-être déjà envoyé, et lui seul peut demander au serveur VornFiles s'il l'a reçu. « Plus tard » conserve la tâche d'impression pour un lancement avec ce compte et passe aux documents suivants ; « Envoyer quand même » l'envoie avec votre compte, et ses destinataires pourraient le recevoir deux fois ; « Abandonner » la supprime.</source>
            <translation>Le programme a été interrompu pendant l'envoi du document « %1 » avec le compte « %2 » : ce compte l'a peut-être déjà envoyé, et lui seul peut demander au serveur VornFiles s'il l'a reçu. « Plus tard » conserve la tâche d'impression pour un lancement avec ce compte et passe aux documents suivants ; « Envoyer quand même » l'envoie avec votre compte, et ses destinataires pourraient le recevoir deux fois ; « Abandonner » la supprime.</translation>
        </message>
        <message>
            <source>Le document « %1 » a peut-être déjà été envoyé à ses destinataires. Si vous abandonnez la tâche d'impression, elle est supprimée et le programme ne pourra plus demander au serveur VornFiles s'il l'a reçu ; pour l'envoyer, il faudra l'imprimer de nouveau. Voulez-vous l'abandonner ?</source>
            <translation>Le document « %1 » a peut-être déjà été envoyé à ses destinataires. Si vous abandonnez la tâche d'impression, elle est supprimée et le programme ne pourra plus demander au serveur VornFiles s'il l'a reçu ; pour l'envoyer, il faudra l'imprimer de nouveau. Voulez-vous l'abandonner ?</translation>
        </message>
        <message>
            <source>Le document a été modifié depuis que vous l'avez choisi, dans une autre fenêtre ou sur un autre ordinateur :</source>
            <translation>Le document a été modifié depuis que vous l'avez choisi, dans une autre fenêtre ou sur un autre ordinateur :</translation>
        </message>
        <message>
            <source>Vos propres modifications n'ont pas été envoyées et les étapes ne les montrent plus (refaites-les si vous le souhaitez) :</source>
            <translation>Vos propres modifications n'ont pas été envoyées et les étapes ne les montrent plus (refaites-les si vous le souhaitez) :</translation>
        </message>
        <message>
            <source>Le profil « %1 » n'est plus appliqué à cet envoi.</source>
            <translation>Le profil « %1 » n'est plus appliqué à cet envoi.</translation>
        </message>
        <message>
            <source>Votre document n'a pas été envoyé. Les étapes montrent maintenant le document tel que le serveur VornFiles le détient : vérifiez ses destinataires et ses options, puis envoyez-le.</source>
            <translation>Votre document n'a pas été envoyé. Les étapes montrent maintenant le document tel que le serveur VornFiles le détient : vérifiez ses destinataires et ses options, puis envoyez-le.</translation>
        </message>
        <message>
            <source>Votre document n'a pas été envoyé, et le document tel que le serveur VornFiles le détient maintenant n'a pas pu être préparé :
%1</source>
            <translation>Votre document n'a pas été envoyé, et le document tel que le serveur VornFiles le détient maintenant n'a pas pu être préparé :
%1</translation>
        </message>
        <message>
            <source>Le document « %1 », dont l'envoi a été interrompu lors d'un lancement précédent, n'a pas été reçu par le serveur VornFiles : vous pouvez l'envoyer maintenant.</source>
            <translation>Le document « %1 », dont l'envoi a été interrompu lors d'un lancement précédent, n'a pas été reçu par le serveur VornFiles : vous pouvez l'envoyer maintenant.</translation>
        </message>
        <message>
            <source>Le programme a été interrompu pendant l'envoi du document « %1 ». Le serveur VornFiles a répondu, mais le document qu'il détient a été modifié depuis, dans une autre fenêtre ou sur un autre ordinateur : on ne peut pas savoir si cet envoi a été reçu avant ce changement. « Réessayer » l'interroge de nouveau ; « Plus tard » conserve la tâche d'impression pour un prochain lancement et passe aux documents suivants ; « Abandonner » la supprime.</source>
            <translation>Le programme a été interrompu pendant l'envoi du document « %1 ». Le serveur VornFiles a répondu, mais le document qu'il détient a été modifié depuis, dans une autre fenêtre ou sur un autre ordinateur : on ne peut pas savoir si cet envoi a été reçu avant ce changement. « Réessayer » l'interroge de nouveau ; « Plus tard » conserve la tâche d'impression pour un prochain lancement et passe aux documents suivants ; « Abandonner » la supprime.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterConverter</name>
        <message>
            <source>Conversion du document</source>
            <translation>Conversion du document</translation>
        </message>
        <message>
            <source>Chiffrement local de votre document</source>
            <translation>Chiffrement local de votre document</translation>
        </message>
        <message>
            <source>Le document à imprimer ne peut pas être converti : le fichier « %1 » est inutilisable (%2).
Vérifiez ce fichier ou contactez votre support.</source>
            <translation>Le document à imprimer ne peut pas être converti : le fichier « %1 » est inutilisable (%2).
Vérifiez ce fichier ou contactez votre support.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterEnlistment</name>
        <message>
            <source>Vous avez saisi un contact sans confirmer son ajout à la liste. Êtes-vous sûr de vouloir continuer ?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Vous n'avez spécifié aucun contact à qui partager le document. Êtes-vous sûr de vouloir continuer ?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Protection des destinataires sans compte</source>
            <translation>Protection des destinataires sans compte</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterInfoFilter</name>
        <message>
            <source>Aucun</source>
            <translation>Aucun</translation>
        </message>
        <message>
            <source>Rectangle centré</source>
            <translation>Rectangle centré</translation>
        </message>
        <message>
            <source>Bande horizontale</source>
            <translation>Bande horizontale</translation>
        </message>
        <message>
            <source>Bande horizontale doublée</source>
            <translation>Bande horizontale doublée</translation>
        </message>
        <message>
            <source>Bande verticale</source>
            <translation>Bande verticale</translation>
        </message>
        <message>
            <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style="font-size:%1px;"&gt;Ces informations seront affichées sur le VornFiles Reader, au premier plan du document. Elles permettent de gêner d'éventuelles captures d'écran ou photographies du document à l'insu du lecteur.&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</source>
            <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style="font-size:%1px;"&gt;Ces informations seront affichées sur le VornFiles Reader, au premier plan du document. Elles permettent de gêner d'éventuelles captures d'écran ou photographies du document à l'insu du lecteur.&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</translation>
        </message>
        <message>
            <source>Couleur du fond : blanc</source>
            <translation>Couleur du fond : blanc</translation>
        </message>
        <message>
            <source>Couleur du fond : noir</source>
            <translation>Couleur du fond : noir</translation>
        </message>
        <message>
            <source>Couleur du texte : blanc</source>
            <translation>Couleur du texte : blanc</translation>
        </message>
        <message>
            <source>Couleur du texte : noir</source>
            <translation>Couleur du texte : noir</translation>
        </message>
        <message>
            <source>Les informations à afficher, leurs couleurs et leur opacité sont disponibles après cette liste.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Les informations à afficher, leurs couleurs et leur opacité ne sont plus disponibles.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterLogin</name>
        <message>
            <source>Veuillez saisir votre identifiant.</source>
            <translation>Veuillez saisir votre identifiant.</translation>
        </message>
        <message>
            <source>Veuillez saisir votre identifiant et votre mot de passe.</source>
            <translation>Veuillez saisir votre identifiant et votre mot de passe.</translation>
        </message>
        <message>
            <source>Veuillez saisir votre mot de passe.</source>
            <translation>Veuillez saisir votre mot de passe.</translation>
        </message>
        <message>
            <source>Veuillez saisir une adresse e-mail valide.</source>
            <translation>Veuillez saisir une adresse e-mail valide.</translation>
        </message>
        <message>
            <source>avec votre compte vornPASS</source>
            <translation>avec votre compte vornPASS</translation>
        </message>
        <message>
            <source>Vos paramètres ne seront pas conservés : le trousseau de clés de la session est absent ou verrouillé.</source>
            <translation>Vos paramètres ne seront pas conservés : le trousseau de clés de la session est absent ou verrouillé.</translation>
        </message>
        <message>
            <source>RÉESSAYER</source>
            <translation>RÉESSAYER</translation>
        </message>
        <message>
            <source>Fermer le message</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>L'adresse e-mail de votre compte vornPASS</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Le mot de passe de votre compte vornPASS</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterModify</name>
        <message>
            <source>Aucun document n'est associé à votre compte.</source>
            <translation>Aucun document n'est associé à votre compte.</translation>
        </message>
        <message>
            <source>Mettre à jour le document « %1 » reprend ses destinataires et ses options, et remplace ce que vous avez choisi vous-même pour cet envoi : %2. Voulez-vous mettre à jour ce document ?</source>
            <translation>Mettre à jour le document « %1 » reprend ses destinataires et ses options, et remplace ce que vous avez choisi vous-même pour cet envoi : %2. Voulez-vous mettre à jour ce document ?</translation>
        </message>
        <message>
            <source>Confirmer</source>
            <translation>Confirmer</translation>
        </message>
        <message>
            <source>Liste filtrée sur « %1 » : aucun document sur %2. Effacez le filtre pour voir toute la liste.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Liste filtrée sur « %1 » : %2 document(s) sur %3. Effacez le filtre pour voir toute la liste.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterOutputs</name>
        <message>
            <source>Réessayer</source>
            <translation>Réessayer</translation>
        </message>
        <message>
            <source>Quitter</source>
            <translation>Quitter</translation>
        </message>
        <message>
            <source>Fichier VornFiles (*.vorn)</source>
            <translation>Fichier VornFiles (*.vorn)</translation>
        </message>
        <message>
            <source>Sauvegarde d'une copie</source>
            <translation>Sauvegarde d'une copie</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors de la sauvegarde du fichier</source>
            <translation>Une erreur est survenue lors de la sauvegarde du fichier</translation>
        </message>
        <message>
            <source>Votre envoi dépasse la taille permise par l'offre gratuite.</source>
            <translation>Votre envoi dépasse la taille permise par l'offre gratuite.</translation>
        </message>
        <message>
            <source>Votre envoi dépasse la taille permise pour votre compte.</source>
            <translation>Votre envoi dépasse la taille permise pour votre compte.</translation>
        </message>
        <message>
            <source>Vous pouvez enregistrer la copie du fichier chiffré au format .vorn (VornFiles).

Installer VornFiles Reader pour pouvoir le consulter sur votre poste.</source>
            <translation>Vous pouvez enregistrer la copie du fichier chiffré au format .vorn (VornFiles).

Installer VornFiles Reader pour pouvoir le consulter sur votre poste.</translation>
        </message>
        <message>
            <source>Vous êtes limité à %1 dans le cadre de l'offre gratuite.</source>
            <translation>Vous êtes limité à %1 dans le cadre de l'offre gratuite.</translation>
        </message>
        <message>
            <source>Vous êtes limité à %1 maximum par envoi.</source>
            <translation>Vous êtes limité à %1 maximum par envoi.</translation>
        </message>
        <message>
            <source>Copie enregistrée : %1</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterPeriod</name>
        <message>
            <source>La fin de la période de consultation doit suivre son début.</source>
            <translation>La fin de la période de consultation doit suivre son début.</translation>
        </message>
        <message>
            <source>La programmation de l’heure se fait manuellement après saisie de la date.
Modifiez-la directement en positionnant votre curseur sur le chiffre à modifier.</source>
            <translation>La programmation de l’heure se fait manuellement après saisie de la date.
Modifiez-la directement en positionnant votre curseur sur le chiffre à modifier.</translation>
        </message>
        <message>
            <source>dd/MM/yyyy - HH'h'mm</source>
            <comment>date and time format of the period fields</comment>
            <translation>dd/MM/yyyy - HH'h'mm</translation>
        </message>
        <message>
            <source>Supprimer la période</source>
            <translation>Supprimer la période</translation>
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
            <translation type="unfinished" />
        </message>
        <message>
            <source>En savoir plus sur le transfert sécurisé</source>
            <translation type="unfinished" />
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
            <translation>Sélection du script de configuration</translation>
        </message>
        <message>
            <source>Fichier PAC (*.pac)</source>
            <translation>Fichier PAC (*.pac)</translation>
        </message>
        <message>
            <source>L'adresse du serveur VornFiles doit commencer par https:// (http:// n'est accepté que pour un serveur de cet ordinateur).
Veuillez corriger l'adresse.</source>
            <translation>L'adresse du serveur VornFiles doit commencer par https:// (http:// n'est accepté que pour un serveur de cet ordinateur).
Veuillez corriger l'adresse.</translation>
        </message>
        <message>
            <source>Le serveur proxy nécessite un mot de passe : veuillez saisir aussi le nom d'utilisateur.</source>
            <translation>Le serveur proxy nécessite un mot de passe : veuillez saisir aussi le nom d'utilisateur.</translation>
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
            <translation>Ces options sont accessibles uniquement à la création du document</translation>
        </message>
        <message>
            <source>Cette option vous permet d'afficher les informations d'un utilisateur à l'écran lors de la consultation du document afin de gêner d'éventuelles captures d'écran</source>
            <translation>Cette option vous permet d'afficher les informations d'un utilisateur à l'écran lors de la consultation du document afin de gêner d'éventuelles captures d'écran</translation>
        </message>
        <message>
            <source>Cette option vous permet d'apposer un filigrane image ou texte sur vos documents, visible à l'écran comme à l'impression</source>
            <translation>Cette option vous permet d'apposer un filigrane image ou texte sur vos documents, visible à l'écran comme à l'impression</translation>
        </message>
        <message>
            <source>Cette option vous permet d'apposer un texte personnalisé ainsi qu'un horodatage visible uniquement à l'impression du document</source>
            <translation>Cette option vous permet d'apposer un texte personnalisé ainsi qu'un horodatage visible uniquement à l'impression du document</translation>
        </message>
        <message>
            <source>Cette option vous permet de restreindre la consultation de votre fichier à une période donnée</source>
            <translation>Cette option vous permet de restreindre la consultation de votre fichier à une période donnée</translation>
        </message>
        <message>
            <source>Contactez votre administrateur pour gérer cette option</source>
            <translation>Contactez votre administrateur pour gérer cette option</translation>
        </message>
        <message>
            <source>En cochant cette option, vous empêcherez le contenu d'être envoyé sur le serveur. Vous devrez alors le fournir à vos destinataires par vos propres moyens.</source>
            <translation>En cochant cette option, vous empêcherez le contenu d'être envoyé sur le serveur. Vous devrez alors le fournir à vos destinataires par vos propres moyens.</translation>
        </message>
        <message>
            <source>L'ajout de mots-clés vous permettra de retrouver plus aisément vos documents dans le back-office depuis le moteur de recherche dédié</source>
            <translation>L'ajout de mots-clés vous permettra de retrouver plus aisément vos documents dans le back-office depuis le moteur de recherche dédié</translation>
        </message>
        <message>
            <source>Vos destinataires ne pourront pas imprimer le fichier depuis VornFiles Reader</source>
            <translation>Vos destinataires ne pourront pas imprimer le fichier depuis VornFiles Reader</translation>
        </message>
        <message>
            <source>Vos destinataires ne pourront pas télécharger le fichier depuis VornFiles Reader</source>
            <translation>Vos destinataires ne pourront pas télécharger le fichier depuis VornFiles Reader</translation>
        </message>
        <message>
            <source>Personnaliser : %1</source>
            <translation>Personnaliser : %1</translation>
        </message>
        <message>
            <source>Les images du document sont ramenées à cette résolution avant l'envoi : plus elle est élevée, plus elles sont nettes et plus le document est lourd</source>
            <translation>Les images du document sont ramenées à cette résolution avant l'envoi : plus elle est élevée, plus elles sont nettes et plus le document est lourd</translation>
        </message>
        <message>
            <source>Personnaliser : %1 (%2)</source>
            <translation>Personnaliser : %1 (%2)</translation>
        </message>
        <message>
            <source>En cochant cette option, vos destinataires seront prévenus de ce partage par un e-mail du serveur VornFiles. Le contenu ne leur est pas envoyé pour autant : vous devrez toujours le leur fournir par vos propres moyens.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterSelectFile</name>
        <message>
            <source>Modifier un autre document</source>
            <translation>Modifier un autre document</translation>
        </message>
        <message>
            <source>Vos correspondants sont notifiés par e-mail en cas de mise à jour d'un document et peuvent consulter directement la nouvelle version. Vous pouvez également mettre à jour le nom d'un document transmis.</source>
            <translation>Vos correspondants sont notifiés par e-mail en cas de mise à jour d'un document et peuvent consulter directement la nouvelle version. Vous pouvez également mettre à jour le nom d'un document transmis.</translation>
        </message>
        <message>
            <source>Ne plus mettre à jour ce document remet cet envoi à son état de départ et remplace ce que vous avez choisi vous-même : %1. Voulez-vous continuer ?</source>
            <translation>Ne plus mettre à jour ce document remet cet envoi à son état de départ et remplace ce que vous avez choisi vous-même : %1. Voulez-vous continuer ?</translation>
        </message>
        <message>
            <source>Confirmer</source>
            <translation>Confirmer</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterTags</name>
        <message>
            <source>Vous avez saisi un mot-clé sans confirmer son ajout à la liste : il ne sera pas enregistré. Êtes-vous sûr de vouloir continuer ?</source>
            <translation>Vous avez saisi un mot-clé sans confirmer son ajout à la liste : il ne sera pas enregistré. Êtes-vous sûr de vouloir continuer ?</translation>
        </message>
        <message>
            <source>Confirmer</source>
            <translation>Confirmer</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Mot-clé ajouté : %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ce mot-clé est déjà dans la liste : %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Mot-clé retiré : %1</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterTextPrint</name>
        <message>
            <source>Petit</source>
            <translation>Petit</translation>
        </message>
        <message>
            <source>Moyen</source>
            <translation>Moyen</translation>
        </message>
        <message>
            <source>Grand</source>
            <translation>Grand</translation>
        </message>
        <message>
            <source>Horizontale</source>
            <translation>Horizontale</translation>
        </message>
        <message>
            <source>Verticale</source>
            <translation>Verticale</translation>
        </message>
        <message>
            <source>Couleur du texte</source>
            <translation>Couleur du texte</translation>
        </message>
        <message>
            <source>Couleur de fond</source>
            <translation>Couleur de fond</translation>
        </message>
        <message>
            <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style="font-size:%1px;"&gt;Les mentions Date, Utilisateur, Société sont automatiquement référencées. Vous pouvez cependant personnaliser les textes qui précèdent ces mentions. Ces mentions sont visibles uniquement à l'impression du document.&lt;/span&gt;&lt;br/&gt;&lt;span style="font-size:%2px;"&gt;Ex : Émis par (Nom de la société). Imprimé par (Utilisateur ou UUID). Le (Date).&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</source>
            <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style="font-size:%1px;"&gt;Les mentions Date, Utilisateur, Société sont automatiquement référencées. Vous pouvez cependant personnaliser les textes qui précèdent ces mentions. Ces mentions sont visibles uniquement à l'impression du document.&lt;/span&gt;&lt;br/&gt;&lt;span style="font-size:%2px;"&gt;Ex : Émis par (Nom de la société). Imprimé par (Utilisateur ou UUID). Le (Date).&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</translation>
        </message>
        <message>
            <source>Vérifiez que votre texte n'est pas hors-champ.</source>
            <translation>Vérifiez que votre texte n'est pas hors-champ.</translation>
        </message>
        <message>
            <source>L'aperçu est là à titre indicatif. Suivant la taille de votre document, le rendu peut être différent.</source>
            <translation>L'aperçu est là à titre indicatif. Suivant la taille de votre document, le rendu peut être différent.</translation>
        </message>
        <message>
            <source>Opacité du texte</source>
            <translation>Opacité du texte</translation>
        </message>
        <message>
            <source>Opacité de l'arrière-plan</source>
            <translation>Opacité de l'arrière-plan</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterWatermark</name>
        <message>
            <source>Horizontale</source>
            <translation>Horizontale</translation>
        </message>
        <message>
            <source>Verticale</source>
            <translation>Verticale</translation>
        </message>
        <message>
            <source>Diagonale</source>
            <translation>Diagonale</translation>
        </message>
        <message>
            <source>Petit</source>
            <translation>Petit</translation>
        </message>
        <message>
            <source>Moyen</source>
            <translation>Moyen</translation>
        </message>
        <message>
            <source>Grand</source>
            <translation>Grand</translation>
        </message>
        <message>
            <source>Image par défaut</source>
            <translation>Image par défaut</translation>
        </message>
        <message>
            <source>Couleur du filigrane</source>
            <translation>Couleur du filigrane</translation>
        </message>
        <message>
            <source>Sélection de l'image pour le filigrane</source>
            <translation>Sélection de l'image pour le filigrane</translation>
        </message>
        <message>
            <source>Fichier image (*.jpg *.png *.svg)</source>
            <translation>Fichier image (*.jpg *.png *.svg)</translation>
        </message>
        <message>
            <source>Ce fichier n'est pas une image utilisable : choisissez une image png, jpg ou svg de %1 au plus.</source>
            <translation>Ce fichier n'est pas une image utilisable : choisissez une image png, jpg ou svg de %1 au plus.</translation>
        </message>
        <message>
            <source>L'image est obligatoire</source>
            <translation>L'image est obligatoire</translation>
        </message>
        <message>
            <source>Le fichier indiqué pour l'image n'est pas accessible.</source>
            <translation>Le fichier indiqué pour l'image n'est pas accessible.</translation>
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
            <translation>Se déconnecter</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornProfileList</name>
        <message>
            <source>Sélectionner un profil</source>
            <translation>Sélectionner un profil</translation>
        </message>
        <message>
            <source>Aucun profil</source>
            <translation>Aucun profil</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors du chargement du profil :
</source>
            <translation>Une erreur est survenue lors du chargement du profil :
</translation>
        </message>
        <message>
            <source>La suppression du profil a été effectuée</source>
            <translation>La suppression du profil a été effectuée</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors de la suppression du profil :
</source>
            <translation>Une erreur est survenue lors de la suppression du profil :
</translation>
        </message>
        <message>
            <source>Appliquer</source>
            <translation>Appliquer</translation>
        </message>
        <message>
            <source>Confirmer</source>
            <translation>Confirmer</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Appliquer le profil « %1 » remplace ce que vous avez choisi vous-même pour cet envoi : %2. Voulez-vous appliquer ce profil ?</source>
            <translation>Appliquer le profil « %1 » remplace ce que vous avez choisi vous-même pour cet envoi : %2. Voulez-vous appliquer ce profil ?</translation>
        </message>
        <message>
            <source>Ne plus appliquer de profil remet cet envoi à son état de départ et remplace ce que vous avez choisi vous-même : %1. Voulez-vous continuer ?</source>
            <translation>Ne plus appliquer de profil remet cet envoi à son état de départ et remplace ce que vous avez choisi vous-même : %1. Voulez-vous continuer ?</translation>
        </message>
        <message>
            <source>Profil d'envoi</source>
            <translation>Profil d'envoi</translation>
        </message>
        <message>
            <source>Supprimer le profil « %1 »</source>
            <translation>Supprimer le profil « %1 »</translation>
        </message>
        <message>
            <source>Profil « %1 » appliqué à cet envoi.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Plus aucun profil n'est appliqué à cet envoi.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>« %1 » n'a pas été appliqué : Entrée sur la liste applique le choix affiché.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>kestrane::VornSaveProfile</name>
        <message>
            <source>(sans titre)</source>
            <translation>(sans titre)</translation>
        </message>
        <message>
            <source>Le profil a été correctement enregistré</source>
            <translation>Le profil a été correctement enregistré</translation>
        </message>
        <message>
            <source>Un profil vous permet d'enregistrer une liste de correspondants et des options de document (téléchargement, impression, filigrane, mentions à l'impression, gêne à la capture). Vous pourrez ainsi sélectionner le profil lors de vos prochaines impressions ou transferts afin de réutiliser les paramètres définis.</source>
            <translation>Un profil vous permet d'enregistrer une liste de correspondants et des options de document (téléchargement, impression, filigrane, mentions à l'impression, gêne à la capture). Vous pourrez ainsi sélectionner le profil lors de vos prochaines impressions ou transferts afin de réutiliser les paramètres définis.</translation>
        </message>
        <message>
            <source>Êtes-vous certain de vouloir supprimer le profil « %1 » ?</source>
            <translation>Êtes-vous certain de vouloir supprimer le profil « %1 » ?</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornSharedAccountLogin</name>
        <message>
            <source>Code TOTP :</source>
            <translation>Code TOTP :</translation>
        </message>
        <message>
            <source>Mot de passe :</source>
            <translation>Mot de passe :</translation>
        </message>
        <message>
            <source>Veuillez choisir un utilisateur.</source>
            <translation>Veuillez choisir un utilisateur.</translation>
        </message>
        <message>
            <source>Le mot de passe n'a pas pu être vérifié.
Veuillez réessayer ou contacter votre support.</source>
            <translation>Le mot de passe n'a pas pu être vérifié.
Veuillez réessayer ou contacter votre support.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornTransferController</name>
        <message>
            <source>VornFiles Transfer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>VornFiles Transfer - </source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Si vous vous déconnectez maintenant, les destinataires et le message de ce transfert seront perdus ; vos fichiers restent sur votre disque. Êtes-vous sûr de vouloir vous déconnecter ?</source>
            <translation>Si vous vous déconnectez maintenant, les destinataires et le message de ce transfert seront perdus ; vos fichiers restent sur votre disque. Êtes-vous sûr de vouloir vous déconnecter ?</translation>
        </message>
        <message>
            <source>Confirmer</source>
            <translation>Confirmer</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Si vous quittez maintenant, le transfert ne sera pas envoyé ; vos fichiers restent sur votre disque. Voulez-vous quitter ?</source>
            <translation>Si vous quittez maintenant, le transfert ne sera pas envoyé ; vos fichiers restent sur votre disque. Voulez-vous quitter ?</translation>
        </message>
        <message>
            <source>Oui</source>
            <translation>Oui</translation>
        </message>
        <message>
            <source>Le fichier à inclure dans le transfert n'est pas accessible.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Un ou plusieurs fichiers à inclure dans le transfert ne sont pas accessibles.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Un ou plusieurs fichiers à inclure dépassent le poids maximum autorisé par fichier (limité à %1 mo / fichier).</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ces noms ne peuvent pas être transmis : ils contiennent \, : ou un caractère de contrôle, ou un autre élément du même dossier porte déjà ce nom :
%1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ces liens mènent hors des dossiers choisis ou y reviennent ; ils ne font pas partie du transfert :
%1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Le contenu de ces dossiers n'a pas pu être lu ; ils font partie du transfert, mais vides :
%1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ces fichiers n'ont pas pu être lus (droits d'accès) ; ils ne font pas partie du transfert :
%1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ces noms ne sont pas écrits en UTF-8 valide ; ils ne font pas partie du transfert :
%1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ces chemins sont trop longs ou trop profonds pour être transmis ; ils ne font pas partie du transfert, avec leur contenu :
%1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Une erreur est survenue lors de la création du répertoire de travail</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Chiffrement local de votre fichier</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Une erreur est survenue lors de la génération de l'archive</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Une erreur est survenue lors du chiffrement de l'archive</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Erreur lors de la protection du document par mot de passe.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Erreur de chiffrement par la clé d'un destinataire.</source>
            <translation>Erreur de chiffrement par la clé d'un destinataire.</translation>
        </message>
        <message>
            <source>Envoi du fichier chiffré sur la plateforme VornFiles</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Le fichier %1 est inaccessible</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Erreur d'ouverture du fichier %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Le fichier %1 a été modifié pendant la préparation du transfert</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Une erreur est survenue pendant la signature de l'archive</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Une erreur est survenue lors de la compression du transfert, un des fichiers du transfert est inaccessible</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Une erreur est survenue lors de la compression du transfert</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Envoi d'un e-mail à vos destinataires</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Mise à jour des informations pour le nouveau contenu</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Erreur lors de l'écriture du fichier VornFiles</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Impossible d'écrire le fichier </source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Le fichier ou dossier à transférer est introuvable :
%1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ces fichiers ou dossiers à transférer sont introuvables :
%1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Le programme va se fermer. Vérifiez le chemin, puis relancez le transfert avec des fichiers ou dossiers existants.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ces éléments ne sont ni des dossiers ni des fichiers ordinaires (tube, périphérique, socket) ; ils ne font pas partie du transfert :
%1</source>
            <translation>Ces éléments ne sont ni des dossiers ni des fichiers ordinaires (tube, périphérique, socket) ; ils ne font pas partie du transfert :
%1</translation>
        </message>
        <message>
            <source>L'envoi de votre transfert est en cours. Si vous quittez maintenant, il sera interrompu et le transfert ne sera pas envoyé ; vos fichiers restent sur votre disque. Voulez-vous quitter ?</source>
            <translation>L'envoi de votre transfert est en cours. Si vous quittez maintenant, il sera interrompu et le transfert ne sera pas envoyé ; vos fichiers restent sur votre disque. Voulez-vous quitter ?</translation>
        </message>
        <message>
            <source>Votre transfert a été envoyé. Voulez-vous quitter ?</source>
            <translation>Votre transfert a été envoyé. Voulez-vous quitter ?</translation>
        </message>
        <message>
            <source>Le serveur VornFiles a peut-être reçu votre transfert, mais nul ne le sait encore. Si vous quittez maintenant, cela reste inconnu : le programme le demandera au serveur au prochain transfert de ces mêmes fichiers, avant tout nouvel envoi. Voulez-vous quitter ?</source>
            <translation>Le serveur VornFiles a peut-être reçu votre transfert, mais nul ne le sait encore. Si vous quittez maintenant, cela reste inconnu : le programme le demandera au serveur au prochain transfert de ces mêmes fichiers, avant tout nouvel envoi. Voulez-vous quitter ?</translation>
        </message>
        <message>
            <source>Erreur lors de l'écriture dans le dossier « %1 » : le transfert n'a pas été envoyé.</source>
            <translation>Erreur lors de l'écriture dans le dossier « %1 » : le transfert n'a pas été envoyé.</translation>
        </message>
        <message>
            <source>Le serveur VornFiles a peut-être reçu votre transfert : sa réponse n'est pas parvenue et il n'a pas pu être interrogé. « Réessayer » lui demande d'abord s'il l'a reçu, sans l'envoyer une seconde fois. Si vous quittez, il sera interrogé au prochain transfert de ces mêmes fichiers.</source>
            <translation>Le serveur VornFiles a peut-être reçu votre transfert : sa réponse n'est pas parvenue et il n'a pas pu être interrogé. « Réessayer » lui demande d'abord s'il l'a reçu, sans l'envoyer une seconde fois. Si vous quittez, il sera interrogé au prochain transfert de ces mêmes fichiers.</translation>
        </message>
        <message>
            <source>Le serveur VornFiles a reçu le transfert de ces fichiers qui avait été interrompu lors d'un lancement précédent : ses destinataires l'ont déjà. Voulez-vous les envoyer de nouveau ?</source>
            <translation>Le serveur VornFiles a reçu le transfert de ces fichiers qui avait été interrompu lors d'un lancement précédent : ses destinataires l'ont déjà. Voulez-vous les envoyer de nouveau ?</translation>
        </message>
        <message>
            <source>Le transfert de ces fichiers interrompu lors d'un lancement précédent n'a pas été reçu par le serveur VornFiles : vous pouvez l'envoyer maintenant.</source>
            <translation>Le transfert de ces fichiers interrompu lors d'un lancement précédent n'a pas été reçu par le serveur VornFiles : vous pouvez l'envoyer maintenant.</translation>
        </message>
        <message>
            <source>Le transfert de ces fichiers a été interrompu lors d'un lancement précédent et le serveur VornFiles n'a pas pu être interrogé : il l'a peut-être déjà reçu. « Réessayer » l'interroge de nouveau ; « Quitter » garde la question pour le prochain transfert de ces fichiers ; « Envoyer quand même » les envoie, et les destinataires pourraient les recevoir deux fois.</source>
            <translation>Le transfert de ces fichiers a été interrompu lors d'un lancement précédent et le serveur VornFiles n'a pas pu être interrogé : il l'a peut-être déjà reçu. « Réessayer » l'interroge de nouveau ; « Quitter » garde la question pour le prochain transfert de ces fichiers ; « Envoyer quand même » les envoie, et les destinataires pourraient les recevoir deux fois.</translation>
        </message>
        <message>
            <source>Le transfert de ces fichiers a été interrompu lors d'un lancement précédent avec le compte « %1 » : ce compte l'a peut-être déjà envoyé, et lui seul peut demander au serveur VornFiles s'il l'a reçu. « Quitter » garde la question pour un transfert avec ce compte ; « Envoyer quand même » les envoie avec votre compte, et les destinataires pourraient les recevoir deux fois.</source>
            <translation>Le transfert de ces fichiers a été interrompu lors d'un lancement précédent avec le compte « %1 » : ce compte l'a peut-être déjà envoyé, et lui seul peut demander au serveur VornFiles s'il l'a reçu. « Quitter » garde la question pour un transfert avec ce compte ; « Envoyer quand même » les envoie avec votre compte, et les destinataires pourraient les recevoir deux fois.</translation>
        </message>
        <message>
            <source>Le fichier « %1 », qui indique qu'un transfert de ces fichiers a été interrompu pendant que le serveur VornFiles le recevait, ne peut pas être lu (%2) : le programme ne peut donc pas savoir si ce transfert a été reçu. « Quitter » le laisse tel quel : si ce transfert n'a pas été reçu, supprimez ce fichier et relancez-le. « Envoyer quand même » envoie ces fichiers, et les destinataires pourraient les recevoir deux fois.</source>
            <translation>Le fichier « %1 », qui indique qu'un transfert de ces fichiers a été interrompu pendant que le serveur VornFiles le recevait, ne peut pas être lu (%2) : le programme ne peut donc pas savoir si ce transfert a été reçu. « Quitter » le laisse tel quel : si ce transfert n'a pas été reçu, supprimez ce fichier et relancez-le. « Envoyer quand même » envoie ces fichiers, et les destinataires pourraient les recevoir deux fois.</translation>
        </message>
        <message>
            <source>Quitter</source>
            <translation>Quitter</translation>
        </message>
        <message>
            <source>Envoyer quand même</source>
            <translation>Envoyer quand même</translation>
        </message>
        <message>
            <source>Envoyer de nouveau</source>
            <translation>Envoyer de nouveau</translation>
        </message>
        <message>
            <source>Réessayer</source>
            <translation>Réessayer</translation>
        </message>
        <message>
            <source>Ces fichiers sont en cours d'envoi depuis une autre fenêtre du programme. « Quitter » la laisse l'achever ; « Envoyer quand même » les envoie aussi depuis celle-ci, et les destinataires pourraient les recevoir deux fois.</source>
            <translation>Ces fichiers sont en cours d'envoi depuis une autre fenêtre du programme. « Quitter » la laisse l'achever ; « Envoyer quand même » les envoie aussi depuis celle-ci, et les destinataires pourraient les recevoir deux fois.</translation>
        </message>
        <message>
            <source>Ces fichiers sont en cours d'envoi depuis une autre fenêtre du programme. « Annuler » vous laisse sur cet écran sans rien envoyer ; « Envoyer quand même » les envoie aussi depuis celle-ci, et les destinataires pourraient les recevoir deux fois.</source>
            <translation>Ces fichiers sont en cours d'envoi depuis une autre fenêtre du programme. « Annuler » vous laisse sur cet écran sans rien envoyer ; « Envoyer quand même » les envoie aussi depuis celle-ci, et les destinataires pourraient les recevoir deux fois.</translation>
        </message>
        <message>
            <source>Ces fichiers ont été envoyés depuis une autre fenêtre du programme le %1. « Annuler » vous laisse sur cet écran sans rien envoyer ; « Envoyer quand même » les envoie de nouveau depuis celle-ci, et les destinataires les recevront deux fois.</source>
            <translation>Ces fichiers ont été envoyés depuis une autre fenêtre du programme le %1. « Annuler » vous laisse sur cet écran sans rien envoyer ; « Envoyer quand même » les envoie de nouveau depuis celle-ci, et les destinataires les recevront deux fois.</translation>
        </message>
        <message>
            <source>Le fichier « %1 » indique que ces fichiers ont commencé à être envoyés, dans une autre fenêtre du programme ou lors d'un lancement précédent, et le serveur VornFiles n'a pas reçu ce transfert ; mais le dossier où se trouve ce fichier ne permet pas de savoir si cet envoi est encore en cours. « Quitter » le laisse tel quel : si aucune autre fenêtre n'envoie ces fichiers, supprimez ce fichier et relancez le transfert. « Envoyer quand même » envoie ces fichiers, et les destinataires pourraient les recevoir deux fois.</source>
            <translation>Le fichier « %1 » indique que ces fichiers ont commencé à être envoyés, dans une autre fenêtre du programme ou lors d'un lancement précédent, et le serveur VornFiles n'a pas reçu ce transfert ; mais le dossier où se trouve ce fichier ne permet pas de savoir si cet envoi est encore en cours. « Quitter » le laisse tel quel : si aucune autre fenêtre n'envoie ces fichiers, supprimez ce fichier et relancez le transfert. « Envoyer quand même » envoie ces fichiers, et les destinataires pourraient les recevoir deux fois.</translation>
        </message>
        <message>
            <source>Le fichier « %1 » indique que ces fichiers ont été envoyés, dans une autre fenêtre du programme ou lors d'un lancement précédent, et le serveur VornFiles n'a pas pu être interrogé : il a peut-être reçu ce transfert, et le dossier où se trouve ce fichier ne permet pas de savoir si cet envoi est encore en cours. « Réessayer » l'interroge de nouveau. « Quitter » le laisse tel quel : si ce transfert n'a pas été reçu et qu'aucune autre fenêtre n'envoie ces fichiers, supprimez ce fichier et relancez le transfert. « Envoyer quand même » envoie ces fichiers, et les destinataires pourraient les recevoir deux fois.</source>
            <translation>Le fichier « %1 » indique que ces fichiers ont été envoyés, dans une autre fenêtre du programme ou lors d'un lancement précédent, et le serveur VornFiles n'a pas pu être interrogé : il a peut-être reçu ce transfert, et le dossier où se trouve ce fichier ne permet pas de savoir si cet envoi est encore en cours. « Réessayer » l'interroge de nouveau. « Quitter » le laisse tel quel : si ce transfert n'a pas été reçu et qu'aucune autre fenêtre n'envoie ces fichiers, supprimez ce fichier et relancez le transfert. « Envoyer quand même » envoie ces fichiers, et les destinataires pourraient les recevoir deux fois.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornTransferDetails</name>
        <message>
            <source>Sélectionnez les fichiers à ajouter à votre transfert</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Sélectionnez le répertoire à ajouter à votre transfert</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Un ou plusieurs des fichiers sélectionnés dépassent le poids maximum autorisé par fichier (limité à %1 mo / fichier).</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Le poids maximum du transfert dépasse la limite autorisée par le type de compte que vous possédez (limité à %1 mo).</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ces noms ne peuvent pas être transmis : ils contiennent \, : ou un caractère de contrôle, ou un autre élément du même dossier porte déjà ce nom :
%1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>répertoire</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>fichier</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Oui</source>
            <translation>Oui</translation>
        </message>
        <message>
            <source>Non</source>
            <translation>Non</translation>
        </message>
        <message>
            <source>Vous ne pouvez retirer ce %1 du transfert : plus aucun élément n'y serait présent.</source>
            <translation>Vous ne pouvez retirer ce %1 du transfert : plus aucun élément n'y serait présent.</translation>
        </message>
        <message>
            <source>Retirer le %1 « %2 » du transfert ? Il reste sur votre disque.</source>
            <translation>Retirer le %1 « %2 » du transfert ? Il reste sur votre disque.</translation>
        </message>
        <message>
            <source>Lecture du répertoire… Éléments trouvés : %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Répertoire « %1 » retiré du transfert.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Fichier « %1 » retiré du transfert.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>kestrane::VornTransferEnlistment</name>
        <message>
            <source>Vous avez saisi un contact sans confirmer son ajout à la liste. Êtes-vous sûr de vouloir continuer avec l'envoi ?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Vous n'avez spécifié aucun contact à qui partager ce transfert. Êtes-vous sûr de vouloir continuer ?</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>kestrane::VornTransferExceed</name>
        <message>
            <source>Vous êtes limité à %1 dans le cadre de l'offre gratuite.</source>
            <translation>Vous êtes limité à %1 dans le cadre de l'offre gratuite.</translation>
        </message>
        <message>
            <source>Vous êtes limité à %1 maximum par envoi.</source>
            <translation>Vous êtes limité à %1 maximum par envoi.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornTransferOutput</name>
        <message>
            <source>Sauvegarde d'un fichier VornFiles</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Fichier VornFiles (*.vorn)</source>
            <translation>Fichier VornFiles (*.vorn)</translation>
        </message>
        <message>
            <source>Vous devez indiquer où enregistrer votre fichier VornFiles pour continuer.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Indiquer le chemin du fichier</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Quitter l'application</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Réessayer</source>
            <translation>Réessayer</translation>
        </message>
        <message>
            <source>Quitter</source>
            <translation>Quitter</translation>
        </message>
        <message>
            <source>Vous êtes limité à %1 dans le cadre de l'offre gratuite.</source>
            <translation>Vous êtes limité à %1 dans le cadre de l'offre gratuite.</translation>
        </message>
        <message>
            <source>Vous êtes limité à %1 maximum par envoi.</source>
            <translation>Vous êtes limité à %1 maximum par envoi.</translation>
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
            <translation type="unfinished" />
        </message>
        <message>
            <source>En savoir plus sur l'impression VornFiles</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>kestrane::VornTransferSelectFile</name>
        <message>
            <source>Votre transfert inclut 1 fichier (%1).</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Votre transfert inclut %1 fichiers répartis dans un ou plusieurs répertoires (%2).</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Votre transfert inclut %1 fichiers (%2).</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cette option vous permet de compresser les fichiers de votre transfert au sein d'une archive ZIP. Vos destinataires n'auront alors que ce fichier ZIP à télécharger. Le nom du fichier ZIP se base sur le nom du transfert, hors caractères non autorisés pour les noms de fichier.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>En cochant cette option, vous empêcherez le contenu d'être envoyé sur le serveur. Vous devrez alors le fournir à vos destinataires par vos propres moyens.</source>
            <translation>En cochant cette option, vous empêcherez le contenu d'être envoyé sur le serveur. Vous devrez alors le fournir à vos destinataires par vos propres moyens.</translation>
        </message>
        <message>
            <source>En cochant cette option, vos destinataires seront prévenus de ce partage par un e-mail du serveur VornFiles. Le contenu ne leur est pas envoyé pour autant : vous devrez toujours le leur fournir par vos propres moyens.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>loaderConnexion</name>
        <message>
            <source>Connexion en cours</source>
            <translation>Connexion en cours</translation>
        </message>
    </context>
    <context>
        <name>loginScreen</name>
        <message>
            <source>Configurez le serveur proxy ?</source>
            <translation>Configurez le serveur proxy ?</translation>
        </message>
        <message>
            <source>Connectez-vous</source>
            <translation>Connectez-vous</translation>
        </message>
        <message>
            <source>avec votre compte vornPASS</source>
            <translation>avec votre compte vornPASS</translation>
        </message>
        <message>
            <source>E-mail</source>
            <translation>E-mail</translation>
        </message>
        <message>
            <source>Mot de passe</source>
            <translation>Mot de passe</translation>
        </message>
        <message>
            <source>Mot de passe oublié ?</source>
            <translation>Mot de passe oublié ?</translation>
        </message>
        <message>
            <source>SE CONNECTER</source>
            <translation>SE CONNECTER</translation>
        </message>
        <message>
            <source>Se connecter automatiquement</source>
            <translation>Se connecter automatiquement</translation>
        </message>
        <message>
            <source>CREER UN COMPTE</source>
            <translation>CREER UN COMPTE</translation>
        </message>
    </context>
    <context>
        <name>lostPwd</name>
        <message>
            <source>Mot de passe oublié</source>
            <translation>Mot de passe oublié</translation>
        </message>
        <message>
            <source>Saisissez votre adresse mail :</source>
            <translation>Saisissez votre adresse mail :</translation>
        </message>
        <message>
            <source>La réinitialisation de votre mode d'authentification nécessite de changer votre mot de passe. De ce fait, les autorisations sur vos contenus actuels seront bloquées, il vous sera nécessaire d'en redemander l'accès à leur propriétaire, ou à tout autre utilisateur apte à le faire, par la fonction de "Rétablissement des droits d'accès" </source>
            <translation>La réinitialisation de votre mode d'authentification nécessite de changer votre mot de passe. De ce fait, les autorisations sur vos contenus actuels seront bloquées, il vous sera nécessaire d'en redemander l'accès à leur propriétaire, ou à tout autre utilisateur apte à le faire, par la fonction de "Rétablissement des droits d'accès" </translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Confirmer</source>
            <translation>Confirmer</translation>
        </message>
    </context>
    <context>
        <name>managerSecurityScreen</name>
        <message>
            <source>Destinataires</source>
            <translation>Destinataires</translation>
        </message>
        <message>
            <source>Options distantes</source>
            <translation>Options distantes</translation>
        </message>
        <message>
            <source>METTRE A JOUR LES OPTIONS</source>
            <translation>METTRE A JOUR LES OPTIONS</translation>
        </message>
        <message>
            <source>QUITTER</source>
            <translation>QUITTER</translation>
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
            <translation>Ne plus afficher cet avertissement.</translation>
        </message>
        <message>
            <source>Non</source>
            <translation>Non</translation>
        </message>
        <message>
            <source>Oui</source>
            <translation>Oui</translation>
        </message>
    </context>
    <context>
        <name>modifyDocument</name>
        <message>
            <source>ANNULER</source>
            <translation>ANNULER</translation>
        </message>
        <message>
            <source>CONFIRMER</source>
            <translation>CONFIRMER</translation>
        </message>
        <message>
            <source>Créé le</source>
            <translation>Créé le</translation>
        </message>
        <message>
            <source>Filtrer par nom de document</source>
            <translation>Filtrer par nom de document</translation>
        </message>
        <message>
            <source>Modifié le</source>
            <translation>Modifié le</translation>
        </message>
        <message>
            <source>Nom du document</source>
            <translation>Nom du document</translation>
        </message>
        <message>
            <source>Sélectionner le document à modifier</source>
            <translation>Sélectionner le document à modifier</translation>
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
            <translation>Destinataires</translation>
        </message>
        <message>
            <source>Document</source>
            <translation>Document</translation>
        </message>
        <message>
            <source>En cours</source>
            <translation>En cours</translation>
        </message>
        <message>
            <source>Envoi</source>
            <translation>Envoi</translation>
        </message>
        <message>
            <source>Options</source>
            <translation>Options</translation>
        </message>
        <message>
            <source>PASSEZ A 2 GO MAINTENANT</source>
            <translation>PASSEZ A 2 GO MAINTENANT</translation>
        </message>
        <message>
            <source>QUITTER</source>
            <translation>QUITTER</translation>
        </message>
        <message>
            <source>SAUVEGARDER UNE COPIE</source>
            <translation>SAUVEGARDER UNE COPIE</translation>
        </message>
        <message>
            <source>Taille maximale de l'envoi dépassée</source>
            <translation>Taille maximale de l'envoi dépassée</translation>
        </message>
        <message>
            <source>Votre envoi a été effectué avec succès !</source>
            <translation>Votre envoi a été effectué avec succès !</translation>
        </message>
        <message>
            <source>Vous êtes limité à %1 dans le cadre de l'offre gratuite.</source>
            <translation>Vous êtes limité à %1 dans le cadre de l'offre gratuite.</translation>
        </message>
        <message>
            <source>Vous êtes limité à %1 maximum par envoi</source>
            <translation>Vous êtes limité à %1 maximum par envoi</translation>
        </message>
    </context>
    <context>
        <name>outputTransferScreen</name>
        <message>
            <source>Transfert</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Destinataires</source>
            <translation>Destinataires</translation>
        </message>
        <message>
            <source>Envoi</source>
            <translation>Envoi</translation>
        </message>
        <message>
            <source>En cours</source>
            <translation>En cours</translation>
        </message>
        <message>
            <source>Chiffrement local de votre fichier</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Votre envoi a été effectué avec succès !</source>
            <translation>Votre envoi a été effectué avec succès !</translation>
        </message>
        <message>
            <source>QUITTER</source>
            <translation>QUITTER</translation>
        </message>
        <message>
            <source>Taille maximale de l'envoi dépassée</source>
            <translation>Taille maximale de l'envoi dépassée</translation>
        </message>
        <message>
            <source>Vous êtes limité à 25 Mo dans le cadre de l'offre gratuite.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>PASSEZ A 2 GO MAINTENANT</source>
            <translation>PASSEZ A 2 GO MAINTENANT</translation>
        </message>
        <message>
            <source>Vous êtes limité à 2 Go maximum par envoi</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>periodScreen</name>
        <message>
            <source>Ajouter une période de consultation</source>
            <translation>Ajouter une période de consultation</translation>
        </message>
        <message>
            <source>Vos destinataires pourront consulter le fichier durant la période que vous aurez définie dans VornFiles Reader.</source>
            <translation>Vos destinataires pourront consulter le fichier durant la période que vous aurez définie dans VornFiles Reader.</translation>
        </message>
        <message>
            <source>Ajouter une période</source>
            <translation>Ajouter une période</translation>
        </message>
        <message>
            <source>Du</source>
            <translation>Du</translation>
        </message>
        <message>
            <source>au</source>
            <translation>au</translation>
        </message>
        <message>
            <source>ANNULER</source>
            <translation>ANNULER</translation>
        </message>
        <message>
            <source>ENREGISTRER</source>
            <translation>ENREGISTRER</translation>
        </message>
        <message>
            <source>&lt;p align="justify"&gt;Attention : La période de consultation correspond à la période pendant laquelle vos utilisateurs seront autorisés à &amp;quot;ouvrir&amp;quot; le contenu, que celui-ci soit ou non encore présent sur le serveur&lt;/p&gt;&lt;ul&gt;&lt;li align="justify"&gt;La mise en place d'une période d'une consultation n'a pas d'influence sur le temps pendant lequel le contenu sera conservé sur le serveur, ce délai est invariable en fonction du type de compte que vous possédez, et démarre à partir de la date de création du contenu.&lt;/li&gt;&lt;li align="justify"&gt;Les utilisateurs pourront télécharger le contenu à tout moment tant qu'il est disponible sur le serveur, mais ils ne pourront l'ouvrir que durant la période de consultation définie.&lt;/li&gt;&lt;li align="justify"&gt;Un contenu qui n'est plus disponible sur le serveur peut continuer à être consulté (pendant la période définie) si l'utilisateur l'a téléchargé au préalable (ou qu'une copie lui est fournie).&lt;/li&gt;&lt;li align="justify"&gt;Vous pouvez modifier la période de consultation à tout moment, à partir de la plateforme web, ou avec le VornFiles Printer (commande &amp;quot;VornFilesPrinter MANAGE fichier.vorn&amp;quot;).&lt;/li&gt;&lt;/ul&gt;</source>
            <translation>&lt;p align="justify"&gt;Attention : La période de consultation correspond à la période pendant laquelle vos utilisateurs seront autorisés à &amp;quot;ouvrir&amp;quot; le contenu, que celui-ci soit ou non encore présent sur le serveur&lt;/p&gt;&lt;ul&gt;&lt;li align="justify"&gt;La mise en place d'une période d'une consultation n'a pas d'influence sur le temps pendant lequel le contenu sera conservé sur le serveur, ce délai est invariable en fonction du type de compte que vous possédez, et démarre à partir de la date de création du contenu.&lt;/li&gt;&lt;li align="justify"&gt;Les utilisateurs pourront télécharger le contenu à tout moment tant qu'il est disponible sur le serveur, mais ils ne pourront l'ouvrir que durant la période de consultation définie.&lt;/li&gt;&lt;li align="justify"&gt;Un contenu qui n'est plus disponible sur le serveur peut continuer à être consulté (pendant la période définie) si l'utilisateur l'a téléchargé au préalable (ou qu'une copie lui est fournie).&lt;/li&gt;&lt;li align="justify"&gt;Vous pouvez modifier la période de consultation à tout moment, à partir de la plateforme web, ou avec le VornFiles Printer (commande &amp;quot;VornFilesPrinter MANAGE fichier.vorn&amp;quot;).&lt;/li&gt;&lt;/ul&gt;</translation>
        </message>
    </context>
    <context>
        <name>printPresentation</name>
        <message>
            <source>Accès au fichier en clair au format d'origine</source>
            <translation>Accès au fichier en clair au format d'origine</translation>
        </message>
        <message>
            <source>Authentification du destinataire</source>
            <translation>Authentification du destinataire</translation>
        </message>
        <message>
            <source>Consultation web sécurisée (data room virtuelle)</source>
            <translation>Consultation web sécurisée (data room virtuelle)</translation>
        </message>
        <message>
            <source>Contrôle distant de mon fichier</source>
            <translation>Contrôle distant de mon fichier</translation>
        </message>
        <message>
            <source>En savoir plus &gt;</source>
            <translation>En savoir plus &gt;</translation>
        </message>
        <message>
            <source>Envoi chiffré</source>
            <translation>Envoi chiffré</translation>
        </message>
        <message>
            <source>Fichier toujours chiffré, en lecture seule (.vorn)</source>
            <translation>Fichier toujours chiffré, en lecture seule (.vorn)</translation>
        </message>
        <message>
            <source>IMPRESSION VORNFILES</source>
            <translation>IMPRESSION VORNFILES</translation>
        </message>
        <message>
            <source>J'ai compris. Je ne souhaite pas revoir cet écran à chaque fois.</source>
            <translation>J'ai compris. Je ne souhaite pas revoir cet écran à chaque fois.</translation>
        </message>
        <message>
            <source>PASSER CETTE ETAPE</source>
            <translation>PASSER CETTE ETAPE</translation>
        </message>
        <message>
            <source>Vous avez choisi l'option</source>
            <translation>Vous avez choisi l'option</translation>
        </message>
        <message>
            <source>La commande « VornFilesPrinter TRANSFER » suivie des fichiers à envoyer vous permet de réaliser un transfert sécurisé avec VornFiles</source>
            <translation>La commande « VornFilesPrinter TRANSFER » suivie des fichiers à envoyer vous permet de réaliser un transfert sécurisé avec VornFiles</translation>
        </message>
    </context>
    <context>
        <name>printTextForm</name>
        <message>
            <source>Mentions additionnelles à l'impression</source>
            <translation>Mentions additionnelles à l'impression</translation>
        </message>
        <message>
            <source>Votre texte</source>
            <translation>Votre texte</translation>
        </message>
        <message>
            <source>Insérez un texte personnalisé</source>
            <translation>Insérez un texte personnalisé</translation>
        </message>
        <message>
            <source>Société</source>
            <translation>Société</translation>
        </message>
        <message>
            <source>Émis par</source>
            <translation>Émis par</translation>
        </message>
        <message>
            <source>32 caractères max.</source>
            <translation>32 caractères max.</translation>
        </message>
        <message>
            <source>Utilisateur</source>
            <translation>Utilisateur</translation>
        </message>
        <message>
            <source>Imprimé par</source>
            <translation>Imprimé par</translation>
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
            <translation>Le</translation>
        </message>
        <message>
            <source>Style de texte</source>
            <translation>Style de texte</translation>
        </message>
        <message>
            <source>Couleur texte</source>
            <translation>Couleur texte</translation>
        </message>
        <message>
            <source>Opacité</source>
            <translation>Opacité</translation>
        </message>
        <message>
            <source>Arrière-plan</source>
            <translation>Arrière-plan</translation>
        </message>
        <message>
            <source>Disposition</source>
            <translation>Disposition</translation>
        </message>
        <message>
            <source>Position</source>
            <translation>Position</translation>
        </message>
        <message>
            <source>Marge texte</source>
            <translation>Marge texte</translation>
        </message>
        <message>
            <source>Marge page</source>
            <translation>Marge page</translation>
        </message>
        <message>
            <source>Aperçu</source>
            <translation>Aperçu</translation>
        </message>
        <message>
            <source>CONFIGURATION
PAR DÉFAUT</source>
            <translation>CONFIGURATION
PAR DÉFAUT</translation>
        </message>
        <message>
            <source>ANNULER</source>
            <translation>ANNULER</translation>
        </message>
        <message>
            <source>ENREGISTRER</source>
            <translation>ENREGISTRER</translation>
        </message>
    </context>
    <context>
        <name>proxyScreen</name>
        <message>
            <source>Configuration du serveur proxy</source>
            <translation>Configuration du serveur proxy</translation>
        </message>
        <message>
            <source>Pas de proxy</source>
            <translation>Pas de proxy</translation>
        </message>
        <message>
            <source>Script de configuration</source>
            <translation>Script de configuration</translation>
        </message>
        <message>
            <source>Détecter automatiquement</source>
            <translation>Détecter automatiquement</translation>
        </message>
        <message>
            <source>Adresse du script</source>
            <translation>Adresse du script</translation>
        </message>
        <message>
            <source>Parcourir</source>
            <translation>Parcourir</translation>
        </message>
        <message>
            <source>Configuration manuelle</source>
            <translation>Configuration manuelle</translation>
        </message>
        <message>
            <source>Type de proxy</source>
            <translation>Type de proxy</translation>
        </message>
        <message>
            <source>Serveur</source>
            <translation>Serveur</translation>
        </message>
        <message>
            <source>Le serveur proxy nécessite un mot de passe</source>
            <translation>Le serveur proxy nécessite un mot de passe</translation>
        </message>
        <message>
            <source>Utilisateur</source>
            <translation>Utilisateur</translation>
        </message>
        <message>
            <source>Mot de passe</source>
            <translation>Mot de passe</translation>
        </message>
        <message>
            <source>Serveur VornFiles</source>
            <translation>Serveur VornFiles</translation>
        </message>
        <message>
            <source>METTRE À JOUR LES RÉGLAGES</source>
            <translation>METTRE À JOUR LES RÉGLAGES</translation>
        </message>
        <message>
            <source>Mise à jour effectuée</source>
            <translation>Mise à jour effectuée</translation>
        </message>
        <message>
            <source>POURSUIVRE</source>
            <translation>POURSUIVRE</translation>
        </message>
    </context>
    <context>
        <name>qualityScreen</name>
        <message>
            <source>Qualité d'image</source>
            <translation>Qualité d'image</translation>
        </message>
        <message>
            <source>Sélectionner une qualité d'image</source>
            <translation>Sélectionner une qualité d'image</translation>
        </message>
        <message>
            <source>Basse</source>
            <translation>Basse</translation>
        </message>
        <message>
            <source>Elevée</source>
            <translation>Elevée</translation>
        </message>
        <message>
            <source>Vous pouvez augmenter la qualité du rendu des images du document. Sachez cependant que cela jouera sur le poids du document et le temps de téléchargement de ce dernier.</source>
            <translation>Vous pouvez augmenter la qualité du rendu des images du document. Sachez cependant que cela jouera sur le poids du document et le temps de téléchargement de ce dernier.</translation>
        </message>
        <message>
            <source>ANNULER</source>
            <translation>ANNULER</translation>
        </message>
        <message>
            <source>ENREGISTRER</source>
            <translation>ENREGISTRER</translation>
        </message>
    </context>
    <context>
        <name>saveprofile</name>
        <message>
            <source>Nommez votre profil</source>
            <translation>Nommez votre profil</translation>
        </message>
        <message>
            <source>Nom du profil (sans titre)</source>
            <translation>Nom du profil (sans titre)</translation>
        </message>
        <message>
            <source>ANNULER</source>
            <translation>ANNULER</translation>
        </message>
        <message>
            <source>ENREGISTRER</source>
            <translation>ENREGISTRER</translation>
        </message>
        <message>
            <source>Un profil du même nom existe déjà. Souhaitez-vous le remplacer ?</source>
            <translation>Un profil du même nom existe déjà. Souhaitez-vous le remplacer ?</translation>
        </message>
        <message>
            <source>Êtes-vous certain de vouloir supprimer ce profil ?</source>
            <translation>Êtes-vous certain de vouloir supprimer ce profil ?</translation>
        </message>
        <message>
            <source>CONFIRMER</source>
            <translation>CONFIRMER</translation>
        </message>
    </context>
    <context>
        <name>screenshot</name>
        <message>
            <source>Choisissez les données utilisateur que vous souhaitez afficher</source>
            <translation>Choisissez les données utilisateur que vous souhaitez afficher</translation>
        </message>
        <message>
            <source>E-mail</source>
            <translation>E-mail</translation>
        </message>
        <message>
            <source>Société</source>
            <translation>Société</translation>
        </message>
        <message>
            <source>UUID</source>
            <translation>UUID</translation>
        </message>
        <message>
            <source>Adresse IP</source>
            <translation>Adresse IP</translation>
        </message>
        <message>
            <source>Système d'exploitation</source>
            <translation>Système d'exploitation</translation>
        </message>
        <message>
            <source>Choisissez une mise en forme</source>
            <translation>Choisissez une mise en forme</translation>
        </message>
        <message>
            <source>Modèle</source>
            <translation>Modèle</translation>
        </message>
        <message>
            <source>Couleur du fond</source>
            <translation>Couleur du fond</translation>
        </message>
        <message>
            <source>Opacité du fond</source>
            <translation>Opacité du fond</translation>
        </message>
        <message>
            <source>Couleur du texte</source>
            <translation>Couleur du texte</translation>
        </message>
        <message>
            <source>Opacité du texte</source>
            <translation>Opacité du texte</translation>
        </message>
        <message>
            <source>Aperçu</source>
            <translation>Aperçu</translation>
        </message>
        <message>
            <source>CONFIGURATION
PAR DÉFAUT</source>
            <translation>CONFIGURATION
PAR DÉFAUT</translation>
        </message>
        <message>
            <source>ANNULER</source>
            <translation>ANNULER</translation>
        </message>
        <message>
            <source>ENREGISTRER</source>
            <translation>ENREGISTRER</translation>
        </message>
        <message>
            <source>Gêner la capture d'écran</source>
            <translation>Gêner la capture d'écran</translation>
        </message>
    </context>
    <context>
        <name>securityScreen</name>
        <message>
            <source>Destinataires</source>
            <translation>Destinataires</translation>
        </message>
        <message>
            <source>Document</source>
            <translation>Document</translation>
        </message>
        <message>
            <source>ENVOYER</source>
            <translation>ENVOYER</translation>
        </message>
        <message>
            <source>Envoi</source>
            <translation>Envoi</translation>
        </message>
        <message>
            <source>Envoyer un mail aux destinataires</source>
            <translation>Envoyer un mail aux destinataires</translation>
        </message>
        <message>
            <source>Filigrane</source>
            <translation>Filigrane</translation>
        </message>
        <message>
            <source>Gêner la capture</source>
            <translation>Gêner la capture</translation>
        </message>
        <message>
            <source>Interdire l'impression</source>
            <translation>Interdire l'impression</translation>
        </message>
        <message>
            <source>Interdire le téléchargement</source>
            <translation>Interdire le téléchargement</translation>
        </message>
        <message>
            <source>Mentions à l'impression</source>
            <translation>Mentions à l'impression</translation>
        </message>
        <message>
            <source>Mots-clés</source>
            <translation>Mots-clés</translation>
        </message>
        <message>
            <source>Ne pas envoyer le contenu sur le serveur</source>
            <translation>Ne pas envoyer le contenu sur le serveur</translation>
        </message>
        <message>
            <source>Options</source>
            <translation>Options</translation>
        </message>
        <message>
            <source>PRECEDENT</source>
            <translation>PRECEDENT</translation>
        </message>
        <message>
            <source>Personnaliser</source>
            <translation>Personnaliser</translation>
        </message>
        <message>
            <source>Période de consultation</source>
            <translation>Période de consultation</translation>
        </message>
        <message>
            <source>Qualité d'image</source>
            <translation>Qualité d'image</translation>
        </message>
    </context>
    <context>
        <name>selectFile</name>
        <message>
            <source>ANNULER</source>
            <translation>ANNULER</translation>
        </message>
        <message>
            <source>Créé le :</source>
            <translation>Créé le :</translation>
        </message>
        <message>
            <source>Destinataires</source>
            <translation>Destinataires</translation>
        </message>
        <message>
            <source>Document</source>
            <translation>Document</translation>
        </message>
        <message>
            <source>Document sélectionné :</source>
            <translation>Document sélectionné :</translation>
        </message>
        <message>
            <source>Envoi</source>
            <translation>Envoi</translation>
        </message>
        <message>
            <source>Mettre à jour un document existant</source>
            <translation>Mettre à jour un document existant</translation>
        </message>
        <message>
            <source>Modifié le :</source>
            <translation>Modifié le :</translation>
        </message>
        <message>
            <source>NOM DU DOCUMENT</source>
            <translation>NOM DU DOCUMENT</translation>
        </message>
        <message>
            <source>Options</source>
            <translation>Options</translation>
        </message>
        <message>
            <source>SUIVANT</source>
            <translation>SUIVANT</translation>
        </message>
        <message>
            <source>Supprimer ce profil</source>
            <translation>Supprimer ce profil</translation>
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
            <translation>Supprimer</translation>
        </message>
    </context>
    <context>
        <name>tagsScreen</name>
        <message>
            <source>Mots-clés</source>
            <translation>Mots-clés</translation>
        </message>
        <message>
            <source>Ces mots-clés vous permettront de retrouver plus aisément vos documents dans votre back-office depuis le moteur de recherche.</source>
            <translation>Ces mots-clés vous permettront de retrouver plus aisément vos documents dans votre back-office depuis le moteur de recherche.</translation>
        </message>
        <message>
            <source>Mot-clé</source>
            <translation>Mot-clé</translation>
        </message>
        <message>
            <source>Liste de mots-clés</source>
            <translation>Liste de mots-clés</translation>
        </message>
        <message>
            <source>Ajouter un mot-clé</source>
            <translation>Ajouter un mot-clé</translation>
        </message>
        <message>
            <source>AJOUTER</source>
            <translation>AJOUTER</translation>
        </message>
        <message>
            <source>ANNULER</source>
            <translation>ANNULER</translation>
        </message>
        <message>
            <source>ENREGISTRER</source>
            <translation>ENREGISTRER</translation>
        </message>
    </context>
    <context>
        <name>transferDetails</name>
        <message>
            <source>Contenu de votre transfert VornFiles</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ouvrir l'élément choisi de la liste (Entrée)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ouvrir</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Retirer du transfert l'élément choisi de la liste (Suppr)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Retirer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ajouter des fichiers</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ajouter un répertoire</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>RETOUR</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Annuler l'ajout</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>transferEnlistment</name>
        <message>
            <source>Transfert</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Destinataires</source>
            <translation>Destinataires</translation>
        </message>
        <message>
            <source>Envoi</source>
            <translation>Envoi</translation>
        </message>
        <message>
            <source>Vos destinataires</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>E-mail, Groupe</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>AJOUTER</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>ANNUAIRE</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>SUPPRIMER TOUT</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Important</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ajouter un message (facultatif)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Effacer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>PRECEDENT</source>
            <translation>PRECEDENT</translation>
        </message>
        <message>
            <source>ENVOYER</source>
            <translation>ENVOYER</translation>
        </message>
    </context>
    <context>
        <name>transferFile</name>
        <message>
            <source>Transfert</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Destinataires</source>
            <translation>Destinataires</translation>
        </message>
        <message>
            <source>Envoi</source>
            <translation>Envoi</translation>
        </message>
        <message>
            <source>NOM DU TRANSFERT</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Votre transfert inclut X fichiers.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Visualiser / Modifier le contenu du transfert</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Compresser les fichiers dans une archive ZIP ?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ne pas envoyer le contenu sur le serveur</source>
            <translation>Ne pas envoyer le contenu sur le serveur</translation>
        </message>
        <message>
            <source>Envoyer un mail aux destinataires</source>
            <translation>Envoyer un mail aux destinataires</translation>
        </message>
        <message>
            <source>CONTINUER</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>transferPresentation</name>
        <message>
            <source>Vous avez choisi l'option</source>
            <translation>Vous avez choisi l'option</translation>
        </message>
        <message>
            <source>TRANSFERT SECURISE</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Envoi chiffré</source>
            <translation>Envoi chiffré</translation>
        </message>
        <message>
            <source>Le destinataire télécharge le fichier d'origine en clair après authentification</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Accès au fichier en clair, au format d'origine</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>En savoir plus &gt;</source>
            <translation>En savoir plus &gt;</translation>
        </message>
        <message>
            <source>Passez par l'impression VornFiles Printer pour garder la main sur vos fichiers :</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Contrôle distant de mon fichier</source>
            <translation>Contrôle distant de mon fichier</translation>
        </message>
        <message>
            <source>Fichier toujours chiffré, en lecture seule (.vorn)</source>
            <translation>Fichier toujours chiffré, en lecture seule (.vorn)</translation>
        </message>
        <message>
            <source>Consultation web sécurisée</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>J'ai compris. Je ne souhaite pas revoir cet écran à chaque fois.</source>
            <translation>J'ai compris. Je ne souhaite pas revoir cet écran à chaque fois.</translation>
        </message>
        <message>
            <source>PASSER CETTE ETAPE</source>
            <translation>PASSER CETTE ETAPE</translation>
        </message>
    </context>
    <context>
        <name>updateDownloadDialog</name>
        <message>
            <source>Téléchargement de la mise à jour en cours ...</source>
            <translation>Téléchargement de la mise à jour en cours ...</translation>
        </message>
        <message>
            <source>Annuler le téléchargement</source>
            <translation>Annuler le téléchargement</translation>
        </message>
    </context>
    <context>
        <name>vornpassScreen</name>
        <message>
            <source>VornPass doit vérifier votre identité pour le compte :</source>
            <translation>VornPass doit vérifier votre identité pour le compte :</translation>
        </message>
        <message>
            <source>Un e-mail vous a été envoyé pour valider l'accès depuis ce nouvel appareil</source>
            <translation>Un e-mail vous a été envoyé pour valider l'accès depuis ce nouvel appareil</translation>
        </message>
        <message>
            <source>Veuillez patienter...</source>
            <translation>Veuillez patienter...</translation>
        </message>
        <message>
            <source>Une fois la validation effectuée, vous serez redirigé automatiquement.</source>
            <translation>Une fois la validation effectuée, vous serez redirigé automatiquement.</translation>
        </message>
        <message>
            <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=" font-weight:600;"&gt;Vous ne recevez pas cet e-mail ?&lt;/span&gt; Pensez à vérifier les spams.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
            <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=" font-weight:600;"&gt;Vous ne recevez pas cet e-mail ?&lt;/span&gt; Pensez à vérifier les spams.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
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
            <translation>Enregistrer un profil</translation>
        </message>
    </context>
    <context>
        <name>watermarkForm</name>
        <message>
            <source>Apposer un filigrane sur votre document</source>
            <translation>Apposer un filigrane sur votre document</translation>
        </message>
        <message>
            <source>Pas de filigrane</source>
            <translation>Pas de filigrane</translation>
        </message>
        <message>
            <source>Texte</source>
            <translation>Texte</translation>
        </message>
        <message>
            <source>Image</source>
            <translation>Image</translation>
        </message>
        <message>
            <source>Texte prédéfini</source>
            <translation>Texte prédéfini</translation>
        </message>
        <message>
            <source>Votre texte</source>
            <translation>Votre texte</translation>
        </message>
        <message>
            <source>Insérez votre texte</source>
            <translation>Insérez votre texte</translation>
        </message>
        <message>
            <source>32 caractères max.</source>
            <translation>32 caractères max.</translation>
        </message>
        <message>
            <source>Style de texte</source>
            <translation>Style de texte</translation>
        </message>
        <message>
            <source>Couleur</source>
            <translation>Couleur</translation>
        </message>
        <message>
            <source>Sélectionnez une image</source>
            <translation>Sélectionnez une image</translation>
        </message>
        <message>
            <source>Parcourir</source>
            <translation>Parcourir</translation>
        </message>
        <message>
            <source>Formats acceptés: png, jpg, svg.</source>
            <translation>Formats acceptés: png, jpg, svg.</translation>
        </message>
        <message>
            <source>Opacité</source>
            <translation>Opacité</translation>
        </message>
        <message>
            <source>Echelle</source>
            <translation>Echelle</translation>
        </message>
        <message>
            <source>Disposition</source>
            <translation>Disposition</translation>
        </message>
        <message>
            <source>Position</source>
            <translation>Position</translation>
        </message>
        <message>
            <source>Répéter</source>
            <translation>Répéter</translation>
        </message>
        <message>
            <source>Espacement</source>
            <translation>Espacement</translation>
        </message>
        <message>
            <source>Marge page</source>
            <translation>Marge page</translation>
        </message>
        <message>
            <source>Aperçu</source>
            <translation>Aperçu</translation>
        </message>
        <message>
            <source>CONFIGURATION
PAR DÉFAUT</source>
            <translation>CONFIGURATION
PAR DÉFAUT</translation>
        </message>
        <message>
            <source>ANNULER</source>
            <translation>ANNULER</translation>
        </message>
        <message>
            <source>ENREGISTRER</source>
            <translation>ENREGISTRER</translation>
        </message>
        <message>
            <source>CONFIDENTIEL</source>
            <translation>CONFIDENTIEL</translation>
        </message>
        <message>
            <source>BROUILLON</source>
            <translation>BROUILLON</translation>
        </message>
        <message>
            <source>PROJET</source>
            <translation>PROJET</translation>
        </message>
        <message>
            <source>EN COURS</source>
            <translation>EN COURS</translation>
        </message>
        <message>
            <source>DUPLICATA</source>
            <translation>DUPLICATA</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterTagCell</name>
        <message>
            <source>Supprimer %1</source>
            <translation>Supprimer %1</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornTransferDetailModel</name>
        <message>
            <source>Ouvrir %1</source>
            <translation>Ouvrir %1</translation>
        </message>
        <message>
            <source>Retirer %1 du transfert</source>
            <translation>Retirer %1 du transfert</translation>
        </message>
        <message>
            <source>Nom (taille)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ouvrir</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Retirer du transfert</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>VornServices_Base</name>
        <message>
            <source>Le serveur a refusé la demande (statut %1).
Veuillez réessayer ou contacter votre support.</source>
            <translation>Le serveur a refusé la demande (statut %1).
Veuillez réessayer ou contacter votre support.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornDocumentState</name>
        <message>
            <source>Destinataires ajoutés : %1</source>
            <translation>Destinataires ajoutés : %1</translation>
        </message>
        <message>
            <source>Destinataires dont les droits ont changé : %1</source>
            <translation>Destinataires dont les droits ont changé : %1</translation>
        </message>
        <message>
            <source>Destinataires retirés : %1</source>
            <translation>Destinataires retirés : %1</translation>
        </message>
        <message>
            <source>L'impression est maintenant autorisée.</source>
            <translation>L'impression est maintenant autorisée.</translation>
        </message>
        <message>
            <source>L'impression est maintenant interdite.</source>
            <translation>L'impression est maintenant interdite.</translation>
        </message>
        <message>
            <source>La description a changé.</source>
            <translation>La description a changé.</translation>
        </message>
        <message>
            <source>La lecture du document est de nouveau permise.</source>
            <translation>La lecture du document est de nouveau permise.</translation>
        </message>
        <message>
            <source>La lecture du document est maintenant interdite.</source>
            <translation>La lecture du document est maintenant interdite.</translation>
        </message>
        <message>
            <source>La protection des destinataires sans compte a changé.</source>
            <translation>La protection des destinataires sans compte a changé.</translation>
        </message>
        <message>
            <source>Le suivi des consultations est maintenant activé.</source>
            <translation>Le suivi des consultations est maintenant activé.</translation>
        </message>
        <message>
            <source>Le suivi des consultations est maintenant désactivé.</source>
            <translation>Le suivi des consultations est maintenant désactivé.</translation>
        </message>
        <message>
            <source>Le téléchargement est maintenant autorisé.</source>
            <translation>Le téléchargement est maintenant autorisé.</translation>
        </message>
        <message>
            <source>Le téléchargement est maintenant interdit.</source>
            <translation>Le téléchargement est maintenant interdit.</translation>
        </message>
        <message>
            <source>Mots-clés : %1</source>
            <translation>Mots-clés : %1</translation>
        </message>
        <message>
            <source>Mots-clés : aucun</source>
            <translation>Mots-clés : aucun</translation>
        </message>
        <message>
            <source>Période de consultation : du %1 au %2</source>
            <translation>Période de consultation : du %1 au %2</translation>
        </message>
        <message>
            <source>Titre : %1</source>
            <translation>Titre : %1</translation>
        </message>
        <message>
            <source>Une nouvelle version du document a été envoyée.</source>
            <translation>Une nouvelle version du document a été envoyée.</translation>
        </message>
        <message>
            <source>dd/MM/yyyy HH'h'mm</source>
            <comment>date and time format of a consultation period</comment>
            <translation>dd/MM/yyyy HH'h'mm</translation>
        </message>
    </context>
</TS>
