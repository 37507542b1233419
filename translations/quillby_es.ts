<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>ApiKeyRow</name>
    <message>
        <source>paste your tinyPng api key in here</source>
        <translation>pegue aquí su clave de API de TinyPNG</translation>
    </message>
    <message>
        <source>API key</source>
        <translation>Clave de API</translation>
    </message>
    <message>
        <source>API key: your TinyPNG API key, stored in the system keychain</source>
        <translation>Clave de API: su clave de API de TinyPNG, guardada en el llavero del sistema</translation>
    </message>
    <message>
        <source>Get your API key</source>
        <translation>Obtener una clave de API</translation>
    </message>
    <message>
        <source>Opens the TinyPNG developer page in the web browser</source>
        <translation>Abre la página para desarrolladores de TinyPNG en el navegador</translation>
    </message>
    <message>
        <source>Compress on this computer</source>
        <translation>Comprimir en este equipo</translation>
    </message>
    <message>
        <source>Compresses the files without a key, on this computer, from now on</source>
        <translation>Comprime los archivos sin clave, en este equipo, a partir de ahora</translation>
    </message>
    <message>
        <source>No key? Your pictures can be compressed on this computer instead: nothing is uploaded and no account is needed. &quot;Compress with:&quot; below changes it back.</source>
        <translation>¿Sin clave? Sus imágenes pueden comprimirse en este equipo: no se sube nada y no hace falta una cuenta. «Comprimir con:» más abajo lo cambia de nuevo.</translation>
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
        <translation>Abrir carpeta</translation>
    </message>
    <message numerus="yes">
        <source>Saved %1 on %2 image</source>
        <translation>
            <numerusform>%1 ahorrados en %2 imagen</numerusform>
            <numerusform>%1 ahorrados en %2 imágenes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Saved %1 on %2 images</source>
        <translation>
            <numerusform>%1 ahorrados en %2 imagen</numerusform>
            <numerusform>%1 ahorrados en %2 imágenes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Compressed %1 image</source>
        <translation>
            <numerusform>%1 imagen comprimida</numerusform>
            <numerusform>%1 imágenes comprimidas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Compressed %1 images</source>
        <translation>
            <numerusform>%1 imagen comprimida</numerusform>
            <numerusform>%1 imágenes comprimidas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 image failed</source>
        <translation>
            <numerusform>Falló %1 imagen</numerusform>
            <numerusform>Fallaron %1 imágenes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 images failed</source>
        <translation>
            <numerusform>Falló %1 imagen</numerusform>
            <numerusform>Fallaron %1 imágenes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 image was already compressed</source>
        <translation>
            <numerusform>%1 imagen ya estaba comprimida</numerusform>
            <numerusform>%1 imágenes ya estaban comprimidas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 images were already compressed</source>
        <translation>
            <numerusform>%1 imagen ya estaba comprimida</numerusform>
            <numerusform>%1 imágenes ya estaban comprimidas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 image was stopped</source>
        <translation>
            <numerusform>Se detuvo %1 imagen</numerusform>
            <numerusform>Se detuvieron %1 imágenes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 images were stopped</source>
        <translation>
            <numerusform>Se detuvo %1 imagen</numerusform>
            <numerusform>Se detuvieron %1 imágenes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 failed</source>
        <translation>
            <numerusform>%1 con error</numerusform>
            <numerusform>%1 con error</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 already compressed</source>
        <translation>
            <numerusform>%1 ya comprimida</numerusform>
            <numerusform>%1 ya comprimidas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 stopped</source>
        <translation>
            <numerusform>%1 detenida</numerusform>
            <numerusform>%1 detenidas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n compressed on this computer</source>
        <translation>
            <numerusform>%n comprimida en este equipo</numerusform>
            <numerusform>%n comprimidas en este equipo</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>BatchProgress</name>
    <message>
        <source>%1 of %2</source>
        <comment>files ended of the batch&apos;s</comment>
        <translation>%1 de %2</translation>
    </message>
    <message>
        <source>%1 · %2 left</source>
        <comment>the count, then the time the rest should take</comment>
        <translation>%1 · quedan %2</translation>
    </message>
</context>
<context>
    <name>BottomSettingView</name>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Output folder</source>
        <translation>Carpeta de salida</translation>
    </message>
    <message>
        <source>Suffix</source>
        <translation>Sufijo</translation>
    </message>
    <message>
        <source>Added to the name of an output saved next to its original</source>
        <translation>Se añade al nombre de un resultado guardado junto a su original</translation>
    </message>
    <message>
        <source>Each output takes its original&apos;s modified time</source>
        <translation>Cada salida toma la fecha de modificación de su original</translation>
    </message>
    <message>
        <source>Background colour for JPEG</source>
        <translation>Color de fondo para JPEG</translation>
    </message>
    <message>
        <source>Automatic uses TinyPNG when a key is stored, and this computer when none is, when the month is used up or when the service cannot be reached</source>
        <translation>Automático usa TinyPNG si hay una clave guardada, y este equipo si no la hay, si se alcanza el límite mensual o si no se puede acceder al servicio</translation>
    </message>
</context>
<context>
    <name>CliBatch</name>
    <message>
        <source>there is no data folder for its index</source>
        <translation>no hay carpeta de datos para su índice</translation>
    </message>
    <message>
        <source>another quillby kept its index busy</source>
        <translation>otra instancia de quillby tiene ocupado su índice</translation>
    </message>
    <message>
        <source>the disk with its index is full</source>
        <translation>el disco de su índice está lleno</translation>
    </message>
    <message>
        <source>its index cannot be written</source>
        <translation>no se puede escribir su índice</translation>
    </message>
    <message>
        <source>its index was written by a newer quillby</source>
        <translation>su índice lo escribió una versión más reciente de quillby</translation>
    </message>
    <message>
        <source>its index file is not quillby&apos;s</source>
        <translation>su archivo de índice no es de quillby</translation>
    </message>
    <message>
        <source>its index cannot be used</source>
        <translation>no se puede usar su índice</translation>
    </message>
    <message>
        <source>uploads stopped: %1</source>
        <translation>envíos detenidos: %1</translation>
    </message>
    <message>
        <source>resume is off for this run: %1</source>
        <translation>la reanudación está desactivada en esta ejecución: %1</translation>
    </message>
    <message>
        <source>the watch ends: without its index it would compress its own outputs again</source>
        <translation>la vigilancia termina: sin su índice volvería a comprimir sus propios resultados</translation>
    </message>
    <message>
        <source>: not a folder (--watch watches folders)</source>
        <translation>: no es una carpeta (--watch vigila carpetas)</translation>
    </message>
    <message>
        <source>: no such folder</source>
        <translation>: no existe la carpeta</translation>
    </message>
    <message>
        <source>: no such file or folder</source>
        <translation>: no existe el archivo o la carpeta</translation>
    </message>
    <message>
        <source>no API key: set QUILLBY_API_KEY or save a key in quillby&apos;s settings</source>
        <translation>no hay clave de API: defina QUILLBY_API_KEY o guarde una clave en los ajustes de quillby</translation>
    </message>
    <message>
        <source>no output folder: give --output DIR or choose one in quillby</source>
        <translation>no hay carpeta de salida: indique --output CARPETA o elija una en quillby</translation>
    </message>
    <message>
        <source>cannot read the settings: %1</source>
        <translation>no se pueden leer los ajustes: %1</translation>
    </message>
    <message>
        <source>invalid image file</source>
        <translation>archivo de imagen no válido</translation>
    </message>
    <message>
        <source>%1 and %2 are saved with different output places: watch them in separate runs, or give -o, --suffix or --replace</source>
        <translation>%1 y %2 tienen guardados destinos distintos: vigílelas en ejecuciones separadas o indique -o, --suffix o --replace</translation>
    </message>
    <message>
        <source>: gone; waiting for it to come back</source>
        <translation>: ha desaparecido; esperando a que vuelva</translation>
    </message>
    <message>
        <source>watching %1 again</source>
        <translation>vigilando %1 de nuevo</translation>
    </message>
    <message>
        <source>watching %1</source>
        <translation>vigilando %1</translation>
    </message>
    <message>
        <source>no API key: compressing on this computer (--engine tinypng to use the service)</source>
        <translation>no hay clave de API: se comprime en este equipo (--engine tinypng para usar el servicio)</translation>
    </message>
    <message>
        <source>its index is damaged and open in another program, so it is left as it is</source>
        <translation>su índice está dañado y abierto en otro programa, así que se deja como está</translation>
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
        <translation>Reduce archivos PNG, JPEG y WebP mediante la API web de TinyPNG.
Las RUTAs son imágenes o carpetas (en las que se buscan imágenes). La clave de API
viene de QUILLBY_API_KEY si está definida; si no, de la clave guardada en quillby.
Con --watch, las RUTAs son carpetas: sus imágenes se comprimen al empezar y luego
cada imagen nueva o modificada en cuanto llega, hasta que se detenga la ejecución
(Ctrl-C, SIGTERM). Mandan las opciones de destino indicadas; si no hay, una carpeta
vigilada guardada en quillby va a donde tenga configurado y cualquier otra a donde
diga el ajuste guardado.</translation>
    </message>
    <message>
        <source>Where outputs go (default: the stored output folder).</source>
        <translation>Dónde van los resultados (por defecto: la carpeta de salida guardada).</translation>
    </message>
    <message>
        <source>Write next to each original with this suffix instead.</source>
        <translation>Escribir junto a cada original con este sufijo.</translation>
    </message>
    <message>
        <source>Replace the originals; they go to the Trash.</source>
        <translation>Reemplazar los originales; van a la papelera.</translation>
    </message>
    <message>
        <source>Compress every file, even one compressed before.</source>
        <translation>Comprimir todos los archivos, aunque ya se hayan comprimido.</translation>
    </message>
    <message>
        <source>Parallel transfers: auto (follows how the service copes) or 1 to 32 (default: the stored setting, else auto).</source>
        <translation>Transferencias simultáneas: auto (según la carga del servicio) o de 1 a 32 (por defecto: el ajuste guardado; si no, auto).</translation>
    </message>
    <message>
        <source>Convert to webp, avif, png, jpeg, or the smallest of WebP and AVIF (each costs one more compression).</source>
        <translation>Convertir a webp, avif, png, jpeg o al menor de WebP y AVIF (cada una cuesta una compresión más).</translation>
    </message>
    <message>
        <source>Behind transparent pixels when converting to JPEG: #rrggbb, white or black (default #ffffff).</source>
        <translation>Fondo de los píxeles transparentes al convertir a JPEG: #rrggbb, white o black (por defecto #ffffff).</translation>
    </message>
    <message>
        <source>scale:W, scale:xH, fit:WxH, cover:WxH or thumb:WxH (each costs one more compression; never scales up).</source>
        <translation>scale:A, scale:xH, fit:AxH, cover:AxH o thumb:AxH (cuesta una compresión más; nunca amplía).</translation>
    </message>
    <message>
        <source>Keep metadata: any of copyright,creation,location.</source>
        <translation>Conservar metadatos: cualquiera de copyright,creation,location.</translation>
    </message>
    <message>
        <source>Keep running and compress each picture that arrives in the folders, once it is whole.</source>
        <translation>Seguir en marcha y comprimir cada imagen que llegue a las carpetas en cuanto esté completa.</translation>
    </message>
    <message>
        <source>One JSON object per file on stdout, nothing else there.</source>
        <translation>Un objeto JSON por archivo en stdout y nada más.</translation>
    </message>
    <message>
        <source>No progress, only errors.</source>
        <translation>Sin progreso, solo errores.</translation>
    </message>
    <message>
        <source>Also the developer console lines, on stderr.</source>
        <translation>También las líneas de consola para desarrolladores, en stderr.</translation>
    </message>
    <message>
        <source>Show this help.</source>
        <translation>Mostrar esta ayuda.</translation>
    </message>
    <message>
        <source>Show the version.</source>
        <translation>Mostrar la versión.</translation>
    </message>
    <message>
        <source>Image files or folders.</source>
        <translation>Imágenes o carpetas.</translation>
    </message>
    <message>
        <source>Usage: quillby-cli [options] PATH...
       quillby-cli --watch [options] FOLDER...</source>
        <translation>Uso: quillby-cli [opciones] RUTA...
     quillby-cli --watch [opciones] CARPETA...</translation>
    </message>
    <message>
        <source>--%1 given more than once</source>
        <translation>--%1 indicado más de una vez</translation>
    </message>
    <message>
        <source>--output wants a folder</source>
        <translation>--output necesita una carpeta</translation>
    </message>
    <message>
        <source>--force cannot be used with --watch</source>
        <translation>--force no se puede usar con --watch</translation>
    </message>
    <message>
        <source>--output and --suffix cannot be used together</source>
        <translation>--output y --suffix no se pueden usar juntos</translation>
    </message>
    <message>
        <source>--replace cannot be used with --%1</source>
        <translation>--replace no se puede usar con --%1</translation>
    </message>
    <message>
        <source>--quiet and --verbose cannot be used together</source>
        <translation>--quiet y --verbose no se pueden usar juntos</translation>
    </message>
    <message>
        <source>no PATH given</source>
        <translation>no se indicó ninguna RUTA</translation>
    </message>
    <message>
        <source>Compress with: auto (TinyPNG when a key is stored, else this computer; this computer when the month is used up or the service is out of reach), tinypng or local (default: the stored setting, else auto).</source>
        <translation>Comprimir con: auto (TinyPNG si hay una clave guardada, si no, este equipo; este equipo cuando se alcanza el límite mensual o no se puede acceder al servicio), tinypng o local (por defecto: el ajuste guardado, si no, auto).</translation>
    </message>
    <message>
        <source>On this computer, refuse pictures of more than N megapixels (default %1).</source>
        <translation>En este equipo, rechazar imágenes de más de N megapíxeles (por defecto %1).</translation>
    </message>
    <message>
        <source>--pixel-limit wants a whole number of megapixels from 1 to 10000</source>
        <translation>--pixel-limit necesita un número entero de megapíxeles de 1 a 10000</translation>
    </message>
    <message>
        <source>Give each output its original&apos;s modified time (default: the stored setting, else on).</source>
        <translation>Da a cada salida la fecha de modificación de su original (predeterminado: el ajuste guardado, si no, activado).</translation>
    </message>
    <message>
        <source>Date each output when it is made.</source>
        <translation>Fecha cada salida en el momento en que se crea.</translation>
    </message>
    <message>
        <source>%1 and %2 cannot be used together</source>
        <translation>%1 y %2 no se pueden usar juntos</translation>
    </message>
    <message>
        <source>On this computer: smallest, balanced, high, lossless or a level from 1 to 100 (default: the stored setting, else balanced). Under auto, high and above are made on this computer.</source>
        <translation>En este equipo: smallest, balanced, high, lossless o un nivel de 1 a 100 (predeterminado: el ajuste guardado, si no balanced). Con auto, high y superiores se hacen en este equipo.</translation>
    </message>
    <message>
        <source>On this computer, the highest quality whose output fits in SIZE (500KB, 2MB); a picture that cannot fit even at smallest fails (default: the stored setting, else no limit).</source>
        <translation>En este equipo, la mayor calidad cuyo resultado cabe en TAMAÑO (500KB, 2MB); una imagen que no cabe ni en smallest falla (predeterminado: el ajuste guardado, si no sin límite).</translation>
    </message>
</context>
<context>
    <name>CliReporter</name>
    <message numerus="yes">
        <source>%1 compressed</source>
        <translation>
            <numerusform>%1 comprimido</numerusform>
            <numerusform>%1 comprimidos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 skipped</source>
        <translation>
            <numerusform>%1 omitido</numerusform>
            <numerusform>%1 omitidos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 failed</source>
        <translation>
            <numerusform>%1 con error</numerusform>
            <numerusform>%1 con error</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 cancelled</source>
        <translation>
            <numerusform>%1 cancelado</numerusform>
            <numerusform>%1 cancelados</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 file</source>
        <translation>
            <numerusform>%1 archivo</numerusform>
            <numerusform>%1 archivos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 files</source>
        <translation>
            <numerusform>%1 archivo</numerusform>
            <numerusform>%1 archivos</numerusform>
        </translation>
    </message>
    <message>
        <source>: %1</source>
        <comment>the counts after the files</comment>
        <translation>: %1</translation>
    </message>
    <message>
        <source>; saved %1 of %2 (%3%)</source>
        <translation>; ahorrados %1 de %2 (%3 %)</translation>
    </message>
    <message>
        <source> in %1 s</source>
        <translation> en %1 s</translation>
    </message>
    <message>
        <source>; interrupted</source>
        <translation>; interrumpido</translation>
    </message>
    <message>
        <source>; uploads stopped: %1</source>
        <translation>; envíos detenidos: %1</translation>
    </message>
    <message>
        <source>: %1 -&gt; %2, saved %3 (%4%)</source>
        <translation>: %1 -&gt; %2, ahorrados %3 (%4 %)</translation>
    </message>
    <message>
        <source> (copied from an earlier output)</source>
        <translation> (copiado de un resultado anterior)</translation>
    </message>
    <message>
        <source>: already compressed</source>
        <translation>: ya comprimido</translation>
    </message>
    <message>
        <source>: cancelled</source>
        <translation>: cancelado</translation>
    </message>
    <message>
        <source>download failed</source>
        <translation>error de descarga</translation>
    </message>
    <message>
        <source>upload failed</source>
        <translation>error de envío</translation>
    </message>
    <message>
        <source>-- files/s</source>
        <translation>-- archivos/s</translation>
    </message>
    <message>
        <source>--:-- left</source>
        <translation>quedan --:--</translation>
    </message>
    <message>
        <source>%1 files/s</source>
        <translation>%1 archivos/s</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>quedan %1</translation>
    </message>
    <message>
        <source> %1/%2 files  saved %3  %4  %5</source>
        <translation> %1/%2 archivos  ahorrados %3  %4  %5</translation>
    </message>
    <message>
        <source>%1: the rest is compressed on this computer</source>
        <translation>%1: el resto se comprime en este equipo</translation>
    </message>
    <message>
        <source>; moved to this computer: %1</source>
        <translation>; se pasó a este equipo: %1</translation>
    </message>
    <message>
        <source> (this computer)</source>
        <translation> (este equipo)</translation>
    </message>
    <message>
        <source> (TinyPNG)</source>
        <translation> (TinyPNG)</translation>
    </message>
    <message>
        <source> (already as small as it gets)</source>
        <translation> (ya es lo más pequeño posible)</translation>
    </message>
    <message>
        <source>failed on this computer</source>
        <translation>error en este equipo</translation>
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
        <translation>Mismo tamaño</translation>
    </message>
    <message>
        <source>%1% smaller</source>
        <translation>%1 % más pequeña</translation>
    </message>
    <message>
        <source>%1% larger</source>
        <translation>%1 % más grande</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Close the comparison</source>
        <translation>Cerrar la comparación</translation>
    </message>
    <message>
        <source>Back to the task list; Escape does the same</source>
        <translation>Volver a la lista de tareas; Esc hace lo mismo</translation>
    </message>
    <message>
        <source>ORIGINAL</source>
        <translation>ORIGINAL</translation>
    </message>
    <message>
        <source>COMPRESSED</source>
        <translation>COMPRIMIDA</translation>
    </message>
</context>
<context>
    <name>CompareSide</name>
    <message>
        <source>Cannot show this image</source>
        <translation>No se puede mostrar esta imagen</translation>
    </message>
</context>
<context>
    <name>CompareStage</name>
    <message>
        <source>Original and compressed image</source>
        <translation>Imagen original y comprimida</translation>
    </message>
    <message>
        <source>Drag to pan, scroll or pinch to zoom. F fits, 0 shows 1:1, 1, 2 and 3 move the split to the left, middle or right.</source>
        <translation>Arrastre para desplazar; desplace o pellizque para hacer zoom. F ajusta, 0 muestra a 1:1; 1, 2 y 3 llevan la división a la izquierda, al centro o a la derecha.</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Compressed</source>
        <translation>Comprimida</translation>
    </message>
</context>
<context>
    <name>CompareView</name>
    <message>
        <source>Compare %1 with its compressed output</source>
        <translation>Comparar %1 con su versión comprimida</translation>
    </message>
</context>
<context>
    <name>EngineChoice</name>
    <message>
        <source>wants one of %1, not &quot;%2&quot;</source>
        <translation>necesita uno de %1, no «%2»</translation>
    </message>
</context>
<context>
    <name>FileChoosers</name>
    <message>
        <source>PNG, JPEG and WebP pictures (%1)</source>
        <translation>Imágenes PNG, JPEG y WebP (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos los archivos (*)</translation>
    </message>
</context>
<context>
    <name>FilesDialog</name>
    <message>
        <source>Add Files</source>
        <translation>Añadir archivos</translation>
    </message>
</context>
<context>
    <name>FolderWatcher</name>
    <message>
        <source>no such folder</source>
        <translation>no existe la carpeta</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>no es una carpeta</translation>
    </message>
    <message>
        <source>cannot watch folders: %1</source>
        <translation>no se pueden vigilar carpetas: %1</translation>
    </message>
    <message>
        <source>cannot watch it: %1</source>
        <translation>no se puede vigilar: %1</translation>
    </message>
</context>
<context>
    <name>HomeFlow</name>
    <message>
        <source>Monthly limit reached: the rest is compressed on this computer</source>
        <translation>Se alcanzó el límite mensual: el resto se comprime en este equipo</translation>
    </message>
    <message>
        <source>TinyPNG cannot be reached: the rest is compressed on this computer</source>
        <translation>No se puede acceder a TinyPNG: el resto se comprime en este equipo</translation>
    </message>
    <message>
        <source>Your API key was refused</source>
        <translation>Se rechazó su clave de API</translation>
    </message>
    <message>
        <source>Monthly limit reached</source>
        <translation>Se alcanzó el límite mensual</translation>
    </message>
    <message>
        <source>Could not save the settings: %1</source>
        <translation>No se pudieron guardar los ajustes: %1</translation>
    </message>
    <message>
        <source>Please enter your TinyPNG Apikey</source>
        <translation>Introduzca su clave de API de TinyPNG</translation>
    </message>
    <message>
        <source>Please choose your output path</source>
        <translation>Elija su carpeta de salida</translation>
    </message>
    <message>
        <source>Cancel Pick files</source>
        <translation>Selección de archivos cancelada</translation>
    </message>
    <message>
        <source>Cancel Pick folder</source>
        <translation>Selección de carpeta cancelada</translation>
    </message>
    <message>
        <source>Your files are waiting: enter an API key or choose &quot;Compress on this computer&quot; in the settings</source>
        <translation>Sus archivos esperan: introduzca una clave de API o elija «Comprimir en este equipo» en los ajustes</translation>
    </message>
</context>
<context>
    <name>HomeRoundButton</name>
    <message>
        <source>Shortcut %1</source>
        <translation>Atajo %1</translation>
    </message>
</context>
<context>
    <name>ImageTaskCell</name>
    <message>
        <source>Tab reaches Retry</source>
        <translation>Tab lleva a Reintentar</translation>
    </message>
    <message>
        <source>Tab reaches Compress again</source>
        <translation>Tab lleva a Volver a comprimir</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>Retry %1</source>
        <translation>Reintentar %1</translation>
    </message>
    <message>
        <source>Runs this file again</source>
        <translation>Vuelve a procesar este archivo</translation>
    </message>
    <message>
        <source>Compress again</source>
        <translation>Volver a comprimir</translation>
    </message>
    <message>
        <source>Compress %1 again</source>
        <translation>Volver a comprimir %1</translation>
    </message>
    <message>
        <source>Compresses this file even though it was compressed before</source>
        <translation>Comprime este archivo aunque ya se haya comprimido</translation>
    </message>
    <message>
        <source>Enter shows the original beside the compressed image; Tab reaches Show in folder</source>
        <translation>Intro muestra el original junto a la imagen comprimida; Tab llega a «Mostrar en la carpeta»</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>Mostrar en la carpeta</translation>
    </message>
    <message>
        <source>Show %1 in its folder</source>
        <translation>Mostrar %1 en su carpeta</translation>
    </message>
    <message>
        <source>Opens the file manager with the compressed file selected</source>
        <translation>Abre el gestor de archivos con el archivo comprimido seleccionado</translation>
    </message>
</context>
<context>
    <name>InputCollector</name>
    <message numerus="yes">
        <source>%1 image</source>
        <translation>
            <numerusform>%1 imagen</numerusform>
            <numerusform>%1 imágenes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 images</source>
        <translation>
            <numerusform>%1 imagen</numerusform>
            <numerusform>%1 imágenes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>from %1 folder</source>
        <translation>
            <numerusform>de %1 carpeta</numerusform>
            <numerusform>de %1 carpetas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>from %1 folders</source>
        <translation>
            <numerusform>de %1 carpeta</numerusform>
            <numerusform>de %1 carpetas</numerusform>
        </translation>
    </message>
    <message>
        <source>Added %1 %2</source>
        <comment>images, from folders</comment>
        <translation>Añadidas %1 %2</translation>
    </message>
</context>
<context>
    <name>InputFile</name>
    <message>
        <source>File too large (over %1 MiB)</source>
        <translation>Archivo demasiado grande (más de %1 MiB)</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>No se encontró el archivo</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>No es un archivo normal</translation>
    </message>
    <message>
        <source>The file changed while it was being read</source>
        <translation>El archivo cambió mientras se leía</translation>
    </message>
</context>
<context>
    <name>InputFileStream</name>
    <message>
        <source>The file changed while it was being sent</source>
        <translation>El archivo cambió mientras se enviaba</translation>
    </message>
</context>
<context>
    <name>LocalCompressor</name>
    <message>
        <source>the PNG does not start with its header chunk</source>
        <translation>el PNG no empieza con su bloque de cabecera</translation>
    </message>
    <message>
        <source>the PNG announces %1×%2 pixels</source>
        <translation>el PNG declara %1×%2 píxeles</translation>
    </message>
    <message>
        <source>the JPEG has no frame header</source>
        <translation>el JPEG no tiene cabecera de fotograma</translation>
    </message>
    <message>
        <source>the JPEG has a segment of length %1</source>
        <translation>el JPEG tiene un segmento de longitud %1</translation>
    </message>
    <message>
        <source>the JPEG announces %1×%2 pixels</source>
        <translation>el JPEG declara %1×%2 píxeles</translation>
    </message>
    <message>
        <source>the WebP header is not valid</source>
        <translation>la cabecera WebP no es válida</translation>
    </message>
    <message>
        <source>not a PNG, JPEG or WebP picture</source>
        <translation>no es una imagen PNG, JPEG ni WebP</translation>
    </message>
    <message>
        <source>the JPEG is damaged: %1</source>
        <translation>el JPEG está dañado: %1</translation>
    </message>
    <message>
        <source>the JPEG ends before the picture does</source>
        <translation>el JPEG termina antes que la imagen</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>no se puede escribir %1</translation>
    </message>
    <message>
        <source>an animation is left as it is</source>
        <translation>las animaciones se dejan tal cual</translation>
    </message>
    <message>
        <source>not enough memory for the picture</source>
        <translation>no hay memoria suficiente para la imagen</translation>
    </message>
    <message>
        <source>the PNG ends inside a chunk</source>
        <translation>el PNG termina en mitad de un bloque</translation>
    </message>
    <message>
        <source>the PNG ends before its last chunk</source>
        <translation>el PNG termina antes de su último bloque</translation>
    </message>
    <message>
        <source>the PNG is damaged: %1</source>
        <translation>el PNG está dañado: %1</translation>
    </message>
    <message>
        <source>the PNG has %1 channels after expansion</source>
        <translation>el PNG tiene %1 canales tras la expansión</translation>
    </message>
    <message>
        <source>not enough memory for %1×%2 pixels</source>
        <translation>no hay memoria suficiente para %1×%2 píxeles</translation>
    </message>
    <message>
        <source>the WebP&apos;s header disagrees with itself</source>
        <translation>la cabecera del WebP se contradice</translation>
    </message>
    <message>
        <source>the WebP ends before the picture does</source>
        <translation>el WebP termina antes que la imagen</translation>
    </message>
    <message>
        <source>the WebP is damaged (libwebp status %1)</source>
        <translation>el WebP está dañado (estado de libwebp %1)</translation>
    </message>
    <message>
        <source>not enough memory for the file</source>
        <translation>no hay memoria suficiente para el archivo</translation>
    </message>
    <message>
        <source>the PNG ends inside its header</source>
        <translation>el PNG termina dentro de su cabecera</translation>
    </message>
    <message>
        <source>the JPEG ends before its frame header</source>
        <translation>el JPEG termina antes de su cabecera de trama</translation>
    </message>
    <message>
        <source>the JPEG ends inside a segment</source>
        <translation>el JPEG termina dentro de un segmento</translation>
    </message>
    <message>
        <source>the JPEG ends inside its frame header</source>
        <translation>el JPEG termina dentro de su cabecera de trama</translation>
    </message>
    <message>
        <source>the WebP ends inside its header</source>
        <translation>el WebP termina dentro de su cabecera</translation>
    </message>
    <message>
        <source>%1×%2 is more than %3 megapixels</source>
        <translation>%1×%2 supera los %3 megapíxeles</translation>
    </message>
    <message>
        <source>the JPEG&apos;s frame header disagrees with itself</source>
        <translation>la cabecera de trama del JPEG se contradice</translation>
    </message>
    <message>
        <source>a JPEG cannot keep every pixel: choose a lower quality or another type</source>
        <translation>un JPEG no puede conservar cada píxel: elija una calidad más baja u otro tipo</translation>
    </message>
    <message>
        <source>the JPEG has more than %1 scans, more than any encoder writes</source>
        <translation>el JPEG tiene más de %1 barridos, más de los que escribe cualquier codificador</translation>
    </message>
</context>
<context>
    <name>LocalEngine</name>
    <message>
        <source>Cannot write to %1: %2</source>
        <translation>No se puede escribir en %1: %2</translation>
    </message>
    <message>
        <source>cannot reach %1 without going below Smallest</source>
        <translation>no se puede llegar a %1 sin bajar de «Más pequeño»</translation>
    </message>
</context>
<context>
    <name>MyHomePage</name>
    <message>
        <source>Add your file here</source>
        <translation>Añada aquí sus archivos</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Añadir archivos</translation>
    </message>
    <message>
        <source>Opens a file chooser; shortcut %1</source>
        <translation>Abre un selector de archivos; atajo %1</translation>
    </message>
    <message numerus="yes">
        <source>%n task(s) saved %1KB</source>
        <translation>
            <numerusform>%n tarea, %1 KB ahorrados</numerusform>
            <numerusform>%n tareas, %1 KB ahorrados</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n compressions this month</source>
        <translation>
            <numerusform>%n compresión este mes</numerusform>
            <numerusform>%n compresiones este mes</numerusform>
        </translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Stops the files still running; finished outputs are kept. Shortcut %1</source>
        <translation>Detiene los archivos en curso; se conservan los resultados terminados. Atajo %1</translation>
    </message>
    <message>
        <source>Retry failed</source>
        <translation>Reintentar fallidos</translation>
    </message>
    <message>
        <source>Runs the failed and stopped files again</source>
        <translation>Vuelve a procesar los archivos fallidos y detenidos</translation>
    </message>
    <message>
        <source>Clear finished</source>
        <translation>Quitar terminados</translation>
    </message>
    <message>
        <source>Removes the rows of files that have ended. Shortcut %1</source>
        <translation>Quita las filas de los archivos terminados. Atajo %1</translation>
    </message>
    <message>
        <source>Open compress image folder</source>
        <translation>Abrir la carpeta de imágenes comprimidas</translation>
    </message>
    <message>
        <source>Setting path and apiKey</source>
        <translation>Ajustar la carpeta de salida y la clave de API</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Añadir carpeta</translation>
    </message>
    <message>
        <source>Drop images or folders</source>
        <translation>Suelte imágenes o carpetas</translation>
    </message>
    <message>
        <source>Folders are searched for PNG, JPEG and WebP images</source>
        <translation>En las carpetas se buscan imágenes PNG, JPEG y WebP</translation>
    </message>
    <message>
        <source>Watch a folder</source>
        <translation>Vigilar una carpeta</translation>
    </message>
    <message>
        <source>Watch a folder…</source>
        <translation>Vigilar una carpeta…</translation>
    </message>
    <message>
        <source>New and changed pictures in the folder are compressed as they arrive</source>
        <translation>Las imágenes nuevas o modificadas de la carpeta se comprimen en cuanto llegan</translation>
    </message>
</context>
<context>
    <name>OutputOptions</name>
    <message>
        <source>scale</source>
        <translation>escalada</translation>
    </message>
    <message>
        <source>fit</source>
        <translation>ajustada</translation>
    </message>
    <message>
        <source>cover</source>
        <translation>recortada</translation>
    </message>
    <message>
        <source>thumb</source>
        <translation>miniatura</translation>
    </message>
    <message>
        <source>off</source>
        <translation>no</translation>
    </message>
    <message>
        <source>smallest of WebP and AVIF</source>
        <translation>el menor de WebP y AVIF</translation>
    </message>
    <message>
        <source>%1 wide</source>
        <translation>%1 de ancho</translation>
    </message>
    <message>
        <source>%1 high</source>
        <translation>%1 de alto</translation>
    </message>
    <message>
        <source>copyright</source>
        <translation>copyright</translation>
    </message>
    <message>
        <source>creation date</source>
        <translation>fecha de creación</translation>
    </message>
    <message>
        <source>location</source>
        <translation>ubicación</translation>
    </message>
    <message>
        <source>keeps %1</source>
        <translation>conserva %1</translation>
    </message>
</context>
<context>
    <name>OutputPathRow</name>
    <message>
        <source>choose your output path</source>
        <translation>elija su carpeta de salida</translation>
    </message>
    <message>
        <source>Output path</source>
        <translation>Carpeta de salida</translation>
    </message>
    <message>
        <source>The folder outputs go to; Choose sets it</source>
        <translation>La carpeta de los resultados; Elegir la establece</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Elegir</translation>
    </message>
    <message>
        <source>Choose output folder</source>
        <translation>Elegir carpeta de salida</translation>
    </message>
    <message>
        <source>Opens a folder chooser</source>
        <translation>Abre un selector de carpetas</translation>
    </message>
    <message>
        <source>Can&apos;t enter text, please choose a folder 
 or use default</source>
        <translation>No se puede escribir aquí; elija una carpeta
o use la predeterminada</translation>
    </message>
</context>
<context>
    <name>ParallelTransfersRow</name>
    <message>
        <source>Automatic</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>Parallel transfers</source>
        <translation>Transferencias simultáneas</translation>
    </message>
    <message>
        <source>Automatic, or a fixed number from %1 to %2</source>
        <translation>Automático, o un número fijo de %1 a %2</translation>
    </message>
    <message>
        <source>Automatic follows how fast the service answers; or a fixed %1 to %2</source>
        <translation>Automático se adapta a la rapidez del servicio; o un número fijo de %1 a %2</translation>
    </message>
</context>
<context>
    <name>PictureChooser</name>
    <message>
        <source>Add Files</source>
        <translation>Añadir archivos</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Subir</translation>
    </message>
    <message>
        <source>Shows the folder above this one</source>
        <translation>Muestra la carpeta que contiene esta</translation>
    </message>
    <message>
        <source>Folders and pictures</source>
        <translation>Carpetas e imágenes</translation>
    </message>
    <message>
        <source>No folders and no PNG, JPEG or WebP pictures here</source>
        <translation>Aquí no hay carpetas ni imágenes PNG, JPEG o WebP</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Seleccionar todo</translation>
    </message>
    <message>
        <source>Chosen: %1</source>
        <translation>Seleccionadas: %1</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
</context>
<context>
    <name>PreserveBox</name>
    <message>
        <source>Keep metadata: %1</source>
        <translation>Conservar metadatos: %1</translation>
    </message>
</context>
<context>
    <name>QmlTaskController</name>
    <message>
        <source>Resume is off for this run</source>
        <translation>La reanudación está desactivada en esta sesión</translation>
    </message>
    <message numerus="yes">
        <source>%1 image</source>
        <translation>
            <numerusform>%1 imagen</numerusform>
            <numerusform>%1 imágenes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 images</source>
        <translation>
            <numerusform>%1 imagen</numerusform>
            <numerusform>%1 imágenes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 compression</source>
        <translation>
            <numerusform>%1 compresión</numerusform>
            <numerusform>%1 compresiones</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 compressions</source>
        <translation>
            <numerusform>%1 compresión</numerusform>
            <numerusform>%1 compresiones</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 × %2 = %3</source>
        <comment>images × compressions each = total</comment>
        <translation>%1 × %2 = %3</translation>
    </message>
    <message>
        <source>; %1 used this month</source>
        <translation>; %1 usadas este mes</translation>
    </message>
    <message>
        <source>This batch takes the month past %1 compressions (%2 used + %3): a free account stops there</source>
        <translation>Con este lote el mes supera las %1 compresiones (%2 usadas + %3): una cuenta gratuita se detiene ahí</translation>
    </message>
    <message>
        <source>invalid image file</source>
        <translation>archivo de imagen no válido</translation>
    </message>
    <message>
        <source>No images found in this folder</source>
        <translation>No se encontraron imágenes en esta carpeta</translation>
    </message>
    <message numerus="yes">
        <source>No images found in these %1 folders</source>
        <translation>
            <numerusform>No se encontraron imágenes en esta carpeta</numerusform>
            <numerusform>No se encontraron imágenes en estas %1 carpetas</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Quality</name>
    <message>
        <source>wants one of %1 or a number from %2 to %3, not &quot;%4&quot;</source>
        <translation>espera uno de %1 o un número de %2 a %3, no «%4»</translation>
    </message>
</context>
<context>
    <name>QualityRow</name>
    <message>
        <source>TinyPNG has one quality of its own: this applies only to pictures compressed on this computer.</source>
        <translation>TinyPNG tiene su propia calidad: esto solo se aplica a las imágenes comprimidas en este equipo.</translation>
    </message>
    <message>
        <source>Under Automatic, High and above are compressed on this computer.</source>
        <translation>En Automático, Alta y superiores se comprimen en este equipo.</translation>
    </message>
    <message>
        <source>Level of my own</source>
        <translation>Nivel propio</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Calidad</translation>
    </message>
    <message>
        <source>How close to the original a picture compressed on this computer looks</source>
        <translation>Cuánto se parece al original una imagen comprimida en este equipo</translation>
    </message>
    <message>
        <source>Quality level</source>
        <translation>Nivel de calidad</translation>
    </message>
    <message>
        <source>From %1 (smallest files) to %2 (lossless)</source>
        <translation>De %1 (archivos más pequeños) a %2 (sin pérdida)</translation>
    </message>
</context>
<context>
    <name>ResizeRow</name>
    <message>
        <source>width</source>
        <translation>ancho</translation>
    </message>
    <message>
        <source>Resize width</source>
        <translation>Ancho</translation>
    </message>
    <message>
        <source>height</source>
        <translation>alto</translation>
    </message>
    <message>
        <source>Resize height</source>
        <translation>Alto</translation>
    </message>
    <message>
        <source>Scale takes one side: a width or a height</source>
        <translation>Escalar usa un solo lado: ancho o alto</translation>
    </message>
    <message>
        <source>This takes both a width and a height</source>
        <translation>Esto necesita ancho y alto</translation>
    </message>
</context>
<context>
    <name>ServiceCompressor</name>
    <message>
        <source>Cannot write to %1: %2</source>
        <translation>No se puede escribir en %1: %2</translation>
    </message>
</context>
<context>
    <name>ServiceFailure</name>
    <message>
        <source>API key refused</source>
        <translation>Clave de API rechazada</translation>
    </message>
    <message>
        <source>Monthly limit reached</source>
        <translation>Se alcanzó el límite mensual</translation>
    </message>
    <message>
        <source>Not a supported image</source>
        <translation>Imagen no compatible</translation>
    </message>
    <message>
        <source>Refused by the service (%1): %2</source>
        <translation>Rechazado por el servicio (%1): %2</translation>
    </message>
    <message>
        <source>Refused by the service (%1)</source>
        <translation>Rechazado por el servicio (%1)</translation>
    </message>
    <message>
        <source>Service error %1 after %2 tries</source>
        <translation>Error del servicio %1 tras %2 intentos</translation>
    </message>
    <message>
        <source>Service error %1</source>
        <translation>Error del servicio %1</translation>
    </message>
    <message>
        <source>No connection: %1</source>
        <translation>Sin conexión: %1</translation>
    </message>
    <message>
        <source>Unreadable answer from the service: %1</source>
        <translation>Respuesta ilegible del servicio: %1</translation>
    </message>
    <message>
        <source>Download cut off</source>
        <translation>Descarga interrumpida</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Detenido</translation>
    </message>
    <message>
        <source>The service sent no image: status %1</source>
        <translation>El servicio no envió ninguna imagen: estado %1</translation>
    </message>
    <message>
        <source>The service sent no image: 0 bytes</source>
        <translation>El servicio no envió ninguna imagen: 0 bytes</translation>
    </message>
    <message>
        <source>The service sent no image: no Content-Type</source>
        <translation>El servicio no envió ninguna imagen: sin Content-Type</translation>
    </message>
    <message>
        <source>The service sent no image: %1</source>
        <translation>El servicio no envió ninguna imagen: %1</translation>
    </message>
    <message>
        <source>The service sent %1 of %2 bytes</source>
        <translation>El servicio envió %1 de %2 bytes</translation>
    </message>
    <message>
        <source>The service sent %1 bytes, not the %2 it announced</source>
        <translation>El servicio envió %1 bytes en lugar de los %2 anunciados</translation>
    </message>
    <message>
        <source>The service sent no image: the bytes are not %1</source>
        <translation>El servicio no envió ninguna imagen: los datos no son una imagen %1</translation>
    </message>
    <message>
        <source>The service sent no image</source>
        <translation>El servicio no envió ninguna imagen</translation>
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
        <translation>necesita uno de %1, no «%2»</translation>
    </message>
    <message>
        <source>API Key:</source>
        <translation>Clave de API:</translation>
    </message>
    <message>
        <source>Output Path:</source>
        <translation>Carpeta de salida:</translation>
    </message>
    <message>
        <source>Save outputs:</source>
        <translation>Guardar:</translation>
    </message>
    <message>
        <source>Suffix:</source>
        <translation>Sufijo:</translation>
    </message>
    <message>
        <source>wants a text to add to each name</source>
        <translation>espera un texto que añadir a cada nombre</translation>
    </message>
    <message>
        <source>cannot contain &quot;/&quot;</source>
        <translation>no puede contener «/»</translation>
    </message>
    <message>
        <source>Keep file dates</source>
        <translation>Conservar las fechas de los archivos</translation>
    </message>
    <message>
        <source>Convert to:</source>
        <translation>Convertir a:</translation>
    </message>
    <message>
        <source>Background:</source>
        <translation>Fondo:</translation>
    </message>
    <message>
        <source>wants #rgb, #rrggbb, white or black</source>
        <translation>espera #rgb, #rrggbb, white o black</translation>
    </message>
    <message>
        <source>Resize:</source>
        <translation>Redimensionar:</translation>
    </message>
    <message>
        <source>Keep metadata:</source>
        <translation>Metadatos:</translation>
    </message>
    <message>
        <source>Compress with:</source>
        <translation>Comprimir con:</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>Calidad:</translation>
    </message>
    <message>
        <source>Size limit:</source>
        <translation>Tamaño máximo:</translation>
    </message>
    <message>
        <source>wants a size such as 500KB or 2MB, not &quot;%1&quot;</source>
        <translation>espera un tamaño como 500KB o 2MB, no «%1»</translation>
    </message>
    <message>
        <source>Parallel transfers:</source>
        <translation>Transferencias:</translation>
    </message>
    <message>
        <source>wants %1 or a whole number from %2 to %3</source>
        <translation>espera %1 o un número entero de %2 a %3</translation>
    </message>
    <message>
        <source>Appearance:</source>
        <translation>Apariencia:</translation>
    </message>
    <message>
        <source>Watched folders:</source>
        <translation>Carpetas vigiladas:</translation>
    </message>
</context>
<context>
    <name>SettingChoices</name>
    <message>
        <source>Output folder</source>
        <translation>Carpeta de salida</translation>
    </message>
    <message>
        <source>Output folder, keep sub-folders</source>
        <translation>Carpeta de salida, con subcarpetas</translation>
    </message>
    <message>
        <source>Next to the originals</source>
        <translation>Junto a los originales</translation>
    </message>
    <message>
        <source>Replace originals (originals go to the Trash)</source>
        <translation>Reemplazar originales (van a la papelera)</translation>
    </message>
    <message>
        <source>Keep the format</source>
        <translation>Mantener el formato</translation>
    </message>
    <message>
        <source>Smallest of WebP and AVIF</source>
        <translation>El menor de WebP y AVIF</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Escalar</translation>
    </message>
    <message>
        <source>Fit within</source>
        <translation>Ajustar</translation>
    </message>
    <message>
        <source>Cover</source>
        <translation>Rellenar</translation>
    </message>
    <message>
        <source>Thumbnail</source>
        <translation>Miniatura</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Claro</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Oscuro</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>TinyPNG</source>
        <translation>TinyPNG</translation>
    </message>
    <message>
        <source>This computer</source>
        <translation>Este equipo</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>Copyright</translation>
    </message>
    <message>
        <source>Creation date</source>
        <translation>Fecha de creación</translation>
    </message>
    <message>
        <source>Location (JPEG)</source>
        <translation>Ubicación (JPEG)</translation>
    </message>
    <message>
        <source>Smallest</source>
        <translation>Más pequeño</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>Equilibrado</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Alta</translation>
    </message>
    <message>
        <source>Lossless</source>
        <translation>Sin pérdida</translation>
    </message>
</context>
<context>
    <name>SettingSheet</name>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Close settings</source>
        <translation>Cerrar los ajustes</translation>
    </message>
    <message>
        <source>More settings below ▾</source>
        <translation>Más ajustes abajo ▾</translation>
    </message>
</context>
<context>
    <name>SettingsBridge</name>
    <message numerus="yes">
        <source> (%n compressions this month)</source>
        <translation>
            <numerusform> (%n compresión este mes)</numerusform>
            <numerusform> (%n compresiones este mes)</numerusform>
        </translation>
    </message>
    <message>
        <source>Key valid</source>
        <translation>Clave válida</translation>
    </message>
    <message>
        <source>Key valid, monthly limit reached</source>
        <translation>Clave válida, límite mensual alcanzado</translation>
    </message>
    <message>
        <source>Checking the key…</source>
        <translation>Comprobando la clave…</translation>
    </message>
    <message>
        <source>Wrong key: TinyPNG does not know it. Copy it again from your TinyPNG account.</source>
        <translation>Clave incorrecta: TinyPNG no la conoce. Cópiela de nuevo de su cuenta de TinyPNG.</translation>
    </message>
    <message>
        <source>Not checked: TinyPNG cannot be reached (no network?). It is checked again with the first upload.</source>
        <translation>Sin comprobar: no se puede llegar a TinyPNG (¿sin red?). Se comprobará en la primera subida.</translation>
    </message>
    <message>
        <source>Not checked: TinyPNG gave no clear answer. It is checked again with the first upload.</source>
        <translation>Sin comprobar: TinyPNG no dio una respuesta clara. Se comprobará en la primera subida.</translation>
    </message>
    <message>
        <source>No keyring is available: the key is kept until quillby closes</source>
        <translation>No hay ningún llavero disponible: la clave se guarda hasta que quillby se cierre</translation>
    </message>
    <message>
        <source>No keyring is available: your API key stays unprotected in quillby&apos;s settings file</source>
        <translation>No hay ningún llavero disponible: su clave de API sigue sin protección en el archivo de ajustes de quillby</translation>
    </message>
</context>
<context>
    <name>SizeLimitRow</name>
    <message>
        <source>no limit</source>
        <translation>sin límite</translation>
    </message>
    <message>
        <source>Size limit</source>
        <translation>Tamaño máximo</translation>
    </message>
    <message>
        <source>The most an output compressed on this computer may take, such as 500 KB; empty for no limit</source>
        <translation>Lo máximo que puede ocupar un resultado comprimido en este equipo, como 500 KB; vacío para sin límite</translation>
    </message>
    <message>
        <source>Write a size such as 500 KB or 2 MB, or leave it empty for no limit</source>
        <translation>Escriba un tamaño como 500 KB o 2 MB, o déjelo vacío para sin límite</translation>
    </message>
    <message>
        <source>On this computer only</source>
        <translation>Solo en este equipo</translation>
    </message>
</context>
<context>
    <name>SplitHandle</name>
    <message>
        <source>Split between original and compressed</source>
        <translation>División entre original y comprimida</translation>
    </message>
    <message>
        <source>Drag left or right; keys 1, 2 and 3 put it at the left edge, the middle or the right edge.</source>
        <translation>Arrastre a izquierda o derecha; las teclas 1, 2 y 3 la llevan al borde izquierdo, al centro o al borde derecho.</translation>
    </message>
</context>
<context>
    <name>TaskList</name>
    <message>
        <source>Tasks</source>
        <translation>Tareas</translation>
    </message>
    <message>
        <source>Up and Down move between the files; Enter on a compressed one shows it beside its original</source>
        <translation>Arriba y Abajo pasan de un archivo a otro; Intro en uno comprimido lo muestra junto a su original</translation>
    </message>
</context>
<context>
    <name>TaskPipeline</name>
    <message>
        <source>Cannot move the original to the Trash: %1</source>
        <translation>No se puede mover el original a la papelera: %1</translation>
    </message>
    <message>
        <source>The earlier output %1 changed while it was copied</source>
        <translation>El resultado anterior %1 cambió mientras se copiaba</translation>
    </message>
    <message>
        <source>Cannot copy %1: %2</source>
        <translation>No se puede copiar %1: %2</translation>
    </message>
    <message>
        <source>Cannot write to %1: %2</source>
        <translation>No se puede escribir en %1: %2</translation>
    </message>
    <message>
        <source>No output folder chosen</source>
        <translation>No se eligió carpeta de salida</translation>
    </message>
    <message>
        <source>Cannot create the output folder %1</source>
        <translation>No se puede crear la carpeta de salida %1</translation>
    </message>
    <message>
        <source>Cannot create the folder %1</source>
        <translation>No se puede crear la carpeta %1</translation>
    </message>
</context>
<context>
    <name>TaskRowModel</name>
    <message>
        <source>uploading</source>
        <translation>enviando</translation>
    </message>
    <message>
        <source>uploadFail</source>
        <translation>error de envío</translation>
    </message>
    <message>
        <source>downloading</source>
        <translation>descargando</translation>
    </message>
    <message>
        <source>downloadFail</source>
        <translation>error de descarga</translation>
    </message>
    <message>
        <source>success</source>
        <translation>listo</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>omitido</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>cancelado</translation>
    </message>
    <message>
        <source>Processing</source>
        <translation>Procesando</translation>
    </message>
    <message>
        <source>uploading, retry %1 of %2</source>
        <translation>enviando, intento %1 de %2</translation>
    </message>
    <message>
        <source>downloading, retry %1 of %2</source>
        <translation>descargando, intento %1 de %2</translation>
    </message>
    <message>
        <source>downloading %1KB</source>
        <translation>descargando %1 KB</translation>
    </message>
    <message>
        <source>downloading %1%</source>
        <translation>descargando %1 %</translation>
    </message>
    <message>
        <source>Already compressed</source>
        <translation>Ya comprimido</translation>
    </message>
    <message>
        <source>Copied from an earlier output</source>
        <translation>Copiado de un resultado anterior</translation>
    </message>
    <message>
        <source>, retry %1 of %2</source>
        <translation>, intento %1 de %2</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>en espera</translation>
    </message>
    <message>
        <source>, %1 received</source>
        <translation>, %1 recibidos</translation>
    </message>
    <message>
        <source>, %1 percent</source>
        <translation>, %1 por ciento</translation>
    </message>
    <message>
        <source>compressed</source>
        <translation>comprimido</translation>
    </message>
    <message>
        <source>, larger by %1, %2 percent</source>
        <translation>, %1 más grande, %2 por ciento</translation>
    </message>
    <message>
        <source>, saved %1, %2 percent</source>
        <translation>, ahorrados %1, %2 por ciento</translation>
    </message>
    <message>
        <source>already compressed</source>
        <translation>ya comprimido</translation>
    </message>
    <message>
        <source>upload failed</source>
        <translation>error de envío</translation>
    </message>
    <message>
        <source>download failed</source>
        <translation>error de descarga</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>detenido</translation>
    </message>
    <message>
        <source>This computer</source>
        <translation>Este equipo</translation>
    </message>
    <message>
        <source>TinyPNG</source>
        <translation>TinyPNG</translation>
    </message>
    <message>
        <source>already as small as it gets</source>
        <translation>ya es lo más pequeño posible</translation>
    </message>
    <message>
        <source>Compressing on this computer</source>
        <translation>Comprimiendo en este equipo</translation>
    </message>
    <message>
        <source>compressing on this computer</source>
        <translation>comprimiendo en este equipo</translation>
    </message>
    <message>
        <source>failed on this computer</source>
        <translation>error en este equipo</translation>
    </message>
    <message>
        <source>Quality %1</source>
        <translation>Calidad %1</translation>
    </message>
    <message>
        <source>Smallest</source>
        <translation>Más pequeño</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>Equilibrado</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Alta</translation>
    </message>
    <message>
        <source>Lossless</source>
        <translation>Sin pérdida</translation>
    </message>
    <message>
        <source>%1, Butteraugli %2</source>
        <extracomment>Butteraugli is the name of the perceptual measure; lower is closer to the original.</extracomment>
        <translation>%1, Butteraugli %2</translation>
    </message>
    <message>
        <source>Failed on this computer</source>
        <translation>Falló en este equipo</translation>
    </message>
    <message>
        <source>%1, every pixel kept</source>
        <translation>%1, cada píxel conservado</translation>
    </message>
</context>
<context>
    <name>TinyImageInfoController</name>
    <message>
        <source>Settings unavailable: %1</source>
        <translation>Ajustes no disponibles: %1</translation>
    </message>
    <message>
        <source>Already compressed</source>
        <translation>Ya comprimido</translation>
    </message>
</context>
<context>
    <name>TinyServiceClient</name>
    <message>
        <source>No API key</source>
        <translation>No hay clave de API</translation>
    </message>
    <message>
        <source>Invalid API host &quot;%1&quot;</source>
        <translation>Servidor de API no válido «%1»</translation>
    </message>
    <message>
        <source>The service gave no output to fetch</source>
        <translation>El servicio no indicó ningún resultado que descargar</translation>
    </message>
    <message>
        <source>The service gave an unusable output address</source>
        <translation>El servicio indicó una dirección de resultado inservible</translation>
    </message>
    <message>
        <source>The service gave an output address that is not https</source>
        <translation>El servicio indicó una dirección de resultado sin https</translation>
    </message>
    <message>
        <source>The service gave an unusable output type</source>
        <translation>El servicio indicó un tipo de resultado inservible</translation>
    </message>
    <message>
        <source>Output on an unexpected host</source>
        <translation>Resultado en un servidor inesperado</translation>
    </message>
</context>
<context>
    <name>WatchedFolderModel</name>
    <message>
        <source>Only local folders can be watched</source>
        <translation>Solo se pueden vigilar carpetas locales</translation>
    </message>
    <message>
        <source>Watching %1</source>
        <translation>Vigilando %1</translation>
    </message>
    <message>
        <source>%1 is watched already</source>
        <translation>%1 ya se está vigilando</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 no es una carpeta</translation>
    </message>
    <message>
        <source>Please choose your output path</source>
        <translation>Elija su carpeta de salida</translation>
    </message>
    <message>
        <source>The settings cannot be read</source>
        <translation>No se pueden leer los ajustes</translation>
    </message>
    <message>
        <source>Outputs to %1</source>
        <translation>Resultados en %1</translation>
    </message>
    <message>
        <source>Outputs to %1, keeping sub-folders</source>
        <translation>Resultados en %1, con subcarpetas</translation>
    </message>
    <message>
        <source>Outputs next to the originals, named with %1</source>
        <translation>Resultados junto a los originales, con el sufijo %1</translation>
    </message>
    <message>
        <source>Replaces the originals (they go to the Trash)</source>
        <translation>Reemplaza los originales (van a la papelera)</translation>
    </message>
    <message>
        <source>Looking through the folder…</source>
        <translation>Revisando la carpeta…</translation>
    </message>
    <message>
        <source>Watching</source>
        <translation>Vigilando</translation>
    </message>
    <message>
        <source>Folder missing: watching resumes when it is back</source>
        <translation>Falta la carpeta: la vigilancia se reanuda cuando vuelva</translation>
    </message>
    <message>
        <source>Cannot watch: %1</source>
        <translation>No se puede vigilar: %1</translation>
    </message>
</context>
<context>
    <name>WatchedFoldersRow</name>
    <message>
        <source>Watch a folder…</source>
        <translation>Vigilar una carpeta…</translation>
    </message>
    <message>
        <source>Watch a folder</source>
        <translation>Vigilar una carpeta</translation>
    </message>
    <message>
        <source>New and changed pictures in the folder are compressed as they arrive</source>
        <translation>Las imágenes nuevas o modificadas de la carpeta se comprimen en cuanto llegan</translation>
    </message>
    <message>
        <source>None yet</source>
        <translation>Ninguna todavía</translation>
    </message>
    <message>
        <source>Stop watching</source>
        <translation>Dejar de vigilar</translation>
    </message>
    <message>
        <source>Stop watching %1</source>
        <translation>Dejar de vigilar %1</translation>
    </message>
</context>
<context>
    <name>ZoomBar</name>
    <message>
        <source>Zoom out (−)</source>
        <translation>Alejar (−)</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Alejar</translation>
    </message>
    <message>
        <source>Zoom in (+)</source>
        <translation>Acercar (+)</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Acercar</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Ajustar</translation>
    </message>
    <message>
        <source>One image pixel per screen pixel (0)</source>
        <translation>Un píxel de imagen por píxel de pantalla (0)</translation>
    </message>
    <message>
        <source>The whole image (F)</source>
        <translation>La imagen completa (F)</translation>
    </message>
    <message>
        <source>Show at 1:1</source>
        <translation>Mostrar a 1:1</translation>
    </message>
    <message>
        <source>Fit to the window</source>
        <translation>Ajustar a la ventana</translation>
    </message>
    <message>
        <source>F fits the image, 0 shows it at 1:1</source>
        <translation>F ajusta la imagen, 0 la muestra a 1:1</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Try &apos;quillby-cli --help&apos;.</source>
        <translation>Pruebe «quillby-cli --help».</translation>
    </message>
</context>
</TS>
