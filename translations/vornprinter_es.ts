<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
    <context>
        <name>AlternateSecurity</name>
        <message>
            <source>Afficher / cacher les explications</source>
            <translation>Mostrar / ocultar las explicaciones</translation>
        </message>
        <message>
            <source>Générer un mot de passe</source>
            <translation>Generar una contraseña</translation>
        </message>
        <message>
            <source>Force du mot de passe</source>
            <translation>Seguridad de la contraseña</translation>
        </message>
        <message>
            <source>Copier dans le presse-papier</source>
            <translation>Copiar al portapapeles</translation>
        </message>
        <message>
            <source>Envoi par mail</source>
            <translation>Enviar por correo</translation>
        </message>
        <message>
            <source>Masquer</source>
            <translation>Ocultar</translation>
        </message>
        <message>
            <source>Voir la liste des destinataires concernés</source>
            <translation>Ver los destinatarios afectados</translation>
        </message>
        <message>
            <source>CONFIRMER</source>
            <translation>CONFIRMAR</translation>
        </message>
    </context>
    <context>
        <name>AuthTwoFactor</name>
        <message>
            <source>AUTHENTIFICATION PAR DOUBLE FACTEUR</source>
            <translation>AUTENTICACIÓN DE DOBLE FACTOR</translation>
        </message>
        <message>
            <source>Vous avez activé l'authentification par double facteur, par code TOTP. Veuillez saisir ci-dessous le code qui apparait actuellement dans votre application mobile TOTP, pour VornPass, pour vous authentifier. </source>
            <translation>Ha activado la autenticación de doble factor con código TOTP. Introduzca a continuación el código que aparece actualmente en su aplicación móvil TOTP, para VornPass, para autenticarse. </translation>
        </message>
        <message>
            <source>Perte de votre accès par TOTP ?</source>
            <translation>¿Ha perdido su acceso TOTP?</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Cancelar</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>Aceptar</translation>
        </message>
    </context>
    <context>
        <name>EnterTOTP</name>
        <message>
            <source>VALIDATION DU POINT D'ACCES PAR TOTP</source>
            <translation>VALIDACIÓN DEL PUNTO DE ACCESO POR TOTP</translation>
        </message>
        <message>
            <source>Vous devez valider le point d'accès avant de pouvoir vous authentifier. Veuillez saisir le code qui apparait actuellement dans votre application mobile TOTP, pour VornPass.</source>
            <translation>Debe validar el punto de acceso antes de poder autenticarse. Introduzca el código que aparece actualmente en su aplicación móvil TOTP, para VornPass.</translation>
        </message>
        <message>
            <source>Perte de votre accès par TOTP ?</source>
            <translation>¿Ha perdido su acceso TOTP?</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Cancelar</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>Aceptar</translation>
        </message>
    </context>
    <context>
        <name>KSWebServiceUtilities</name>
        <message>
            <source>Erreur : la réponse du serveur est mal formattée</source>
            <translation>Error: la respuesta del servidor tiene un formato incorrecto</translation>
        </message>
        <message>
            <source>Erreur : des données sont manquantes dans la réponse du serveur</source>
            <translation>Error: faltan datos en la respuesta del servidor</translation>
        </message>
        <message>
            <source>Erreur : un problème est survenu lors de la vérification de la signature sur la réponse envoyée par le serveur</source>
            <translation>Error: se produjo un problema al verificar la firma de la respuesta enviada por el servidor</translation>
        </message>
        <message>
            <source>Erreur : un problème est survenu lors de l'établissement de la signature sur la requête</source>
            <translation>Error: se produjo un problema al firmar la solicitud</translation>
        </message>
        <message>
            <source>Erreur : la réponse du serveur est corrompue (signature non valide)</source>
            <translation>Error: la respuesta del servidor está dañada (firma no válida)</translation>
        </message>
        <message>
            <source>Erreur : le serveur a répondu avec le code d'erreur : %1</source>
            <translation>Error: el servidor respondió con el código de error: %1</translation>
        </message>
        <message>
            <source>Erreur lors de la création de demande d'authentification (Code d'erreur: %1).
Veuillez réessayer ou contacter votre support.</source>
            <translation>Error al crear la solicitud de autenticación (código de error: %1).
Vuelva a intentarlo o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>Erreur : l'authentification a échoué. Veuillez vérifier vos identifiants.</source>
            <translation>Error: la autenticación ha fallado. Compruebe sus credenciales.</translation>
        </message>
        <message>
            <source>Le serveur est inaccessible,
veuillez vérifier vos paramètres réseaux.</source>
            <translation>No se puede acceder al servidor,
compruebe sus parámetros de red.</translation>
        </message>
        <message>
            <source>L'accès au serveur est interdit,
veuillez réessayer ou contacter votre support.</source>
            <translation>El acceso al servidor está prohibido,
vuelva a intentarlo o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>La connexion a échoué (le délai autorisé pour la requête est écoulé).
Veuillez réessayer ou contacter votre support.</source>
            <translation>La conexión ha fallado (se agotó el tiempo de la solicitud).
Vuelva a intentarlo o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>Une erreur réseau est survenue.
Veuillez vérifier votre accès internet.</source>
            <translation>Se produjo un error de red.
Compruebe su acceso a internet.</translation>
        </message>
        <message>
            <source>La sécurisation de la connexion a échoué.
Veuillez réessayer ou contacter votre support.</source>
            <translation>No se pudo proteger la conexión.
Vuelva a intentarlo o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>Les paramètres du serveur proxy définis sont erronés.
Veuillez les vérifier ou contacter votre support.</source>
            <translation>Los parámetros del servidor proxy son incorrectos.
Compruébelos o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>Serveur introuvable. Veuillez réessayer ou contacter votre support.</source>
            <translation>Servidor no encontrado. Vuelva a intentarlo o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>Une erreur inconnue est survenue.
Veuillez réessayer ou contacter votre support.</source>
            <translation>Se produjo un error desconocido.
Vuelva a intentarlo o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>Aucune session ne correspond à celle indiquée.
Veuillez réessayer ou contacter votre support.</source>
            <translation>Ninguna sesión corresponde a la indicada.
Vuelva a intentarlo o póngase en contacto con su soporte.</translation>
        </message>
    </context>
    <context>
        <name>QObject</name>
        <message>
            <source>Erreur de chargement de la configuration de l'utilisateur.
Veuilez réessayer ou contacter votre support.</source>
            <translation>Error al cargar la configuración del usuario.
Vuelva a intentarlo o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>Une erreur est survenue à l'étape d'impression du fichier.
Veuillez réessayer ou contacter votre support.</source>
            <translation>Se ha producido un error al imprimir el archivo.
Vuelva a intentarlo o contacte con su soporte.</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors du chiffrement du contenu.
Veuillez réessayer ou contacter votre support.</source>
            <translation>Se ha producido un error al cifrar el contenido.
Vuelva a intentarlo o contacte con su soporte.</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors du calcul de l'intégrité du document vorn.
Veuillez réessayer ou contacter votre support.</source>
            <translation>Se ha producido un error al calcular la integridad del documento vorn.
Vuelva a intentarlo o contacte con su soporte.</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors du calcul de l'intégrité du document vorn (un fichier est introuvable).
Veuillez réessayer ou contacter votre support.</source>
            <translation>Se ha producido un error al calcular la integridad del documento vorn (no se encuentra un archivo).
Vuelva a intentarlo o contacte con su soporte.</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors du chiffrement du document vorn.
Veuillez réessayer ou contacter votre support.</source>
            <translation>Se ha producido un error al cifrar el documento vorn.
Vuelva a intentarlo o contacte con su soporte.</translation>
        </message>
    </context>
    <context>
        <name>SharedAccountLogin</name>
        <message>
            <source>Vous vous êtes authentifié sur un compte partagé. Veuillez sélectionner ci-dessous l'utilisateur qui va utiliser ce compte.</source>
            <translation>Se ha autenticado en una cuenta compartida. Seleccione a continuación el usuario que va a utilizar esta cuenta.</translation>
        </message>
        <message>
            <source>Utilisateur :</source>
            <translation>Usuario:</translation>
        </message>
        <message>
            <source>Mot de passe :</source>
            <translation>Contraseña:</translation>
        </message>
        <message>
            <source>Se connecter</source>
            <translation>Conectarse</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Cancelar</translation>
        </message>
    </context>
    <context>
        <name>TempUserListScreen</name>
        <message>
            <source>Veuilez trouver ci-dessous les destinataires de votre contenu ne disposant pas encore d'un compte VornPass :</source>
            <translation>A continuación figuran los destinatarios de su contenido que aún no tienen una cuenta VornPass:</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>Aceptar</translation>
        </message>
    </context>
    <context>
        <name>VornAlternateSecurity</name>
        <message>
            <source>[VornFiles] Mot de passe du contenu : </source>
            <translation>[VornFiles] Contraseña del contenido: </translation>
        </message>
        <message>
            <source>Bonjour,</source>
            <translation>Hola:</translation>
        </message>
        <message>
            <source>Le mot de passe pour accéder au contenu </source>
            <translation>La contraseña para acceder al contenido </translation>
        </message>
        <message>
            <source> est le suivant:</source>
            <translation> es la siguiente:</translation>
        </message>
    </context>
    <context>
        <name>VornEnlistmentContact</name>
        <message>
            <source>La liste des destinataires envoyée par le serveur dépasse %1 niveaux de partage et ne peut pas être lue.
Veuillez contacter votre support.</source>
            <translation>La lista de destinatarios enviada por el servidor supera los %1 niveles de compartición y no se puede leer.
Póngase en contacto con su soporte.</translation>
        </message>
    </context>
    <context>
        <name>VornIODevice</name>
        <message>
            <source>Le document chiffré n'a pas pu être lu.
Veuillez réessayer ou contacter votre support.</source>
            <translation>No se ha podido leer el documento cifrado.
Vuelva a intentarlo o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>Le document n'a pas pu être signé : la clé de l'utilisateur n'est pas chargée.
Veuillez vous reconnecter.</source>
            <translation>No se ha podido firmar el documento: la clave del usuario no está cargada.
Vuelva a iniciar sesión.</translation>
        </message>
    </context>
    <context>
        <name>VornPrintJobLaunch</name>
        <message>
            <source>Le document à imprimer ne peut pas être pris en charge : le dossier « %1 » est inutilisable (%2).
Vérifiez ce dossier ou contactez votre support.</source>
            <translation>El documento que se va a imprimir no se puede procesar: la carpeta «%1» no se puede utilizar (%2).
Compruebe esta carpeta o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>Le document à imprimer « %1 » est déjà pris en charge par le programme ouvert dans le processus %2 : il n'est pas envoyé une seconde fois. Si sa fenêtre ne s'ouvre pas, arrêtez ce processus : le document sera repris au prochain lancement.</source>
            <translation>El documento que se va a imprimir «%1» ya lo gestiona el programa abierto en el proceso %2: no se envía una segunda vez. Si su ventana no se abre, detenga ese proceso: el documento se retomará en el próximo inicio.</translation>
        </message>
        <message>
            <source>Le document à imprimer « %1 » est pris en charge par le programme ouvert sur l'ordinateur « %2 » (processus %3), dont la fin ne peut pas être vérifiée depuis cet ordinateur : il n'est pas envoyé une seconde fois. Si ce programme ne l'envoie plus (il a été arrêté, ou l'ordinateur « %2 » a été éteint), supprimez son verrou « %4 » : le document sera repris au prochain lancement.</source>
            <translation>El documento que se va a imprimir «%1» lo gestiona el programa abierto en el ordenador «%2» (proceso %3), cuyo final no se puede comprobar desde este ordenador: no se envía una segunda vez. Si ese programa ya no lo envía (se detuvo, o el ordenador «%2» se apagó), elimine su bloqueo «%4»: el documento se retomará en el próximo inicio.</translation>
        </message>
        <message>
            <source>Le document à imprimer « %1 » n'est pas envoyé : son verrou « %2 » est vide. Une version précédente du programme laissait un tel verrou à un document déjà envoyé dont les fichiers n'avaient pas pu être supprimés ; un arrêt brutal de l'ordinateur au moment où le document était pris en charge en laisse aussi. Si ce document n'a pas été envoyé, supprimez ce verrou : il sera envoyé au prochain lancement. S'il l'a été, supprimez ses fichiers du dossier d'impression.</source>
            <translation>El documento que se va a imprimir «%1» no se envía: su archivo de bloqueo «%2» está vacío. Una versión anterior del programa dejaba un bloqueo así a un documento ya enviado cuyos archivos no se habían podido eliminar; una parada brusca del ordenador justo cuando se tomaba el documento también lo deja. Si este documento no se envió, elimine este bloqueo: se enviará en el próximo inicio. Si se envió, elimine sus archivos de la carpeta de impresión.</translation>
        </message>
        <message>
            <source>Le document à imprimer « %1 » n'est pas envoyé : son verrou « %2 » ne peut pas être lu (il est tronqué, illisible ou n'a pas été écrit par ce programme) ; le programme ne peut donc pas savoir si le document est en cours d'envoi ou déjà envoyé. Si aucune fenêtre du programme ne l'envoie et qu'il n'a pas été envoyé, supprimez ce verrou : il sera envoyé au prochain lancement.</source>
            <translation>El documento que se va a imprimir «%1» no se envía: su archivo de bloqueo «%2» no se puede leer (está cortado, es ilegible o no lo escribió este programa), así que el programa no puede saber si el documento se está enviando o ya se envió. Si ninguna ventana del programa lo está enviando y no se envió, elimine este bloqueo: se enviará en el próximo inicio.</translation>
        </message>
        <message>
            <source>Le document à imprimer « %1 » n'est pas envoyé : à la place de son verrou, « %2 » n'est pas un fichier ordinaire (c'est un dossier, un lien ou un fichier spécial). Supprimez-le : le document sera envoyé au prochain lancement.</source>
            <translation>El documento que se va a imprimir «%1» no se envía: en lugar de su archivo de bloqueo, «%2» no es un archivo normal (es una carpeta, un enlace o un archivo especial). Elimínelo: el documento se enviará en el próximo inicio.</translation>
        </message>
        <message>
            <source>Le document à imprimer « %1 » n'est pas envoyé : son verrou « %2 » appartient à un autre compte (%3) ; le programme ne peut donc pas savoir si le document est en cours d'envoi ou déjà envoyé. Si aucune fenêtre du programme ne l'envoie et qu'il n'a pas été envoyé, supprimez ce verrou : il sera envoyé au prochain lancement.</source>
            <translation>El documento que se va a imprimir «%1» no se envía: su archivo de bloqueo «%2» pertenece a otra cuenta (%3), así que el programa no puede saber si el documento se está enviando o ya se envió. Si ninguna ventana del programa lo está enviando y no se envió, elimine este bloqueo: se enviará en el próximo inicio.</translation>
        </message>
        <message>
            <source>Le document à imprimer « %1 » n'est pas envoyé : le fichier « %2 », qui indique que son envoi a été interrompu pendant que le serveur VornFiles le recevait, ne peut pas être lu (%3) ; le programme ne peut donc pas savoir si le document a déjà été envoyé. S'il ne l'a pas été, supprimez ce fichier : le document sera envoyé au prochain lancement. S'il l'a été, supprimez les fichiers de sa tâche du dossier d'impression.</source>
            <translation>El documento que se va a imprimir «%1» no se envía: el archivo «%2», que indica que su envío se interrumpió mientras el servidor VornFiles lo recibía, no se puede leer (%3), así que el programa no puede saber si el documento ya se envió. Si no se envió, elimine este archivo: el documento se enviará en el próximo inicio. Si se envió, elimine los archivos de su trabajo de impresión de la carpeta de impresión.</translation>
        </message>
        <message>
            <source>Le fichier d'impression « %1 » n'est pas envoyé : il appartient à un autre compte (%2), qui a pu le déposer dans votre dossier d'impression. Si vous n'avez pas imprimé ce document, supprimez ce fichier et ceux de la même tâche, ou demandez-le à votre support.</source>
            <translation>El archivo de impresión «%1» no se envía: pertenece a otra cuenta (%2), que puede haberlo dejado en su carpeta de impresión. Si usted no imprimió este documento, elimine este archivo y los demás archivos del mismo trabajo, o pida a su soporte que lo haga.</translation>
        </message>
        <message>
            <source>Les tâches d'impression non envoyées sont plus nombreuses (%1 en tout) : voyez le dossier d'impression « %2 ».</source>
            <translation>Hay más trabajos de impresión que no se envían (%1 en total): vea la carpeta de impresión «%2».</translation>
        </message>
        <message>
            <source>Le document à imprimer est conservé : il sera repris au prochain lancement.</source>
            <translation>El documento que se va a imprimir se conserva: se retomará en el próximo inicio.</translation>
        </message>
        <message>
            <source>Le document à imprimer ne peut pas être pris en charge : le dossier « %1 » est inutilisable (%2).
Un administrateur doit le supprimer : demandez-le à votre support.</source>
            <translation>El documento que se va a imprimir no se puede procesar: la carpeta «%1» no se puede utilizar (%2).
Un administrador debe eliminarla: pídaselo a su soporte.</translation>
        </message>
        <message>
            <source>Le document à imprimer « %1 » ne peut pas être envoyé : son fichier « %2 » n'est plus dans le dossier d'impression. La tâche d'impression est supprimée ; imprimez de nouveau le document.</source>
            <translation>El documento que se va a imprimir «%1» no se puede enviar: su archivo «%2» ya no está en la carpeta de impresión. La tarea de impresión se elimina; imprima de nuevo el documento.</translation>
        </message>
    </context>
    <context>
        <name>VornPrinterFileUploader</name>
        <message>
            <source>La connexion au serveur a été refusée.
Veuillez réessayer ou contacter votre support.</source>
            <translation>El servidor ha rechazado la conexión.
Vuelva a intentarlo o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>La connexion a été fermée par le serveur.
Veuillez réessayer ou contacter votre support.</source>
            <translation>El servidor ha cerrado la conexión.
Vuelva a intentarlo o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>Une partie du document a été envoyée, mais la connexion a été coupée avant que le serveur ne confirme l'avoir reçue.
Veuillez réessayer ou contacter votre support.</source>
            <translation>Se ha enviado una parte del documento, pero la conexión se cortó antes de que el servidor confirmara haberla recibido.
Vuelva a intentarlo o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>Une partie du document a été envoyée, mais le serveur n'a pas confirmé l'avoir reçue dans le temps alloué : il l'a peut-être reçue.
Veuillez réessayer ou contacter votre support.</source>
            <translation>Se ha enviado una parte del documento, pero el servidor no ha confirmado haberla recibido en el tiempo asignado: puede que la haya recibido.
Vuelva a intentarlo o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>La réponse du serveur n'a pas pu être lue.
Veuillez réessayer ou contacter votre support.</source>
            <translation>No se ha podido leer la respuesta del servidor.
Vuelva a intentarlo o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>La connexion au serveur est trop lente pour l'envoi.
Veuillez réessayer plus tard ou contacter votre support.</source>
            <translation>La conexión con el servidor es demasiado lenta para el envío.
Vuelva a intentarlo más tarde o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>Le temps alloué pour la requête de connexion au serveur a expiré.
Veuillez réessayer ou contacter votre support.</source>
            <translation>Se ha agotado el tiempo permitido para la conexión con el servidor.
Vuelva a intentarlo o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>Veuillez vérifier vos paramètres de connexion ou contacter votre support.</source>
            <translation>Compruebe sus parámetros de conexión o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>La connexion a été fermée par le serveur proxy.
Veuillez réessayer ou contacter votre support.</source>
            <translation>El servidor proxy ha cerrado la conexión.
Vuelva a intentarlo o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>Le serveur proxy n'a pas pu joindre le serveur.
Veuillez réessayer ou contacter votre support.</source>
            <translation>El servidor proxy no ha podido conectar con el servidor.
Vuelva a intentarlo o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>Une erreur d'autentification est survenue.
Veuillez vérifier les paramètres d'upload ou contacter votre support.</source>
            <translation>Se ha producido un error de autenticación.
Compruebe los parámetros de envío o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>L'envoi a été refusé (statut %1).
Veuillez réessayer ou contacter votre support.</source>
            <translation>El envío ha sido rechazado (estado %1).
Vuelva a intentarlo o póngase en contacto con su soporte.</translation>
        </message>
    </context>
    <context>
        <name>VornServices_DocumentOptions</name>
        <message>
            <source>Erreur lors du déchiffrement de certaines données</source>
            <translation>Error al descifrar algunos datos</translation>
        </message>
    </context>
    <context>
        <name>VornServices_EnlistmentUserKeys</name>
        <message>
            <source>La récupération des clés publiques a échoué.
Veuillez réessayer ou contacter votre support.</source>
            <translation>No se han podido obtener las claves públicas.
Vuelva a intentarlo o póngase en contacto con su soporte.</translation>
        </message>
    </context>
    <context>
        <name>VornServices_ReserveDocumentID</name>
        <message>
            <source>Le serveur a attribué au document un nom de contenu invalide.
Veuillez réessayer ou contacter votre support.</source>
            <translation>El servidor asignó al documento un nombre de contenido no válido.
Vuelva a intentarlo o póngase en contacto con su soporte.</translation>
        </message>
    </context>
    <context>
        <name>VornServices_SaveProfile</name>
        <message>
            <source>Le profil a peut-être été enregistré : la réponse du serveur VornFiles n'est pas parvenue. Un nouvel enregistrement du même profil vérifie d'abord s'il l'a été.</source>
            <translation>Puede que el perfil se haya guardado: la respuesta del servidor VornFiles no ha llegado. Al guardar de nuevo el mismo perfil, primero se comprueba si se guardó.</translation>
        </message>
    </context>
    <context>
        <name>VornServices_UpdateDocument</name>
        <message>
            <source>Erreur lors du chiffrement de certaines données</source>
            <translation>Se produjo un error al cifrar algunos datos</translation>
        </message>
    </context>
    <context>
        <name>VornStorageNotices</name>
        <message>
            <source>il n'existe pas</source>
            <translation>no existe</translation>
        </message>
        <message>
            <source>c'est un lien symbolique</source>
            <translation>es un enlace simbólico</translation>
        </message>
        <message>
            <source>ce n'est pas un dossier</source>
            <translation>no es una carpeta</translation>
        </message>
        <message>
            <source>ce n'est pas un fichier ordinaire</source>
            <translation>no es un archivo normal</translation>
        </message>
        <message>
            <source>il appartient à un autre utilisateur</source>
            <translation>pertenece a otro usuario</translation>
        </message>
        <message>
            <source>d'autres utilisateurs peuvent y écrire</source>
            <translation>otros usuarios tienen permiso de escritura</translation>
        </message>
        <message>
            <source>il ne peut pas être créé</source>
            <translation>no se puede crear</translation>
        </message>
        <message>
            <source>il n'est pas accessible en écriture</source>
            <translation>no se puede escribir en ella</translation>
        </message>
        <message>
            <source>il ne peut pas être ouvert</source>
            <translation>no se puede abrir</translation>
        </message>
        <message>
            <source>son propriétaire ne peut pas être connu ici : il porte l'identifiant que ce conteneur ou ce bac à sable donne aux comptes hors de sa table d'identifiants</source>
            <translation>su propietario no se puede conocer aquí: lleva el identificador que este contenedor o entorno aislado da a las cuentas fuera de su tabla de identificadores</translation>
        </message>
        <message>
            <source>sa liste de contrôle d'accès ne peut pas être lue</source>
            <translation>su lista de control de acceso no se puede leer</translation>
        </message>
        <message>
            <source>d'autres membres de son groupe peuvent y écrire</source>
            <translation>otros miembros de su grupo tienen permiso de escritura</translation>
        </message>
        <message>
            <source>sa liste de contrôle d'accès permet à d'autres utilisateurs d'y écrire</source>
            <translation>su lista de control de acceso da permiso de escritura a otros usuarios</translation>
        </message>
        <message>
            <source>Retirez aux autres utilisateurs le droit d'y écrire (chmod o-w « %1 »), puis relancez le programme.</source>
            <translation>Quite a los demás usuarios el permiso de escritura (chmod o-w «%1») y vuelva a iniciar el programa.</translation>
        </message>
        <message>
            <source>Retirez à son groupe le droit d'y écrire (chmod g-w « %1 »), puis relancez le programme.</source>
            <translation>Quite a su grupo el permiso de escritura (chmod g-w «%1») y vuelva a iniciar el programa.</translation>
        </message>
        <message>
            <source>Retirez de sa liste de contrôle d'accès les entrées qui permettent à d'autres d'y écrire (setfacl -x %1 « %2 »), puis relancez le programme.</source>
            <translation>Quite de su lista de control de acceso las entradas que permiten a otros escribir en ella (setfacl -x %1 «%2») y vuelva a iniciar el programa.</translation>
        </message>
        <message>
            <source>Il doit être à vous ou à l'administrateur du système : contactez votre support pour le corriger.</source>
            <translation>Debe pertenecerle a usted o al administrador del sistema: póngase en contacto con su soporte para corregirlo.</translation>
        </message>
        <message>
            <source>Le programme ne peut pas savoir qui d'autre peut y écrire. Lancez-le hors de ce conteneur, ou dans un conteneur dont les dossiers au-dessus de votre dossier personnel sont les siens, ou contactez votre support.</source>
            <translation>El programa no puede saber quién más puede escribir en ella. Inícielo fuera de este contenedor, o en un contenedor cuyas carpetas por encima de su carpeta personal sean del propio contenedor, o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>Vérifiez ce dossier ou contactez votre support.</source>
            <translation>Compruebe esta carpeta o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>Le dossier « %1 » ne protège pas les fichiers du programme (%2).
%3</source>
            <translation>La carpeta «%1» no protege los archivos del programa (%2).
%3</translation>
        </message>
        <message>
            <source>Le dossier de travail « %1 » est inutilisable (%2).
Vérifiez ce dossier ou contactez votre support.</source>
            <translation>La carpeta de trabajo «%1» no se puede utilizar (%2).
Compruebe esta carpeta o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>Les paramètres ne peuvent pas être lus : le dossier « %1 » est inutilisable (%2).
Vérifiez ce dossier ou contactez votre support.</source>
            <translation>No se pueden leer los ajustes: la carpeta «%1» no se puede utilizar (%2).
Compruebe esta carpeta o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>Les paramètres ne peuvent pas être lus : le fichier « %1 » est inutilisable (%2).
Vérifiez ce fichier ou contactez votre support.</source>
            <translation>No se pueden leer los ajustes: el archivo «%1» no se puede utilizar (%2).
Compruebe este archivo o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>Les paramètres ne peuvent pas être lus : le programme a besoin du système de fichiers « /proc », qui n'est pas monté ici (« /proc/self/fd » est introuvable).
Montez « /proc » ou contactez votre support.</source>
            <translation>No se pueden leer los ajustes: el programa necesita el sistema de archivos «/proc», que no está montado aquí (no se encuentra «/proc/self/fd»).
Monte «/proc» o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>Votre choix n'a pas pu être enregistré : le fichier des paramètres « %1 » est resté verrouillé par un autre programme.
Il reste valable jusqu'à la fermeture du programme ; refaites-le plus tard pour le garder.</source>
            <translation>No se ha podido guardar su elección: el archivo de ajustes «%1» ha seguido bloqueado por otro programa.
Seguirá vigente hasta que se cierre el programa; vuelva a hacerla más tarde para conservarla.</translation>
        </message>
        <message>
            <source>Votre choix n'a pas pu être enregistré : le fichier des paramètres « %1 » est inutilisable (%2).
Il reste valable jusqu'à la fermeture du programme. Vérifiez ce fichier ou contactez votre support.</source>
            <translation>No se ha podido guardar su elección: el archivo de ajustes «%1» no se puede utilizar (%2).
Seguirá vigente hasta que se cierre el programa. Compruebe este archivo o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>Votre choix n'a pas pu être enregistré : le fichier des paramètres « %1 » n'a pas pu être écrit.
Il reste valable jusqu'à la fermeture du programme. Vérifiez ce fichier et la place libre sur le disque, ou contactez votre support.</source>
            <translation>No se ha podido guardar su elección: no se ha podido escribir el archivo de ajustes «%1».
Seguirá vigente hasta que se cierre el programa. Compruebe este archivo y el espacio libre en el disco, o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>ce n'est pas un fichier ordinaire : c'est un dossier, un lien ou un fichier spécial</source>
            <translation>no es un archivo normal: es una carpeta, un enlace o un archivo especial</translation>
        </message>
        <message>
            <source>il appartient à un autre compte (%1)</source>
            <translation>pertenece a otra cuenta (%1)</translation>
        </message>
        <message>
            <source>il est tronqué, trop long ou n'a pas été écrit par ce programme</source>
            <translation>está cortado, es demasiado largo o no lo escribió este programa</translation>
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
            <translation>Espere, por favor...</translation>
        </message>
        <message>
            <source>Une fois la validation effectuée, vous serez redirigé automatiquement.</source>
            <translation>Una vez realizada la validación, se le redirigirá automáticamente.</translation>
        </message>
        <message>
            <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=" font-weight:600;"&gt;Vous ne recevez pas cet e-mail ?&lt;/span&gt; Pensez à vérifier les spams.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
            <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=" font-weight:600;"&gt;¿No recibe este correo electrónico?&lt;/span&gt; Compruebe la carpeta de correo no deseado.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
        </message>
    </context>
    <context>
        <name>alternateSecurityAlert</name>
        <message>
            <source>Copier dans le presse-papier</source>
            <translation>Copiar al portapapeles</translation>
        </message>
        <message>
            <source>Envoi par mail</source>
            <translation>Enviar por correo</translation>
        </message>
        <message>
            <source>Masquer</source>
            <translation>Ocultar</translation>
        </message>
        <message>
            <source>Voir la liste des destinataires concernés</source>
            <translation>Ver los destinatarios afectados</translation>
        </message>
        <message>
            <source>Ne plus afficher automatiquement cette alerte</source>
            <translation>No volver a mostrar automáticamente esta alerta</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>Aceptar</translation>
        </message>
    </context>
    <context>
        <name>contactSrcMenu</name>
        <message>
            <source>Contacts connus de mon équipe</source>
            <translation>Contactos conocidos por mi equipo</translation>
        </message>
        <message>
            <source>Mes contacts personnels</source>
            <translation>Mis contactos personales</translation>
        </message>
        <message>
            <source>Utilisateurs de ma société</source>
            <translation>Usuarios de mi empresa</translation>
        </message>
    </context>
    <context>
        <name>contentPassword</name>
        <message>
            <source>Ce contenu est protégé par un mot de passe, veuillez le saisir pour continuer la gestion des droits.</source>
            <translation>Este contenido está protegido por una contraseña; introdúzcala para continuar con la gestión de los derechos.</translation>
        </message>
        <message>
            <source>Quitter</source>
            <translation>Salir</translation>
        </message>
        <message>
            <source>Valider</source>
            <translation>Validar</translation>
        </message>
    </context>
    <context>
        <name>dirDialog</name>
        <message>
            <source>Annuaire</source>
            <translation>Directorio</translation>
        </message>
        <message>
            <source>Filtrer par nom, prénom, email</source>
            <translation>Filtrar por apellido, nombre, correo electrónico</translation>
        </message>
        <message>
            <source>Sélectionner un groupe :</source>
            <translation>Seleccione un grupo:</translation>
        </message>
        <message>
            <source>Tout sélectionner</source>
            <translation>Seleccionar todo</translation>
        </message>
        <message>
            <source>Page</source>
            <translation>Página</translation>
        </message>
        <message>
            <source>Ajouter le groupe sélectionné</source>
            <translation>Añadir el grupo seleccionado</translation>
        </message>
        <message>
            <source>Ajouter les contacts sélectionnés</source>
            <translation>Añadir los contactos seleccionados</translation>
        </message>
    </context>
    <context>
        <name>dirSortMenu</name>
        <message>
            <source>Nom</source>
            <translation>Apellido</translation>
        </message>
        <message>
            <source>Prénom</source>
            <translation>Nombre</translation>
        </message>
        <message>
            <source>Adresse e-mail</source>
            <translation>Correo electrónico</translation>
        </message>
    </context>
    <context>
        <name>enlistmentScreen</name>
        <message>
            <source>Document</source>
            <translation>Documento</translation>
        </message>
        <message>
            <source>Destinataires</source>
            <translation>Destinatarios</translation>
        </message>
        <message>
            <source>Options</source>
            <translation>Opciones</translation>
        </message>
        <message>
            <source>Envoi</source>
            <translation>Envío</translation>
        </message>
        <message>
            <source>Vos destinataires</source>
            <translation>Sus destinatarios</translation>
        </message>
        <message>
            <source>E-mail, Groupe</source>
            <translation>Correo, Grupo</translation>
        </message>
        <message>
            <source>AJOUTER</source>
            <translation>AÑADIR</translation>
        </message>
        <message>
            <source>ANNUAIRE</source>
            <translation>DIRECTORIO</translation>
        </message>
        <message>
            <source>SUPPRIMER TOUT</source>
            <translation>ELIMINAR TODO</translation>
        </message>
        <message>
            <source>Important</source>
            <translation>Importante</translation>
        </message>
        <message>
            <source>Ajouter un message (facultatif)</source>
            <translation>Añadir un mensaje (opcional)</translation>
        </message>
        <message>
            <source>Effacer</source>
            <translation>Borrar</translation>
        </message>
        <message>
            <source>PRECEDENT</source>
            <translation>ANTERIOR</translation>
        </message>
        <message>
            <source>SUIVANT</source>
            <translation>SIGUIENTE</translation>
        </message>
        <message>
            <source>ENVOYER MAINTENANT</source>
            <translation>ENVIAR AHORA</translation>
        </message>
    </context>
    <context>
        <name>exceedScreen</name>
        <message>
            <source>Taille maximale de l'envoi dépassée</source>
            <translation>Tamaño máximo de envío superado</translation>
        </message>
        <message>
            <source>Vous êtes limité à 25 Mo dans le cadre de l'offre gratuite.</source>
            <translation>Está limitado a 25 MB con la oferta gratuita.</translation>
        </message>
        <message>
            <source>PASSEZ A 2 GO MAINTENANT</source>
            <translation>PASE A 2 GB AHORA</translation>
        </message>
        <message>
            <source>QUITTER</source>
            <translation>SALIR</translation>
        </message>
        <message>
            <source>Vous êtes limité à 2 Go maximum par envoi</source>
            <translation>Está limitado a 2 GB como máximo por envío</translation>
        </message>
    </context>
    <context>
        <name>infofilter</name>
        <message>
            <source>Informations utilisateur</source>
            <translation>Información del usuario</translation>
        </message>
        <message>
            <source>Adresse IP : XXX.XXX.XXX.XXX</source>
            <translation>Dirección IP: XXX.XXX.XXX.XXX</translation>
        </message>
        <message>
            <source>UUID :  ABCD-ABCD-ABCD-ABCD</source>
            <translation>UUID:  ABCD-ABCD-ABCD-ABCD</translation>
        </message>
        <message>
            <source>Email : prenom.nom@exemple.fr</source>
            <translation>Correo: nombre.apellido@ejemplo.es</translation>
        </message>
        <message>
            <source>Société : Ma société</source>
            <translation>Empresa: Mi empresa</translation>
        </message>
        <message>
            <source>Système d'exploitation : Mon système</source>
            <translation>Sistema operativo: Mi sistema</translation>
        </message>
    </context>
    <context>
        <name>kestrane::KSAccessibility</name>
        <message>
            <source>Aide</source>
            <translation>Ayuda</translation>
        </message>
        <message>
            <source>Aide : %1</source>
            <translation>Ayuda: %1</translation>
        </message>
    </context>
    <context>
        <name>kestrane::KSBusyFocus</name>
        <message>
            <source>Veuillez patienter</source>
            <translation>Espere, por favor</translation>
        </message>
    </context>
    <context>
        <name>kestrane::KSColour</name>
        <message>
            <source>noir</source>
            <translation>negro</translation>
        </message>
        <message>
            <source>gris foncé</source>
            <translation>gris oscuro</translation>
        </message>
        <message>
            <source>gris</source>
            <translation>gris</translation>
        </message>
        <message>
            <source>gris clair</source>
            <translation>gris claro</translation>
        </message>
        <message>
            <source>blanc</source>
            <translation>blanco</translation>
        </message>
        <message>
            <source>rouge</source>
            <translation>rojo</translation>
        </message>
        <message>
            <source>bordeaux</source>
            <translation>burdeos</translation>
        </message>
        <message>
            <source>rose</source>
            <translation>rosa</translation>
        </message>
        <message>
            <source>fuchsia</source>
            <translation>fucsia</translation>
        </message>
        <message>
            <source>violet</source>
            <translation>morado</translation>
        </message>
        <message>
            <source>mauve</source>
            <translation>malva</translation>
        </message>
        <message>
            <source>orange</source>
            <translation>naranja</translation>
        </message>
        <message>
            <source>marron</source>
            <translation>marrón</translation>
        </message>
        <message>
            <source>beige</source>
            <translation>beige</translation>
        </message>
        <message>
            <source>jaune</source>
            <translation>amarillo</translation>
        </message>
        <message>
            <source>olive</source>
            <translation>oliva</translation>
        </message>
        <message>
            <source>vert clair</source>
            <translation>verde claro</translation>
        </message>
        <message>
            <source>vert</source>
            <translation>verde</translation>
        </message>
        <message>
            <source>vert foncé</source>
            <translation>verde oscuro</translation>
        </message>
        <message>
            <source>turquoise</source>
            <translation>turquesa</translation>
        </message>
        <message>
            <source>cyan</source>
            <translation>cian</translation>
        </message>
        <message>
            <source>bleu ciel</source>
            <translation>azul cielo</translation>
        </message>
        <message>
            <source>bleu vif</source>
            <translation>azul vivo</translation>
        </message>
        <message>
            <source>bleu</source>
            <translation>azul</translation>
        </message>
        <message>
            <source>bleu acier</source>
            <translation>azul acero</translation>
        </message>
        <message>
            <source>bleu foncé</source>
            <translation>azul oscuro</translation>
        </message>
        <message>
            <source>bleu marine</source>
            <translation>azul marino</translation>
        </message>
    </context>
    <context>
        <name>kestrane::KSFileDownloader</name>
        <message>
            <source>Trop de redirections</source>
            <translation>Demasiadas redirecciones</translation>
        </message>
        <message>
            <source>Connexion refusée</source>
            <translation>Conexión rechazada</translation>
        </message>
        <message>
            <source>Connexion fermée par l'hôte</source>
            <translation>Conexión cerrada por el host</translation>
        </message>
        <message>
            <source>Hôte non trouvé</source>
            <translation>Host no encontrado</translation>
        </message>
        <message>
            <source>Le délai pour la requête de téléchargement a expiré.</source>
            <translation>El tiempo de espera de la solicitud de descarga ha expirado.</translation>
        </message>
        <message>
            <source>Opération annulée</source>
            <translation>Operación cancelada</translation>
        </message>
        <message>
            <source>Erreur SSL</source>
            <translation>Error SSL</translation>
        </message>
        <message>
            <source>Erreur réseau temporaire</source>
            <translation>Error de red temporal</translation>
        </message>
        <message>
            <source>Erreur réseau</source>
            <translation>Error de red</translation>
        </message>
        <message>
            <source>Requête non autorisée</source>
            <translation>Solicitud no autorizada</translation>
        </message>
        <message>
            <source>Redirection refusée</source>
            <translation>Redirección rechazada</translation>
        </message>
        <message>
            <source>Erreur proxy</source>
            <translation>Error de proxy</translation>
        </message>
        <message>
            <source>Accès non autorisé</source>
            <translation>Acceso no autorizado</translation>
        </message>
        <message>
            <source>Opération no autorisée</source>
            <translation>Operación no autorizada</translation>
        </message>
        <message>
            <source>Contenu non trouvé</source>
            <translation>Contenido no encontrado</translation>
        </message>
        <message>
            <source>Authentification requise</source>
            <translation>Autenticación requerida</translation>
        </message>
        <message>
            <source>Erreur protocole</source>
            <translation>Error de protocolo</translation>
        </message>
        <message>
            <source>Erreur interne (serveur)</source>
            <translation>Error interno (servidor)</translation>
        </message>
        <message>
            <source>Erreur inconnue (server)</source>
            <translation>Error desconocido (servidor)</translation>
        </message>
        <message>
            <source>Erreur inconnue</source>
            <translation>Error desconocido</translation>
        </message>
        <message>
            <source>Adresse de téléchargement refusée</source>
            <translation>Dirección de descarga rechazada</translation>
        </message>
        <message>
            <source>Impossible d'écrire le fichier téléchargé</source>
            <translation>No se ha podido escribir el archivo descargado</translation>
        </message>
        <message>
            <source>Réponse inattendue du serveur (%1)</source>
            <translation>Respuesta inesperada del servidor (%1)</translation>
        </message>
        <message>
            <source>Le fichier téléchargé est incomplet</source>
            <translation>El archivo descargado está incompleto</translation>
        </message>
        <message>
            <source>Le fichier proposé est plus grand que sa taille annoncée ou que toute mise à jour.</source>
            <translation>El archivo ofrecido es más grande que su tamaño anunciado o que cualquier actualización.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::KSHoverLabel</name>
        <message>
            <source>Afficher ou masquer l'aide</source>
            <translation>Mostrar u ocultar la ayuda</translation>
        </message>
    </context>
    <context>
        <name>kestrane::KSKeyboard</name>
        <message>
            <source>Vos modifications ne sont pas enregistrées. Quitter sans les enregistrer ?</source>
            <translation>Sus cambios no están guardados. ¿Salir sin guardarlos?</translation>
        </message>
        <message>
            <source>Quitter sans enregistrer</source>
            <translation>Salir sin guardar</translation>
        </message>
        <message>
            <source>Continuer la saisie</source>
            <translation>Seguir editando</translation>
        </message>
    </context>
    <context>
        <name>kestrane::KSStepBar</name>
        <message>
            <source>Étape %1 sur %2 : %3</source>
            <translation>Paso %1 de %2: %3</translation>
        </message>
        <message>
            <source>Étapes</source>
            <translation>Pasos</translation>
        </message>
    </context>
    <context>
        <name>kestrane::KSSwitchButton</name>
        <message>
            <source>Oui</source>
            <translation>Sí</translation>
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
            <translation>%1 de %2</translation>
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
            <translation>El código introducido no es válido. Vuelva a intentarlo.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornAcknowledgeActionMenu</name>
        <message>
            <source>Activer pour tous</source>
            <translation>Activar para todos</translation>
        </message>
        <message>
            <source>Activer pour tous sauf membres de ma société</source>
            <translation>Activar para todos salvo los miembros de mi empresa</translation>
        </message>
        <message>
            <source>Activer pour tous sauf membres de mon équipe</source>
            <translation>Activar para todos salvo los miembros de mi equipo</translation>
        </message>
        <message>
            <source>Désactiver pour tous</source>
            <translation>Desactivar para todos</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornAlternateSecurity</name>
        <message>
            <source>Certains des destinataires que vous avez autorisés sur ce contenu ne possèdent pas encore de compte VornPass.</source>
            <translation>Algunos de los destinatarios que ha autorizado en este contenido aún no tienen una cuenta VornPass.</translation>
        </message>
        <message>
            <source>Afin de faciliter leur démarche pour accéder au contenu et leur éviter la création d'un compte VornPass, vous avez la possibilité, pour ces utilisateurs, de protéger ce contenu différemment. </source>
            <translation>Para facilitarles el acceso al contenido y evitarles crear una cuenta VornPass, puede proteger este contenido de otra forma para estos usuarios. </translation>
        </message>
        <message>
            <source>A noter qu'il n'est pas possible de transférer la propriété d'un contenu à un utilisateur ne disposant pas de compte VornPass, ni de l'autoriser à partager lui même ce contenu à d'autres.</source>
            <translation>Tenga en cuenta que no es posible transferir la propiedad de un contenido a un usuario sin cuenta VornPass, ni autorizarle a compartir él mismo este contenido con otros.</translation>
        </message>
        <message>
            <source>Vos choix sont les suivants (%1) :</source>
            <translation>Sus opciones son (%1):</translation>
        </message>
        <message>
            <source>par ordre décroissant de sécurité</source>
            <translation>de mayor a menor seguridad</translation>
        </message>
        <message>
            <source>Protéger par compte VornPass + mot de passe :</source>
            <translation>Proteger con cuenta VornPass + contraseña:</translation>
        </message>
        <message>
            <source> les utilisateurs devront créer leur compte VornPass ainsi que saisir un mot de passe pour accéder à mon contenu.</source>
            <translation> los usuarios deberán crear su cuenta VornPass e introducir una contraseña para acceder a mi contenido.</translation>
        </message>
        <message>
            <source> Je devrai leur fournir ce mot de passe par mes propres moyens</source>
            <translation> Deberé proporcionarles esta contraseña por mis propios medios</translation>
        </message>
        <message>
            <source>Protéger par compte VornPass + mot de passe</source>
            <translation>Proteger con cuenta VornPass + contraseña</translation>
        </message>
        <message>
            <source>Protéger par compte VornPass :</source>
            <translation>Proteger con cuenta VornPass:</translation>
        </message>
        <message>
            <source> les utilisateurs devront créer leur compte VornPass pour accéder à mon contenu.</source>
            <translation> los usuarios deberán crear su cuenta VornPass para acceder a mi contenido.</translation>
        </message>
        <message>
            <source>Protéger par compte VornPass</source>
            <translation>Proteger con cuenta VornPass</translation>
        </message>
        <message>
            <source>Protéger mon contenu par un mot de passe :</source>
            <translation>Proteger mi contenido con una contraseña:</translation>
        </message>
        <message>
            <source> les utilisateurs pourront accéder à mon contenu à l'aide de ce mot de passe que </source>
            <translation> los usuarios podrán acceder a mi contenido con esta contraseña, que </translation>
        </message>
        <message>
            <source>je devrai leur fournir par mes propres moyens</source>
            <translation>deberé proporcionarles por mis propios medios</translation>
        </message>
        <message>
            <source>Protéger mon contenu par un mot de passe</source>
            <translation>Proteger mi contenido con una contraseña</translation>
        </message>
        <message>
            <source>Ne pas appliquer de protection supplémentaire :</source>
            <translation>No aplicar protección adicional:</translation>
        </message>
        <message>
            <source> seule la connaissance du lien vers le contenu, que les utilisateurs recevront par mail, suffira à accéder au contenu.</source>
            <translation> bastará con conocer el enlace al contenido, que los usuarios recibirán por correo, para acceder a él.</translation>
        </message>
        <message>
            <source>Ce mode de protection n'est pas recommandé car il offre une sécurité plus faible que les autres.</source>
            <translation>No se recomienda este modo de protección, ya que es menos seguro que los demás.</translation>
        </message>
        <message>
            <source>Ne pas appliquer de protection supplémentaire</source>
            <translation>No aplicar protección adicional</translation>
        </message>
        <message>
            <source> (Non recommandé)</source>
            <translation> (No recomendado)</translation>
        </message>
        <message>
            <source>Saisissez le mot de passe de votre choix (8 caractères min.), ou générez en un au hasard :</source>
            <translation>Introduzca la contraseña que desee (8 caracteres mín.) o genere una al azar:</translation>
        </message>
        <message>
            <source>Masquer</source>
            <translation>Ocultar</translation>
        </message>
        <message>
            <source>Afficher</source>
            <translation>Mostrar</translation>
        </message>
        <message>
            <source>Pour obtenir un mot de passe suffisamment robuste, il convient d'en spécifier un d'au moins 8 caractères, composé de différents types de caractères (majuscule, minuscule, nombres, symboles), plus les types de caractères employés seront variés, meilleure sera la qualité du mot de passe. La jauge ici présente vous indiquera la force de votre mot de passe.

Pour un mot de passe optimal, vous pouvez également utiliser la génération aléatoire.</source>
            <translation>Para obtener una contraseña suficientemente robusta, elija una de al menos 8 caracteres que combine distintos tipos de caracteres (mayúsculas, minúsculas, números, símbolos): cuanto más variados sean, mejor será la contraseña. El indicador muestra la seguridad de su contraseña.

Para una contraseña óptima, también puede usar la generación aleatoria.</translation>
        </message>
        <message>
            <source>Protection des destinataires sans compte</source>
            <translation>Protección de los destinatarios sin cuenta</translation>
        </message>
        <message>
            <source>Un nouveau mot de passe a été généré dans le champ du mot de passe.</source>
            <translation>Se ha generado una nueva contraseña en el campo de la contraseña.</translation>
        </message>
        <message>
            <source>Masquer le mot de passe</source>
            <translation>Ocultar la contraseña</translation>
        </message>
        <message>
            <source>Afficher le mot de passe</source>
            <translation>Mostrar la contraseña</translation>
        </message>
        <message>
            <source>Force du mot de passe : %1.</source>
            <translation>Fuerza de la contraseña: %1.</translation>
        </message>
        <message>
            <source>%1 est disponible.</source>
            <translation>%1 está disponible.</translation>
        </message>
        <message>
            <source>%1 n'est plus disponible.</source>
            <translation>%1 ya no está disponible.</translation>
        </message>
        <message>
            <source>Explications affichées.</source>
            <translation>Explicaciones mostradas.</translation>
        </message>
        <message>
            <source>Explications masquées.</source>
            <translation>Explicaciones ocultas.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornAlternateSecurityAlert</name>
        <message>
            <source>Attention, une sécurité particulière a été appliqué sur ce contenu pour les destinataires ne disposant pas (encore) d'un compte VornPass :</source>
            <translation>Atención: se ha aplicado una seguridad particular a este contenido para los destinatarios que (aún) no tienen una cuenta VornPass:</translation>
        </message>
        <message>
            <source>Les destinataires devront obligatoirement créer leur compte VornPass puis saisir le mot de passe qui a été appliqué sur ce contenu afin de pouvoir y accéder.</source>
            <translation>Los destinatarios deberán crear su cuenta VornPass y después introducir la contraseña aplicada a este contenido para poder acceder a él.</translation>
        </message>
        <message>
            <source>Les destinataires n'auront pas besoin de créer de compte VornPass pour accéder à leur contenu, il leur sera cependant demandé de saisir le mot de passe protégeant ce contenu.</source>
            <translation>Los destinatarios no necesitarán crear una cuenta VornPass para acceder a su contenido; sin embargo, se les pedirá la contraseña que lo protege.</translation>
        </message>
        <message>
            <source>Les destinataires n'auront pas besoin de créer de compte VornPass, ils pourront accéder à leur contenu à directement à l'aide du lien qu'ils recevront par Email. </source>
            <translation>Los destinatarios no necesitarán crear una cuenta VornPass; accederán a su contenido directamente con el enlace que recibirán por correo. </translation>
        </message>
        <message>
            <source>(Il s'agit d'un mode de protection non recommandé pour les contenus les plus sensibles)</source>
            <translation>(Este modo de protección no se recomienda para los contenidos más sensibles)</translation>
        </message>
        <message>
            <source>Le mot de passe de ce contenu devra leur être fourni par vos propres moyens. Le mot de passe qui a été défini pour ce contenu est le suivant :</source>
            <translation>Deberá proporcionarles la contraseña de este contenido por sus propios medios. La contraseña definida para este contenido es:</translation>
        </message>
        <message>
            <source>Masquer</source>
            <translation>Ocultar</translation>
        </message>
        <message>
            <source>Afficher</source>
            <translation>Mostrar</translation>
        </message>
        <message>
            <source>Masquer le mot de passe</source>
            <translation>Ocultar la contraseña</translation>
        </message>
        <message>
            <source>Afficher le mot de passe</source>
            <translation>Mostrar la contraseña</translation>
        </message>
        <message>
            <source>Vous pourrez ouvrir cette fenêtre à nouveau à l'aide du bouton %1 présent sur l'écran de sélection des destinataires</source>
            <translation>Podrá volver a abrir esta ventana con el botón %1 de la pantalla de selección de destinatarios</translation>
        </message>
        <message>
            <source>« %1 »</source>
            <translation>«%1»</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornCompleterModel</name>
        <message>
            <source> (Annuaire de la société)</source>
            <translation> (Directorio de la empresa)</translation>
        </message>
        <message>
            <source> (Annuaire de l'équipe)</source>
            <translation> (Directorio del equipo)</translation>
        </message>
        <message>
            <source> (Annuaire personnel)</source>
            <translation> (Directorio personal)</translation>
        </message>
        <message>
            <source>Membres de l'équipe : %1</source>
            <translation>Miembros del equipo: %1</translation>
        </message>
        <message>
            <source>Membres de mon équipe</source>
            <translation>Miembros de mi equipo</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornController</name>
        <message>
            <source>Une erreur est survenue lors d'une communication avec le serveur VornFiles. Si le problème persiste veuillez contacter le support.</source>
            <translation>Se ha producido un error al comunicarse con el servidor VornFiles. Si el problema persiste, póngase en contacto con el soporte.</translation>
        </message>
        <message>
            <source>Réessayer</source>
            <translation>Reintentar</translation>
        </message>
        <message>
            <source>Quitter</source>
            <translation>Salir</translation>
        </message>
        <message>
            <source>Une mise à jour est disponible vers la version %1. Voulez-vous l'installer ?</source>
            <translation>Hay una actualización disponible a la versión %1. ¿Desea instalarla?</translation>
        </message>
        <message>
            <source>Une mise à jour est disponible vers la version %1.

%2

Voulez-vous l'installer ?</source>
            <translation>Hay una actualización disponible a la versión %1.

%2

¿Desea instalarla?</translation>
        </message>
        <message>
            <source>Oui</source>
            <translation>Sí</translation>
        </message>
        <message>
            <source>Non</source>
            <translation>No</translation>
        </message>
        <message>
            <source>Une erreur est survenue pendant le téléchargement.&lt;br/&gt;%1&lt;br/&gt;&lt;br/&gt;Veuillez réessayer plus tard, ou rendez-vous sur &lt;br/&gt;&lt;br/&gt; %2 &lt;br/&gt;&lt;br/&gt; pour télécharger la mise à jour.</source>
            <translation>Se ha producido un error durante la descarga.&lt;br/&gt;%1&lt;br/&gt;&lt;br/&gt;Vuelva a intentarlo más tarde o visite &lt;br/&gt;&lt;br/&gt; %2 &lt;br/&gt;&lt;br/&gt; para descargar la actualización.</translation>
        </message>
        <message>
            <source>Une erreur inconnue est survenue pendant le transfert du fichier</source>
            <translation>Se ha producido un error desconocido durante el envío del archivo</translation>
        </message>
        <message>
            <source>Récupération des clés de chiffrement des destinataires…</source>
            <translation>Obteniendo las claves de cifrado de los destinatarios…</translation>
        </message>
        <message>
            <source>les destinataires</source>
            <translation>los destinatarios</translation>
        </message>
        <message>
            <source>les droits des destinataires</source>
            <translation>los derechos de los destinatarios</translation>
        </message>
        <message>
            <source>les destinataires du document que vous mettez à jour</source>
            <translation>los destinatarios del documento que está actualizando</translation>
        </message>
        <message>
            <source>la période de consultation</source>
            <translation>el período de consulta</translation>
        </message>
        <message>
            <source>les mots-clés</source>
            <translation>las palabras clave</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Cancelar</translation>
        </message>
        <message>
            <source>La connexion n'a pas abouti : la réponse du serveur VornFiles n'est pas parvenue.</source>
            <translation>La conexión no se ha completado: la respuesta del servidor VornFiles no ha llegado.</translation>
        </message>
        <message>
            <source>Votre mot de passe est conservé pour réessayer.</source>
            <translation>Su contraseña se conserva para volver a intentarlo.</translation>
        </message>
        <message>
            <source>Rien n'a été envoyé : le document est relu sur le serveur VornFiles avant chaque mise à jour, et sa réponse n'est pas parvenue. Vous pouvez réessayer.</source>
            <translation>No se ha enviado nada: el documento se vuelve a leer en el servidor VornFiles antes de cada actualización y su respuesta no llegó. Puede volver a intentarlo.</translation>
        </message>
        <message>
            <source>Rien n'a été envoyé : le document n'a pas pu être relu sur le serveur VornFiles avant la mise à jour. %1</source>
            <translation>No se ha enviado nada: no se pudo volver a leer el documento en el servidor VornFiles antes de la actualización. %1</translation>
        </message>
        <message>
            <source>Rien n'a été reçu : une réponse a dit votre envoi reçu, mais le serveur VornFiles ne le détient pas. Cette réponse n'était pas la sienne à cet envoi. Vous pouvez réessayer.</source>
            <translation>No se ha recibido nada: una respuesta indicó que su envío se había recibido, pero el servidor VornFiles no lo tiene. Esa respuesta no era la suya a este envío. Puede volver a intentarlo.</translation>
        </message>
        <message>
            <source>Le serveur VornFiles a répondu, mais le document qu'il détient a été modifié depuis, dans une autre fenêtre ou sur un autre ordinateur : on ne peut pas savoir si votre envoi a été reçu avant ce changement. Un nouvel essai l'interroge de nouveau, sans rien envoyer une seconde fois.</source>
            <translation>El servidor VornFiles ha respondido, pero el documento que tiene se ha modificado desde entonces, en otra ventana o en otro ordenador: no se puede saber si su envío se recibió antes de ese cambio. Un nuevo intento vuelve a consultarlo, sin enviar nada por segunda vez.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornDirectory</name>
        <message>
            <source>Tout déselectionner</source>
            <translation>Deseleccionar todo</translation>
        </message>
        <message>
            <source>Tout sélectionner</source>
            <translation>Seleccionar todo</translation>
        </message>
        <message>
            <source>Annuaire personnel</source>
            <translation>Directorio personal</translation>
        </message>
        <message>
            <source>Annuaire équipe</source>
            <translation>Directorio del equipo</translation>
        </message>
        <message>
            <source>Annuaires pers. + équipe</source>
            <translation>Directorios pers. + equipo</translation>
        </message>
        <message>
            <source>Annuaire société</source>
            <translation>Directorio de la empresa</translation>
        </message>
        <message>
            <source>Annuaires pers. + société</source>
            <translation>Directorios pers. + empresa</translation>
        </message>
        <message>
            <source>Annuaires équipe + société</source>
            <translation>Directorios equipo + empresa</translation>
        </message>
        <message>
            <source>Tous les annuaires</source>
            <translation>Todos los directorios</translation>
        </message>
        <message>
            <source>Membres de mon équipe</source>
            <translation>Miembros de mi equipo</translation>
        </message>
        <message>
            <source>Membres de l'équipe : %1</source>
            <translation>Miembros del equipo: %1</translation>
        </message>
        <message>
            <source>Groupe : %1</source>
            <translation>Grupo: %1</translation>
        </message>
        <message>
            <source> (Annuaire personnel)</source>
            <translation> (Directorio personal)</translation>
        </message>
        <message>
            <source> (Annuaire équipe)</source>
            <translation> (Directorio del equipo)</translation>
        </message>
        <message>
            <source> (Annuaire société)</source>
            <translation> (Directorio de la empresa)</translation>
        </message>
        <message>
            <source>Triés par Prénom</source>
            <translation>Ordenados por nombre</translation>
        </message>
        <message>
            <source>Triés par Nom</source>
            <translation>Ordenados por apellido</translation>
        </message>
        <message>
            <source>Triés par Email</source>
            <translation>Ordenados por correo electrónico</translation>
        </message>
        <message>
            <source> (inverse)</source>
            <translation> (inverso)</translation>
        </message>
        <message>
            <source>Ce contact est déjà parmi vos destinataires.</source>
            <translation>Este contacto ya está entre sus destinatarios.</translation>
        </message>
        <message>
            <source>Ces contacts sont déjà parmi vos destinataires.</source>
            <translation>Estos contactos ya están entre sus destinatarios.</translation>
        </message>
        <message>
            <source>Ajouté à vos destinataires : %1</source>
            <translation>Añadido a sus destinatarios: %1</translation>
        </message>
        <message>
            <source>%1 contacts ajoutés à vos destinataires : %2</source>
            <translation>%1 contactos añadidos a sus destinatarios: %2</translation>
        </message>
        <message>
            <source>Rechercher</source>
            <translation>Buscar</translation>
        </message>
        <message>
            <source>Filtrer par annuaire</source>
            <translation>Filtrar por directorio</translation>
        </message>
        <message>
            <source>Trier</source>
            <translation>Ordenar</translation>
        </message>
        <message>
            <source>Page précédente</source>
            <translation>Página anterior</translation>
        </message>
        <message>
            <source>Page suivante</source>
            <translation>Página siguiente</translation>
        </message>
        <message>
            <source>Vous avez coché %1 contact(s) sans les ajouter à vos destinataires. Fermer l'annuaire sans les ajouter ?</source>
            <translation>Ha marcado %1 contacto(s) sin añadirlos a sus destinatarios. ¿Cerrar el directorio sin añadirlos?</translation>
        </message>
        <message>
            <source>Fermer sans ajouter</source>
            <translation>Cerrar sin añadir</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Cancelar</translation>
        </message>
        <message>
            <source>%1 sur %2</source>
            <translation>%1 de %2</translation>
        </message>
        <message>
            <source>Aucun contact trouvé.</source>
            <translation>No se ha encontrado ningún contacto.</translation>
        </message>
        <message>
            <source>%1 contacts trouvés : page %2 sur %3.</source>
            <translation>%1 contactos encontrados: página %2 de %3.</translation>
        </message>
        <message>
            <source>%1 contact(s) trouvé(s).</source>
            <translation>%1 contacto(s) encontrado(s).</translation>
        </message>
        <message>
            <source>Page %1 sur %2.</source>
            <translation>Página %1 de %2.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornDirectoryDelegate</name>
        <message>
            <source> (Annuaire personnel)</source>
            <translation> (Directorio personal)</translation>
        </message>
        <message>
            <source> (Annuaire de mon équipe)</source>
            <translation> (Directorio de mi equipo)</translation>
        </message>
        <message>
            <source> (Annuaire société)</source>
            <translation> (Directorio de la empresa)</translation>
        </message>
        <message>
            <source>Ce contact n'est présent que dans votre annuaire personnel.
Si vous l'ajoutez, il sera indiqué comme étant un contact privé par défaut.

</source>
            <translation>Este contacto solo está en su directorio personal.
Si lo añade, se marcará como contacto privado por defecto.

</translation>
        </message>
        <message>
            <source>Ce contact ne fait partie d'aucun groupe</source>
            <translation>Este contacto no pertenece a ningún grupo</translation>
        </message>
        <message>
            <source>Ce contact fait partie des groupes suivants :
</source>
            <translation>Este contacto pertenece a los siguientes grupos:
</translation>
        </message>
        <message>
            <source>Informations : %1</source>
            <translation>Información: %1</translation>
        </message>
        <message>
            <source>Afficher ou masquer les informations</source>
            <translation>Mostrar u ocultar la información</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornDirectoryGroupsModel</name>
        <message>
            <source>Aucun groupe</source>
            <translation>Ningún grupo</translation>
        </message>
        <message>
            <source>Membres (Equipe %1)</source>
            <translation>Miembros (Equipo %1)</translation>
        </message>
        <message>
            <source> (Equipe %1)</source>
            <translation> (Equipo %1)</translation>
        </message>
        <message>
            <source> (Personnel)</source>
            <translation> (Personal)</translation>
        </message>
        <message>
            <source>Equipe </source>
            <translation>Equipo </translation>
        </message>
        <message>
            <source> (Société)</source>
            <translation> (Empresa)</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornDirectorySortMenu</name>
        <message>
            <source>%1, ordre croissant</source>
            <translation>%1, orden ascendente</translation>
        </message>
        <message>
            <source>%1, ordre décroissant</source>
            <translation>%1, orden descendente</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornEnlistment</name>
        <message>
            <source>Si vous cliquez sur « OUI », vos destinataires pourront partager le document à d'autres destinataires.
En tant que propriétaire du document, vous conservez les pleins droits sur les autorisations de partage et pouvez à tout moment les révoquer.</source>
            <translation>Si hace clic en «SÍ», sus destinatarios podrán compartir el documento con otros destinatarios.
Como propietario del documento, conserva todos los derechos sobre los permisos de uso compartido y puede revocarlos en cualquier momento.</translation>
        </message>
        <message>
            <source>Vous pouvez regrouper plusieurs utilisateurs au sein de groupes à partir de la rubrique "Annuaire" de votre back-office. Vous pouvez alors ajouter tous les contacts associés à un groupe directement ici, en entrant le nom du groupe.</source>
            <translation>Puede agrupar usuarios en grupos desde la sección "Directorio" de su back-office. Después puede añadir aquí todos los contactos de un grupo escribiendo el nombre del grupo.</translation>
        </message>
        <message>
            <source>Par défaut, lorsque vous ajoutez des nouveaux contacts sur vos contenus ceux-ci sont ensuite référencés dans l'annuaire de votre équipe. En activant cette option, vous empêcherez leur référencement dans cet annuaire (sauf s'ils y sont déjà présent), ils ne seront alors ajoutés que dans votre annuaire personnel, non visible par les autres utilisateurs de votre équipe. Vous pouvez également activer cette option pour certains des contacts seulement dans la liste ci-dessous.</source>
            <translation>De forma predeterminada, los nuevos contactos que añade a sus contenidos quedan registrados en el directorio de su equipo. Con esta opción no se registran en él (salvo si ya figuran): solo se añaden a su directorio personal, que los demás usuarios de su equipo no ven. También puede activar esta opción solo para algunos contactos de la lista siguiente.</translation>
        </message>
        <message>
            <source>Vous pouvez positionner un accusé-réception pour vos destinataires, afin d'être notifié par email lorsque ceux-ci accèdent à votre envoi. Vous recevrez également une alerte par email si des destinataires pour lesquels vous avez positionné un accusé-réception n'ont pas encore accéder à un contenu proche de sa date d'expiration, ceux-ci recevront également cette alerte.</source>
            <translation>Puede activar un acuse de recibo para sus destinatarios y recibir un aviso por correo cuando accedan a su envío. También recibirá una alerta por correo si los destinatarios con acuse de recibo aún no han accedido a un contenido próximo a su fecha de caducidad; ellos también recibirán esta alerta.</translation>
        </message>
        <message>
            <source>Les personnes disposent d’un droit d’accès aux informations contenues dans cette zone de texte. Les informations que vous y inscrivez doivent être PERTINENTES au regard du contexte. Elles ne doivent pas comporter d’appréciation subjective, ni faire apparaître, directement ou indirectement des données de santé, les origines raciales, les opinions politiques, philosophiques ou religieuses, les appartenances syndicales ou les mœurs de la personne concernée.

Veuillez noter également que ce message n'est pas sécurisé dans l'envoi, il sera transmis sous forme non chiffrée dans le mail reçu par vos destinataires.</source>
            <translation>Las personas tienen derecho de acceso a la información de este cuadro de texto. Lo que escriba debe ser PERTINENTE para el contexto. No debe contener juicios subjetivos ni revelar, directa o indirectamente, datos de salud, orígenes raciales, opiniones políticas, filosóficas o religiosas, afiliación sindical o la vida privada de la persona afectada.

Tenga en cuenta también que este mensaje no está protegido en el envío: se transmite sin cifrar en el correo que reciben sus destinatarios.</translation>
        </message>
        <message>
            <source> (Annuaire personnel)</source>
            <translation> (Directorio personal)</translation>
        </message>
        <message>
            <source> (Annuaire de l'équipe)</source>
            <translation> (Directorio del equipo)</translation>
        </message>
        <message>
            <source> (Annuaire de la société)</source>
            <translation> (Directorio de la empresa)</translation>
        </message>
        <message>
            <source>Aucun groupe de ce nom n'a été trouvé dans l'annuaire indiqué</source>
            <translation>No se ha encontrado ningún grupo con ese nombre en el directorio indicado</translation>
        </message>
        <message>
            <source>Plusieurs groupes présents dans les différents annuaires qui vous sont accessibles portent ce nom.
Veuillez sélectionner le groupe souhaité dans la liste déroulante, ou bien veuillez passer par le bouton annuaire pour y sélectionner le groupe souhaité.</source>
            <translation>Varios grupos de los directorios a los que tiene acceso tienen este nombre.
Seleccione el grupo deseado en la lista desplegable o utilice el botón de directorio para seleccionarlo.</translation>
        </message>
        <message>
            <source>Aucun contact ne correspond à ce tag</source>
            <translation>Ningún contacto corresponde a esta etiqueta</translation>
        </message>
        <message>
            <source>Le propriétaire du document est toujours autorisé pour la lecture du document.</source>
            <translation>El propietario del documento siempre está autorizado a leerlo.</translation>
        </message>
        <message>
            <source>Le contact est déjà présent parmi les lecteurs autorisés.</source>
            <translation>El contacto ya figura entre los lectores autorizados.</translation>
        </message>
        <message>
            <source>Les contacts sont déjà présents parmi les lecteurs autorisés.</source>
            <translation>Los contactos ya figuran entre los lectores autorizados.</translation>
        </message>
        <message>
            <source>Certains des contacts indiqués sont déjà présents parmi les lecteurs autorisés.</source>
            <translation>Algunos de los contactos indicados ya figuran entre los lectores autorizados.</translation>
        </message>
        <message>
            <source>Ces adresses ne sont pas des adresses e-mail valides et n'ont pas été ajoutées :
%1</source>
            <translation>Estas direcciones no son direcciones de correo válidas y no se han añadido:
%1</translation>
        </message>
        <message>
            <source>Réessayer</source>
            <translation>Reintentar</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Cancelar</translation>
        </message>
        <message>
            <source>Si vous supprimer ce contact, toutes les personnes ajoutées par lui n'auront plus les droits de lecture.</source>
            <translation>Si elimina este contacto, todas las personas que haya añadido perderán el derecho de lectura.</translation>
        </message>
        <message>
            <source>Poursuivre</source>
            <translation>Continuar</translation>
        </message>
        <message>
            <source>Si vous désactivez les droits de ce contact, toutes les personnes ajoutées par lui n'auront plus les droits.</source>
            <translation>Si desactiva los derechos de este contacto, todas las personas que haya añadido también los perderán.</translation>
        </message>
        <message>
            <source>Confirmer</source>
            <translation>Confirmar</translation>
        </message>
        <message>
            <source>Tous les destinataires seront retirés de la liste. Voulez-vous continuer ?</source>
            <translation>Todos los destinatarios se quitarán de la lista. ¿Desea continuar?</translation>
        </message>
        <message>
            <source>Vous avez saisi un contact sans confirmer son ajout à la liste : il ne sera pas conservé. Êtes-vous sûr de vouloir revenir à l'étape précédente ?</source>
            <translation>Ha escrito un contacto sin confirmar su adición a la lista: no se conservará. ¿Seguro que desea volver al paso anterior?</translation>
        </message>
        <message>
            <source>Accusé de réception des destinataires</source>
            <translation>Acuse de recibo de los destinatarios</translation>
        </message>
        <message>
            <source>Rendre tous les contacts privés</source>
            <translation>Hacer privados todos los contactos</translation>
        </message>
        <message>
            <source>Autoriser tous les destinataires à partager le document</source>
            <translation>Permitir a todos los destinatarios compartir el documento</translation>
        </message>
        <message>
            <source>Message aux destinataires</source>
            <translation>Mensaje para los destinatarios</translation>
        </message>
        <message>
            <source>Ajouté à vos destinataires : %1</source>
            <translation>Añadido a sus destinatarios: %1</translation>
        </message>
        <message>
            <source>%1 contacts ajoutés à vos destinataires : %2</source>
            <translation>%1 contactos añadidos a sus destinatarios: %2</translation>
        </message>
        <message>
            <source>Retiré de vos destinataires : %1</source>
            <translation>Quitado de sus destinatarios: %1</translation>
        </message>
        <message>
            <source>Accusé de réception activé pour tous vos destinataires.</source>
            <translation>Acuse de recibo activado para todos sus destinatarios.</translation>
        </message>
        <message>
            <source>Accusé de réception activé pour vos destinataires hors de votre société, les autres inchangés.</source>
            <translation>Acuse de recibo activado para sus destinatarios ajenos a su empresa, los demás sin cambios.</translation>
        </message>
        <message>
            <source>Accusé de réception activé pour vos destinataires hors de votre équipe, les autres inchangés.</source>
            <translation>Acuse de recibo activado para sus destinatarios ajenos a su equipo, los demás sin cambios.</translation>
        </message>
        <message>
            <source>La société de ces destinataires n'a pas pu être connue ; leur accusé de réception a été activé :
%1</source>
            <translation>No se ha podido conocer la empresa de estos destinatarios; se ha activado su acuse de recibo:
%1</translation>
        </message>
        <message>
            <source>L'équipe de ces destinataires n'a pas pu être connue ; leur accusé de réception a été activé :
%1</source>
            <translation>No se ha podido conocer el equipo de estos destinatarios; se ha activado su acuse de recibo:
%1</translation>
        </message>
        <message>
            <source>Accusé de réception désactivé pour tous vos destinataires.</source>
            <translation>Acuse de recibo desactivado para todos sus destinatarios.</translation>
        </message>
        <message>
            <source>« %1 » n'est plus coché : le contact ajouté n'est pas privé.</source>
            <translation>«%1» ya no está marcado: el contacto añadido no es privado.</translation>
        </message>
        <message>
            <source>« %1 » n'est plus coché : les contacts ajoutés ne sont pas tous privés.</source>
            <translation>«%1» ya no está marcado: los contactos añadidos no son todos privados.</translation>
        </message>
        <message>
            <source>%1 suggestion(s) sous le champ : Flèche bas pour les parcourir.</source>
            <translation>%1 sugerencia(s) bajo el campo: flecha abajo para recorrerlas.</translation>
        </message>
        <message>
            <source>Effacer le message</source>
            <translation>Borrar el mensaje</translation>
        </message>
        <message>
            <source>Message effacé. Ctrl+Z dans le message le rétablit.</source>
            <translation>Mensaje borrado. Ctrl+Z en el mensaje lo recupera.</translation>
        </message>
        <message>
            <source>Liste des destinataires</source>
            <translation>Lista de destinatarios</translation>
        </message>
        <message>
            <source>Caractères restants dans le message : %1</source>
            <translation>Caracteres restantes en el mensaje: %1</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornLostPassword</name>
        <message>
            <source>Réinitialisation du mode d'authentification</source>
            <translation>Restablecimiento del modo de autenticación</translation>
        </message>
        <message>
            <source>Votre demande de changement de mot de passe a été effectuée avec succès.
Un e-mail vous a été envoyé pour créer un nouveau votre mot de passe.</source>
            <translation>Su solicitud de cambio de contraseña se ha realizado correctamente.
Se le ha enviado un correo electrónico para crear su nueva contraseña.</translation>
        </message>
        <message>
            <source>L'erreur suivante est survenue lors de votre demande de changement de mot de passe :

%1

Veuillez réessayer ou contacter votre support.</source>
            <translation>Se ha producido el siguiente error durante su solicitud de cambio de contraseña:

%1

Vuelva a intentarlo o póngase en contacto con su soporte.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornManagerController</name>
        <message>
            <source>Impossible d'ouvrir le document</source>
            <translation>No se puede abrir el documento</translation>
        </message>
        <message>
            <source>« %1 » n'existe pas. Rien n'a été envoyé.</source>
            <translation>«%1» no existe. No se ha enviado nada.</translation>
        </message>
        <message>
            <source>« %1 » est un lien vers un fichier qui n'existe pas. Rien n'a été envoyé.</source>
            <translation>«%1» es un enlace a un archivo que no existe. No se ha enviado nada.</translation>
        </message>
        <message>
            <source>« %1 » est un dossier, pas un document VornFiles. Rien n'a été envoyé.</source>
            <translation>«%1» es una carpeta, no un documento VornFiles. No se ha enviado nada.</translation>
        </message>
        <message>
            <source>« %1 » ne peut pas être lu : vérifiez que vous avez le droit de l'ouvrir. Rien n'a été envoyé.</source>
            <translation>«%1» no se puede leer: compruebe que tiene permiso para abrirlo. No se ha enviado nada.</translation>
        </message>
        <message>
            <source>Format de fichier non supporté</source>
            <translation>Formato de archivo no compatible</translation>
        </message>
        <message>
            <source>« %1 » n'est pas un document VornFiles que ce programme peut ouvrir. Rien n'a été envoyé.</source>
            <translation>«%1» no es un documento VornFiles que este programa pueda abrir. No se ha enviado nada.</translation>
        </message>
        <message>
            <source>« %1 » est incomplet : le fichier s'arrête avant la fin de son en-tête. Rien n'a été envoyé.</source>
            <translation>«%1» está incompleto: el archivo termina antes del final de su encabezado. No se ha enviado nada.</translation>
        </message>
        <message>
            <source>Erreur lors du déchiffrement de certaines données</source>
            <translation>Error al descifrar algunos datos</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors du chiffrement des données.</source>
            <translation>Se ha producido un error al cifrar los datos.</translation>
        </message>
        <message>
            <source>Erreur de chiffrement par la clé d'un destinataire.</source>
            <translation>Error de cifrado con la clave de un destinatario.</translation>
        </message>
        <message>
            <source>Le serveur VornFiles a peut-être déjà appliqué vos modifications : il n'a pas encore dit ce qu'il en a fait. Si vous quittez maintenant, vous ne le saurez pas ; en rouvrant le document, vous verrez ses destinataires et ses options tels que le serveur les détient. Voulez-vous quitter ?</source>
            <translation>Es posible que el servidor VornFiles ya haya aplicado sus cambios: todavía no ha indicado qué ha hecho con ellos. Si sale ahora, no lo sabrá; al volver a abrir el documento, verá sus destinatarios y sus opciones tal como los tiene el servidor. ¿Desea salir?</translation>
        </message>
        <message>
            <source>Si vous quittez maintenant, les modifications des destinataires et des options que vous n'avez pas validées seront perdues ; le document envoyé reste tel quel. Voulez-vous quitter ?</source>
            <translation>Si sale ahora, se perderán los cambios de los destinatarios y de las opciones que no haya validado; el documento enviado queda como está. ¿Desea salir?</translation>
        </message>
        <message>
            <source>Etes-vous sûr de vouloir quitter ?</source>
            <translation>¿Está seguro de que desea salir?</translation>
        </message>
        <message>
            <source>Oui</source>
            <translation>Sí</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Cancelar</translation>
        </message>
        <message>
            <source>Le serveur VornFiles a peut-être reçu vos modifications : sa réponse n'est pas parvenue et il n'a pas pu être interrogé. Une nouvelle mise à jour lui demande d'abord s'il les a reçues, sans les envoyer une seconde fois.</source>
            <translation>Es posible que el servidor VornFiles haya recibido sus modificaciones: su respuesta no llegó y no se le pudo consultar. Una nueva actualización le preguntará primero si las recibió, sin enviarlas una segunda vez.</translation>
        </message>
        <message>
            <source>Le document n'a pas pu être ouvert : la réponse du serveur VornFiles n'est pas parvenue. Rien n'a été modifié.</source>
            <translation>No se ha podido abrir el documento: la respuesta del servidor VornFiles no ha llegado. No se ha modificado nada.</translation>
        </message>
        <message>
            <source>Réessayer</source>
            <translation>Reintentar</translation>
        </message>
        <message>
            <source>Quitter</source>
            <translation>Salir</translation>
        </message>
        <message>
            <source>Gérer « %1 »</source>
            <translation>Gestionar «%1»</translation>
        </message>
        <message>
            <source>Le document a été modifié depuis que cette fenêtre l'a lu, dans une autre fenêtre ou sur un autre ordinateur :</source>
            <translation>El documento se ha modificado desde que esta ventana lo leyó, en otra ventana o en otro ordenador:</translation>
        </message>
        <message>
            <source>Vos modifications n'ont pas été envoyées. La fenêtre montre maintenant le document tel que le serveur VornFiles le détient : refaites-les si vous le souhaitez, puis mettez à jour.</source>
            <translation>Sus modificaciones no se han enviado. La ventana muestra ahora el documento tal como lo tiene el servidor VornFiles: vuelva a hacerlas si lo desea y, después, actualice.</translation>
        </message>
        <message>
            <source>Ce document est déjà ouvert dans une autre fenêtre du programme : gérez-le depuis celle-ci. « Quitter » la laisse seule à le modifier ; « Ouvrir quand même » l'ouvre aussi dans celle-ci, et les modifications faites depuis l'une pourraient défaire celles de l'autre.</source>
            <translation>Este documento ya está abierto en otra ventana del programa: gestiónelo desde ella. «Salir» la deja como la única que lo modifica; «Abrir de todos modos» lo abre también en esta, y los cambios hechos desde una podrían deshacer los de la otra.</translation>
        </message>
        <message>
            <source>Le programme ne peut pas savoir si ce document est déjà ouvert dans une autre fenêtre : le dossier où il le note ne le lui permet pas. « Quitter » laisse une éventuelle autre fenêtre seule à le modifier ; « Ouvrir quand même » l'ouvre dans celle-ci, et les modifications faites depuis l'une pourraient défaire celles de l'autre.</source>
            <translation>El programa no puede saber si este documento ya está abierto en otra ventana: la carpeta donde lo anota no se lo permite. «Salir» deja a una posible otra ventana como la única que lo modifica; «Abrir de todos modos» lo abre en esta, y los cambios hechos desde una podrían deshacer los de la otra.</translation>
        </message>
        <message>
            <source>Ouvrir quand même</source>
            <translation>Abrir de todos modos</translation>
        </message>
        <message>
            <source>Le programme ne peut pas savoir si ce document est déjà ouvert dans une autre fenêtre : le dossier où il le note ne peut pas servir.

%1

« Quitter » laisse une éventuelle autre fenêtre seule à le modifier ; « Ouvrir quand même » l'ouvre dans celle-ci, et les modifications faites depuis l'une pourraient défaire celles de l'autre.</source>
            <translation>El programa no puede saber si este documento ya está abierto en otra ventana: la carpeta donde lo anota no se puede usar.

%1

«Salir» deja a una posible otra ventana como la única que lo modifica; «Abrir de todos modos» lo abre en esta, y los cambios hechos desde una podrían deshacer los de la otra.</translation>
        </message>
        <message>
            <source>Le document a été modifié dans une autre fenêtre ou sur un autre ordinateur après votre dernière mise à jour, dont la réponse n'est pas parvenue : le serveur VornFiles ne permet pas de savoir si elle a été reçue avant ce changement. Par rapport à ce que votre mise à jour demandait, le document diffère ainsi :</source>
            <translation>El documento se ha modificado en otra ventana o en otro ordenador después de su última actualización, cuya respuesta no llegó: el servidor VornFiles no permite saber si se recibió antes de ese cambio. Con respecto a lo que pedía su actualización, el documento difiere así:</translation>
        </message>
        <message>
            <source>Rien de plus n'a été envoyé. La fenêtre montre maintenant le document tel que le serveur VornFiles le détient : vérifiez-le, refaites les modifications qui y manquent si vous le souhaitez, puis mettez à jour.</source>
            <translation>No se ha enviado nada más. La ventana muestra ahora el documento tal como lo tiene el servidor VornFiles: revíselo, vuelva a hacer las modificaciones que le falten si lo desea y, después, actualice.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornManagerSecurity</name>
        <message>
            <source>Mise à jour en cours</source>
            <translation>Actualización en curso</translation>
        </message>
        <message>
            <source>OPTION(S) MISE(S) A JOUR AVEC SUCCES</source>
            <translation>OPCIÓN(ES) ACTUALIZADA(S) CON ÉXITO</translation>
        </message>
        <message>
            <source>Gestion du document</source>
            <translation>Gestión del documento</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornOptionEditor</name>
        <message>
            <source>Réinitialiser la configuration par défaut</source>
            <translation>Restablecer la configuración predeterminada</translation>
        </message>
        <message>
            <source>Gras</source>
            <translation>Negrita</translation>
        </message>
        <message>
            <source>Italique</source>
            <translation>Cursiva</translation>
        </message>
        <message>
            <source>Souligné</source>
            <translation>Subrayado</translation>
        </message>
        <message>
            <source>En haut à gauche</source>
            <translation>Arriba a la izquierda</translation>
        </message>
        <message>
            <source>En haut au centre</source>
            <translation>Arriba en el centro</translation>
        </message>
        <message>
            <source>En haut à droite</source>
            <translation>Arriba a la derecha</translation>
        </message>
        <message>
            <source>Au milieu à gauche</source>
            <translation>En medio a la izquierda</translation>
        </message>
        <message>
            <source>Au centre</source>
            <translation>En el centro</translation>
        </message>
        <message>
            <source>Au milieu à droite</source>
            <translation>En medio a la derecha</translation>
        </message>
        <message>
            <source>En bas à gauche</source>
            <translation>Abajo a la izquierda</translation>
        </message>
        <message>
            <source>En bas au centre</source>
            <translation>Abajo en el centro</translation>
        </message>
        <message>
            <source>En bas à droite</source>
            <translation>Abajo a la derecha</translation>
        </message>
        <message>
            <source>Position : %1</source>
            <translation>Posición: %1</translation>
        </message>
        <message>
            <source>Police</source>
            <translation>Fuente</translation>
        </message>
        <message>
            <source>Taille du texte</source>
            <translation>Tamaño del texto</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPassStrength</name>
        <message>
            <source>Faible</source>
            <translation>Débil</translation>
        </message>
        <message>
            <source>Moyenne</source>
            <translation>Media</translation>
        </message>
        <message>
            <source>Passable</source>
            <translation>Aceptable</translation>
        </message>
        <message>
            <source>Bonne</source>
            <translation>Buena</translation>
        </message>
        <message>
            <source>Très bonne</source>
            <translation>Muy buena</translation>
        </message>
        <message>
            <source>Parfaite</source>
            <translation>Perfecta</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPasswordMsgBox</name>
        <message>
            <source>Le service a transmis un paramètre de vérification du mot de passe invalide.
Veuillez contacter votre support.</source>
            <translation>El servicio ha enviado un parámetro de verificación de la contraseña no válido.
Póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>Le mot de passe n'a pas pu être vérifié.
Veuillez réessayer ou contacter votre support.</source>
            <translation>No se ha podido verificar la contraseña.
Vuelva a intentarlo o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>La clé du mot de passe n'a pas pu être calculée.
Veuillez réessayer ou contacter votre support.</source>
            <translation>No se ha podido calcular la clave de la contraseña.
Vuelva a intentarlo o póngase en contacto con su soporte.</translation>
        </message>
        <message>
            <source>L'erreur suivante a été rencontrée:

%1</source>
            <translation>Se ha producido el siguiente error:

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
            <translation>Todavía no ha validado su identidad VornPass</translation>
        </message>
        <message>
            <source>Un e-mail vous a été transmis pour valider votre identité VornPass</source>
            <translation>Se le ha enviado un correo electrónico para validar su identidad VornPass</translation>
        </message>
        <message>
            <source>Vous n'avez pas encore finalisé la création de votre compte VornFiles</source>
            <translation>Todavía no ha finalizado la creación de su cuenta VornFiles</translation>
        </message>
        <message>
            <source>Un e-mail vous a été transmis pour valider votre compte</source>
            <translation>Se le ha enviado un correo electrónico para validar su cuenta</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterContactCell</name>
        <message>
            <source>Ce contact est déjà référencé dans un autre annuaire que le vôtre, vous ne pouvez donc le rendre privé.</source>
            <translation>Este contacto ya figura en un directorio distinto del suyo, por lo que no puede hacerlo privado.</translation>
        </message>
        <message>
            <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style="font-size:%1px; color: #6C6C6C;"&gt;%2&lt;/span&gt;&lt;span style="font-size:%1px; color:#0066A0; font-style: italic;"&gt; (Vous êtes le propriétaire)&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</source>
            <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style="font-size:%1px; color: #6C6C6C;"&gt;%2&lt;/span&gt;&lt;span style="font-size:%1px; color:#0066A0; font-style: italic;"&gt; (Usted es el propietario)&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</translation>
        </message>
        <message>
            <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style="font-size:%1px; color: #6C6C6C;"&gt;%2&lt;/span&gt;&lt;span style="font-size:%1px; color:#B84A00; font-style: italic;"&gt; (L'utilisateur a supprimé son compte)&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</source>
            <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style="font-size:%1px; color: #6C6C6C;"&gt;%2&lt;/span&gt;&lt;span style="font-size:%1px; color:#B84A00; font-style: italic;"&gt; (El usuario ha eliminado su cuenta)&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</translation>
        </message>
        <message>
            <source>Vous ne pouvez autoriser ce contact à partager le contenu, celui-ci ne disposant pas d'un compte VornPass</source>
            <translation>No puede autorizar a este contacto a compartir el contenido, ya que no tiene cuenta VornPass</translation>
        </message>
        <message>
            <source>Accusé de réception : %1</source>
            <translation>Acuse de recibo: %1</translation>
        </message>
        <message>
            <source>Contact privé : %1</source>
            <translation>Contacto privado: %1</translation>
        </message>
        <message>
            <source>Autoriser le partage : %1</source>
            <translation>Permitir compartir: %1</translation>
        </message>
        <message>
            <source>Supprimer %1</source>
            <translation>Eliminar %1</translation>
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
            <translation>Reintentar</translation>
        </message>
        <message>
            <source>Quitter</source>
            <translation>Salir</translation>
        </message>
        <message>
            <source>Si vous vous déconnectez maintenant, les destinataires, le message et les options choisis pour cet envoi seront perdus. Êtes-vous sûr de vouloir vous déconnecter ?</source>
            <translation>Si cierra la sesión ahora, se perderán los destinatarios, el mensaje y las opciones elegidos para este envío. ¿Está seguro de que desea cerrar la sesión?</translation>
        </message>
        <message>
            <source>Confirmer</source>
            <translation>Confirmar</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Cancelar</translation>
        </message>
        <message>
            <source>Oui</source>
            <translation>Sí</translation>
        </message>
        <message>
            <source>Imprimé par</source>
            <translation>Impreso por</translation>
        </message>
        <message>
            <source>Le</source>
            <translation>El</translation>
        </message>
        <message>
            <source>Émis par</source>
            <translation>Emitido por</translation>
        </message>
        <message>
            <source>Vous devez indiquer où enregistrer votre fichier VornFiles pour continuer.</source>
            <translation>Debe indicar dónde guardar su archivo VornFiles para continuar.</translation>
        </message>
        <message>
            <source>Indiquer le chemin du fichier</source>
            <translation>Indicar la ubicación del archivo</translation>
        </message>
        <message>
            <source>Quitter l'application</source>
            <translation>Salir de la aplicación</translation>
        </message>
        <message>
            <source>Sauvegarde d'un fichier VornFiles</source>
            <translation>Guardar un archivo VornFiles</translation>
        </message>
        <message>
            <source>Fichier VornFiles (*.vorn)</source>
            <translation>Archivo VornFiles (*.vorn)</translation>
        </message>
        <message>
            <source>Erreur lors de la protection du document par mot de passe.</source>
            <translation>Se produjo un error al proteger el documento con la contraseña.</translation>
        </message>
        <message>
            <source>Erreur de chiffrement par la clé d'un destinataire.</source>
            <translation>Error de cifrado con la clave de un destinatario.</translation>
        </message>
        <message>
            <source>Envoi du document chiffré sur la plateforme VornFiles</source>
            <translation>Envío del documento cifrado a la plataforma VornFiles</translation>
        </message>
        <message>
            <source>Erreur lors de l'écriture du fichier VornFiles</source>
            <translation>Se produjo un error al escribir el archivo VornFiles</translation>
        </message>
        <message>
            <source>Envoi d'un e-mail à vos destinataires</source>
            <translation>Envío de un correo electrónico a sus destinatarios</translation>
        </message>
        <message>
            <source>Impossible d'écrire le fichier </source>
            <translation>No se puede escribir el archivo </translation>
        </message>
        <message>
            <source>Mise à jour des informations pour le nouveau contenu</source>
            <translation>Actualización de la información del nuevo contenido</translation>
        </message>
        <message>
            <source>Votre document a été envoyé. Voulez-vous quitter ?</source>
            <translation>Su documento se ha enviado. ¿Desea salir?</translation>
        </message>
        <message>
            <source>L'envoi de votre document est en cours. Si vous quittez maintenant, il sera interrompu, le document ne sera pas envoyé et la tâche d'impression sera supprimée. Voulez-vous quitter ?</source>
            <translation>Su documento se está enviando. Si sale ahora, el envío se interrumpirá, el documento no se enviará y el trabajo de impresión se eliminará. ¿Desea salir?</translation>
        </message>
        <message>
            <source>Si vous quittez maintenant, le document ne sera pas envoyé et la tâche d'impression sera supprimée. Voulez-vous quitter ?</source>
            <translation>Si sale ahora, el documento no se enviará y el trabajo de impresión se eliminará. ¿Desea salir?</translation>
        </message>
        <message>
            <source>Si vous quittez maintenant, le document ne sera pas envoyé ; la tâche d'impression est conservée et sera reprise au prochain lancement. Voulez-vous quitter ?</source>
            <translation>Si sale ahora, el documento no se envía; la tarea de impresión se conserva y se retomará en el próximo inicio. ¿Desea salir?</translation>
        </message>
        <message>
            <source>Ces fichiers de la tâche d'impression n'ont pas pu être supprimés du dossier d'impression, où le document reste lisible en clair ; la tâche ne sera pas envoyée une seconde fois. Supprimez-les ou contactez votre support :
%1</source>
            <translation>Estos archivos del trabajo de impresión no se han podido eliminar de la carpeta de impresión, donde el documento sigue legible sin cifrar; el trabajo no se enviará una segunda vez. Elimínelos o póngase en contacto con su soporte:
%1</translation>
        </message>
        <message>
            <source>le filigrane</source>
            <translation>la marca de agua</translation>
        </message>
        <message>
            <source>les mentions à l'impression</source>
            <translation>las menciones al imprimir</translation>
        </message>
        <message>
            <source>l'option « Gêner la capture »</source>
            <translation>la opción «Dificultar capturas de pantalla»</translation>
        </message>
        <message>
            <source>la qualité d'image</source>
            <translation>la calidad de imagen</translation>
        </message>
        <message>
            <source>Le document « %1 » a déjà été envoyé : le serveur VornFiles l'a reçu avant que le programme ne soit interrompu. La tâche d'impression est supprimée.</source>
            <translation>El documento «%1» ya se ha enviado: el servidor VornFiles lo recibió antes de que se interrumpiera el programa. La tarea de impresión se elimina.</translation>
        </message>
        <message>
            <source>Le serveur VornFiles a peut-être reçu votre document. Si vous quittez maintenant, la tâche d'impression est conservée et le serveur sera interrogé au prochain lancement, avant tout nouvel envoi. Voulez-vous quitter ?</source>
            <translation>Es posible que el servidor VornFiles haya recibido su documento. Si sale ahora, la tarea de impresión se conserva y se consultará al servidor en el próximo inicio, antes de cualquier nuevo envío. ¿Desea salir?</translation>
        </message>
        <message>
            <source>Erreur lors de l'écriture dans le dossier d'impression : le document n'a pas été envoyé.</source>
            <translation>Error al escribir en la carpeta de impresión: el documento no se ha enviado.</translation>
        </message>
        <message>
            <source>Le serveur VornFiles a peut-être reçu votre document : sa réponse n'est pas parvenue et il n'a pas pu être interrogé. « Réessayer » lui demande d'abord s'il l'a reçu, sans l'envoyer une seconde fois. Si vous quittez, la tâche d'impression est conservée et le serveur sera interrogé au prochain lancement.</source>
            <translation>Es posible que el servidor VornFiles haya recibido su documento: su respuesta no llegó y no se le pudo consultar. «Reintentar» le pregunta primero si lo recibió, sin enviarlo una segunda vez. Si sale, la tarea de impresión se conserva y se consultará al servidor en el próximo inicio.</translation>
        </message>
        <message>
            <source>Plus tard</source>
            <translation>Más tarde</translation>
        </message>
        <message>
            <source>Abandonner</source>
            <translation>Abandonar</translation>
        </message>
        <message>
            <source>Envoyer quand même</source>
            <translation>Enviar de todos modos</translation>
        </message>
        <message>
            <source>Le programme a été interrompu pendant l'envoi du document « %1 » et le serveur VornFiles n'a pas pu être interrogé : le document a peut-être déjà été envoyé. « Réessayer » l'interroge de nouveau ; « Plus tard » conserve la tâche d'impression pour un prochain lancement et passe aux documents suivants ; « Abandonner » la supprime.</source>
            <translation>El programa se interrumpió durante el envío del documento «%1» y no se pudo consultar al servidor VornFiles: es posible que el documento ya se haya enviado. «Reintentar» vuelve a consultarlo; «Más tarde» conserva la tarea de impresión para un próximo inicio y pasa a los documentos siguientes; «Abandonar» la elimina.</translation>
        </message>
        <message>
            <source>Le programme a été interrompu pendant l'envoi du document « %1 » avec le compte « %2 » : ce compte l'a peut-être déjà envoyé, et lui seul peut demander au serveur VornFiles s'il l'a reçu. « Plus tard » conserve la tâche d'impression pour un lancement avec ce compte et passe aux documents suivants ; « Envoyer quand même » l'envoie avec votre compte, et ses destinataires pourraient le recevoir deux fois ; « Abandonner » la supprime.</source>
            <translation>El programa se interrumpió durante el envío del documento «%1» con la cuenta «%2»: es posible que esa cuenta ya lo haya enviado, y solo ella puede preguntar al servidor VornFiles si lo recibió. «Más tarde» conserva la tarea de impresión para un inicio con esa cuenta y pasa a los documentos siguientes; «Enviar de todos modos» lo envía con su cuenta, y sus destinatarios podrían recibirlo dos veces; «Abandonar» la elimina.</translation>
        </message>
        <message>
            <source>Le document « %1 » a peut-être déjà été envoyé à ses destinataires. Si vous abandonnez la tâche d'impression, elle est supprimée et le programme ne pourra plus demander au serveur VornFiles s'il l'a reçu ; pour l'envoyer, il faudra l'imprimer de nouveau. Voulez-vous l'abandonner ?</source>
            <translation>Es posible que el documento «%1» ya se haya enviado a sus destinatarios. Si abandona la tarea de impresión, se elimina y el programa ya no podrá preguntar al servidor VornFiles si lo recibió; para enviarlo, tendrá que imprimirlo de nuevo. ¿Desea abandonarla?</translation>
        </message>
        <message>
            <source>Le document a été modifié depuis que vous l'avez choisi, dans une autre fenêtre ou sur un autre ordinateur :</source>
            <translation>El documento se ha modificado desde que lo eligió, en otra ventana o en otro ordenador:</translation>
        </message>
        <message>
            <source>Vos propres modifications n'ont pas été envoyées et les étapes ne les montrent plus (refaites-les si vous le souhaitez) :</source>
            <translation>Sus propias modificaciones no se han enviado y los pasos ya no las muestran (vuelva a hacerlas si lo desea):</translation>
        </message>
        <message>
            <source>Le profil « %1 » n'est plus appliqué à cet envoi.</source>
            <translation>El perfil «%1» ya no se aplica a este envío.</translation>
        </message>
        <message>
            <source>Votre document n'a pas été envoyé. Les étapes montrent maintenant le document tel que le serveur VornFiles le détient : vérifiez ses destinataires et ses options, puis envoyez-le.</source>
            <translation>Su documento no se ha enviado. Los pasos muestran ahora el documento tal como lo tiene el servidor VornFiles: compruebe sus destinatarios y sus opciones y, después, envíelo.</translation>
        </message>
        <message>
            <source>Votre document n'a pas été envoyé, et le document tel que le serveur VornFiles le détient maintenant n'a pas pu être préparé :
%1</source>
            <translation>Su documento no se ha enviado, y el documento tal como lo tiene ahora el servidor VornFiles no se ha podido preparar:
%1</translation>
        </message>
        <message>
            <source>Le document « %1 », dont l'envoi a été interrompu lors d'un lancement précédent, n'a pas été reçu par le serveur VornFiles : vous pouvez l'envoyer maintenant.</source>
            <translation>El documento «%1», cuyo envío se interrumpió en un inicio anterior, no lo recibió el servidor VornFiles: puede enviarlo ahora.</translation>
        </message>
        <message>
            <source>Le programme a été interrompu pendant l'envoi du document « %1 ». Le serveur VornFiles a répondu, mais le document qu'il détient a été modifié depuis, dans une autre fenêtre ou sur un autre ordinateur : on ne peut pas savoir si cet envoi a été reçu avant ce changement. « Réessayer » l'interroge de nouveau ; « Plus tard » conserve la tâche d'impression pour un prochain lancement et passe aux documents suivants ; « Abandonner » la supprime.</source>
            <translation>El programa se interrumpió durante el envío del documento «%1». El servidor VornFiles ha respondido, pero el documento que tiene se ha modificado desde entonces, en otra ventana o en otro ordenador: no se puede saber si este envío se recibió antes de ese cambio. «Reintentar» vuelve a consultarlo; «Más tarde» conserva la tarea de impresión para un próximo inicio y pasa a los documentos siguientes; «Abandonar» la elimina.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterConverter</name>
        <message>
            <source>Conversion du document</source>
            <translation>Conversión del documento</translation>
        </message>
        <message>
            <source>Chiffrement local de votre document</source>
            <translation>Cifrado local de su documento</translation>
        </message>
        <message>
            <source>Le document à imprimer ne peut pas être converti : le fichier « %1 » est inutilisable (%2).
Vérifiez ce fichier ou contactez votre support.</source>
            <translation>El documento que se va a imprimir no se puede convertir: el archivo «%1» no se puede utilizar (%2).
Compruebe este archivo o póngase en contacto con su soporte.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterEnlistment</name>
        <message>
            <source>Vous avez saisi un contact sans confirmer son ajout à la liste. Êtes-vous sûr de vouloir continuer ?</source>
            <translation>Ha escrito un contacto sin confirmar su adición a la lista. ¿Seguro que desea continuar?</translation>
        </message>
        <message>
            <source>Vous n'avez spécifié aucun contact à qui partager le document. Êtes-vous sûr de vouloir continuer ?</source>
            <translation>No ha indicado ningún contacto con quien compartir el documento. ¿Seguro que desea continuar?</translation>
        </message>
        <message>
            <source>Protection des destinataires sans compte</source>
            <translation>Protección de los destinatarios sin cuenta</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterInfoFilter</name>
        <message>
            <source>Aucun</source>
            <translation>Ninguno</translation>
        </message>
        <message>
            <source>Rectangle centré</source>
            <translation>Rectángulo centrado</translation>
        </message>
        <message>
            <source>Bande horizontale</source>
            <translation>Banda horizontal</translation>
        </message>
        <message>
            <source>Bande horizontale doublée</source>
            <translation>Banda horizontal doble</translation>
        </message>
        <message>
            <source>Bande verticale</source>
            <translation>Banda vertical</translation>
        </message>
        <message>
            <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style="font-size:%1px;"&gt;Ces informations seront affichées sur le VornFiles Reader, au premier plan du document. Elles permettent de gêner d'éventuelles captures d'écran ou photographies du document à l'insu du lecteur.&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</source>
            <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style="font-size:%1px;"&gt;Esta información se mostrará en VornFiles Reader, delante del documento. Dificulta las capturas de pantalla o fotografías del documento sin que el lector lo sepa.&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</translation>
        </message>
        <message>
            <source>Couleur du fond : blanc</source>
            <translation>Color del fondo: blanco</translation>
        </message>
        <message>
            <source>Couleur du fond : noir</source>
            <translation>Color del fondo: negro</translation>
        </message>
        <message>
            <source>Couleur du texte : blanc</source>
            <translation>Color del texto: blanco</translation>
        </message>
        <message>
            <source>Couleur du texte : noir</source>
            <translation>Color del texto: negro</translation>
        </message>
        <message>
            <source>Les informations à afficher, leurs couleurs et leur opacité sont disponibles après cette liste.</source>
            <translation>Los datos que se muestran, sus colores y su opacidad están disponibles después de esta lista.</translation>
        </message>
        <message>
            <source>Les informations à afficher, leurs couleurs et leur opacité ne sont plus disponibles.</source>
            <translation>Los datos que se muestran, sus colores y su opacidad ya no están disponibles.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterLogin</name>
        <message>
            <source>Veuillez saisir votre identifiant.</source>
            <translation>Introduzca su identificador.</translation>
        </message>
        <message>
            <source>Veuillez saisir votre identifiant et votre mot de passe.</source>
            <translation>Introduzca su identificador y su contraseña.</translation>
        </message>
        <message>
            <source>Veuillez saisir votre mot de passe.</source>
            <translation>Introduzca su contraseña.</translation>
        </message>
        <message>
            <source>Veuillez saisir une adresse e-mail valide.</source>
            <translation>Introduzca una dirección de correo electrónico válida.</translation>
        </message>
        <message>
            <source>avec votre compte vornPASS</source>
            <translation>con su cuenta vornPASS</translation>
        </message>
        <message>
            <source>Vos paramètres ne seront pas conservés : le trousseau de clés de la session est absent ou verrouillé.</source>
            <translation>Su configuración no se conservará: el llavero de la sesión no está disponible o está bloqueado.</translation>
        </message>
        <message>
            <source>RÉESSAYER</source>
            <translation>REINTENTAR</translation>
        </message>
        <message>
            <source>Fermer le message</source>
            <translation>Cerrar el mensaje</translation>
        </message>
        <message>
            <source>L'adresse e-mail de votre compte vornPASS</source>
            <translation>La dirección de correo electrónico de su cuenta vornPASS</translation>
        </message>
        <message>
            <source>Le mot de passe de votre compte vornPASS</source>
            <translation>La contraseña de su cuenta vornPASS</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterModify</name>
        <message>
            <source>Aucun document n'est associé à votre compte.</source>
            <translation>No hay ningún documento asociado a su cuenta.</translation>
        </message>
        <message>
            <source>Mettre à jour le document « %1 » reprend ses destinataires et ses options, et remplace ce que vous avez choisi vous-même pour cet envoi : %2. Voulez-vous mettre à jour ce document ?</source>
            <translation>Actualizar el documento «%1» retoma sus destinatarios y sus opciones, y sustituye lo que usted eligió para este envío: %2. ¿Desea actualizar este documento?</translation>
        </message>
        <message>
            <source>Confirmer</source>
            <translation>Confirmar</translation>
        </message>
        <message>
            <source>Liste filtrée sur « %1 » : aucun document sur %2. Effacez le filtre pour voir toute la liste.</source>
            <translation>Lista filtrada por «%1»: ningún documento de %2. Borre el filtro para ver la lista completa.</translation>
        </message>
        <message>
            <source>Liste filtrée sur « %1 » : %2 document(s) sur %3. Effacez le filtre pour voir toute la liste.</source>
            <translation>Lista filtrada por «%1»: %2 documento(s) de %3. Borre el filtro para ver la lista completa.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterOutputs</name>
        <message>
            <source>Réessayer</source>
            <translation>Reintentar</translation>
        </message>
        <message>
            <source>Quitter</source>
            <translation>Salir</translation>
        </message>
        <message>
            <source>Fichier VornFiles (*.vorn)</source>
            <translation>Archivo VornFiles (*.vorn)</translation>
        </message>
        <message>
            <source>Sauvegarde d'une copie</source>
            <translation>Guardar una copia</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors de la sauvegarde du fichier</source>
            <translation>Se produjo un error al guardar el archivo</translation>
        </message>
        <message>
            <source>Votre envoi dépasse la taille permise par l'offre gratuite.</source>
            <translation>Su envío supera el tamaño permitido por la oferta gratuita.</translation>
        </message>
        <message>
            <source>Votre envoi dépasse la taille permise pour votre compte.</source>
            <translation>Su envío supera el tamaño permitido para su cuenta.</translation>
        </message>
        <message>
            <source>Vous pouvez enregistrer la copie du fichier chiffré au format .vorn (VornFiles).

Installer VornFiles Reader pour pouvoir le consulter sur votre poste.</source>
            <translation>Puede guardar la copia del archivo cifrado en formato .vorn (VornFiles).

Instale VornFiles Reader para consultarlo en su equipo.</translation>
        </message>
        <message>
            <source>Vous êtes limité à %1 dans le cadre de l'offre gratuite.</source>
            <translation>Está limitado a %1 con la oferta gratuita.</translation>
        </message>
        <message>
            <source>Vous êtes limité à %1 maximum par envoi.</source>
            <translation>Está limitado a %1 como máximo por envío.</translation>
        </message>
        <message>
            <source>Copie enregistrée : %1</source>
            <translation>Copia guardada: %1</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterPeriod</name>
        <message>
            <source>La fin de la période de consultation doit suivre son début.</source>
            <translation>El final del período de consulta debe ser posterior a su inicio.</translation>
        </message>
        <message>
            <source>La programmation de l’heure se fait manuellement après saisie de la date.
Modifiez-la directement en positionnant votre curseur sur le chiffre à modifier.</source>
            <translation>La hora se ajusta manualmente después de introducir la fecha.
Modifíquela directamente colocando el cursor sobre la cifra que desea cambiar.</translation>
        </message>
        <message>
            <source>dd/MM/yyyy - HH'h'mm</source>
            <comment>date and time format of the period fields</comment>
            <translation>dd/MM/yyyy - HH:mm</translation>
        </message>
        <message>
            <source>Supprimer la période</source>
            <translation>Eliminar el período</translation>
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
            <translation>Más información sobre la impresión VornFiles</translation>
        </message>
        <message>
            <source>En savoir plus sur le transfert sécurisé</source>
            <translation>Más información sobre la transferencia segura</translation>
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
            <translation>Selección del script de configuración</translation>
        </message>
        <message>
            <source>Fichier PAC (*.pac)</source>
            <translation>Archivo PAC (*.pac)</translation>
        </message>
        <message>
            <source>L'adresse du serveur VornFiles doit commencer par https:// (http:// n'est accepté que pour un serveur de cet ordinateur).
Veuillez corriger l'adresse.</source>
            <translation>La dirección del servidor VornFiles debe empezar por https:// (http:// solo se acepta para un servidor de este ordenador).
Corrija la dirección.</translation>
        </message>
        <message>
            <source>Le serveur proxy nécessite un mot de passe : veuillez saisir aussi le nom d'utilisateur.</source>
            <translation>El servidor proxy requiere una contraseña: introduzca también el nombre de usuario.</translation>
        </message>
        <message>
            <source>Port</source>
            <translation>Puerto</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterSecurity</name>
        <message>
            <source>Ces options sont accessibles uniquement à la création du document</source>
            <translation>Estas opciones solo están disponibles al crear el documento</translation>
        </message>
        <message>
            <source>Cette option vous permet d'afficher les informations d'un utilisateur à l'écran lors de la consultation du document afin de gêner d'éventuelles captures d'écran</source>
            <translation>Esta opción muestra en pantalla los datos del usuario durante la consulta del documento para dificultar posibles capturas de pantalla</translation>
        </message>
        <message>
            <source>Cette option vous permet d'apposer un filigrane image ou texte sur vos documents, visible à l'écran comme à l'impression</source>
            <translation>Esta opción añade una marca de agua de imagen o texto a sus documentos, visible en pantalla y al imprimir</translation>
        </message>
        <message>
            <source>Cette option vous permet d'apposer un texte personnalisé ainsi qu'un horodatage visible uniquement à l'impression du document</source>
            <translation>Esta opción añade un texto personalizado y una marca de tiempo visibles solo al imprimir el documento</translation>
        </message>
        <message>
            <source>Cette option vous permet de restreindre la consultation de votre fichier à une période donnée</source>
            <translation>Esta opción limita la consulta de su archivo a un periodo determinado</translation>
        </message>
        <message>
            <source>Contactez votre administrateur pour gérer cette option</source>
            <translation>Póngase en contacto con su administrador para gestionar esta opción</translation>
        </message>
        <message>
            <source>En cochant cette option, vous empêcherez le contenu d'être envoyé sur le serveur. Vous devrez alors le fournir à vos destinataires par vos propres moyens.</source>
            <translation>Con esta opción el contenido no se envía al servidor. Tendrá que hacérselo llegar a sus destinatarios por sus propios medios.</translation>
        </message>
        <message>
            <source>L'ajout de mots-clés vous permettra de retrouver plus aisément vos documents dans le back-office depuis le moteur de recherche dédié</source>
            <translation>Las palabras clave le permitirán encontrar más fácilmente sus documentos en el back-office con el buscador dedicado</translation>
        </message>
        <message>
            <source>Vos destinataires ne pourront pas imprimer le fichier depuis VornFiles Reader</source>
            <translation>Sus destinatarios no podrán imprimir el archivo desde VornFiles Reader</translation>
        </message>
        <message>
            <source>Vos destinataires ne pourront pas télécharger le fichier depuis VornFiles Reader</source>
            <translation>Sus destinatarios no podrán descargar el archivo desde VornFiles Reader</translation>
        </message>
        <message>
            <source>Personnaliser : %1</source>
            <translation>Personalizar: %1</translation>
        </message>
        <message>
            <source>Les images du document sont ramenées à cette résolution avant l'envoi : plus elle est élevée, plus elles sont nettes et plus le document est lourd</source>
            <translation>Las imágenes del documento se reducen a esta resolución antes del envío: cuanto más alta, más nítidas son y más pesa el documento</translation>
        </message>
        <message>
            <source>Personnaliser : %1 (%2)</source>
            <translation>Personalizar: %1 (%2)</translation>
        </message>
        <message>
            <source>En cochant cette option, vos destinataires seront prévenus de ce partage par un e-mail du serveur VornFiles. Le contenu ne leur est pas envoyé pour autant : vous devrez toujours le leur fournir par vos propres moyens.</source>
            <translation>Con esta opción el servidor VornFiles avisa a sus destinatarios de este envío por correo electrónico. El contenido en sí no se les envía: tendrá que hacérselo llegar por sus propios medios.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterSelectFile</name>
        <message>
            <source>Modifier un autre document</source>
            <translation>Modificar otro documento</translation>
        </message>
        <message>
            <source>Vos correspondants sont notifiés par e-mail en cas de mise à jour d'un document et peuvent consulter directement la nouvelle version. Vous pouvez également mettre à jour le nom d'un document transmis.</source>
            <translation>Sus destinatarios reciben un correo cuando se actualiza un documento y pueden consultar directamente la nueva versión. También puede actualizar el nombre de un documento enviado.</translation>
        </message>
        <message>
            <source>Ne plus mettre à jour ce document remet cet envoi à son état de départ et remplace ce que vous avez choisi vous-même : %1. Voulez-vous continuer ?</source>
            <translation>Dejar de actualizar este documento devuelve este envío a su estado inicial y sustituye lo que usted eligió: %1. ¿Desea continuar?</translation>
        </message>
        <message>
            <source>Confirmer</source>
            <translation>Confirmar</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterTags</name>
        <message>
            <source>Vous avez saisi un mot-clé sans confirmer son ajout à la liste : il ne sera pas enregistré. Êtes-vous sûr de vouloir continuer ?</source>
            <translation>Ha escrito una palabra clave sin confirmar su adición a la lista: no se guardará. ¿Seguro que desea continuar?</translation>
        </message>
        <message>
            <source>Confirmer</source>
            <translation>Confirmar</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Cancelar</translation>
        </message>
        <message>
            <source>Mot-clé ajouté : %1</source>
            <translation>Palabra clave añadida: %1</translation>
        </message>
        <message>
            <source>Ce mot-clé est déjà dans la liste : %1</source>
            <translation>Esta palabra clave ya está en la lista: %1</translation>
        </message>
        <message>
            <source>Mot-clé retiré : %1</source>
            <translation>Palabra clave quitada: %1</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterTextPrint</name>
        <message>
            <source>Petit</source>
            <translation>Pequeño</translation>
        </message>
        <message>
            <source>Moyen</source>
            <translation>Mediano</translation>
        </message>
        <message>
            <source>Grand</source>
            <translation>Grande</translation>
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
            <translation>Color del texto</translation>
        </message>
        <message>
            <source>Couleur de fond</source>
            <translation>Color de fondo</translation>
        </message>
        <message>
            <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style="font-size:%1px;"&gt;Les mentions Date, Utilisateur, Société sont automatiquement référencées. Vous pouvez cependant personnaliser les textes qui précèdent ces mentions. Ces mentions sont visibles uniquement à l'impression du document.&lt;/span&gt;&lt;br/&gt;&lt;span style="font-size:%2px;"&gt;Ex : Émis par (Nom de la société). Imprimé par (Utilisateur ou UUID). Le (Date).&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</source>
            <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;span style="font-size:%1px;"&gt;Las menciones Fecha, Usuario y Empresa se completan automáticamente. Sin embargo, puede personalizar los textos que las preceden. Estas menciones solo aparecen al imprimir el documento.&lt;/span&gt;&lt;br/&gt;&lt;span style="font-size:%2px;"&gt;Ej.: Emitido por (Nombre de la empresa). Impreso por (Usuario o UUID). El (Fecha).&lt;/span&gt;&lt;/body&gt;&lt;/html&gt;</translation>
        </message>
        <message>
            <source>Vérifiez que votre texte n'est pas hors-champ.</source>
            <translation>Compruebe que su texto no se sale de la página.</translation>
        </message>
        <message>
            <source>L'aperçu est là à titre indicatif. Suivant la taille de votre document, le rendu peut être différent.</source>
            <translation>La vista previa es solo orientativa. Según el tamaño de su documento, el resultado puede ser diferente.</translation>
        </message>
        <message>
            <source>Opacité du texte</source>
            <translation>Opacidad del texto</translation>
        </message>
        <message>
            <source>Opacité de l'arrière-plan</source>
            <translation>Opacidad del fondo</translation>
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
            <translation>Pequeño</translation>
        </message>
        <message>
            <source>Moyen</source>
            <translation>Mediano</translation>
        </message>
        <message>
            <source>Grand</source>
            <translation>Grande</translation>
        </message>
        <message>
            <source>Image par défaut</source>
            <translation>Imagen predeterminada</translation>
        </message>
        <message>
            <source>Couleur du filigrane</source>
            <translation>Color de la marca de agua</translation>
        </message>
        <message>
            <source>Sélection de l'image pour le filigrane</source>
            <translation>Selección de la imagen de la marca de agua</translation>
        </message>
        <message>
            <source>Fichier image (*.jpg *.png *.svg)</source>
            <translation>Archivo de imagen (*.jpg *.png *.svg)</translation>
        </message>
        <message>
            <source>Ce fichier n'est pas une image utilisable : choisissez une image png, jpg ou svg de %1 au plus.</source>
            <translation>Este archivo no es una imagen utilizable: elija una imagen png, jpg o svg de %1 como máximo.</translation>
        </message>
        <message>
            <source>L'image est obligatoire</source>
            <translation>La imagen es obligatoria</translation>
        </message>
        <message>
            <source>Le fichier indiqué pour l'image n'est pas accessible.</source>
            <translation>No se puede acceder al archivo indicado para la imagen.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterWindow</name>
        <message>
            <source>Version %1 (Build %2)</source>
            <translation>Versión %1 (compilación %2)</translation>
        </message>
        <message>
            <source>Se déconnecter</source>
            <translation>Cerrar sesión</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornProfileList</name>
        <message>
            <source>Sélectionner un profil</source>
            <translation>Seleccionar un perfil</translation>
        </message>
        <message>
            <source>Aucun profil</source>
            <translation>Ningún perfil</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors du chargement du profil :
</source>
            <translation>Se ha producido un error al cargar el perfil:
</translation>
        </message>
        <message>
            <source>La suppression du profil a été effectuée</source>
            <translation>El perfil se ha eliminado</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors de la suppression du profil :
</source>
            <translation>Se ha producido un error al eliminar el perfil:
</translation>
        </message>
        <message>
            <source>Appliquer</source>
            <translation>Aplicar</translation>
        </message>
        <message>
            <source>Confirmer</source>
            <translation>Confirmar</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Cancelar</translation>
        </message>
        <message>
            <source>Appliquer le profil « %1 » remplace ce que vous avez choisi vous-même pour cet envoi : %2. Voulez-vous appliquer ce profil ?</source>
            <translation>Aplicar el perfil «%1» sustituye lo que usted eligió para este envío: %2. ¿Desea aplicar este perfil?</translation>
        </message>
        <message>
            <source>Ne plus appliquer de profil remet cet envoi à son état de départ et remplace ce que vous avez choisi vous-même : %1. Voulez-vous continuer ?</source>
            <translation>No aplicar ningún perfil devuelve este envío a su estado inicial y sustituye lo que usted eligió: %1. ¿Desea continuar?</translation>
        </message>
        <message>
            <source>Profil d'envoi</source>
            <translation>Perfil de envío</translation>
        </message>
        <message>
            <source>Supprimer le profil « %1 »</source>
            <translation>Eliminar el perfil «%1»</translation>
        </message>
        <message>
            <source>Profil « %1 » appliqué à cet envoi.</source>
            <translation>Perfil «%1» aplicado a este envío.</translation>
        </message>
        <message>
            <source>Plus aucun profil n'est appliqué à cet envoi.</source>
            <translation>Ya no se aplica ningún perfil a este envío.</translation>
        </message>
        <message>
            <source>« %1 » n'a pas été appliqué : Entrée sur la liste applique le choix affiché.</source>
            <translation>«%1» no se ha aplicado: Intro en la lista aplica la opción mostrada.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornSaveProfile</name>
        <message>
            <source>(sans titre)</source>
            <translation>(sin título)</translation>
        </message>
        <message>
            <source>Le profil a été correctement enregistré</source>
            <translation>El perfil se ha guardado correctamente</translation>
        </message>
        <message>
            <source>Un profil vous permet d'enregistrer une liste de correspondants et des options de document (téléchargement, impression, filigrane, mentions à l'impression, gêne à la capture). Vous pourrez ainsi sélectionner le profil lors de vos prochaines impressions ou transferts afin de réutiliser les paramètres définis.</source>
            <translation>Un perfil le permite guardar una lista de destinatarios y opciones del documento (descarga, impresión, marca de agua, menciones impresas, dificultad de captura). Así podrá seleccionar el perfil en sus próximas impresiones o transferencias para reutilizar los ajustes definidos.</translation>
        </message>
        <message>
            <source>Êtes-vous certain de vouloir supprimer le profil « %1 » ?</source>
            <translation>¿Está seguro de que desea eliminar el perfil «%1»?</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornSharedAccountLogin</name>
        <message>
            <source>Code TOTP :</source>
            <translation>Código TOTP:</translation>
        </message>
        <message>
            <source>Mot de passe :</source>
            <translation>Contraseña:</translation>
        </message>
        <message>
            <source>Veuillez choisir un utilisateur.</source>
            <translation>Elija un usuario.</translation>
        </message>
        <message>
            <source>Le mot de passe n'a pas pu être vérifié.
Veuillez réessayer ou contacter votre support.</source>
            <translation>No se ha podido verificar la contraseña.
Vuelva a intentarlo o póngase en contacto con su soporte.</translation>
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
            <translation>Si cierra la sesión ahora, se perderán los destinatarios y el mensaje de esta transferencia; sus archivos permanecen en su disco. ¿Seguro que desea cerrar la sesión?</translation>
        </message>
        <message>
            <source>Confirmer</source>
            <translation>Confirmar</translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Cancelar</translation>
        </message>
        <message>
            <source>Si vous quittez maintenant, le transfert ne sera pas envoyé ; vos fichiers restent sur votre disque. Voulez-vous quitter ?</source>
            <translation>Si sale ahora, la transferencia no se enviará; sus archivos permanecen en su disco. ¿Desea salir?</translation>
        </message>
        <message>
            <source>Oui</source>
            <translation>Sí</translation>
        </message>
        <message>
            <source>Le fichier à inclure dans le transfert n'est pas accessible.</source>
            <translation>No se puede acceder al archivo que debe incluirse en la transferencia.</translation>
        </message>
        <message>
            <source>Un ou plusieurs fichiers à inclure dans le transfert ne sont pas accessibles.</source>
            <translation>No se puede acceder a uno o varios archivos que deben incluirse en la transferencia.</translation>
        </message>
        <message>
            <source>Un ou plusieurs fichiers à inclure dépassent le poids maximum autorisé par fichier (limité à %1 mo / fichier).</source>
            <translation>Uno o varios archivos que deben incluirse superan el tamaño máximo permitido por archivo (limitado a %1 MB por archivo).</translation>
        </message>
        <message>
            <source>Ces noms ne peuvent pas être transmis : ils contiennent \, : ou un caractère de contrôle, ou un autre élément du même dossier porte déjà ce nom :
%1</source>
            <translation>Estos nombres no se pueden enviar: contienen \, : o un carácter de control, u otro elemento de la misma carpeta ya tiene este nombre:
%1</translation>
        </message>
        <message>
            <source>Ces liens mènent hors des dossiers choisis ou y reviennent ; ils ne font pas partie du transfert :
%1</source>
            <translation>Estos enlaces llevan fuera de las carpetas elegidas o vuelven a ellas; no forman parte de la transferencia:
%1</translation>
        </message>
        <message>
            <source>Le contenu de ces dossiers n'a pas pu être lu ; ils font partie du transfert, mais vides :
%1</source>
            <translation>No se pudo leer el contenido de estas carpetas; forman parte de la transferencia, pero vacías:
%1</translation>
        </message>
        <message>
            <source>Ces fichiers n'ont pas pu être lus (droits d'accès) ; ils ne font pas partie du transfert :
%1</source>
            <translation>No se pudieron leer estos archivos (derechos de acceso); no forman parte de la transferencia:
%1</translation>
        </message>
        <message>
            <source>Ces noms ne sont pas écrits en UTF-8 valide ; ils ne font pas partie du transfert :
%1</source>
            <translation>Estos nombres no están escritos en UTF-8 válido; no forman parte de la transferencia:
%1</translation>
        </message>
        <message>
            <source>Ces chemins sont trop longs ou trop profonds pour être transmis ; ils ne font pas partie du transfert, avec leur contenu :
%1</source>
            <translation>Estas rutas son demasiado largas o profundas para enviarse; no forman parte de la transferencia, ni lo que contienen:
%1</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors de la création du répertoire de travail</source>
            <translation>Se ha producido un error al crear la carpeta de trabajo</translation>
        </message>
        <message>
            <source>Chiffrement local de votre fichier</source>
            <translation>Cifrado local de su archivo</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors de la génération de l'archive</source>
            <translation>Se ha producido un error al generar el archivo</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors du chiffrement de l'archive</source>
            <translation>Se ha producido un error al cifrar el archivo</translation>
        </message>
        <message>
            <source>Erreur lors de la protection du document par mot de passe.</source>
            <translation>Error al proteger el documento con contraseña.</translation>
        </message>
        <message>
            <source>Erreur de chiffrement par la clé d'un destinataire.</source>
            <translation>Error de cifrado con la clave de un destinatario.</translation>
        </message>
        <message>
            <source>Envoi du fichier chiffré sur la plateforme VornFiles</source>
            <translation>Envío del archivo cifrado a la plataforma VornFiles</translation>
        </message>
        <message>
            <source>Le fichier %1 est inaccessible</source>
            <translation>No se puede acceder al archivo %1</translation>
        </message>
        <message>
            <source>Erreur d'ouverture du fichier %1</source>
            <translation>Error al abrir el archivo %1</translation>
        </message>
        <message>
            <source>Le fichier %1 a été modifié pendant la préparation du transfert</source>
            <translation>El archivo %1 se modificó durante la preparación de la transferencia</translation>
        </message>
        <message>
            <source>Une erreur est survenue pendant la signature de l'archive</source>
            <translation>Se ha producido un error al firmar el archivo</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors de la compression du transfert, un des fichiers du transfert est inaccessible</source>
            <translation>Se ha producido un error al comprimir la transferencia: no se puede acceder a uno de sus archivos</translation>
        </message>
        <message>
            <source>Une erreur est survenue lors de la compression du transfert</source>
            <translation>Se ha producido un error al comprimir la transferencia</translation>
        </message>
        <message>
            <source>Envoi d'un e-mail à vos destinataires</source>
            <translation>Envío de un correo electrónico a sus destinatarios</translation>
        </message>
        <message>
            <source>Mise à jour des informations pour le nouveau contenu</source>
            <translation>Actualización de la información del nuevo contenido</translation>
        </message>
        <message>
            <source>Erreur lors de l'écriture du fichier VornFiles</source>
            <translation>Error al escribir el archivo VornFiles</translation>
        </message>
        <message>
            <source>Impossible d'écrire le fichier </source>
            <translation>No se puede escribir el archivo </translation>
        </message>
        <message>
            <source>Le fichier ou dossier à transférer est introuvable :
%1</source>
            <translation>No se encuentra el archivo o la carpeta que se debe transferir:
%1</translation>
        </message>
        <message>
            <source>Ces fichiers ou dossiers à transférer sont introuvables :
%1</source>
            <translation>No se encuentran estos archivos o carpetas que se deben transferir:
%1</translation>
        </message>
        <message>
            <source>Le programme va se fermer. Vérifiez le chemin, puis relancez le transfert avec des fichiers ou dossiers existants.</source>
            <translation>El programa se va a cerrar. Compruebe la ruta y vuelva a iniciar la transferencia con archivos o carpetas que existan.</translation>
        </message>
        <message>
            <source>Ces éléments ne sont ni des dossiers ni des fichiers ordinaires (tube, périphérique, socket) ; ils ne font pas partie du transfert :
%1</source>
            <translation>Estos elementos no son ni carpetas ni archivos normales (tubería, dispositivo, socket); no forman parte de la transferencia:
%1</translation>
        </message>
        <message>
            <source>L'envoi de votre transfert est en cours. Si vous quittez maintenant, il sera interrompu et le transfert ne sera pas envoyé ; vos fichiers restent sur votre disque. Voulez-vous quitter ?</source>
            <translation>Su transferencia se está enviando. Si sale ahora, el envío se interrumpirá y la transferencia no se enviará; sus archivos permanecen en su disco. ¿Desea salir?</translation>
        </message>
        <message>
            <source>Votre transfert a été envoyé. Voulez-vous quitter ?</source>
            <translation>Su transferencia se ha enviado. ¿Desea salir?</translation>
        </message>
        <message>
            <source>Le serveur VornFiles a peut-être reçu votre transfert, mais nul ne le sait encore. Si vous quittez maintenant, cela reste inconnu : le programme le demandera au serveur au prochain transfert de ces mêmes fichiers, avant tout nouvel envoi. Voulez-vous quitter ?</source>
            <translation>Es posible que el servidor VornFiles haya recibido su transferencia, pero aún no se sabe. Si sale ahora, seguirá sin saberse: el programa se lo preguntará al servidor en la próxima transferencia de estos mismos archivos, antes de cualquier nuevo envío. ¿Desea salir?</translation>
        </message>
        <message>
            <source>Erreur lors de l'écriture dans le dossier « %1 » : le transfert n'a pas été envoyé.</source>
            <translation>Error al escribir en la carpeta «%1»: la transferencia no se ha enviado.</translation>
        </message>
        <message>
            <source>Le serveur VornFiles a peut-être reçu votre transfert : sa réponse n'est pas parvenue et il n'a pas pu être interrogé. « Réessayer » lui demande d'abord s'il l'a reçu, sans l'envoyer une seconde fois. Si vous quittez, il sera interrogé au prochain transfert de ces mêmes fichiers.</source>
            <translation>Es posible que el servidor VornFiles haya recibido su transferencia: su respuesta no llegó y no se le pudo consultar. «Reintentar» le pregunta primero si la recibió, sin enviarla una segunda vez. Si sale, se le consultará en la próxima transferencia de estos mismos archivos.</translation>
        </message>
        <message>
            <source>Le serveur VornFiles a reçu le transfert de ces fichiers qui avait été interrompu lors d'un lancement précédent : ses destinataires l'ont déjà. Voulez-vous les envoyer de nouveau ?</source>
            <translation>El servidor VornFiles recibió la transferencia de estos archivos que se interrumpió en un inicio anterior: sus destinatarios ya la tienen. ¿Desea enviarlos de nuevo?</translation>
        </message>
        <message>
            <source>Le transfert de ces fichiers interrompu lors d'un lancement précédent n'a pas été reçu par le serveur VornFiles : vous pouvez l'envoyer maintenant.</source>
            <translation>La transferencia de estos archivos interrumpida en un inicio anterior no la recibió el servidor VornFiles: puede enviarla ahora.</translation>
        </message>
        <message>
            <source>Le transfert de ces fichiers a été interrompu lors d'un lancement précédent et le serveur VornFiles n'a pas pu être interrogé : il l'a peut-être déjà reçu. « Réessayer » l'interroge de nouveau ; « Quitter » garde la question pour le prochain transfert de ces fichiers ; « Envoyer quand même » les envoie, et les destinataires pourraient les recevoir deux fois.</source>
            <translation>La transferencia de estos archivos se interrumpió en un inicio anterior y no se pudo consultar al servidor VornFiles: es posible que ya la haya recibido. «Reintentar» vuelve a consultarlo; «Salir» guarda la pregunta para la próxima transferencia de estos archivos; «Enviar de todos modos» los envía, y los destinatarios podrían recibirlos dos veces.</translation>
        </message>
        <message>
            <source>Le transfert de ces fichiers a été interrompu lors d'un lancement précédent avec le compte « %1 » : ce compte l'a peut-être déjà envoyé, et lui seul peut demander au serveur VornFiles s'il l'a reçu. « Quitter » garde la question pour un transfert avec ce compte ; « Envoyer quand même » les envoie avec votre compte, et les destinataires pourraient les recevoir deux fois.</source>
            <translation>La transferencia de estos archivos se interrumpió en un inicio anterior con la cuenta «%1»: es posible que esa cuenta ya la haya enviado, y solo ella puede preguntar al servidor VornFiles si la recibió. «Salir» guarda la pregunta para una transferencia con esa cuenta; «Enviar de todos modos» los envía con su cuenta, y los destinatarios podrían recibirlos dos veces.</translation>
        </message>
        <message>
            <source>Le fichier « %1 », qui indique qu'un transfert de ces fichiers a été interrompu pendant que le serveur VornFiles le recevait, ne peut pas être lu (%2) : le programme ne peut donc pas savoir si ce transfert a été reçu. « Quitter » le laisse tel quel : si ce transfert n'a pas été reçu, supprimez ce fichier et relancez-le. « Envoyer quand même » envoie ces fichiers, et les destinataires pourraient les recevoir deux fois.</source>
            <translation>El archivo «%1», que indica que una transferencia de estos archivos se interrumpió mientras el servidor VornFiles la recibía, no se puede leer (%2), así que el programa no puede saber si esa transferencia se recibió. «Salir» lo deja tal cual: si esa transferencia no se recibió, elimine este archivo y vuelva a iniciarla. «Enviar de todos modos» envía estos archivos, y los destinatarios podrían recibirlos dos veces.</translation>
        </message>
        <message>
            <source>Quitter</source>
            <translation>Salir</translation>
        </message>
        <message>
            <source>Envoyer quand même</source>
            <translation>Enviar de todos modos</translation>
        </message>
        <message>
            <source>Envoyer de nouveau</source>
            <translation>Enviar de nuevo</translation>
        </message>
        <message>
            <source>Réessayer</source>
            <translation>Reintentar</translation>
        </message>
        <message>
            <source>Ces fichiers sont en cours d'envoi depuis une autre fenêtre du programme. « Quitter » la laisse l'achever ; « Envoyer quand même » les envoie aussi depuis celle-ci, et les destinataires pourraient les recevoir deux fois.</source>
            <translation>Estos archivos se están enviando desde otra ventana del programa. «Salir» deja que la termine; «Enviar de todos modos» los envía también desde esta, y los destinatarios podrían recibirlos dos veces.</translation>
        </message>
        <message>
            <source>Ces fichiers sont en cours d'envoi depuis une autre fenêtre du programme. « Annuler » vous laisse sur cet écran sans rien envoyer ; « Envoyer quand même » les envoie aussi depuis celle-ci, et les destinataires pourraient les recevoir deux fois.</source>
            <translation>Estos archivos se están enviando desde otra ventana del programa. «Cancelar» le deja en esta pantalla sin enviar nada; «Enviar de todos modos» los envía también desde esta, y los destinatarios podrían recibirlos dos veces.</translation>
        </message>
        <message>
            <source>Ces fichiers ont été envoyés depuis une autre fenêtre du programme le %1. « Annuler » vous laisse sur cet écran sans rien envoyer ; « Envoyer quand même » les envoie de nouveau depuis celle-ci, et les destinataires les recevront deux fois.</source>
            <translation>Estos archivos se enviaron desde otra ventana del programa el %1. «Cancelar» le deja en esta pantalla sin enviar nada; «Enviar de todos modos» los envía de nuevo desde esta, y los destinatarios los recibirán dos veces.</translation>
        </message>
        <message>
            <source>Le fichier « %1 » indique que ces fichiers ont commencé à être envoyés, dans une autre fenêtre du programme ou lors d'un lancement précédent, et le serveur VornFiles n'a pas reçu ce transfert ; mais le dossier où se trouve ce fichier ne permet pas de savoir si cet envoi est encore en cours. « Quitter » le laisse tel quel : si aucune autre fenêtre n'envoie ces fichiers, supprimez ce fichier et relancez le transfert. « Envoyer quand même » envoie ces fichiers, et les destinataires pourraient les recevoir deux fois.</source>
            <translation>El archivo «%1» indica que el envío de estos archivos comenzó, en otra ventana del programa o en un inicio anterior, y el servidor VornFiles no ha recibido esa transferencia; pero la carpeta donde se encuentra este archivo no permite saber si ese envío sigue en curso. «Salir» lo deja tal cual: si ninguna otra ventana está enviando estos archivos, elimine este archivo y vuelva a iniciar la transferencia. «Enviar de todos modos» envía estos archivos, y los destinatarios podrían recibirlos dos veces.</translation>
        </message>
        <message>
            <source>Le fichier « %1 » indique que ces fichiers ont été envoyés, dans une autre fenêtre du programme ou lors d'un lancement précédent, et le serveur VornFiles n'a pas pu être interrogé : il a peut-être reçu ce transfert, et le dossier où se trouve ce fichier ne permet pas de savoir si cet envoi est encore en cours. « Réessayer » l'interroge de nouveau. « Quitter » le laisse tel quel : si ce transfert n'a pas été reçu et qu'aucune autre fenêtre n'envoie ces fichiers, supprimez ce fichier et relancez le transfert. « Envoyer quand même » envoie ces fichiers, et les destinataires pourraient les recevoir deux fois.</source>
            <translation>El archivo «%1» indica que estos archivos se enviaron, en otra ventana del programa o en un inicio anterior, y no se pudo consultar al servidor VornFiles: es posible que haya recibido esa transferencia, y la carpeta donde se encuentra este archivo no permite saber si ese envío sigue en curso. «Reintentar» vuelve a consultarlo. «Salir» lo deja tal cual: si esa transferencia no se recibió y ninguna otra ventana está enviando estos archivos, elimine este archivo y vuelva a iniciar la transferencia. «Enviar de todos modos» envía estos archivos, y los destinatarios podrían recibirlos dos veces.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornTransferDetails</name>
        <message>
            <source>Sélectionnez les fichiers à ajouter à votre transfert</source>
            <translation>Seleccione los archivos que desea añadir a su transferencia</translation>
        </message>
        <message>
            <source>Sélectionnez le répertoire à ajouter à votre transfert</source>
            <translation>Seleccione la carpeta que desea añadir a su transferencia</translation>
        </message>
        <message>
            <source>Un ou plusieurs des fichiers sélectionnés dépassent le poids maximum autorisé par fichier (limité à %1 mo / fichier).</source>
            <translation>Uno o varios de los archivos seleccionados superan el tamaño máximo permitido por archivo (limitado a %1 MB por archivo).</translation>
        </message>
        <message>
            <source>Le poids maximum du transfert dépasse la limite autorisée par le type de compte que vous possédez (limité à %1 mo).</source>
            <translation>El tamaño de la transferencia supera el límite permitido por su tipo de cuenta (limitado a %1 MB).</translation>
        </message>
        <message>
            <source>Ces noms ne peuvent pas être transmis : ils contiennent \, : ou un caractère de contrôle, ou un autre élément du même dossier porte déjà ce nom :
%1</source>
            <translation>Estos nombres no se pueden enviar: contienen \, : o un carácter de control, u otro elemento de la misma carpeta ya tiene este nombre:
%1</translation>
        </message>
        <message>
            <source>répertoire</source>
            <translation>la carpeta</translation>
        </message>
        <message>
            <source>fichier</source>
            <translation>el archivo</translation>
        </message>
        <message>
            <source>Oui</source>
            <translation>Sí</translation>
        </message>
        <message>
            <source>Non</source>
            <translation>No</translation>
        </message>
        <message>
            <source>Vous ne pouvez retirer ce %1 du transfert : plus aucun élément n'y serait présent.</source>
            <translation>No puede quitar %1 de la transferencia: ya no quedaría ningún elemento en ella.</translation>
        </message>
        <message>
            <source>Retirer le %1 « %2 » du transfert ? Il reste sur votre disque.</source>
            <translation>¿Quitar %1 «%2» de la transferencia? Permanece en su disco.</translation>
        </message>
        <message>
            <source>Lecture du répertoire… Éléments trouvés : %1</source>
            <translation>Leyendo la carpeta… Elementos encontrados: %1</translation>
        </message>
        <message>
            <source>Répertoire « %1 » retiré du transfert.</source>
            <translation>Carpeta «%1» retirada de la transferencia.</translation>
        </message>
        <message>
            <source>Fichier « %1 » retiré du transfert.</source>
            <translation>Archivo «%1» retirado de la transferencia.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornTransferEnlistment</name>
        <message>
            <source>Vous avez saisi un contact sans confirmer son ajout à la liste. Êtes-vous sûr de vouloir continuer avec l'envoi ?</source>
            <translation>Ha escrito un contacto sin confirmar su adición a la lista. ¿Seguro que desea continuar con el envío?</translation>
        </message>
        <message>
            <source>Vous n'avez spécifié aucun contact à qui partager ce transfert. Êtes-vous sûr de vouloir continuer ?</source>
            <translation>No ha indicado ningún contacto con quien compartir esta transferencia. ¿Seguro que desea continuar?</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornTransferExceed</name>
        <message>
            <source>Vous êtes limité à %1 dans le cadre de l'offre gratuite.</source>
            <translation>Está limitado a %1 con la oferta gratuita.</translation>
        </message>
        <message>
            <source>Vous êtes limité à %1 maximum par envoi.</source>
            <translation>Está limitado a %1 como máximo por envío.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornTransferOutput</name>
        <message>
            <source>Sauvegarde d'un fichier VornFiles</source>
            <translation>Guardar un archivo VornFiles</translation>
        </message>
        <message>
            <source>Fichier VornFiles (*.vorn)</source>
            <translation>Archivo VornFiles (*.vorn)</translation>
        </message>
        <message>
            <source>Vous devez indiquer où enregistrer votre fichier VornFiles pour continuer.</source>
            <translation>Debe indicar dónde guardar su archivo VornFiles para continuar.</translation>
        </message>
        <message>
            <source>Indiquer le chemin du fichier</source>
            <translation>Indicar la ruta del archivo</translation>
        </message>
        <message>
            <source>Quitter l'application</source>
            <translation>Salir de la aplicación</translation>
        </message>
        <message>
            <source>Réessayer</source>
            <translation>Reintentar</translation>
        </message>
        <message>
            <source>Quitter</source>
            <translation>Salir</translation>
        </message>
        <message>
            <source>Vous êtes limité à %1 dans le cadre de l'offre gratuite.</source>
            <translation>Está limitado a %1 con la oferta gratuita.</translation>
        </message>
        <message>
            <source>Vous êtes limité à %1 maximum par envoi.</source>
            <translation>Está limitado a %1 como máximo por envío.</translation>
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
            <translation>Más información sobre la transferencia segura</translation>
        </message>
        <message>
            <source>En savoir plus sur l'impression VornFiles</source>
            <translation>Más información sobre la impresión VornFiles</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornTransferSelectFile</name>
        <message>
            <source>Votre transfert inclut 1 fichier (%1).</source>
            <translation>Su transferencia incluye 1 archivo (%1).</translation>
        </message>
        <message>
            <source>Votre transfert inclut %1 fichiers répartis dans un ou plusieurs répertoires (%2).</source>
            <translation>Su transferencia incluye %1 archivos repartidos en una o varias carpetas (%2).</translation>
        </message>
        <message>
            <source>Votre transfert inclut %1 fichiers (%2).</source>
            <translation>Su transferencia incluye %1 archivos (%2).</translation>
        </message>
        <message>
            <source>Cette option vous permet de compresser les fichiers de votre transfert au sein d'une archive ZIP. Vos destinataires n'auront alors que ce fichier ZIP à télécharger. Le nom du fichier ZIP se base sur le nom du transfert, hors caractères non autorisés pour les noms de fichier.</source>
            <translation>Esta opción comprime los archivos de su transferencia en un archivo ZIP. Sus destinatarios solo tendrán que descargar este archivo ZIP. El nombre del archivo ZIP se basa en el nombre de la transferencia, sin los caracteres no permitidos en los nombres de archivo.</translation>
        </message>
        <message>
            <source>En cochant cette option, vous empêcherez le contenu d'être envoyé sur le serveur. Vous devrez alors le fournir à vos destinataires par vos propres moyens.</source>
            <translation>Con esta opción el contenido no se envía al servidor. Tendrá que hacérselo llegar a sus destinatarios por sus propios medios.</translation>
        </message>
        <message>
            <source>En cochant cette option, vos destinataires seront prévenus de ce partage par un e-mail du serveur VornFiles. Le contenu ne leur est pas envoyé pour autant : vous devrez toujours le leur fournir par vos propres moyens.</source>
            <translation>Con esta opción el servidor VornFiles avisa a sus destinatarios de este envío por correo electrónico. El contenido en sí no se les envía: tendrá que hacérselo llegar por sus propios medios.</translation>
        </message>
    </context>
    <context>
        <name>loaderConnexion</name>
        <message>
            <source>Connexion en cours</source>
            <translation>Conectando</translation>
        </message>
    </context>
    <context>
        <name>loginScreen</name>
        <message>
            <source>Configurez le serveur proxy ?</source>
            <translation>¿Configurar el servidor proxy?</translation>
        </message>
        <message>
            <source>Connectez-vous</source>
            <translation>Conéctese</translation>
        </message>
        <message>
            <source>avec votre compte vornPASS</source>
            <translation>con su cuenta vornPASS</translation>
        </message>
        <message>
            <source>E-mail</source>
            <translation>Correo electrónico</translation>
        </message>
        <message>
            <source>Mot de passe</source>
            <translation>Contraseña</translation>
        </message>
        <message>
            <source>Mot de passe oublié ?</source>
            <translation>¿Ha olvidado la contraseña?</translation>
        </message>
        <message>
            <source>SE CONNECTER</source>
            <translation>CONECTARSE</translation>
        </message>
        <message>
            <source>Se connecter automatiquement</source>
            <translation>Conectarse automáticamente</translation>
        </message>
        <message>
            <source>CREER UN COMPTE</source>
            <translation>CREAR UNA CUENTA</translation>
        </message>
    </context>
    <context>
        <name>lostPwd</name>
        <message>
            <source>Mot de passe oublié</source>
            <translation>Contraseña olvidada</translation>
        </message>
        <message>
            <source>Saisissez votre adresse mail :</source>
            <translation>Introduzca su dirección de correo electrónico:</translation>
        </message>
        <message>
            <source>La réinitialisation de votre mode d'authentification nécessite de changer votre mot de passe. De ce fait, les autorisations sur vos contenus actuels seront bloquées, il vous sera nécessaire d'en redemander l'accès à leur propriétaire, ou à tout autre utilisateur apte à le faire, par la fonction de "Rétablissement des droits d'accès" </source>
            <translation>El restablecimiento de su modo de autenticación requiere cambiar su contraseña. Por ello, los permisos sobre sus contenidos actuales quedarán bloqueados; deberá volver a solicitar el acceso a su propietario, o a cualquier otro usuario habilitado para ello, mediante la función "Restablecimiento de los derechos de acceso" </translation>
        </message>
        <message>
            <source>Annuler</source>
            <translation>Cancelar</translation>
        </message>
        <message>
            <source>Confirmer</source>
            <translation>Confirmar</translation>
        </message>
    </context>
    <context>
        <name>managerSecurityScreen</name>
        <message>
            <source>Destinataires</source>
            <translation>Destinatarios</translation>
        </message>
        <message>
            <source>Options distantes</source>
            <translation>Opciones remotas</translation>
        </message>
        <message>
            <source>METTRE A JOUR LES OPTIONS</source>
            <translation>ACTUALIZAR LAS OPCIONES</translation>
        </message>
        <message>
            <source>QUITTER</source>
            <translation>SALIR</translation>
        </message>
    </context>
    <context>
        <name>messageBox</name>
        <message>
            <source>OK</source>
            <translation>Aceptar</translation>
        </message>
    </context>
    <context>
        <name>messageBoxYN</name>
        <message>
            <source>Ne plus afficher cet avertissement.</source>
            <translation>No volver a mostrar este aviso.</translation>
        </message>
        <message>
            <source>Non</source>
            <translation>No</translation>
        </message>
        <message>
            <source>Oui</source>
            <translation>Sí</translation>
        </message>
    </context>
    <context>
        <name>modifyDocument</name>
        <message>
            <source>ANNULER</source>
            <translation>CANCELAR</translation>
        </message>
        <message>
            <source>CONFIRMER</source>
            <translation>CONFIRMAR</translation>
        </message>
        <message>
            <source>Créé le</source>
            <translation>Creado el</translation>
        </message>
        <message>
            <source>Filtrer par nom de document</source>
            <translation>Filtrar por nombre de documento</translation>
        </message>
        <message>
            <source>Modifié le</source>
            <translation>Modificado el</translation>
        </message>
        <message>
            <source>Nom du document</source>
            <translation>Nombre del documento</translation>
        </message>
        <message>
            <source>Sélectionner le document à modifier</source>
            <translation>Seleccione el documento que desea modificar</translation>
        </message>
        <message>
            <source>Version</source>
            <translation>Versión</translation>
        </message>
    </context>
    <context>
        <name>outputScreen</name>
        <message>
            <source>Destinataires</source>
            <translation>Destinatarios</translation>
        </message>
        <message>
            <source>Document</source>
            <translation>Documento</translation>
        </message>
        <message>
            <source>En cours</source>
            <translation>En curso</translation>
        </message>
        <message>
            <source>Envoi</source>
            <translation>Envío</translation>
        </message>
        <message>
            <source>Options</source>
            <translation>Opciones</translation>
        </message>
        <message>
            <source>PASSEZ A 2 GO MAINTENANT</source>
            <translation>PASE A 2 GB AHORA</translation>
        </message>
        <message>
            <source>QUITTER</source>
            <translation>SALIR</translation>
        </message>
        <message>
            <source>SAUVEGARDER UNE COPIE</source>
            <translation>GUARDAR UNA COPIA</translation>
        </message>
        <message>
            <source>Taille maximale de l'envoi dépassée</source>
            <translation>Tamaño máximo de envío superado</translation>
        </message>
        <message>
            <source>Votre envoi a été effectué avec succès !</source>
            <translation>¡Su envío se ha realizado correctamente!</translation>
        </message>
        <message>
            <source>Vous êtes limité à %1 dans le cadre de l'offre gratuite.</source>
            <translation>Está limitado a %1 con la oferta gratuita.</translation>
        </message>
        <message>
            <source>Vous êtes limité à %1 maximum par envoi</source>
            <translation>Está limitado a %1 como máximo por envío</translation>
        </message>
    </context>
    <context>
        <name>outputTransferScreen</name>
        <message>
            <source>Transfert</source>
            <translation>Transferencia</translation>
        </message>
        <message>
            <source>Destinataires</source>
            <translation>Destinatarios</translation>
        </message>
        <message>
            <source>Envoi</source>
            <translation>Envío</translation>
        </message>
        <message>
            <source>En cours</source>
            <translation>En curso</translation>
        </message>
        <message>
            <source>Chiffrement local de votre fichier</source>
            <translation>Cifrado local de su archivo</translation>
        </message>
        <message>
            <source>Votre envoi a été effectué avec succès !</source>
            <translation>¡Su envío se ha realizado correctamente!</translation>
        </message>
        <message>
            <source>QUITTER</source>
            <translation>SALIR</translation>
        </message>
        <message>
            <source>Taille maximale de l'envoi dépassée</source>
            <translation>Tamaño máximo de envío superado</translation>
        </message>
        <message>
            <source>Vous êtes limité à 25 Mo dans le cadre de l'offre gratuite.</source>
            <translation>Está limitado a 25 MB con la oferta gratuita.</translation>
        </message>
        <message>
            <source>PASSEZ A 2 GO MAINTENANT</source>
            <translation>PASE A 2 GB AHORA</translation>
        </message>
        <message>
            <source>Vous êtes limité à 2 Go maximum par envoi</source>
            <translation>Está limitado a 2 GB como máximo por envío</translation>
        </message>
    </context>
    <context>
        <name>periodScreen</name>
        <message>
            <source>Ajouter une période de consultation</source>
            <translation>Añadir un período de consulta</translation>
        </message>
        <message>
            <source>Vos destinataires pourront consulter le fichier durant la période que vous aurez définie dans VornFiles Reader.</source>
            <translation>Sus destinatarios podrán consultar el archivo en VornFiles Reader durante el período que usted defina.</translation>
        </message>
        <message>
            <source>Ajouter une période</source>
            <translation>Añadir un período</translation>
        </message>
        <message>
            <source>Du</source>
            <translation>Del</translation>
        </message>
        <message>
            <source>au</source>
            <translation>al</translation>
        </message>
        <message>
            <source>ANNULER</source>
            <translation>CANCELAR</translation>
        </message>
        <message>
            <source>ENREGISTRER</source>
            <translation>GUARDAR</translation>
        </message>
        <message>
            <source>&lt;p align="justify"&gt;Attention : La période de consultation correspond à la période pendant laquelle vos utilisateurs seront autorisés à &amp;quot;ouvrir&amp;quot; le contenu, que celui-ci soit ou non encore présent sur le serveur&lt;/p&gt;&lt;ul&gt;&lt;li align="justify"&gt;La mise en place d'une période d'une consultation n'a pas d'influence sur le temps pendant lequel le contenu sera conservé sur le serveur, ce délai est invariable en fonction du type de compte que vous possédez, et démarre à partir de la date de création du contenu.&lt;/li&gt;&lt;li align="justify"&gt;Les utilisateurs pourront télécharger le contenu à tout moment tant qu'il est disponible sur le serveur, mais ils ne pourront l'ouvrir que durant la période de consultation définie.&lt;/li&gt;&lt;li align="justify"&gt;Un contenu qui n'est plus disponible sur le serveur peut continuer à être consulté (pendant la période définie) si l'utilisateur l'a téléchargé au préalable (ou qu'une copie lui est fournie).&lt;/li&gt;&lt;li align="justify"&gt;Vous pouvez modifier la période de consultation à tout moment, à partir de la plateforme web, ou avec le VornFiles Printer (commande &amp;quot;VornFilesPrinter MANAGE fichier.vorn&amp;quot;).&lt;/li&gt;&lt;/ul&gt;</source>
            <translation>&lt;p align="justify"&gt;Atención: el período de consulta es el período durante el cual sus usuarios podrán &amp;quot;abrir&amp;quot; el contenido, esté o no todavía en el servidor&lt;/p&gt;&lt;ul&gt;&lt;li align="justify"&gt;Definir un período de consulta no influye en el tiempo durante el cual el contenido se conserva en el servidor; ese plazo depende del tipo de cuenta que usted tiene y empieza en la fecha de creación del contenido.&lt;/li&gt;&lt;li align="justify"&gt;Los usuarios podrán descargar el contenido en cualquier momento mientras esté disponible en el servidor, pero solo podrán abrirlo durante el período de consulta definido.&lt;/li&gt;&lt;li align="justify"&gt;Un contenido que ya no está disponible en el servidor puede seguir consultándose (durante el período definido) si el usuario lo descargó antes (o recibió una copia).&lt;/li&gt;&lt;li align="justify"&gt;Puede modificar el período de consulta en cualquier momento, desde la plataforma web o con VornFiles Printer (comando &amp;quot;VornFilesPrinter MANAGE archivo.vorn&amp;quot;).&lt;/li&gt;&lt;/ul&gt;</translation>
        </message>
    </context>
    <context>
        <name>printPresentation</name>
        <message>
            <source>Accès au fichier en clair au format d'origine</source>
            <translation>Acceso al archivo en claro en su formato original</translation>
        </message>
        <message>
            <source>Authentification du destinataire</source>
            <translation>Autenticación del destinatario</translation>
        </message>
        <message>
            <source>Consultation web sécurisée (data room virtuelle)</source>
            <translation>Consulta web segura (sala de datos virtual)</translation>
        </message>
        <message>
            <source>Contrôle distant de mon fichier</source>
            <translation>Control remoto de mi archivo</translation>
        </message>
        <message>
            <source>En savoir plus &gt;</source>
            <translation>Más información &gt;</translation>
        </message>
        <message>
            <source>Envoi chiffré</source>
            <translation>Envío cifrado</translation>
        </message>
        <message>
            <source>Fichier toujours chiffré, en lecture seule (.vorn)</source>
            <translation>Archivo siempre cifrado, de solo lectura (.vorn)</translation>
        </message>
        <message>
            <source>IMPRESSION VORNFILES</source>
            <translation>IMPRESIÓN VORNFILES</translation>
        </message>
        <message>
            <source>J'ai compris. Je ne souhaite pas revoir cet écran à chaque fois.</source>
            <translation>Entendido. No deseo volver a ver esta pantalla cada vez.</translation>
        </message>
        <message>
            <source>PASSER CETTE ETAPE</source>
            <translation>OMITIR ESTE PASO</translation>
        </message>
        <message>
            <source>Vous avez choisi l'option</source>
            <translation>Ha elegido la opción</translation>
        </message>
        <message>
            <source>La commande « VornFilesPrinter TRANSFER » suivie des fichiers à envoyer vous permet de réaliser un transfert sécurisé avec VornFiles</source>
            <translation>El comando «VornFilesPrinter TRANSFER» seguido de los archivos que desea enviar le permite realizar una transferencia segura con VornFiles</translation>
        </message>
    </context>
    <context>
        <name>printTextForm</name>
        <message>
            <source>Mentions additionnelles à l'impression</source>
            <translation>Menciones adicionales al imprimir</translation>
        </message>
        <message>
            <source>Votre texte</source>
            <translation>Su texto</translation>
        </message>
        <message>
            <source>Insérez un texte personnalisé</source>
            <translation>Introduzca un texto personalizado</translation>
        </message>
        <message>
            <source>Société</source>
            <translation>Empresa</translation>
        </message>
        <message>
            <source>Émis par</source>
            <translation>Emitido por</translation>
        </message>
        <message>
            <source>32 caractères max.</source>
            <translation>32 caracteres máx.</translation>
        </message>
        <message>
            <source>Utilisateur</source>
            <translation>Usuario</translation>
        </message>
        <message>
            <source>Imprimé par</source>
            <translation>Impreso por</translation>
        </message>
        <message>
            <source>E-mail / UUID</source>
            <translation>Correo / UUID</translation>
        </message>
        <message>
            <source>Date</source>
            <translation>Fecha</translation>
        </message>
        <message>
            <source>Le</source>
            <translation>El</translation>
        </message>
        <message>
            <source>Style de texte</source>
            <translation>Estilo de texto</translation>
        </message>
        <message>
            <source>Couleur texte</source>
            <translation>Color del texto</translation>
        </message>
        <message>
            <source>Opacité</source>
            <translation>Opacidad</translation>
        </message>
        <message>
            <source>Arrière-plan</source>
            <translation>Fondo</translation>
        </message>
        <message>
            <source>Disposition</source>
            <translation>Disposición</translation>
        </message>
        <message>
            <source>Position</source>
            <translation>Posición</translation>
        </message>
        <message>
            <source>Marge texte</source>
            <translation>Margen del texto</translation>
        </message>
        <message>
            <source>Marge page</source>
            <translation>Margen de página</translation>
        </message>
        <message>
            <source>Aperçu</source>
            <translation>Vista previa</translation>
        </message>
        <message>
            <source>CONFIGURATION
PAR DÉFAUT</source>
            <translation>CONFIGURACIÓN
PREDETERMINADA</translation>
        </message>
        <message>
            <source>ANNULER</source>
            <translation>CANCELAR</translation>
        </message>
        <message>
            <source>ENREGISTRER</source>
            <translation>GUARDAR</translation>
        </message>
    </context>
    <context>
        <name>proxyScreen</name>
        <message>
            <source>Configuration du serveur proxy</source>
            <translation>Configuración del servidor proxy</translation>
        </message>
        <message>
            <source>Pas de proxy</source>
            <translation>Sin proxy</translation>
        </message>
        <message>
            <source>Script de configuration</source>
            <translation>Script de configuración</translation>
        </message>
        <message>
            <source>Détecter automatiquement</source>
            <translation>Detectar automáticamente</translation>
        </message>
        <message>
            <source>Adresse du script</source>
            <translation>Dirección del script</translation>
        </message>
        <message>
            <source>Parcourir</source>
            <translation>Examinar</translation>
        </message>
        <message>
            <source>Configuration manuelle</source>
            <translation>Configuración manual</translation>
        </message>
        <message>
            <source>Type de proxy</source>
            <translation>Tipo de proxy</translation>
        </message>
        <message>
            <source>Serveur</source>
            <translation>Servidor</translation>
        </message>
        <message>
            <source>Le serveur proxy nécessite un mot de passe</source>
            <translation>El servidor proxy requiere una contraseña</translation>
        </message>
        <message>
            <source>Utilisateur</source>
            <translation>Usuario</translation>
        </message>
        <message>
            <source>Mot de passe</source>
            <translation>Contraseña</translation>
        </message>
        <message>
            <source>Serveur VornFiles</source>
            <translation>Servidor VornFiles</translation>
        </message>
        <message>
            <source>METTRE À JOUR LES RÉGLAGES</source>
            <translation>ACTUALIZAR LA CONFIGURACIÓN</translation>
        </message>
        <message>
            <source>Mise à jour effectuée</source>
            <translation>Configuración actualizada</translation>
        </message>
        <message>
            <source>POURSUIVRE</source>
            <translation>CONTINUAR</translation>
        </message>
    </context>
    <context>
        <name>qualityScreen</name>
        <message>
            <source>Qualité d'image</source>
            <translation>Calidad de imagen</translation>
        </message>
        <message>
            <source>Sélectionner une qualité d'image</source>
            <translation>Seleccione una calidad de imagen</translation>
        </message>
        <message>
            <source>Basse</source>
            <translation>Baja</translation>
        </message>
        <message>
            <source>Elevée</source>
            <translation>Alta</translation>
        </message>
        <message>
            <source>Vous pouvez augmenter la qualité du rendu des images du document. Sachez cependant que cela jouera sur le poids du document et le temps de téléchargement de ce dernier.</source>
            <translation>Puede aumentar la calidad de las imágenes del documento. Tenga en cuenta que esto aumentará el tamaño del documento y su tiempo de descarga.</translation>
        </message>
        <message>
            <source>ANNULER</source>
            <translation>CANCELAR</translation>
        </message>
        <message>
            <source>ENREGISTRER</source>
            <translation>GUARDAR</translation>
        </message>
    </context>
    <context>
        <name>saveprofile</name>
        <message>
            <source>Nommez votre profil</source>
            <translation>Asigne un nombre a su perfil</translation>
        </message>
        <message>
            <source>Nom du profil (sans titre)</source>
            <translation>Nombre del perfil (sin título)</translation>
        </message>
        <message>
            <source>ANNULER</source>
            <translation>CANCELAR</translation>
        </message>
        <message>
            <source>ENREGISTRER</source>
            <translation>GUARDAR</translation>
        </message>
        <message>
            <source>Un profil du même nom existe déjà. Souhaitez-vous le remplacer ?</source>
            <translation>Ya existe un perfil con el mismo nombre. ¿Desea reemplazarlo?</translation>
        </message>
        <message>
            <source>Êtes-vous certain de vouloir supprimer ce profil ?</source>
            <translation>¿Está seguro de que desea eliminar este perfil?</translation>
        </message>
        <message>
            <source>CONFIRMER</source>
            <translation>CONFIRMAR</translation>
        </message>
    </context>
    <context>
        <name>screenshot</name>
        <message>
            <source>Choisissez les données utilisateur que vous souhaitez afficher</source>
            <translation>Elija los datos de usuario que desea mostrar</translation>
        </message>
        <message>
            <source>E-mail</source>
            <translation>Correo electrónico</translation>
        </message>
        <message>
            <source>Société</source>
            <translation>Empresa</translation>
        </message>
        <message>
            <source>UUID</source>
            <translation>UUID</translation>
        </message>
        <message>
            <source>Adresse IP</source>
            <translation>Dirección IP</translation>
        </message>
        <message>
            <source>Système d'exploitation</source>
            <translation>Sistema operativo</translation>
        </message>
        <message>
            <source>Choisissez une mise en forme</source>
            <translation>Elija un diseño</translation>
        </message>
        <message>
            <source>Modèle</source>
            <translation>Modelo</translation>
        </message>
        <message>
            <source>Couleur du fond</source>
            <translation>Color del fondo</translation>
        </message>
        <message>
            <source>Opacité du fond</source>
            <translation>Opacidad del fondo</translation>
        </message>
        <message>
            <source>Couleur du texte</source>
            <translation>Color del texto</translation>
        </message>
        <message>
            <source>Opacité du texte</source>
            <translation>Opacidad del texto</translation>
        </message>
        <message>
            <source>Aperçu</source>
            <translation>Vista previa</translation>
        </message>
        <message>
            <source>CONFIGURATION
PAR DÉFAUT</source>
            <translation>CONFIGURACIÓN
PREDETERMINADA</translation>
        </message>
        <message>
            <source>ANNULER</source>
            <translation>CANCELAR</translation>
        </message>
        <message>
            <source>ENREGISTRER</source>
            <translation>GUARDAR</translation>
        </message>
        <message>
            <source>Gêner la capture d'écran</source>
            <translation>Dificultar capturas de pantalla</translation>
        </message>
    </context>
    <context>
        <name>securityScreen</name>
        <message>
            <source>Destinataires</source>
            <translation>Destinatarios</translation>
        </message>
        <message>
            <source>Document</source>
            <translation>Documento</translation>
        </message>
        <message>
            <source>ENVOYER</source>
            <translation>ENVIAR</translation>
        </message>
        <message>
            <source>Envoi</source>
            <translation>Envío</translation>
        </message>
        <message>
            <source>Envoyer un mail aux destinataires</source>
            <translation>Enviar un correo a los destinatarios</translation>
        </message>
        <message>
            <source>Filigrane</source>
            <translation>Marca de agua</translation>
        </message>
        <message>
            <source>Gêner la capture</source>
            <translation>Dificultar capturas</translation>
        </message>
        <message>
            <source>Interdire l'impression</source>
            <translation>Prohibir la impresión</translation>
        </message>
        <message>
            <source>Interdire le téléchargement</source>
            <translation>Prohibir la descarga</translation>
        </message>
        <message>
            <source>Mentions à l'impression</source>
            <translation>Menciones al imprimir</translation>
        </message>
        <message>
            <source>Mots-clés</source>
            <translation>Palabras clave</translation>
        </message>
        <message>
            <source>Ne pas envoyer le contenu sur le serveur</source>
            <translation>No enviar el contenido al servidor</translation>
        </message>
        <message>
            <source>Options</source>
            <translation>Opciones</translation>
        </message>
        <message>
            <source>PRECEDENT</source>
            <translation>ANTERIOR</translation>
        </message>
        <message>
            <source>Personnaliser</source>
            <translation>Personalizar</translation>
        </message>
        <message>
            <source>Période de consultation</source>
            <translation>Período de consulta</translation>
        </message>
        <message>
            <source>Qualité d'image</source>
            <translation>Calidad de imagen</translation>
        </message>
    </context>
    <context>
        <name>selectFile</name>
        <message>
            <source>ANNULER</source>
            <translation>CANCELAR</translation>
        </message>
        <message>
            <source>Créé le :</source>
            <translation>Creado el:</translation>
        </message>
        <message>
            <source>Destinataires</source>
            <translation>Destinatarios</translation>
        </message>
        <message>
            <source>Document</source>
            <translation>Documento</translation>
        </message>
        <message>
            <source>Document sélectionné :</source>
            <translation>Documento seleccionado:</translation>
        </message>
        <message>
            <source>Envoi</source>
            <translation>Envío</translation>
        </message>
        <message>
            <source>Mettre à jour un document existant</source>
            <translation>Actualizar un documento existente</translation>
        </message>
        <message>
            <source>Modifié le :</source>
            <translation>Modificado el:</translation>
        </message>
        <message>
            <source>NOM DU DOCUMENT</source>
            <translation>NOMBRE DEL DOCUMENTO</translation>
        </message>
        <message>
            <source>Options</source>
            <translation>Opciones</translation>
        </message>
        <message>
            <source>SUIVANT</source>
            <translation>SIGUIENTE</translation>
        </message>
        <message>
            <source>Supprimer ce profil</source>
            <translation>Eliminar este perfil</translation>
        </message>
        <message>
            <source>Version</source>
            <translation>Versión</translation>
        </message>
    </context>
    <context>
        <name>tagCell</name>
        <message>
            <source>Supprimer</source>
            <translation>Eliminar</translation>
        </message>
    </context>
    <context>
        <name>tagsScreen</name>
        <message>
            <source>Mots-clés</source>
            <translation>Palabras clave</translation>
        </message>
        <message>
            <source>Ces mots-clés vous permettront de retrouver plus aisément vos documents dans votre back-office depuis le moteur de recherche.</source>
            <translation>Estas palabras clave le permitirán encontrar sus documentos más fácilmente con el buscador de su back-office.</translation>
        </message>
        <message>
            <source>Mot-clé</source>
            <translation>Palabra clave</translation>
        </message>
        <message>
            <source>Liste de mots-clés</source>
            <translation>Lista de palabras clave</translation>
        </message>
        <message>
            <source>Ajouter un mot-clé</source>
            <translation>Añadir una palabra clave</translation>
        </message>
        <message>
            <source>AJOUTER</source>
            <translation>AÑADIR</translation>
        </message>
        <message>
            <source>ANNULER</source>
            <translation>CANCELAR</translation>
        </message>
        <message>
            <source>ENREGISTRER</source>
            <translation>GUARDAR</translation>
        </message>
    </context>
    <context>
        <name>transferDetails</name>
        <message>
            <source>Contenu de votre transfert VornFiles</source>
            <translation>Contenido de su transferencia VornFiles</translation>
        </message>
        <message>
            <source>Ouvrir l'élément choisi de la liste (Entrée)</source>
            <translation>Abrir el elemento elegido de la lista (Intro)</translation>
        </message>
        <message>
            <source>Ouvrir</source>
            <translation>Abrir</translation>
        </message>
        <message>
            <source>Retirer du transfert l'élément choisi de la liste (Suppr)</source>
            <translation>Quitar de la transferencia el elemento elegido de la lista (Supr)</translation>
        </message>
        <message>
            <source>Retirer</source>
            <translation>Quitar</translation>
        </message>
        <message>
            <source>Ajouter des fichiers</source>
            <translation>Añadir archivos</translation>
        </message>
        <message>
            <source>Ajouter un répertoire</source>
            <translation>Añadir una carpeta</translation>
        </message>
        <message>
            <source>RETOUR</source>
            <translation>VOLVER</translation>
        </message>
        <message>
            <source>Annuler l'ajout</source>
            <translation>Cancelar la adición</translation>
        </message>
    </context>
    <context>
        <name>transferEnlistment</name>
        <message>
            <source>Transfert</source>
            <translation>Transferencia</translation>
        </message>
        <message>
            <source>Destinataires</source>
            <translation>Destinatarios</translation>
        </message>
        <message>
            <source>Envoi</source>
            <translation>Envío</translation>
        </message>
        <message>
            <source>Vos destinataires</source>
            <translation>Sus destinatarios</translation>
        </message>
        <message>
            <source>E-mail, Groupe</source>
            <translation>Correo, Grupo</translation>
        </message>
        <message>
            <source>AJOUTER</source>
            <translation>AÑADIR</translation>
        </message>
        <message>
            <source>ANNUAIRE</source>
            <translation>DIRECTORIO</translation>
        </message>
        <message>
            <source>SUPPRIMER TOUT</source>
            <translation>ELIMINAR TODO</translation>
        </message>
        <message>
            <source>Important</source>
            <translation>Importante</translation>
        </message>
        <message>
            <source>Ajouter un message (facultatif)</source>
            <translation>Añadir un mensaje (opcional)</translation>
        </message>
        <message>
            <source>Effacer</source>
            <translation>Borrar</translation>
        </message>
        <message>
            <source>PRECEDENT</source>
            <translation>ANTERIOR</translation>
        </message>
        <message>
            <source>ENVOYER</source>
            <translation>ENVIAR</translation>
        </message>
    </context>
    <context>
        <name>transferFile</name>
        <message>
            <source>Transfert</source>
            <translation>Transferencia</translation>
        </message>
        <message>
            <source>Destinataires</source>
            <translation>Destinatarios</translation>
        </message>
        <message>
            <source>Envoi</source>
            <translation>Envío</translation>
        </message>
        <message>
            <source>NOM DU TRANSFERT</source>
            <translation>NOMBRE DE LA TRANSFERENCIA</translation>
        </message>
        <message>
            <source>Votre transfert inclut X fichiers.</source>
            <translation>Su transferencia incluye X archivos.</translation>
        </message>
        <message>
            <source>Visualiser / Modifier le contenu du transfert</source>
            <translation>Ver / Modificar el contenido de la transferencia</translation>
        </message>
        <message>
            <source>Compresser les fichiers dans une archive ZIP ?</source>
            <translation>¿Comprimir los archivos en un archivo ZIP?</translation>
        </message>
        <message>
            <source>Ne pas envoyer le contenu sur le serveur</source>
            <translation>No enviar el contenido al servidor</translation>
        </message>
        <message>
            <source>Envoyer un mail aux destinataires</source>
            <translation>Enviar un correo a los destinatarios</translation>
        </message>
        <message>
            <source>CONTINUER</source>
            <translation>CONTINUAR</translation>
        </message>
    </context>
    <context>
        <name>transferPresentation</name>
        <message>
            <source>Vous avez choisi l'option</source>
            <translation>Ha elegido la opción</translation>
        </message>
        <message>
            <source>TRANSFERT SECURISE</source>
            <translation>TRANSFERENCIA SEGURA</translation>
        </message>
        <message>
            <source>Envoi chiffré</source>
            <translation>Envío cifrado</translation>
        </message>
        <message>
            <source>Le destinataire télécharge le fichier d'origine en clair après authentification</source>
            <translation>El destinatario descarga el archivo original sin cifrar tras autenticarse</translation>
        </message>
        <message>
            <source>Accès au fichier en clair, au format d'origine</source>
            <translation>Acceso al archivo sin cifrar, en su formato original</translation>
        </message>
        <message>
            <source>En savoir plus &gt;</source>
            <translation>Más información &gt;</translation>
        </message>
        <message>
            <source>Passez par l'impression VornFiles Printer pour garder la main sur vos fichiers :</source>
            <translation>Imprima con VornFiles Printer para conservar el control de sus archivos:</translation>
        </message>
        <message>
            <source>Contrôle distant de mon fichier</source>
            <translation>Control remoto de mi archivo</translation>
        </message>
        <message>
            <source>Fichier toujours chiffré, en lecture seule (.vorn)</source>
            <translation>Archivo siempre cifrado, de solo lectura (.vorn)</translation>
        </message>
        <message>
            <source>Consultation web sécurisée</source>
            <translation>Consulta web segura</translation>
        </message>
        <message>
            <source>J'ai compris. Je ne souhaite pas revoir cet écran à chaque fois.</source>
            <translation>Entendido. No quiero volver a ver esta pantalla cada vez.</translation>
        </message>
        <message>
            <source>PASSER CETTE ETAPE</source>
            <translation>OMITIR ESTE PASO</translation>
        </message>
    </context>
    <context>
        <name>updateDownloadDialog</name>
        <message>
            <source>Téléchargement de la mise à jour en cours ...</source>
            <translation>Descargando la actualización ...</translation>
        </message>
        <message>
            <source>Annuler le téléchargement</source>
            <translation>Cancelar la descarga</translation>
        </message>
    </context>
    <context>
        <name>vornpassScreen</name>
        <message>
            <source>VornPass doit vérifier votre identité pour le compte :</source>
            <translation>VornPass debe verificar su identidad para la cuenta:</translation>
        </message>
        <message>
            <source>Un e-mail vous a été envoyé pour valider l'accès depuis ce nouvel appareil</source>
            <translation>Se le ha enviado un correo electrónico para validar el acceso desde este nuevo dispositivo</translation>
        </message>
        <message>
            <source>Veuillez patienter...</source>
            <translation>Espere, por favor...</translation>
        </message>
        <message>
            <source>Une fois la validation effectuée, vous serez redirigé automatiquement.</source>
            <translation>Una vez realizada la validación, se le redirigirá automáticamente.</translation>
        </message>
        <message>
            <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=" font-weight:600;"&gt;Vous ne recevez pas cet e-mail ?&lt;/span&gt; Pensez à vérifier les spams.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
            <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=" font-weight:600;"&gt;¿No recibe este correo electrónico?&lt;/span&gt; Compruebe la carpeta de correo no deseado.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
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
            <translation>Guardar un perfil</translation>
        </message>
    </context>
    <context>
        <name>watermarkForm</name>
        <message>
            <source>Apposer un filigrane sur votre document</source>
            <translation>Añadir una marca de agua a su documento</translation>
        </message>
        <message>
            <source>Pas de filigrane</source>
            <translation>Sin marca de agua</translation>
        </message>
        <message>
            <source>Texte</source>
            <translation>Texto</translation>
        </message>
        <message>
            <source>Image</source>
            <translation>Imagen</translation>
        </message>
        <message>
            <source>Texte prédéfini</source>
            <translation>Texto predefinido</translation>
        </message>
        <message>
            <source>Votre texte</source>
            <translation>Su texto</translation>
        </message>
        <message>
            <source>Insérez votre texte</source>
            <translation>Escriba su texto</translation>
        </message>
        <message>
            <source>32 caractères max.</source>
            <translation>32 caracteres máx.</translation>
        </message>
        <message>
            <source>Style de texte</source>
            <translation>Estilo de texto</translation>
        </message>
        <message>
            <source>Couleur</source>
            <translation>Color</translation>
        </message>
        <message>
            <source>Sélectionnez une image</source>
            <translation>Seleccione una imagen</translation>
        </message>
        <message>
            <source>Parcourir</source>
            <translation>Examinar</translation>
        </message>
        <message>
            <source>Formats acceptés: png, jpg, svg.</source>
            <translation>Formatos aceptados: png, jpg, svg.</translation>
        </message>
        <message>
            <source>Opacité</source>
            <translation>Opacidad</translation>
        </message>
        <message>
            <source>Echelle</source>
            <translation>Escala</translation>
        </message>
        <message>
            <source>Disposition</source>
            <translation>Disposición</translation>
        </message>
        <message>
            <source>Position</source>
            <translation>Posición</translation>
        </message>
        <message>
            <source>Répéter</source>
            <translation>Repetir</translation>
        </message>
        <message>
            <source>Espacement</source>
            <translation>Espaciado</translation>
        </message>
        <message>
            <source>Marge page</source>
            <translation>Margen de página</translation>
        </message>
        <message>
            <source>Aperçu</source>
            <translation>Vista previa</translation>
        </message>
        <message>
            <source>CONFIGURATION
PAR DÉFAUT</source>
            <translation>CONFIGURACIÓN
PREDETERMINADA</translation>
        </message>
        <message>
            <source>ANNULER</source>
            <translation>CANCELAR</translation>
        </message>
        <message>
            <source>ENREGISTRER</source>
            <translation>GUARDAR</translation>
        </message>
        <message>
            <source>CONFIDENTIEL</source>
            <translation>CONFIDENCIAL</translation>
        </message>
        <message>
            <source>BROUILLON</source>
            <translation>BORRADOR</translation>
        </message>
        <message>
            <source>PROJET</source>
            <translation>PROYECTO</translation>
        </message>
        <message>
            <source>EN COURS</source>
            <translation>EN CURSO</translation>
        </message>
        <message>
            <source>DUPLICATA</source>
            <translation>DUPLICADO</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornPrinterTagCell</name>
        <message>
            <source>Supprimer %1</source>
            <translation>Eliminar %1</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornTransferDetailModel</name>
        <message>
            <source>Ouvrir %1</source>
            <translation>Abrir %1</translation>
        </message>
        <message>
            <source>Retirer %1 du transfert</source>
            <translation>Quitar %1 de la transferencia</translation>
        </message>
        <message>
            <source>Nom (taille)</source>
            <translation>Nombre (tamaño)</translation>
        </message>
        <message>
            <source>Ouvrir</source>
            <translation>Abrir</translation>
        </message>
        <message>
            <source>Retirer du transfert</source>
            <translation>Quitar de la transferencia</translation>
        </message>
    </context>
    <context>
        <name>VornServices_Base</name>
        <message>
            <source>Le serveur a refusé la demande (statut %1).
Veuillez réessayer ou contacter votre support.</source>
            <translation>El servidor ha rechazado la solicitud (estado %1).
Vuelva a intentarlo o póngase en contacto con su soporte.</translation>
        </message>
    </context>
    <context>
        <name>kestrane::VornDocumentState</name>
        <message>
            <source>Destinataires ajoutés : %1</source>
            <translation>Destinatarios añadidos: %1</translation>
        </message>
        <message>
            <source>Destinataires dont les droits ont changé : %1</source>
            <translation>Destinatarios cuyos derechos han cambiado: %1</translation>
        </message>
        <message>
            <source>Destinataires retirés : %1</source>
            <translation>Destinatarios retirados: %1</translation>
        </message>
        <message>
            <source>L'impression est maintenant autorisée.</source>
            <translation>La impresión está ahora permitida.</translation>
        </message>
        <message>
            <source>L'impression est maintenant interdite.</source>
            <translation>La impresión está ahora prohibida.</translation>
        </message>
        <message>
            <source>La description a changé.</source>
            <translation>La descripción ha cambiado.</translation>
        </message>
        <message>
            <source>La lecture du document est de nouveau permise.</source>
            <translation>La lectura del documento vuelve a estar permitida.</translation>
        </message>
        <message>
            <source>La lecture du document est maintenant interdite.</source>
            <translation>La lectura del documento está ahora prohibida.</translation>
        </message>
        <message>
            <source>La protection des destinataires sans compte a changé.</source>
            <translation>La protección de los destinatarios sin cuenta ha cambiado.</translation>
        </message>
        <message>
            <source>Le suivi des consultations est maintenant activé.</source>
            <translation>El seguimiento de las consultas está ahora activado.</translation>
        </message>
        <message>
            <source>Le suivi des consultations est maintenant désactivé.</source>
            <translation>El seguimiento de las consultas está ahora desactivado.</translation>
        </message>
        <message>
            <source>Le téléchargement est maintenant autorisé.</source>
            <translation>La descarga está ahora permitida.</translation>
        </message>
        <message>
            <source>Le téléchargement est maintenant interdit.</source>
            <translation>La descarga está ahora prohibida.</translation>
        </message>
        <message>
            <source>Mots-clés : %1</source>
            <translation>Palabras clave: %1</translation>
        </message>
        <message>
            <source>Mots-clés : aucun</source>
            <translation>Palabras clave: ninguna</translation>
        </message>
        <message>
            <source>Période de consultation : du %1 au %2</source>
            <translation>Período de consulta: del %1 al %2</translation>
        </message>
        <message>
            <source>Titre : %1</source>
            <translation>Título: %1</translation>
        </message>
        <message>
            <source>Une nouvelle version du document a été envoyée.</source>
            <translation>Se ha enviado una nueva versión del documento.</translation>
        </message>
        <message>
            <source>dd/MM/yyyy HH'h'mm</source>
            <comment>date and time format of a consultation period</comment>
            <translation>dd/MM/yyyy HH:mm</translation>
        </message>
    </context>
</TS>
