<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>ApiKeyRow</name>
    <message>
        <source>paste your tinyPng api key in here</source>
        <translation>collez ici votre clé d’API TinyPNG</translation>
    </message>
    <message>
        <source>API key</source>
        <translation>Clé d’API</translation>
    </message>
    <message>
        <source>API key: your TinyPNG API key, stored in the system keychain</source>
        <translation>Clé d’API : votre clé d’API TinyPNG, conservée dans le trousseau du système</translation>
    </message>
    <message>
        <source>Get your API key</source>
        <translation>Obtenir une clé d’API</translation>
    </message>
    <message>
        <source>Opens the TinyPNG developer page in the web browser</source>
        <translation>Ouvre la page développeurs de TinyPNG dans le navigateur</translation>
    </message>
    <message>
        <source>Compress on this computer</source>
        <translation>Compresser sur cet ordinateur</translation>
    </message>
    <message>
        <source>Compresses the files without a key, on this computer, from now on</source>
        <translation>Compresse désormais les fichiers sans clé, sur cet ordinateur</translation>
    </message>
    <message>
        <source>No key? Your pictures can be compressed on this computer instead: nothing is uploaded and no account is needed. &quot;Compress with:&quot; below changes it back.</source>
        <translation>Pas de clé ? Vos images peuvent être compressées sur cet ordinateur à la place : rien n’est envoyé et aucun compte n’est nécessaire. « Compresser avec : » plus bas permet de revenir en arrière.</translation>
    </message>
</context>
<context>
    <name>AppShortcuts</name>
    <message>
        <source>%1 (%2)</source>
        <comment>a text and its shortcut</comment>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>BatchNotifier</name>
    <message>
        <source>Open folder</source>
        <translation>Ouvrir le dossier</translation>
    </message>
    <message numerus="yes">
        <source>Saved %1 on %2 image</source>
        <translation>
            <numerusform>%1 gagnés sur %2 image</numerusform>
            <numerusform>%1 gagnés sur %2 images</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Saved %1 on %2 images</source>
        <translation>
            <numerusform>%1 gagnés sur %2 image</numerusform>
            <numerusform>%1 gagnés sur %2 images</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Compressed %1 image</source>
        <translation>
            <numerusform>%1 image compressée</numerusform>
            <numerusform>%1 images compressées</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Compressed %1 images</source>
        <translation>
            <numerusform>%1 image compressée</numerusform>
            <numerusform>%1 images compressées</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 image failed</source>
        <translation>
            <numerusform>Échec pour %1 image</numerusform>
            <numerusform>Échec pour %1 images</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 images failed</source>
        <translation>
            <numerusform>Échec pour %1 image</numerusform>
            <numerusform>Échec pour %1 images</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 image was already compressed</source>
        <translation>
            <numerusform>%1 image était déjà compressée</numerusform>
            <numerusform>%1 images étaient déjà compressées</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 images were already compressed</source>
        <translation>
            <numerusform>%1 image était déjà compressée</numerusform>
            <numerusform>%1 images étaient déjà compressées</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 image was stopped</source>
        <translation>
            <numerusform>%1 image a été arrêtée</numerusform>
            <numerusform>%1 images ont été arrêtées</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 images were stopped</source>
        <translation>
            <numerusform>%1 image a été arrêtée</numerusform>
            <numerusform>%1 images ont été arrêtées</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 failed</source>
        <translation>
            <numerusform>%1 en échec</numerusform>
            <numerusform>%1 en échec</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 already compressed</source>
        <translation>
            <numerusform>%1 déjà compressée</numerusform>
            <numerusform>%1 déjà compressées</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 stopped</source>
        <translation>
            <numerusform>%1 arrêtée</numerusform>
            <numerusform>%1 arrêtées</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n compressed on this computer</source>
        <translation>
            <numerusform>%n compressée sur cet ordinateur</numerusform>
            <numerusform>%n compressées sur cet ordinateur</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>BatchProgress</name>
    <message>
        <source>%1 of %2</source>
        <comment>files ended of the batch&apos;s</comment>
        <translation>%1 sur %2</translation>
    </message>
    <message>
        <source>%1 · %2 left</source>
        <comment>the count, then the time the rest should take</comment>
        <translation>%1 · %2 restantes</translation>
    </message>
</context>
<context>
    <name>BottomSettingView</name>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Output folder</source>
        <translation>Dossier de sortie</translation>
    </message>
    <message>
        <source>Suffix</source>
        <translation>Suffixe</translation>
    </message>
    <message>
        <source>Added to the name of an output saved next to its original</source>
        <translation>Ajouté au nom d’un résultat enregistré à côté de son original</translation>
    </message>
    <message>
        <source>Each output takes its original&apos;s modified time</source>
        <translation>Chaque sortie prend la date de modification de son original</translation>
    </message>
    <message>
        <source>Background colour for JPEG</source>
        <translation>Couleur de fond pour le JPEG</translation>
    </message>
    <message>
        <source>Automatic uses TinyPNG when a key is stored, and this computer when none is, when the month is used up or when the service cannot be reached</source>
        <translation>Automatique utilise TinyPNG quand une clé est enregistrée, et cet ordinateur quand il n’y en a pas, quand la limite mensuelle est atteinte ou quand le service est injoignable</translation>
    </message>
</context>
<context>
    <name>CliBatch</name>
    <message>
        <source>there is no data folder for its index</source>
        <translation>il n’y a pas de dossier de données pour son index</translation>
    </message>
    <message>
        <source>another quillby kept its index busy</source>
        <translation>une autre instance de quillby occupe son index</translation>
    </message>
    <message>
        <source>the disk with its index is full</source>
        <translation>le disque de son index est plein</translation>
    </message>
    <message>
        <source>its index cannot be written</source>
        <translation>son index ne peut pas être écrit</translation>
    </message>
    <message>
        <source>its index was written by a newer quillby</source>
        <translation>son index a été écrit par une version plus récente de quillby</translation>
    </message>
    <message>
        <source>its index file is not quillby&apos;s</source>
        <translation>son fichier d’index n’appartient pas à quillby</translation>
    </message>
    <message>
        <source>its index cannot be used</source>
        <translation>son index est inutilisable</translation>
    </message>
    <message>
        <source>uploads stopped: %1</source>
        <translation>envois arrêtés : %1</translation>
    </message>
    <message>
        <source>resume is off for this run: %1</source>
        <translation>la reprise est désactivée pour cette exécution : %1</translation>
    </message>
    <message>
        <source>the watch ends: without its index it would compress its own outputs again</source>
        <translation>la surveillance s’arrête : sans son index, elle recompresserait ses propres fichiers</translation>
    </message>
    <message>
        <source>: not a folder (--watch watches folders)</source>
        <translation> : n’est pas un dossier (--watch surveille des dossiers)</translation>
    </message>
    <message>
        <source>: no such folder</source>
        <translation> : dossier introuvable</translation>
    </message>
    <message>
        <source>: no such file or folder</source>
        <translation> : fichier ou dossier introuvable</translation>
    </message>
    <message>
        <source>no API key: set QUILLBY_API_KEY or save a key in quillby&apos;s settings</source>
        <translation>aucune clé d’API : définissez QUILLBY_API_KEY ou enregistrez une clé dans les paramètres de quillby</translation>
    </message>
    <message>
        <source>no output folder: give --output DIR or choose one in quillby</source>
        <translation>aucun dossier de sortie : indiquez --output DOSSIER ou choisissez-en un dans quillby</translation>
    </message>
    <message>
        <source>cannot read the settings: %1</source>
        <translation>impossible de lire les paramètres : %1</translation>
    </message>
    <message>
        <source>invalid image file</source>
        <translation>fichier image non valide</translation>
    </message>
    <message>
        <source>%1 and %2 are saved with different output places: watch them in separate runs, or give -o, --suffix or --replace</source>
        <translation>%1 et %2 ont des emplacements de sortie différents : surveillez-les dans des exécutions séparées, ou indiquez -o, --suffix ou --replace</translation>
    </message>
    <message>
        <source>: gone; waiting for it to come back</source>
        <translation> : disparu ; en attente de son retour</translation>
    </message>
    <message>
        <source>watching %1 again</source>
        <translation>surveillance de %1 reprise</translation>
    </message>
    <message>
        <source>watching %1</source>
        <translation>surveillance de %1</translation>
    </message>
    <message>
        <source>no API key: compressing on this computer (--engine tinypng to use the service)</source>
        <translation>aucune clé d’API : compression sur cet ordinateur (--engine tinypng pour utiliser le service)</translation>
    </message>
    <message>
        <source>its index is damaged and open in another program, so it is left as it is</source>
        <translation>son index est endommagé et ouvert dans un autre programme : il reste tel quel</translation>
    </message>
</context>
<context>
    <name>CliOptions</name>
    <message>
        <source>Shrinks PNG, JPEG and WebP files through the TinyPNG web API.
PATHs are image files or folders (walked for images). The API key comes from
QUILLBY_API_KEY when set, else from the key saved in quillby.
With --watch, PATHs are folders: their pictures are compressed when the run
starts and then each new or changed one as it arrives, until the run is stopped
(Ctrl-C, SIGTERM). Placement options given win; else a folder saved in quillby&apos;s
watched folders goes where it is set to, any other where the stored setting says.</source>
        <translation>Réduit les fichiers PNG, JPEG et WebP grâce à l’API web de TinyPNG.
Les CHEMINs sont des images ou des dossiers (parcourus à la recherche d’images).
La clé d’API vient de QUILLBY_API_KEY si elle est définie, sinon de la clé
enregistrée dans quillby.
Avec --watch, les CHEMINs sont des dossiers : leurs images sont compressées au
démarrage, puis chaque image nouvelle ou modifiée dès son arrivée, jusqu’à l’arrêt
(Ctrl-C, SIGTERM). Les options d’emplacement indiquées l’emportent ; sinon un
dossier surveillé enregistré dans quillby va là où il est réglé, tout autre là où
le paramètre enregistré l’indique.</translation>
    </message>
    <message>
        <source>Where outputs go (default: the stored output folder).</source>
        <translation>Où vont les fichiers produits (par défaut : le dossier de sortie enregistré).</translation>
    </message>
    <message>
        <source>Write next to each original with this suffix instead.</source>
        <translation>Écrire plutôt à côté de chaque original, avec ce suffixe.</translation>
    </message>
    <message>
        <source>Replace the originals; they go to the Trash.</source>
        <translation>Remplacer les originaux ; ils vont à la corbeille.</translation>
    </message>
    <message>
        <source>Compress every file, even one compressed before.</source>
        <translation>Compresser chaque fichier, même s’il l’a déjà été.</translation>
    </message>
    <message>
        <source>Parallel transfers: auto (follows how the service copes) or 1 to 32 (default: the stored setting, else auto).</source>
        <translation>Transferts simultanés : auto (suit la charge du service) ou de 1 à 32 (par défaut : le paramètre enregistré, sinon auto).</translation>
    </message>
    <message>
        <source>Convert to webp, avif, png, jpeg, or the smallest of WebP and AVIF (each costs one more compression).</source>
        <translation>Convertir en webp, avif, png, jpeg, ou au plus petit de WebP et AVIF (chaque conversion coûte une compression de plus).</translation>
    </message>
    <message>
        <source>Behind transparent pixels when converting to JPEG: #rrggbb, white or black (default #ffffff).</source>
        <translation>Fond des pixels transparents lors d’une conversion en JPEG : #rrggbb, white ou black (par défaut #ffffff).</translation>
    </message>
    <message>
        <source>scale:W, scale:xH, fit:WxH, cover:WxH or thumb:WxH (each costs one more compression; never scales up).</source>
        <translation>scale:L, scale:xH, fit:LxH, cover:LxH ou thumb:LxH (coûte une compression de plus ; n’agrandit jamais).</translation>
    </message>
    <message>
        <source>Keep metadata: any of copyright,creation,location.</source>
        <translation>Conserver les métadonnées : parmi copyright,creation,location.</translation>
    </message>
    <message>
        <source>Keep running and compress each picture that arrives in the folders, once it is whole.</source>
        <translation>Continuer et compresser chaque image qui arrive dans les dossiers, une fois complète.</translation>
    </message>
    <message>
        <source>One JSON object per file on stdout, nothing else there.</source>
        <translation>Un objet JSON par fichier sur stdout, rien d’autre.</translation>
    </message>
    <message>
        <source>No progress, only errors.</source>
        <translation>Pas de progression, seulement les erreurs.</translation>
    </message>
    <message>
        <source>Also the developer console lines, on stderr.</source>
        <translation>Aussi les lignes de console pour les développeurs, sur stderr.</translation>
    </message>
    <message>
        <source>Show this help.</source>
        <translation>Afficher cette aide.</translation>
    </message>
    <message>
        <source>Show the version.</source>
        <translation>Afficher la version.</translation>
    </message>
    <message>
        <source>Image files or folders.</source>
        <translation>Images ou dossiers.</translation>
    </message>
    <message>
        <source>Usage: quillby-cli [options] PATH...
       quillby-cli --watch [options] FOLDER...</source>
        <translation>Usage : quillby-cli [options] CHEMIN...
        quillby-cli --watch [options] DOSSIER...</translation>
    </message>
    <message>
        <source>--%1 given more than once</source>
        <translation>--%1 indiqué plusieurs fois</translation>
    </message>
    <message>
        <source>--output wants a folder</source>
        <translation>--output attend un dossier</translation>
    </message>
    <message>
        <source>--force cannot be used with --watch</source>
        <translation>--force ne peut pas être utilisé avec --watch</translation>
    </message>
    <message>
        <source>--output and --suffix cannot be used together</source>
        <translation>--output et --suffix ne peuvent pas être utilisés ensemble</translation>
    </message>
    <message>
        <source>--replace cannot be used with --%1</source>
        <translation>--replace ne peut pas être utilisé avec --%1</translation>
    </message>
    <message>
        <source>--quiet and --verbose cannot be used together</source>
        <translation>--quiet et --verbose ne peuvent pas être utilisés ensemble</translation>
    </message>
    <message>
        <source>no PATH given</source>
        <translation>aucun CHEMIN indiqué</translation>
    </message>
    <message>
        <source>Compress with: auto (TinyPNG when a key is stored, else this computer; this computer when the month is used up or the service is out of reach), tinypng or local (default: the stored setting, else auto).</source>
        <translation>Compresser avec : auto (TinyPNG quand une clé est enregistrée, sinon cet ordinateur ; cet ordinateur quand la limite mensuelle est atteinte ou que le service est injoignable), tinypng ou local (par défaut : le réglage enregistré, sinon auto).</translation>
    </message>
    <message>
        <source>On this computer, refuse pictures of more than N megapixels (default %1).</source>
        <translation>Sur cet ordinateur, refuser les images de plus de N mégapixels (par défaut %1).</translation>
    </message>
    <message>
        <source>--pixel-limit wants a whole number of megapixels from 1 to 10000</source>
        <translation>--pixel-limit attend un nombre entier de mégapixels de 1 à 10000</translation>
    </message>
    <message>
        <source>Give each output its original&apos;s modified time (default: the stored setting, else on).</source>
        <translation>Donne à chaque sortie la date de modification de son original (par défaut : le réglage enregistré, sinon activé).</translation>
    </message>
    <message>
        <source>Date each output when it is made.</source>
        <translation>Date chaque sortie du moment où elle est créée.</translation>
    </message>
    <message>
        <source>%1 and %2 cannot be used together</source>
        <translation>%1 et %2 ne peuvent pas être utilisés ensemble</translation>
    </message>
    <message>
        <source>On this computer: smallest, balanced, high, lossless or a level from 1 to 100 (default: the stored setting, else balanced). Under auto, high and above are made on this computer.</source>
        <translation>Sur cet ordinateur : smallest, balanced, high, lossless ou un niveau de 1 à 100 (par défaut : le réglage enregistré, sinon balanced). Avec auto, high et au-delà sont faits sur cet ordinateur.</translation>
    </message>
    <message>
        <source>On this computer, the highest quality whose output fits in SIZE (500KB, 2MB); a picture that cannot fit even at smallest fails (default: the stored setting, else no limit).</source>
        <translation>Sur cet ordinateur, la meilleure qualité dont le résultat tient dans TAILLE (500KB, 2MB) ; une image qui ne tient pas même en smallest échoue (par défaut : le réglage enregistré, sinon aucune limite).</translation>
    </message>
</context>
<context>
    <name>CliReporter</name>
    <message numerus="yes">
        <source>%1 compressed</source>
        <translation>
            <numerusform>%1 compressé</numerusform>
            <numerusform>%1 compressés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 skipped</source>
        <translation>
            <numerusform>%1 ignoré</numerusform>
            <numerusform>%1 ignorés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 failed</source>
        <translation>
            <numerusform>%1 en échec</numerusform>
            <numerusform>%1 en échec</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 cancelled</source>
        <translation>
            <numerusform>%1 annulé</numerusform>
            <numerusform>%1 annulés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 file</source>
        <translation>
            <numerusform>%1 fichier</numerusform>
            <numerusform>%1 fichiers</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 files</source>
        <translation>
            <numerusform>%1 fichier</numerusform>
            <numerusform>%1 fichiers</numerusform>
        </translation>
    </message>
    <message>
        <source>: %1</source>
        <comment>the counts after the files</comment>
        <translation> : %1</translation>
    </message>
    <message>
        <source>; saved %1 of %2 (%3%)</source>
        <translation> ; %1 gagnés sur %2 (%3 %)</translation>
    </message>
    <message>
        <source> in %1 s</source>
        <translation> en %1 s</translation>
    </message>
    <message>
        <source>; interrupted</source>
        <translation> ; interrompu</translation>
    </message>
    <message>
        <source>; uploads stopped: %1</source>
        <translation> ; envois arrêtés : %1</translation>
    </message>
    <message>
        <source>: %1 -&gt; %2, saved %3 (%4%)</source>
        <translation> : %1 -&gt; %2, %3 gagnés (%4 %)</translation>
    </message>
    <message>
        <source> (copied from an earlier output)</source>
        <translation> (copié d’un résultat précédent)</translation>
    </message>
    <message>
        <source>: already compressed</source>
        <translation> : déjà compressé</translation>
    </message>
    <message>
        <source>: cancelled</source>
        <translation> : annulé</translation>
    </message>
    <message>
        <source>download failed</source>
        <translation>échec du téléchargement</translation>
    </message>
    <message>
        <source>upload failed</source>
        <translation>échec de l’envoi</translation>
    </message>
    <message>
        <source>-- files/s</source>
        <translation>-- fichiers/s</translation>
    </message>
    <message>
        <source>--:-- left</source>
        <translation>--:-- restant</translation>
    </message>
    <message>
        <source>%1 files/s</source>
        <translation>%1 fichiers/s</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>%1 restant</translation>
    </message>
    <message>
        <source> %1/%2 files  saved %3  %4  %5</source>
        <translation> %1/%2 fichiers  %3 gagnés  %4  %5</translation>
    </message>
    <message>
        <source>%1: the rest is compressed on this computer</source>
        <translation>%1 : la suite est compressée sur cet ordinateur</translation>
    </message>
    <message>
        <source>; moved to this computer: %1</source>
        <translation> ; passé sur cet ordinateur : %1</translation>
    </message>
    <message>
        <source> (this computer)</source>
        <translation> (cet ordinateur)</translation>
    </message>
    <message>
        <source> (TinyPNG)</source>
        <translation> (TinyPNG)</translation>
    </message>
    <message>
        <source> (already as small as it gets)</source>
        <translation> (déjà aussi petit que possible)</translation>
    </message>
    <message>
        <source>failed on this computer</source>
        <translation>échec sur cet ordinateur</translation>
    </message>
</context>
<context>
    <name>CompareHeader</name>
    <message>
        <source>%1 × %2 px</source>
        <translation>%1 × %2 px</translation>
    </message>
    <message>
        <source>Same size</source>
        <translation>Même taille</translation>
    </message>
    <message>
        <source>%1% smaller</source>
        <translation>%1 % plus petit</translation>
    </message>
    <message>
        <source>%1% larger</source>
        <translation>%1 % plus grand</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Close the comparison</source>
        <translation>Fermer la comparaison</translation>
    </message>
    <message>
        <source>Back to the task list; Escape does the same</source>
        <translation>Retour à la liste des tâches ; Échap fait de même</translation>
    </message>
    <message>
        <source>ORIGINAL</source>
        <translation>ORIGINAL</translation>
    </message>
    <message>
        <source>COMPRESSED</source>
        <translation>COMPRESSÉ</translation>
    </message>
</context>
<context>
    <name>CompareSide</name>
    <message>
        <source>Cannot show this image</source>
        <translation>Impossible d’afficher cette image</translation>
    </message>
</context>
<context>
    <name>CompareStage</name>
    <message>
        <source>Original and compressed image</source>
        <translation>Image originale et compressée</translation>
    </message>
    <message>
        <source>Drag to pan, scroll or pinch to zoom. F fits, 0 shows 1:1, 1, 2 and 3 move the split to the left, middle or right.</source>
        <translation>Faites glisser pour vous déplacer, faites défiler ou pincez pour zoomer. F ajuste, 0 affiche à 1:1, 1, 2 et 3 placent la séparation à gauche, au milieu ou à droite.</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Compressed</source>
        <translation>Compressé</translation>
    </message>
</context>
<context>
    <name>CompareView</name>
    <message>
        <source>Compare %1 with its compressed output</source>
        <translation>Comparer %1 avec sa version compressée</translation>
    </message>
</context>
<context>
    <name>EngineChoice</name>
    <message>
        <source>wants one of %1, not &quot;%2&quot;</source>
        <translation>attend l’une des valeurs %1, pas « %2 »</translation>
    </message>
</context>
<context>
    <name>FileChoosers</name>
    <message>
        <source>PNG, JPEG and WebP pictures (%1)</source>
        <translation>Images PNG, JPEG et WebP (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
</context>
<context>
    <name>FilesDialog</name>
    <message>
        <source>Add Files</source>
        <translation>Ajouter des fichiers</translation>
    </message>
</context>
<context>
    <name>FolderWatcher</name>
    <message>
        <source>no such folder</source>
        <translation>dossier introuvable</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>n’est pas un dossier</translation>
    </message>
    <message>
        <source>cannot watch folders: %1</source>
        <translation>impossible de surveiller des dossiers : %1</translation>
    </message>
    <message>
        <source>cannot watch it: %1</source>
        <translation>impossible de le surveiller : %1</translation>
    </message>
</context>
<context>
    <name>HomeFlow</name>
    <message>
        <source>Monthly limit reached: the rest is compressed on this computer</source>
        <translation>Limite mensuelle atteinte : la suite est compressée sur cet ordinateur</translation>
    </message>
    <message>
        <source>TinyPNG cannot be reached: the rest is compressed on this computer</source>
        <translation>TinyPNG est injoignable : la suite est compressée sur cet ordinateur</translation>
    </message>
    <message>
        <source>Your API key was refused</source>
        <translation>Votre clé d’API a été refusée</translation>
    </message>
    <message>
        <source>Monthly limit reached</source>
        <translation>Limite mensuelle atteinte</translation>
    </message>
    <message>
        <source>Could not save the settings: %1</source>
        <translation>Impossible d’enregistrer les paramètres : %1</translation>
    </message>
    <message>
        <source>Please enter your TinyPNG Apikey</source>
        <translation>Veuillez saisir votre clé d’API TinyPNG</translation>
    </message>
    <message>
        <source>Please choose your output path</source>
        <translation>Veuillez choisir votre dossier de sortie</translation>
    </message>
    <message>
        <source>Cancel Pick files</source>
        <translation>Choix des fichiers annulé</translation>
    </message>
    <message>
        <source>Cancel Pick folder</source>
        <translation>Choix du dossier annulé</translation>
    </message>
    <message>
        <source>Your files are waiting: enter an API key or choose &quot;Compress on this computer&quot; in the settings</source>
        <translation>Vos fichiers attendent : saisissez une clé d’API ou choisissez « Compresser sur cet ordinateur » dans les réglages</translation>
    </message>
</context>
<context>
    <name>HomeRoundButton</name>
    <message>
        <source>Shortcut %1</source>
        <translation>Raccourci %1</translation>
    </message>
</context>
<context>
    <name>ImageTaskCell</name>
    <message>
        <source>Tab reaches Retry</source>
        <translation>Tab mène à Réessayer</translation>
    </message>
    <message>
        <source>Tab reaches Compress again</source>
        <translation>Tab mène à Recompresser</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Retry %1</source>
        <translation>Réessayer %1</translation>
    </message>
    <message>
        <source>Runs this file again</source>
        <translation>Relance ce fichier</translation>
    </message>
    <message>
        <source>Compress again</source>
        <translation>Recompresser</translation>
    </message>
    <message>
        <source>Compress %1 again</source>
        <translation>Recompresser %1</translation>
    </message>
    <message>
        <source>Compresses this file even though it was compressed before</source>
        <translation>Compresse ce fichier même s’il l’a déjà été</translation>
    </message>
    <message>
        <source>Enter shows the original beside the compressed image; Tab reaches Show in folder</source>
        <translation>Entrée affiche l’original à côté de l’image compressée ; Tab atteint « Afficher dans le dossier »</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>Afficher dans le dossier</translation>
    </message>
    <message>
        <source>Show %1 in its folder</source>
        <translation>Afficher %1 dans son dossier</translation>
    </message>
    <message>
        <source>Opens the file manager with the compressed file selected</source>
        <translation>Ouvre le gestionnaire de fichiers avec le fichier compressé sélectionné</translation>
    </message>
</context>
<context>
    <name>InputCollector</name>
    <message numerus="yes">
        <source>%1 image</source>
        <translation>
            <numerusform>%1 image</numerusform>
            <numerusform>%1 images</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 images</source>
        <translation>
            <numerusform>%1 image</numerusform>
            <numerusform>%1 images</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>from %1 folder</source>
        <translation>
            <numerusform>depuis %1 dossier</numerusform>
            <numerusform>depuis %1 dossiers</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>from %1 folders</source>
        <translation>
            <numerusform>depuis %1 dossier</numerusform>
            <numerusform>depuis %1 dossiers</numerusform>
        </translation>
    </message>
    <message>
        <source>Added %1 %2</source>
        <comment>images, from folders</comment>
        <translation>%1 ajoutées %2</translation>
    </message>
</context>
<context>
    <name>InputFile</name>
    <message>
        <source>File too large (over %1 MiB)</source>
        <translation>Fichier trop volumineux (plus de %1 Mio)</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Fichier introuvable</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>The file changed while it was being read</source>
        <translation>Le fichier a changé pendant sa lecture</translation>
    </message>
</context>
<context>
    <name>InputFileStream</name>
    <message>
        <source>The file changed while it was being sent</source>
        <translation>Le fichier a changé pendant son envoi</translation>
    </message>
</context>
<context>
    <name>LocalCompressor</name>
    <message>
        <source>the PNG does not start with its header chunk</source>
        <translation>le PNG ne commence pas par son bloc d’en-tête</translation>
    </message>
    <message>
        <source>the PNG announces %1×%2 pixels</source>
        <translation>le PNG annonce %1×%2 pixels</translation>
    </message>
    <message>
        <source>the JPEG has no frame header</source>
        <translation>le JPEG n’a pas d’en-tête de trame</translation>
    </message>
    <message>
        <source>the JPEG has a segment of length %1</source>
        <translation>le JPEG a un segment de longueur %1</translation>
    </message>
    <message>
        <source>the JPEG announces %1×%2 pixels</source>
        <translation>le JPEG annonce %1×%2 pixels</translation>
    </message>
    <message>
        <source>the WebP header is not valid</source>
        <translation>l’en-tête WebP n’est pas valide</translation>
    </message>
    <message>
        <source>not a PNG, JPEG or WebP picture</source>
        <translation>pas une image PNG, JPEG ou WebP</translation>
    </message>
    <message>
        <source>the JPEG is damaged: %1</source>
        <translation>le JPEG est endommagé : %1</translation>
    </message>
    <message>
        <source>the JPEG ends before the picture does</source>
        <translation>le JPEG se termine avant l’image</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>impossible d’écrire du %1</translation>
    </message>
    <message>
        <source>an animation is left as it is</source>
        <translation>une animation est laissée telle quelle</translation>
    </message>
    <message>
        <source>not enough memory for the picture</source>
        <translation>mémoire insuffisante pour l’image</translation>
    </message>
    <message>
        <source>the PNG ends inside a chunk</source>
        <translation>le PNG se termine au milieu d’un bloc</translation>
    </message>
    <message>
        <source>the PNG ends before its last chunk</source>
        <translation>le PNG se termine avant son dernier bloc</translation>
    </message>
    <message>
        <source>the PNG is damaged: %1</source>
        <translation>le PNG est endommagé : %1</translation>
    </message>
    <message>
        <source>the PNG has %1 channels after expansion</source>
        <translation>le PNG a %1 canaux après expansion</translation>
    </message>
    <message>
        <source>not enough memory for %1×%2 pixels</source>
        <translation>mémoire insuffisante pour %1×%2 pixels</translation>
    </message>
    <message>
        <source>the WebP&apos;s header disagrees with itself</source>
        <translation>l’en-tête du WebP se contredit</translation>
    </message>
    <message>
        <source>the WebP ends before the picture does</source>
        <translation>le WebP se termine avant l’image</translation>
    </message>
    <message>
        <source>the WebP is damaged (libwebp status %1)</source>
        <translation>le WebP est endommagé (état libwebp %1)</translation>
    </message>
    <message>
        <source>not enough memory for the file</source>
        <translation>mémoire insuffisante pour le fichier</translation>
    </message>
    <message>
        <source>the PNG ends inside its header</source>
        <translation>le PNG se termine dans son en-tête</translation>
    </message>
    <message>
        <source>the JPEG ends before its frame header</source>
        <translation>le JPEG se termine avant son en-tête de trame</translation>
    </message>
    <message>
        <source>the JPEG ends inside a segment</source>
        <translation>le JPEG se termine au milieu d’un segment</translation>
    </message>
    <message>
        <source>the JPEG ends inside its frame header</source>
        <translation>le JPEG se termine dans son en-tête de trame</translation>
    </message>
    <message>
        <source>the WebP ends inside its header</source>
        <translation>le WebP se termine dans son en-tête</translation>
    </message>
    <message>
        <source>%1×%2 is more than %3 megapixels</source>
        <translation>%1×%2 dépasse %3 mégapixels</translation>
    </message>
    <message>
        <source>the JPEG&apos;s frame header disagrees with itself</source>
        <translation>l’en-tête de trame du JPEG se contredit</translation>
    </message>
    <message>
        <source>a JPEG cannot keep every pixel: choose a lower quality or another type</source>
        <translation>un JPEG ne peut pas garder chaque pixel : choisissez une qualité plus basse ou un autre type</translation>
    </message>
    <message>
        <source>the JPEG has more than %1 scans, more than any encoder writes</source>
        <translation>le JPEG a plus de %1 passes, plus qu’aucun encodeur n’en écrit</translation>
    </message>
</context>
<context>
    <name>LocalEngine</name>
    <message>
        <source>Cannot write to %1: %2</source>
        <translation>Impossible d’écrire dans %1 : %2</translation>
    </message>
    <message>
        <source>cannot reach %1 without going below Smallest</source>
        <translation>impossible d’atteindre %1 sans descendre sous « Plus petit »</translation>
    </message>
</context>
<context>
    <name>MyHomePage</name>
    <message>
        <source>Add your file here</source>
        <translation>Ajoutez vos fichiers ici</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Ajouter des fichiers</translation>
    </message>
    <message>
        <source>Opens a file chooser; shortcut %1</source>
        <translation>Ouvre un sélecteur de fichiers ; raccourci %1</translation>
    </message>
    <message numerus="yes">
        <source>%n task(s) saved %1KB</source>
        <translation>
            <numerusform>%n tâche, %1 Ko gagnés</numerusform>
            <numerusform>%n tâches, %1 Ko gagnés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n compressions this month</source>
        <translation>
            <numerusform>%n compression ce mois-ci</numerusform>
            <numerusform>%n compressions ce mois-ci</numerusform>
        </translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Stops the files still running; finished outputs are kept. Shortcut %1</source>
        <translation>Arrête les fichiers en cours ; les résultats terminés sont conservés. Raccourci %1</translation>
    </message>
    <message>
        <source>Retry failed</source>
        <translation>Réessayer les échecs</translation>
    </message>
    <message>
        <source>Runs the failed and stopped files again</source>
        <translation>Relance les fichiers en échec ou arrêtés</translation>
    </message>
    <message>
        <source>Clear finished</source>
        <translation>Effacer les terminés</translation>
    </message>
    <message>
        <source>Removes the rows of files that have ended. Shortcut %1</source>
        <translation>Retire les lignes des fichiers terminés. Raccourci %1</translation>
    </message>
    <message>
        <source>Open compress image folder</source>
        <translation>Ouvrir le dossier des images compressées</translation>
    </message>
    <message>
        <source>Setting path and apiKey</source>
        <translation>Régler le dossier de sortie et la clé d’API</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Ajouter un dossier</translation>
    </message>
    <message>
        <source>Drop images or folders</source>
        <translation>Déposez des images ou des dossiers</translation>
    </message>
    <message>
        <source>Folders are searched for PNG, JPEG and WebP images</source>
        <translation>Les dossiers sont parcourus à la recherche d’images PNG, JPEG et WebP</translation>
    </message>
    <message>
        <source>Watch a folder</source>
        <translation>Surveiller un dossier</translation>
    </message>
    <message>
        <source>Watch a folder…</source>
        <translation>Surveiller un dossier…</translation>
    </message>
    <message>
        <source>New and changed pictures in the folder are compressed as they arrive</source>
        <translation>Les images nouvelles ou modifiées du dossier sont compressées dès leur arrivée</translation>
    </message>
</context>
<context>
    <name>OutputOptions</name>
    <message>
        <source>scale</source>
        <translation>mise à l’échelle</translation>
    </message>
    <message>
        <source>fit</source>
        <translation>ajustée</translation>
    </message>
    <message>
        <source>cover</source>
        <translation>recadrée</translation>
    </message>
    <message>
        <source>thumb</source>
        <translation>miniature</translation>
    </message>
    <message>
        <source>off</source>
        <translation>désactivé</translation>
    </message>
    <message>
        <source>smallest of WebP and AVIF</source>
        <translation>le plus petit de WebP et AVIF</translation>
    </message>
    <message>
        <source>%1 wide</source>
        <translation>%1 de large</translation>
    </message>
    <message>
        <source>%1 high</source>
        <translation>%1 de haut</translation>
    </message>
    <message>
        <source>copyright</source>
        <translation>copyright</translation>
    </message>
    <message>
        <source>creation date</source>
        <translation>date de création</translation>
    </message>
    <message>
        <source>location</source>
        <translation>lieu</translation>
    </message>
    <message>
        <source>keeps %1</source>
        <translation>conserve %1</translation>
    </message>
</context>
<context>
    <name>OutputPathRow</name>
    <message>
        <source>choose your output path</source>
        <translation>choisissez votre dossier de sortie</translation>
    </message>
    <message>
        <source>Output path</source>
        <translation>Dossier de sortie</translation>
    </message>
    <message>
        <source>The folder outputs go to; Choose sets it</source>
        <translation>Le dossier des résultats ; Choisir le définit</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Choisir</translation>
    </message>
    <message>
        <source>Choose output folder</source>
        <translation>Choisir le dossier de sortie</translation>
    </message>
    <message>
        <source>Opens a folder chooser</source>
        <translation>Ouvre un sélecteur de dossier</translation>
    </message>
    <message>
        <source>Can&apos;t enter text, please choose a folder 
 or use default</source>
        <translation>Saisie impossible, veuillez choisir un dossier
ou garder celui par défaut</translation>
    </message>
</context>
<context>
    <name>ParallelTransfersRow</name>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Parallel transfers</source>
        <translation>Transferts simultanés</translation>
    </message>
    <message>
        <source>Automatic, or a fixed number from %1 to %2</source>
        <translation>Automatique, ou un nombre fixe de %1 à %2</translation>
    </message>
    <message>
        <source>Automatic follows how fast the service answers; or a fixed %1 to %2</source>
        <translation>Automatique suit la rapidité de réponse du service ; ou un nombre fixe de %1 à %2</translation>
    </message>
</context>
<context>
    <name>PictureChooser</name>
    <message>
        <source>Add Files</source>
        <translation>Ajouter des fichiers</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Dossier parent</translation>
    </message>
    <message>
        <source>Shows the folder above this one</source>
        <translation>Affiche le dossier qui contient celui-ci</translation>
    </message>
    <message>
        <source>Folders and pictures</source>
        <translation>Dossiers et images</translation>
    </message>
    <message>
        <source>No folders and no PNG, JPEG or WebP pictures here</source>
        <translation>Ni dossier ni image PNG, JPEG ou WebP ici</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Chosen: %1</source>
        <translation>Sélectionnées : %1</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
</context>
<context>
    <name>PreserveBox</name>
    <message>
        <source>Keep metadata: %1</source>
        <translation>Conserver les métadonnées : %1</translation>
    </message>
</context>
<context>
    <name>QmlTaskController</name>
    <message>
        <source>Resume is off for this run</source>
        <translation>La reprise est désactivée pour cette session</translation>
    </message>
    <message numerus="yes">
        <source>%1 image</source>
        <translation>
            <numerusform>%1 image</numerusform>
            <numerusform>%1 images</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 images</source>
        <translation>
            <numerusform>%1 image</numerusform>
            <numerusform>%1 images</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 compression</source>
        <translation>
            <numerusform>%1 compression</numerusform>
            <numerusform>%1 compressions</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 compressions</source>
        <translation>
            <numerusform>%1 compression</numerusform>
            <numerusform>%1 compressions</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 × %2 = %3</source>
        <comment>images × compressions each = total</comment>
        <translation>%1 × %2 = %3</translation>
    </message>
    <message>
        <source>; %1 used this month</source>
        <translation> ; %1 utilisées ce mois-ci</translation>
    </message>
    <message>
        <source>This batch takes the month past %1 compressions (%2 used + %3): a free account stops there</source>
        <translation>Ce lot fait dépasser %1 compressions ce mois-ci (%2 utilisées + %3) : un compte gratuit s’arrête là</translation>
    </message>
    <message>
        <source>invalid image file</source>
        <translation>fichier image non valide</translation>
    </message>
    <message>
        <source>No images found in this folder</source>
        <translation>Aucune image trouvée dans ce dossier</translation>
    </message>
    <message numerus="yes">
        <source>No images found in these %1 folders</source>
        <translation>
            <numerusform>Aucune image trouvée dans ce dossier</numerusform>
            <numerusform>Aucune image trouvée dans ces %1 dossiers</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Quality</name>
    <message>
        <source>wants one of %1 or a number from %2 to %3, not &quot;%4&quot;</source>
        <translation>attend l’un de %1 ou un nombre de %2 à %3, pas « %4 »</translation>
    </message>
</context>
<context>
    <name>QualityRow</name>
    <message>
        <source>TinyPNG has one quality of its own: this applies only to pictures compressed on this computer.</source>
        <translation>TinyPNG a sa propre qualité : ceci ne s’applique qu’aux images compressées sur cet ordinateur.</translation>
    </message>
    <message>
        <source>Under Automatic, High and above are compressed on this computer.</source>
        <translation>En mode Automatique, Élevée et au-delà sont compressées sur cet ordinateur.</translation>
    </message>
    <message>
        <source>Level of my own</source>
        <translation>Niveau personnalisé</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualité</translation>
    </message>
    <message>
        <source>How close to the original a picture compressed on this computer looks</source>
        <translation>À quel point une image compressée sur cet ordinateur ressemble à l’original</translation>
    </message>
    <message>
        <source>Quality level</source>
        <translation>Niveau de qualité</translation>
    </message>
    <message>
        <source>From %1 (smallest files) to %2 (lossless)</source>
        <translation>De %1 (fichiers les plus petits) à %2 (sans perte)</translation>
    </message>
</context>
<context>
    <name>ResizeRow</name>
    <message>
        <source>width</source>
        <translation>largeur</translation>
    </message>
    <message>
        <source>Resize width</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>height</source>
        <translation>hauteur</translation>
    </message>
    <message>
        <source>Resize height</source>
        <translation>Hauteur</translation>
    </message>
    <message>
        <source>Scale takes one side: a width or a height</source>
        <translation>La mise à l’échelle prend un seul côté : une largeur ou une hauteur</translation>
    </message>
    <message>
        <source>This takes both a width and a height</source>
        <translation>Il faut une largeur et une hauteur</translation>
    </message>
</context>
<context>
    <name>ServiceCompressor</name>
    <message>
        <source>Cannot write to %1: %2</source>
        <translation>Impossible d’écrire dans %1 : %2</translation>
    </message>
</context>
<context>
    <name>ServiceFailure</name>
    <message>
        <source>API key refused</source>
        <translation>Clé d’API refusée</translation>
    </message>
    <message>
        <source>Monthly limit reached</source>
        <translation>Limite mensuelle atteinte</translation>
    </message>
    <message>
        <source>Not a supported image</source>
        <translation>Image non prise en charge</translation>
    </message>
    <message>
        <source>Refused by the service (%1): %2</source>
        <translation>Refusé par le service (%1) : %2</translation>
    </message>
    <message>
        <source>Refused by the service (%1)</source>
        <translation>Refusé par le service (%1)</translation>
    </message>
    <message>
        <source>Service error %1 after %2 tries</source>
        <translation>Erreur du service %1 après %2 essais</translation>
    </message>
    <message>
        <source>Service error %1</source>
        <translation>Erreur du service %1</translation>
    </message>
    <message>
        <source>No connection: %1</source>
        <translation>Pas de connexion : %1</translation>
    </message>
    <message>
        <source>Unreadable answer from the service: %1</source>
        <translation>Réponse illisible du service : %1</translation>
    </message>
    <message>
        <source>Download cut off</source>
        <translation>Téléchargement interrompu</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Arrêté</translation>
    </message>
    <message>
        <source>The service sent no image: status %1</source>
        <translation>Le service n’a pas envoyé d’image : état %1</translation>
    </message>
    <message>
        <source>The service sent no image: 0 bytes</source>
        <translation>Le service n’a pas envoyé d’image : 0 octet</translation>
    </message>
    <message>
        <source>The service sent no image: no Content-Type</source>
        <translation>Le service n’a pas envoyé d’image : pas de Content-Type</translation>
    </message>
    <message>
        <source>The service sent no image: %1</source>
        <translation>Le service n’a pas envoyé d’image : %1</translation>
    </message>
    <message>
        <source>The service sent %1 of %2 bytes</source>
        <translation>Le service a envoyé %1 octets sur %2</translation>
    </message>
    <message>
        <source>The service sent %1 bytes, not the %2 it announced</source>
        <translation>Le service a envoyé %1 octets au lieu des %2 annoncés</translation>
    </message>
    <message>
        <source>The service sent no image: the bytes are not %1</source>
        <translation>Le service n’a pas envoyé d’image : les données ne sont pas une image %1</translation>
    </message>
    <message>
        <source>The service sent no image</source>
        <translation>Le service n’a pas envoyé d’image</translation>
    </message>
    <message>
        <source>a PNG</source>
        <translation>PNG</translation>
    </message>
    <message>
        <source>a JPEG</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>a WebP</source>
        <translation>WebP</translation>
    </message>
    <message>
        <source>an AVIF</source>
        <translation>AVIF</translation>
    </message>
    <message>
        <source>a %1</source>
        <translation>%1</translation>
    </message>
</context>
<context>
    <name>Setting</name>
    <message>
        <source>wants one of %1, not &quot;%2&quot;</source>
        <translation>attend l’une des valeurs %1, pas « %2 »</translation>
    </message>
    <message>
        <source>API Key:</source>
        <translation>Clé d’API :</translation>
    </message>
    <message>
        <source>Output Path:</source>
        <translation>Dossier de sortie :</translation>
    </message>
    <message>
        <source>Save outputs:</source>
        <translation>Enregistrer :</translation>
    </message>
    <message>
        <source>Suffix:</source>
        <translation>Suffixe :</translation>
    </message>
    <message>
        <source>wants a text to add to each name</source>
        <translation>attend un texte à ajouter à chaque nom</translation>
    </message>
    <message>
        <source>cannot contain &quot;/&quot;</source>
        <translation>ne peut pas contenir « / »</translation>
    </message>
    <message>
        <source>Keep file dates</source>
        <translation>Conserver les dates des fichiers</translation>
    </message>
    <message>
        <source>Convert to:</source>
        <translation>Convertir en :</translation>
    </message>
    <message>
        <source>Background:</source>
        <translation>Fond :</translation>
    </message>
    <message>
        <source>wants #rgb, #rrggbb, white or black</source>
        <translation>attend #rgb, #rrggbb, white ou black</translation>
    </message>
    <message>
        <source>Resize:</source>
        <translation>Redimensionner :</translation>
    </message>
    <message>
        <source>Keep metadata:</source>
        <translation>Métadonnées :</translation>
    </message>
    <message>
        <source>Compress with:</source>
        <translation>Compresser avec :</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>Qualité :</translation>
    </message>
    <message>
        <source>Size limit:</source>
        <translation>Taille maximale :</translation>
    </message>
    <message>
        <source>wants a size such as 500KB or 2MB, not &quot;%1&quot;</source>
        <translation>attend une taille comme 500KB ou 2MB, pas « %1 »</translation>
    </message>
    <message>
        <source>Parallel transfers:</source>
        <translation>Transferts :</translation>
    </message>
    <message>
        <source>wants %1 or a whole number from %2 to %3</source>
        <translation>attend %1 ou un nombre entier de %2 à %3</translation>
    </message>
    <message>
        <source>Appearance:</source>
        <translation>Apparence :</translation>
    </message>
    <message>
        <source>Watched folders:</source>
        <translation>Dossiers surveillés :</translation>
    </message>
</context>
<context>
    <name>SettingChoices</name>
    <message>
        <source>Output folder</source>
        <translation>Dossier de sortie</translation>
    </message>
    <message>
        <source>Output folder, keep sub-folders</source>
        <translation>Dossier de sortie, avec les sous-dossiers</translation>
    </message>
    <message>
        <source>Next to the originals</source>
        <translation>À côté des originaux</translation>
    </message>
    <message>
        <source>Replace originals (originals go to the Trash)</source>
        <translation>Remplacer les originaux (mis à la corbeille)</translation>
    </message>
    <message>
        <source>Keep the format</source>
        <translation>Garder le format</translation>
    </message>
    <message>
        <source>Smallest of WebP and AVIF</source>
        <translation>Le plus petit de WebP et AVIF</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Mettre à l’échelle</translation>
    </message>
    <message>
        <source>Fit within</source>
        <translation>Ajuster</translation>
    </message>
    <message>
        <source>Cover</source>
        <translation>Remplir</translation>
    </message>
    <message>
        <source>Thumbnail</source>
        <translation>Miniature</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Système</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Clair</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Sombre</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>TinyPNG</source>
        <translation>TinyPNG</translation>
    </message>
    <message>
        <source>This computer</source>
        <translation>Cet ordinateur</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>Copyright</translation>
    </message>
    <message>
        <source>Creation date</source>
        <translation>Date de création</translation>
    </message>
    <message>
        <source>Location (JPEG)</source>
        <translation>Lieu (JPEG)</translation>
    </message>
    <message>
        <source>Smallest</source>
        <translation>Plus petit</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>Équilibré</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Élevée</translation>
    </message>
    <message>
        <source>Lossless</source>
        <translation>Sans perte</translation>
    </message>
</context>
<context>
    <name>SettingSheet</name>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Close settings</source>
        <translation>Fermer les réglages</translation>
    </message>
    <message>
        <source>More settings below ▾</source>
        <translation>Plus de réglages plus bas ▾</translation>
    </message>
</context>
<context>
    <name>SettingsBridge</name>
    <message numerus="yes">
        <source> (%n compressions this month)</source>
        <translation>
            <numerusform> (%n compression ce mois-ci)</numerusform>
            <numerusform> (%n compressions ce mois-ci)</numerusform>
        </translation>
    </message>
    <message>
        <source>Key valid</source>
        <translation>Clé valide</translation>
    </message>
    <message>
        <source>Key valid, monthly limit reached</source>
        <translation>Clé valide, limite mensuelle atteinte</translation>
    </message>
    <message>
        <source>Checking the key…</source>
        <translation>Vérification de la clé…</translation>
    </message>
    <message>
        <source>Wrong key: TinyPNG does not know it. Copy it again from your TinyPNG account.</source>
        <translation>Clé erronée : TinyPNG ne la connaît pas. Copiez-la à nouveau depuis votre compte TinyPNG.</translation>
    </message>
    <message>
        <source>Not checked: TinyPNG cannot be reached (no network?). It is checked again with the first upload.</source>
        <translation>Non vérifiée : TinyPNG est injoignable (pas de réseau ?). Elle sera vérifiée au premier envoi.</translation>
    </message>
    <message>
        <source>Not checked: TinyPNG gave no clear answer. It is checked again with the first upload.</source>
        <translation>Non vérifiée : TinyPNG n’a pas donné de réponse claire. Elle sera vérifiée au premier envoi.</translation>
    </message>
    <message>
        <source>No keyring is available: the key is kept until quillby closes</source>
        <translation>Aucun trousseau disponible : la clé est gardée jusqu’à la fermeture de quillby</translation>
    </message>
    <message>
        <source>No keyring is available: your API key stays unprotected in quillby&apos;s settings file</source>
        <translation>Aucun trousseau disponible : votre clé d’API reste non protégée dans le fichier de réglages de quillby</translation>
    </message>
</context>
<context>
    <name>SizeLimitRow</name>
    <message>
        <source>no limit</source>
        <translation>aucune limite</translation>
    </message>
    <message>
        <source>Size limit</source>
        <translation>Taille maximale</translation>
    </message>
    <message>
        <source>The most an output compressed on this computer may take, such as 500 KB; empty for no limit</source>
        <translation>Le maximum que peut occuper un résultat compressé sur cet ordinateur, par exemple 500 KB ; vide pour aucune limite</translation>
    </message>
    <message>
        <source>Write a size such as 500 KB or 2 MB, or leave it empty for no limit</source>
        <translation>Saisissez une taille comme 500 KB ou 2 MB, ou laissez vide pour aucune limite</translation>
    </message>
    <message>
        <source>On this computer only</source>
        <translation>Sur cet ordinateur seulement</translation>
    </message>
</context>
<context>
    <name>SplitHandle</name>
    <message>
        <source>Split between original and compressed</source>
        <translation>Séparation entre l’original et l’image compressée</translation>
    </message>
    <message>
        <source>Drag left or right; keys 1, 2 and 3 put it at the left edge, the middle or the right edge.</source>
        <translation>Faites glisser à gauche ou à droite ; les touches 1, 2 et 3 la placent au bord gauche, au milieu ou au bord droit.</translation>
    </message>
</context>
<context>
    <name>TaskList</name>
    <message>
        <source>Tasks</source>
        <translation>Tâches</translation>
    </message>
    <message>
        <source>Up and Down move between the files; Enter on a compressed one shows it beside its original</source>
        <translation>Haut et Bas passent d’un fichier à l’autre ; Entrée sur un fichier compressé l’affiche à côté de son original</translation>
    </message>
</context>
<context>
    <name>TaskPipeline</name>
    <message>
        <source>Cannot move the original to the Trash: %1</source>
        <translation>Impossible de mettre l’original à la corbeille : %1</translation>
    </message>
    <message>
        <source>The earlier output %1 changed while it was copied</source>
        <translation>Le résultat précédent %1 a changé pendant sa copie</translation>
    </message>
    <message>
        <source>Cannot copy %1: %2</source>
        <translation>Impossible de copier %1 : %2</translation>
    </message>
    <message>
        <source>Cannot write to %1: %2</source>
        <translation>Impossible d’écrire dans %1 : %2</translation>
    </message>
    <message>
        <source>No output folder chosen</source>
        <translation>Aucun dossier de sortie choisi</translation>
    </message>
    <message>
        <source>Cannot create the output folder %1</source>
        <translation>Impossible de créer le dossier de sortie %1</translation>
    </message>
    <message>
        <source>Cannot create the folder %1</source>
        <translation>Impossible de créer le dossier %1</translation>
    </message>
</context>
<context>
    <name>TaskRowModel</name>
    <message>
        <source>uploading</source>
        <translation>envoi</translation>
    </message>
    <message>
        <source>uploadFail</source>
        <translation>échec de l’envoi</translation>
    </message>
    <message>
        <source>downloading</source>
        <translation>téléchargement</translation>
    </message>
    <message>
        <source>downloadFail</source>
        <translation>échec du téléchargement</translation>
    </message>
    <message>
        <source>success</source>
        <translation>terminé</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>ignoré</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>annulé</translation>
    </message>
    <message>
        <source>Processing</source>
        <translation>En cours</translation>
    </message>
    <message>
        <source>uploading, retry %1 of %2</source>
        <translation>envoi, essai %1 sur %2</translation>
    </message>
    <message>
        <source>downloading, retry %1 of %2</source>
        <translation>téléchargement, essai %1 sur %2</translation>
    </message>
    <message>
        <source>downloading %1KB</source>
        <translation>téléchargement %1 Ko</translation>
    </message>
    <message>
        <source>downloading %1%</source>
        <translation>téléchargement %1 %</translation>
    </message>
    <message>
        <source>Already compressed</source>
        <translation>Déjà compressé</translation>
    </message>
    <message>
        <source>Copied from an earlier output</source>
        <translation>Copié d’un résultat précédent</translation>
    </message>
    <message>
        <source>, retry %1 of %2</source>
        <translation>, essai %1 sur %2</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>en attente</translation>
    </message>
    <message>
        <source>, %1 received</source>
        <translation>, %1 reçus</translation>
    </message>
    <message>
        <source>, %1 percent</source>
        <translation>, %1 pour cent</translation>
    </message>
    <message>
        <source>compressed</source>
        <translation>compressé</translation>
    </message>
    <message>
        <source>, larger by %1, %2 percent</source>
        <translation>, plus grand de %1, %2 pour cent</translation>
    </message>
    <message>
        <source>, saved %1, %2 percent</source>
        <translation>, %1 gagnés, %2 pour cent</translation>
    </message>
    <message>
        <source>already compressed</source>
        <translation>déjà compressé</translation>
    </message>
    <message>
        <source>upload failed</source>
        <translation>échec de l’envoi</translation>
    </message>
    <message>
        <source>download failed</source>
        <translation>échec du téléchargement</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>arrêté</translation>
    </message>
    <message>
        <source>This computer</source>
        <translation>Cet ordinateur</translation>
    </message>
    <message>
        <source>TinyPNG</source>
        <translation>TinyPNG</translation>
    </message>
    <message>
        <source>already as small as it gets</source>
        <translation>déjà aussi petit que possible</translation>
    </message>
    <message>
        <source>Compressing on this computer</source>
        <translation>Compression en cours sur cet ordinateur</translation>
    </message>
    <message>
        <source>compressing on this computer</source>
        <translation>compression en cours sur cet ordinateur</translation>
    </message>
    <message>
        <source>failed on this computer</source>
        <translation>échec sur cet ordinateur</translation>
    </message>
    <message>
        <source>Quality %1</source>
        <translation>Qualité %1</translation>
    </message>
    <message>
        <source>Smallest</source>
        <translation>Plus petit</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>Équilibré</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Élevée</translation>
    </message>
    <message>
        <source>Lossless</source>
        <translation>Sans perte</translation>
    </message>
    <message>
        <source>%1, Butteraugli %2</source>
        <extracomment>Butteraugli is the name of the perceptual measure; lower is closer to the original.</extracomment>
        <translation>%1, Butteraugli %2</translation>
    </message>
    <message>
        <source>Failed on this computer</source>
        <translation>Échec sur cet ordinateur</translation>
    </message>
    <message>
        <source>%1, every pixel kept</source>
        <translation>%1, chaque pixel conservé</translation>
    </message>
</context>
<context>
    <name>TinyImageInfoController</name>
    <message>
        <source>Settings unavailable: %1</source>
        <translation>Paramètres indisponibles : %1</translation>
    </message>
    <message>
        <source>Already compressed</source>
        <translation>Déjà compressé</translation>
    </message>
</context>
<context>
    <name>TinyServiceClient</name>
    <message>
        <source>No API key</source>
        <translation>Pas de clé d’API</translation>
    </message>
    <message>
        <source>Invalid API host &quot;%1&quot;</source>
        <translation>Hôte d’API non valide « %1 »</translation>
    </message>
    <message>
        <source>The service gave no output to fetch</source>
        <translation>Le service n’a indiqué aucun résultat à récupérer</translation>
    </message>
    <message>
        <source>The service gave an unusable output address</source>
        <translation>Le service a indiqué une adresse de résultat inutilisable</translation>
    </message>
    <message>
        <source>The service gave an output address that is not https</source>
        <translation>Le service a indiqué une adresse de résultat qui n’est pas en https</translation>
    </message>
    <message>
        <source>The service gave an unusable output type</source>
        <translation>Le service a indiqué un type de résultat inutilisable</translation>
    </message>
    <message>
        <source>Output on an unexpected host</source>
        <translation>Résultat sur un hôte inattendu</translation>
    </message>
</context>
<context>
    <name>WatchedFolderModel</name>
    <message>
        <source>Only local folders can be watched</source>
        <translation>Seuls les dossiers locaux peuvent être surveillés</translation>
    </message>
    <message>
        <source>Watching %1</source>
        <translation>Surveillance de %1</translation>
    </message>
    <message>
        <source>%1 is watched already</source>
        <translation>%1 est déjà surveillé</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 n’est pas un dossier</translation>
    </message>
    <message>
        <source>Please choose your output path</source>
        <translation>Veuillez choisir votre dossier de sortie</translation>
    </message>
    <message>
        <source>The settings cannot be read</source>
        <translation>Impossible de lire les paramètres</translation>
    </message>
    <message>
        <source>Outputs to %1</source>
        <translation>Sortie dans %1</translation>
    </message>
    <message>
        <source>Outputs to %1, keeping sub-folders</source>
        <translation>Sortie dans %1, avec les sous-dossiers</translation>
    </message>
    <message>
        <source>Outputs next to the originals, named with %1</source>
        <translation>Sortie à côté des originaux, avec le suffixe %1</translation>
    </message>
    <message>
        <source>Replaces the originals (they go to the Trash)</source>
        <translation>Remplace les originaux (ils vont à la corbeille)</translation>
    </message>
    <message>
        <source>Looking through the folder…</source>
        <translation>Parcours du dossier…</translation>
    </message>
    <message>
        <source>Watching</source>
        <translation>Sous surveillance</translation>
    </message>
    <message>
        <source>Folder missing: watching resumes when it is back</source>
        <translation>Dossier absent : la surveillance reprendra à son retour</translation>
    </message>
    <message>
        <source>Cannot watch: %1</source>
        <translation>Surveillance impossible : %1</translation>
    </message>
</context>
<context>
    <name>WatchedFoldersRow</name>
    <message>
        <source>Watch a folder…</source>
        <translation>Surveiller un dossier…</translation>
    </message>
    <message>
        <source>Watch a folder</source>
        <translation>Surveiller un dossier</translation>
    </message>
    <message>
        <source>New and changed pictures in the folder are compressed as they arrive</source>
        <translation>Les images nouvelles ou modifiées du dossier sont compressées dès leur arrivée</translation>
    </message>
    <message>
        <source>None yet</source>
        <translation>Aucun pour l’instant</translation>
    </message>
    <message>
        <source>Stop watching</source>
        <translation>Ne plus surveiller</translation>
    </message>
    <message>
        <source>Stop watching %1</source>
        <translation>Ne plus surveiller %1</translation>
    </message>
</context>
<context>
    <name>ZoomBar</name>
    <message>
        <source>Zoom out (−)</source>
        <translation>Zoom arrière (−)</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Zoom in (+)</source>
        <translation>Zoom avant (+)</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Ajuster</translation>
    </message>
    <message>
        <source>One image pixel per screen pixel (0)</source>
        <translation>Un pixel d’image par pixel d’écran (0)</translation>
    </message>
    <message>
        <source>The whole image (F)</source>
        <translation>L’image entière (F)</translation>
    </message>
    <message>
        <source>Show at 1:1</source>
        <translation>Afficher à 1:1</translation>
    </message>
    <message>
        <source>Fit to the window</source>
        <translation>Ajuster à la fenêtre</translation>
    </message>
    <message>
        <source>F fits the image, 0 shows it at 1:1</source>
        <translation>F ajuste l’image, 0 l’affiche à 1:1</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Try &apos;quillby-cli --help&apos;.</source>
        <translation>Essayez « quillby-cli --help ».</translation>
    </message>
</context>
</TS>
