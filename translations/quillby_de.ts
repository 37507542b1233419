<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ApiKeyRow</name>
    <message>
        <source>paste your tinyPng api key in here</source>
        <translation>TinyPNG-API-Schlüssel hier einfügen</translation>
    </message>
    <message>
        <source>API key</source>
        <translation>API-Schlüssel</translation>
    </message>
    <message>
        <source>API key: your TinyPNG API key, stored in the system keychain</source>
        <translation>API-Schlüssel: Ihr TinyPNG-API-Schlüssel, im Schlüsselbund des Systems gespeichert</translation>
    </message>
    <message>
        <source>Get your API key</source>
        <translation>API-Schlüssel anfordern</translation>
    </message>
    <message>
        <source>Opens the TinyPNG developer page in the web browser</source>
        <translation>Öffnet die Entwicklerseite von TinyPNG im Webbrowser</translation>
    </message>
    <message>
        <source>Compress on this computer</source>
        <translation>Auf diesem Computer komprimieren</translation>
    </message>
    <message>
        <source>Compresses the files without a key, on this computer, from now on</source>
        <translation>Komprimiert die Dateien ab jetzt ohne Schlüssel auf diesem Computer</translation>
    </message>
    <message>
        <source>No key? Your pictures can be compressed on this computer instead: nothing is uploaded and no account is needed. &quot;Compress with:&quot; below changes it back.</source>
        <translation>Kein Schlüssel? Ihre Bilder können stattdessen auf diesem Computer komprimiert werden: Nichts wird hochgeladen, und ein Konto ist nicht nötig. „Komprimieren mit:“ weiter unten stellt es zurück.</translation>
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
        <translation>Ordner öffnen</translation>
    </message>
    <message numerus="yes">
        <source>Saved %1 on %2 image</source>
        <translation>
            <numerusform>%1 bei %2 Bild gespart</numerusform>
            <numerusform>%1 bei %2 Bildern gespart</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Saved %1 on %2 images</source>
        <translation>
            <numerusform>%1 bei %2 Bild gespart</numerusform>
            <numerusform>%1 bei %2 Bildern gespart</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Compressed %1 image</source>
        <translation>
            <numerusform>%1 Bild komprimiert</numerusform>
            <numerusform>%1 Bilder komprimiert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Compressed %1 images</source>
        <translation>
            <numerusform>%1 Bild komprimiert</numerusform>
            <numerusform>%1 Bilder komprimiert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 image failed</source>
        <translation>
            <numerusform>%1 Bild fehlgeschlagen</numerusform>
            <numerusform>%1 Bilder fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 images failed</source>
        <translation>
            <numerusform>%1 Bild fehlgeschlagen</numerusform>
            <numerusform>%1 Bilder fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 image was already compressed</source>
        <translation>
            <numerusform>%1 Bild war bereits komprimiert</numerusform>
            <numerusform>%1 Bilder waren bereits komprimiert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 images were already compressed</source>
        <translation>
            <numerusform>%1 Bild war bereits komprimiert</numerusform>
            <numerusform>%1 Bilder waren bereits komprimiert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 image was stopped</source>
        <translation>
            <numerusform>%1 Bild wurde abgebrochen</numerusform>
            <numerusform>%1 Bilder wurden abgebrochen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 images were stopped</source>
        <translation>
            <numerusform>%1 Bild wurde abgebrochen</numerusform>
            <numerusform>%1 Bilder wurden abgebrochen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 failed</source>
        <translation>
            <numerusform>%1 fehlgeschlagen</numerusform>
            <numerusform>%1 fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 already compressed</source>
        <translation>
            <numerusform>%1 bereits komprimiert</numerusform>
            <numerusform>%1 bereits komprimiert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 stopped</source>
        <translation>
            <numerusform>%1 abgebrochen</numerusform>
            <numerusform>%1 abgebrochen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n compressed on this computer</source>
        <translation>
            <numerusform>%n auf diesem Computer komprimiert</numerusform>
            <numerusform>%n auf diesem Computer komprimiert</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>BatchProgress</name>
    <message>
        <source>%1 of %2</source>
        <comment>files ended of the batch&apos;s</comment>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>%1 · %2 left</source>
        <comment>the count, then the time the rest should take</comment>
        <translation>%1 · noch %2</translation>
    </message>
</context>
<context>
    <name>BottomSettingView</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Output folder</source>
        <translation>Ausgabeordner</translation>
    </message>
    <message>
        <source>Suffix</source>
        <translation>Namenszusatz</translation>
    </message>
    <message>
        <source>Added to the name of an output saved next to its original</source>
        <translation>Wird an den Namen einer Ausgabe angehängt, die neben ihrem Original gespeichert wird</translation>
    </message>
    <message>
        <source>Each output takes its original&apos;s modified time</source>
        <translation>Jede Ausgabe übernimmt die Änderungszeit ihres Originals</translation>
    </message>
    <message>
        <source>Background colour for JPEG</source>
        <translation>Hintergrundfarbe für JPEG</translation>
    </message>
    <message>
        <source>Automatic uses TinyPNG when a key is stored, and this computer when none is, when the month is used up or when the service cannot be reached</source>
        <translation>Automatisch nutzt TinyPNG, wenn ein Schlüssel gespeichert ist, und diesen Computer, wenn keiner gespeichert ist, das monatliche Limit erreicht ist oder der Dienst nicht erreichbar ist</translation>
    </message>
</context>
<context>
    <name>CliBatch</name>
    <message>
        <source>there is no data folder for its index</source>
        <translation>es gibt keinen Datenordner für den Index</translation>
    </message>
    <message>
        <source>another quillby kept its index busy</source>
        <translation>eine andere quillby-Instanz belegt den Index</translation>
    </message>
    <message>
        <source>the disk with its index is full</source>
        <translation>der Datenträger mit dem Index ist voll</translation>
    </message>
    <message>
        <source>its index cannot be written</source>
        <translation>der Index kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>its index was written by a newer quillby</source>
        <translation>der Index stammt von einer neueren quillby-Version</translation>
    </message>
    <message>
        <source>its index file is not quillby&apos;s</source>
        <translation>die Indexdatei gehört nicht zu quillby</translation>
    </message>
    <message>
        <source>its index cannot be used</source>
        <translation>der Index ist nicht nutzbar</translation>
    </message>
    <message>
        <source>uploads stopped: %1</source>
        <translation>Hochladen gestoppt: %1</translation>
    </message>
    <message>
        <source>resume is off for this run: %1</source>
        <translation>Fortsetzen ist für diesen Lauf deaktiviert: %1</translation>
    </message>
    <message>
        <source>the watch ends: without its index it would compress its own outputs again</source>
        <translation>die Überwachung endet: ohne Index würde sie ihre eigenen Ausgaben erneut komprimieren</translation>
    </message>
    <message>
        <source>: not a folder (--watch watches folders)</source>
        <translation>: kein Ordner (--watch überwacht Ordner)</translation>
    </message>
    <message>
        <source>: no such folder</source>
        <translation>: Ordner nicht vorhanden</translation>
    </message>
    <message>
        <source>: no such file or folder</source>
        <translation>: Datei oder Ordner nicht vorhanden</translation>
    </message>
    <message>
        <source>no API key: set QUILLBY_API_KEY or save a key in quillby&apos;s settings</source>
        <translation>kein API-Schlüssel: QUILLBY_API_KEY setzen oder einen Schlüssel in den Einstellungen von quillby speichern</translation>
    </message>
    <message>
        <source>no output folder: give --output DIR or choose one in quillby</source>
        <translation>kein Ausgabeordner: --output ORDNER angeben oder einen in quillby wählen</translation>
    </message>
    <message>
        <source>cannot read the settings: %1</source>
        <translation>Einstellungen können nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>invalid image file</source>
        <translation>ungültige Bilddatei</translation>
    </message>
    <message>
        <source>%1 and %2 are saved with different output places: watch them in separate runs, or give -o, --suffix or --replace</source>
        <translation>Für %1 und %2 sind unterschiedliche Ausgabeorte gespeichert: in getrennten Läufen überwachen oder -o, --suffix bzw. --replace angeben</translation>
    </message>
    <message>
        <source>: gone; waiting for it to come back</source>
        <translation>: verschwunden; warte, bis der Ordner wieder da ist</translation>
    </message>
    <message>
        <source>watching %1 again</source>
        <translation>%1 wird wieder überwacht</translation>
    </message>
    <message>
        <source>watching %1</source>
        <translation>%1 wird überwacht</translation>
    </message>
    <message>
        <source>no API key: compressing on this computer (--engine tinypng to use the service)</source>
        <translation>kein API-Schlüssel: es wird auf diesem Computer komprimiert (--engine tinypng, um den Dienst zu nutzen)</translation>
    </message>
    <message>
        <source>its index is damaged and open in another program, so it is left as it is</source>
        <translation>der Index ist beschädigt und in einem anderen Programm geöffnet, daher bleibt er unverändert</translation>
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
        <translation>Verkleinert PNG-, JPEG- und WebP-Dateien über die Web-API von TinyPNG.
PFADe sind Bilddateien oder Ordner (nach Bildern durchsucht). Der API-Schlüssel
stammt aus QUILLBY_API_KEY, falls gesetzt, sonst aus dem in quillby gespeicherten.
Mit --watch sind PFADe Ordner: Ihre Bilder werden beim Start komprimiert und danach
jedes neue oder geänderte, sobald es ankommt, bis der Lauf beendet wird
(Strg+C, SIGTERM). Angegebene Ablageoptionen haben Vorrang; sonst landet ein in
quillby überwachter Ordner dort, wo für ihn eingestellt, jeder andere dort, wo die
gespeicherte Einstellung es vorgibt.</translation>
    </message>
    <message>
        <source>Where outputs go (default: the stored output folder).</source>
        <translation>Wohin die Ausgaben kommen (Standard: der gespeicherte Ausgabeordner).</translation>
    </message>
    <message>
        <source>Write next to each original with this suffix instead.</source>
        <translation>Stattdessen neben jedes Original schreiben, mit diesem Namenszusatz.</translation>
    </message>
    <message>
        <source>Replace the originals; they go to the Trash.</source>
        <translation>Die Originale ersetzen; sie landen im Papierkorb.</translation>
    </message>
    <message>
        <source>Compress every file, even one compressed before.</source>
        <translation>Jede Datei komprimieren, auch bereits komprimierte.</translation>
    </message>
    <message>
        <source>Parallel transfers: auto (follows how the service copes) or 1 to 32 (default: the stored setting, else auto).</source>
        <translation>Parallele Übertragungen: auto (richtet sich nach der Auslastung des Dienstes) oder 1 bis 32 (Standard: die gespeicherte Einstellung, sonst auto).</translation>
    </message>
    <message>
        <source>Convert to webp, avif, png, jpeg, or the smallest of WebP and AVIF (each costs one more compression).</source>
        <translation>In webp, avif, png, jpeg oder das kleinere von WebP und AVIF umwandeln (kostet jeweils eine weitere Komprimierung).</translation>
    </message>
    <message>
        <source>Behind transparent pixels when converting to JPEG: #rrggbb, white or black (default #ffffff).</source>
        <translation>Hintergrund transparenter Pixel bei der Umwandlung in JPEG: #rrggbb, white oder black (Standard #ffffff).</translation>
    </message>
    <message>
        <source>scale:W, scale:xH, fit:WxH, cover:WxH or thumb:WxH (each costs one more compression; never scales up).</source>
        <translation>scale:B, scale:xH, fit:BxH, cover:BxH oder thumb:BxH (kostet jeweils eine weitere Komprimierung; vergrößert nie).</translation>
    </message>
    <message>
        <source>Keep metadata: any of copyright,creation,location.</source>
        <translation>Metadaten behalten: beliebige aus copyright,creation,location.</translation>
    </message>
    <message>
        <source>Keep running and compress each picture that arrives in the folders, once it is whole.</source>
        <translation>Weiterlaufen und jedes Bild komprimieren, das in den Ordnern ankommt, sobald es vollständig ist.</translation>
    </message>
    <message>
        <source>One JSON object per file on stdout, nothing else there.</source>
        <translation>Ein JSON-Objekt pro Datei auf stdout, sonst nichts.</translation>
    </message>
    <message>
        <source>No progress, only errors.</source>
        <translation>Kein Fortschritt, nur Fehler.</translation>
    </message>
    <message>
        <source>Also the developer console lines, on stderr.</source>
        <translation>Auch die Konsolenzeilen für Entwickler, auf stderr.</translation>
    </message>
    <message>
        <source>Show this help.</source>
        <translation>Diese Hilfe anzeigen.</translation>
    </message>
    <message>
        <source>Show the version.</source>
        <translation>Die Version anzeigen.</translation>
    </message>
    <message>
        <source>Image files or folders.</source>
        <translation>Bilddateien oder Ordner.</translation>
    </message>
    <message>
        <source>Usage: quillby-cli [options] PATH...
       quillby-cli --watch [options] FOLDER...</source>
        <translation>Aufruf: quillby-cli [Optionen] PFAD...
        quillby-cli --watch [Optionen] ORDNER...</translation>
    </message>
    <message>
        <source>--%1 given more than once</source>
        <translation>--%1 mehrfach angegeben</translation>
    </message>
    <message>
        <source>--output wants a folder</source>
        <translation>--output erwartet einen Ordner</translation>
    </message>
    <message>
        <source>--force cannot be used with --watch</source>
        <translation>--force kann nicht mit --watch verwendet werden</translation>
    </message>
    <message>
        <source>--output and --suffix cannot be used together</source>
        <translation>--output und --suffix können nicht zusammen verwendet werden</translation>
    </message>
    <message>
        <source>--replace cannot be used with --%1</source>
        <translation>--replace kann nicht mit --%1 verwendet werden</translation>
    </message>
    <message>
        <source>--quiet and --verbose cannot be used together</source>
        <translation>--quiet und --verbose können nicht zusammen verwendet werden</translation>
    </message>
    <message>
        <source>no PATH given</source>
        <translation>kein PFAD angegeben</translation>
    </message>
    <message>
        <source>Compress with: auto (TinyPNG when a key is stored, else this computer; this computer when the month is used up or the service is out of reach), tinypng or local (default: the stored setting, else auto).</source>
        <translation>Komprimieren mit: auto (TinyPNG, wenn ein Schlüssel gespeichert ist, sonst dieser Computer; dieser Computer, wenn das monatliche Limit erreicht oder der Dienst nicht erreichbar ist), tinypng oder local (Standard: die gespeicherte Einstellung, sonst auto).</translation>
    </message>
    <message>
        <source>On this computer, refuse pictures of more than N megapixels (default %1).</source>
        <translation>Auf diesem Computer Bilder mit mehr als N Megapixeln ablehnen (Standard %1).</translation>
    </message>
    <message>
        <source>--pixel-limit wants a whole number of megapixels from 1 to 10000</source>
        <translation>--pixel-limit erwartet eine ganze Zahl von Megapixeln von 1 bis 10000</translation>
    </message>
    <message>
        <source>Give each output its original&apos;s modified time (default: the stored setting, else on).</source>
        <translation>Gibt jeder Ausgabe die Änderungszeit ihres Originals (Standard: die gespeicherte Einstellung, sonst an).</translation>
    </message>
    <message>
        <source>Date each output when it is made.</source>
        <translation>Datiert jede Ausgabe auf den Zeitpunkt, zu dem sie entsteht.</translation>
    </message>
    <message>
        <source>%1 and %2 cannot be used together</source>
        <translation>%1 und %2 können nicht zusammen verwendet werden</translation>
    </message>
    <message>
        <source>On this computer: smallest, balanced, high, lossless or a level from 1 to 100 (default: the stored setting, else balanced). Under auto, high and above are made on this computer.</source>
        <translation>Auf diesem Computer: smallest, balanced, high, lossless oder eine Stufe von 1 bis 100 (Standard: die gespeicherte Einstellung, sonst balanced). Unter auto werden high und höher auf diesem Computer erstellt.</translation>
    </message>
    <message>
        <source>On this computer, the highest quality whose output fits in SIZE (500KB, 2MB); a picture that cannot fit even at smallest fails (default: the stored setting, else no limit).</source>
        <translation>Auf diesem Computer die höchste Qualität, deren Ausgabe in GRÖSSE passt (500KB, 2MB); ein Bild, das selbst mit smallest nicht passt, schlägt fehl (Standard: die gespeicherte Einstellung, sonst keine Grenze).</translation>
    </message>
</context>
<context>
    <name>CliReporter</name>
    <message numerus="yes">
        <source>%1 compressed</source>
        <translation>
            <numerusform>%1 komprimiert</numerusform>
            <numerusform>%1 komprimiert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 skipped</source>
        <translation>
            <numerusform>%1 übersprungen</numerusform>
            <numerusform>%1 übersprungen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 failed</source>
        <translation>
            <numerusform>%1 fehlgeschlagen</numerusform>
            <numerusform>%1 fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 cancelled</source>
        <translation>
            <numerusform>%1 abgebrochen</numerusform>
            <numerusform>%1 abgebrochen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 file</source>
        <translation>
            <numerusform>%1 Datei</numerusform>
            <numerusform>%1 Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 files</source>
        <translation>
            <numerusform>%1 Datei</numerusform>
            <numerusform>%1 Dateien</numerusform>
        </translation>
    </message>
    <message>
        <source>: %1</source>
        <comment>the counts after the files</comment>
        <translation>: %1</translation>
    </message>
    <message>
        <source>; saved %1 of %2 (%3%)</source>
        <translation>; %1 von %2 gespart (%3 %)</translation>
    </message>
    <message>
        <source> in %1 s</source>
        <translation> in %1 s</translation>
    </message>
    <message>
        <source>; interrupted</source>
        <translation>; unterbrochen</translation>
    </message>
    <message>
        <source>; uploads stopped: %1</source>
        <translation>; Hochladen gestoppt: %1</translation>
    </message>
    <message>
        <source>: %1 -&gt; %2, saved %3 (%4%)</source>
        <translation>: %1 -&gt; %2, %3 gespart (%4 %)</translation>
    </message>
    <message>
        <source> (copied from an earlier output)</source>
        <translation> (von einer früheren Ausgabe kopiert)</translation>
    </message>
    <message>
        <source>: already compressed</source>
        <translation>: bereits komprimiert</translation>
    </message>
    <message>
        <source>: cancelled</source>
        <translation>: abgebrochen</translation>
    </message>
    <message>
        <source>download failed</source>
        <translation>Herunterladen fehlgeschlagen</translation>
    </message>
    <message>
        <source>upload failed</source>
        <translation>Hochladen fehlgeschlagen</translation>
    </message>
    <message>
        <source>-- files/s</source>
        <translation>-- Dateien/s</translation>
    </message>
    <message>
        <source>--:-- left</source>
        <translation>noch --:--</translation>
    </message>
    <message>
        <source>%1 files/s</source>
        <translation>%1 Dateien/s</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>noch %1</translation>
    </message>
    <message>
        <source> %1/%2 files  saved %3  %4  %5</source>
        <translation> %1/%2 Dateien  %3 gespart  %4  %5</translation>
    </message>
    <message>
        <source>%1: the rest is compressed on this computer</source>
        <translation>%1: der Rest wird auf diesem Computer komprimiert</translation>
    </message>
    <message>
        <source>; moved to this computer: %1</source>
        <translation>; zu diesem Computer gewechselt: %1</translation>
    </message>
    <message>
        <source> (this computer)</source>
        <translation> (dieser Computer)</translation>
    </message>
    <message>
        <source> (TinyPNG)</source>
        <translation> (TinyPNG)</translation>
    </message>
    <message>
        <source> (already as small as it gets)</source>
        <translation> (bereits so klein wie möglich)</translation>
    </message>
    <message>
        <source>failed on this computer</source>
        <translation>auf diesem Computer fehlgeschlagen</translation>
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
        <translation>Gleiche Größe</translation>
    </message>
    <message>
        <source>%1% smaller</source>
        <translation>%1 % kleiner</translation>
    </message>
    <message>
        <source>%1% larger</source>
        <translation>%1 % größer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Close the comparison</source>
        <translation>Vergleich schließen</translation>
    </message>
    <message>
        <source>Back to the task list; Escape does the same</source>
        <translation>Zurück zur Aufgabenliste; Esc bewirkt dasselbe</translation>
    </message>
    <message>
        <source>ORIGINAL</source>
        <translation>ORIGINAL</translation>
    </message>
    <message>
        <source>COMPRESSED</source>
        <translation>KOMPRIMIERT</translation>
    </message>
</context>
<context>
    <name>CompareSide</name>
    <message>
        <source>Cannot show this image</source>
        <translation>Dieses Bild kann nicht angezeigt werden</translation>
    </message>
</context>
<context>
    <name>CompareStage</name>
    <message>
        <source>Original and compressed image</source>
        <translation>Original und komprimiertes Bild</translation>
    </message>
    <message>
        <source>Drag to pan, scroll or pinch to zoom. F fits, 0 shows 1:1, 1, 2 and 3 move the split to the left, middle or right.</source>
        <translation>Ziehen zum Verschieben, Scrollen oder Zusammenziehen zum Zoomen. F passt ein, 0 zeigt 1:1, 1, 2 und 3 setzen die Trennlinie nach links, in die Mitte oder nach rechts.</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Compressed</source>
        <translation>Komprimiert</translation>
    </message>
</context>
<context>
    <name>CompareView</name>
    <message>
        <source>Compare %1 with its compressed output</source>
        <translation>%1 mit der komprimierten Ausgabe vergleichen</translation>
    </message>
</context>
<context>
    <name>EngineChoice</name>
    <message>
        <source>wants one of %1, not &quot;%2&quot;</source>
        <translation>erwartet eines von %1, nicht „%2“</translation>
    </message>
</context>
<context>
    <name>FileChoosers</name>
    <message>
        <source>PNG, JPEG and WebP pictures (%1)</source>
        <translation>PNG-, JPEG- und WebP-Bilder (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>FilesDialog</name>
    <message>
        <source>Add Files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
</context>
<context>
    <name>FolderWatcher</name>
    <message>
        <source>no such folder</source>
        <translation>Ordner nicht vorhanden</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>kein Ordner</translation>
    </message>
    <message>
        <source>cannot watch folders: %1</source>
        <translation>Ordner können nicht überwacht werden: %1</translation>
    </message>
    <message>
        <source>cannot watch it: %1</source>
        <translation>kann nicht überwacht werden: %1</translation>
    </message>
</context>
<context>
    <name>HomeFlow</name>
    <message>
        <source>Monthly limit reached: the rest is compressed on this computer</source>
        <translation>Monatliches Limit erreicht: der Rest wird auf diesem Computer komprimiert</translation>
    </message>
    <message>
        <source>TinyPNG cannot be reached: the rest is compressed on this computer</source>
        <translation>TinyPNG ist nicht erreichbar: der Rest wird auf diesem Computer komprimiert</translation>
    </message>
    <message>
        <source>Your API key was refused</source>
        <translation>Ihr API-Schlüssel wurde abgelehnt</translation>
    </message>
    <message>
        <source>Monthly limit reached</source>
        <translation>Monatliches Limit erreicht</translation>
    </message>
    <message>
        <source>Could not save the settings: %1</source>
        <translation>Die Einstellungen konnten nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>Please enter your TinyPNG Apikey</source>
        <translation>Bitte geben Sie Ihren TinyPNG-API-Schlüssel ein</translation>
    </message>
    <message>
        <source>Please choose your output path</source>
        <translation>Bitte wählen Sie Ihren Ausgabeordner</translation>
    </message>
    <message>
        <source>Cancel Pick files</source>
        <translation>Dateiauswahl abgebrochen</translation>
    </message>
    <message>
        <source>Cancel Pick folder</source>
        <translation>Ordnerauswahl abgebrochen</translation>
    </message>
    <message>
        <source>Your files are waiting: enter an API key or choose &quot;Compress on this computer&quot; in the settings</source>
        <translation>Ihre Dateien warten: Geben Sie einen API-Schlüssel ein oder wählen Sie in den Einstellungen „Auf diesem Computer komprimieren“</translation>
    </message>
</context>
<context>
    <name>HomeRoundButton</name>
    <message>
        <source>Shortcut %1</source>
        <translation>Tastenkürzel %1</translation>
    </message>
</context>
<context>
    <name>ImageTaskCell</name>
    <message>
        <source>Tab reaches Retry</source>
        <translation>Mit Tab zu „Erneut versuchen“</translation>
    </message>
    <message>
        <source>Tab reaches Compress again</source>
        <translation>Mit Tab zu „Erneut komprimieren“</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Retry %1</source>
        <translation>%1 erneut versuchen</translation>
    </message>
    <message>
        <source>Runs this file again</source>
        <translation>Verarbeitet diese Datei erneut</translation>
    </message>
    <message>
        <source>Compress again</source>
        <translation>Erneut komprimieren</translation>
    </message>
    <message>
        <source>Compress %1 again</source>
        <translation>%1 erneut komprimieren</translation>
    </message>
    <message>
        <source>Compresses this file even though it was compressed before</source>
        <translation>Komprimiert diese Datei, obwohl sie bereits komprimiert wurde</translation>
    </message>
    <message>
        <source>Enter shows the original beside the compressed image; Tab reaches Show in folder</source>
        <translation>Eingabe zeigt das Original neben dem komprimierten Bild; Tab erreicht „Im Ordner zeigen“</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>Im Ordner zeigen</translation>
    </message>
    <message>
        <source>Show %1 in its folder</source>
        <translation>%1 in seinem Ordner zeigen</translation>
    </message>
    <message>
        <source>Opens the file manager with the compressed file selected</source>
        <translation>Öffnet die Dateiverwaltung mit der komprimierten Datei ausgewählt</translation>
    </message>
</context>
<context>
    <name>InputCollector</name>
    <message numerus="yes">
        <source>%1 image</source>
        <translation>
            <numerusform>%1 Bild</numerusform>
            <numerusform>%1 Bilder</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 images</source>
        <translation>
            <numerusform>%1 Bild</numerusform>
            <numerusform>%1 Bilder</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>from %1 folder</source>
        <translation>
            <numerusform>aus %1 Ordner</numerusform>
            <numerusform>aus %1 Ordnern</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>from %1 folders</source>
        <translation>
            <numerusform>aus %1 Ordner</numerusform>
            <numerusform>aus %1 Ordnern</numerusform>
        </translation>
    </message>
    <message>
        <source>Added %1 %2</source>
        <comment>images, from folders</comment>
        <translation>%1 %2 hinzugefügt</translation>
    </message>
</context>
<context>
    <name>InputFile</name>
    <message>
        <source>File too large (over %1 MiB)</source>
        <translation>Datei zu groß (über %1 MiB)</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Keine reguläre Datei</translation>
    </message>
    <message>
        <source>The file changed while it was being read</source>
        <translation>Die Datei hat sich beim Lesen geändert</translation>
    </message>
</context>
<context>
    <name>InputFileStream</name>
    <message>
        <source>The file changed while it was being sent</source>
        <translation>Die Datei hat sich beim Senden geändert</translation>
    </message>
</context>
<context>
    <name>LocalCompressor</name>
    <message>
        <source>the PNG does not start with its header chunk</source>
        <translation>das PNG beginnt nicht mit seinem Header-Chunk</translation>
    </message>
    <message>
        <source>the PNG announces %1×%2 pixels</source>
        <translation>das PNG gibt %1×%2 Pixel an</translation>
    </message>
    <message>
        <source>the JPEG has no frame header</source>
        <translation>das JPEG hat keinen Frame-Header</translation>
    </message>
    <message>
        <source>the JPEG has a segment of length %1</source>
        <translation>das JPEG hat ein Segment der Länge %1</translation>
    </message>
    <message>
        <source>the JPEG announces %1×%2 pixels</source>
        <translation>das JPEG gibt %1×%2 Pixel an</translation>
    </message>
    <message>
        <source>the WebP header is not valid</source>
        <translation>der WebP-Header ist ungültig</translation>
    </message>
    <message>
        <source>not a PNG, JPEG or WebP picture</source>
        <translation>kein PNG-, JPEG- oder WebP-Bild</translation>
    </message>
    <message>
        <source>the JPEG is damaged: %1</source>
        <translation>das JPEG ist beschädigt: %1</translation>
    </message>
    <message>
        <source>the JPEG ends before the picture does</source>
        <translation>das JPEG endet vor dem Bild</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>%1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>an animation is left as it is</source>
        <translation>eine Animation bleibt unverändert</translation>
    </message>
    <message>
        <source>not enough memory for the picture</source>
        <translation>nicht genug Speicher für das Bild</translation>
    </message>
    <message>
        <source>the PNG ends inside a chunk</source>
        <translation>das PNG endet mitten in einem Chunk</translation>
    </message>
    <message>
        <source>the PNG ends before its last chunk</source>
        <translation>das PNG endet vor seinem letzten Chunk</translation>
    </message>
    <message>
        <source>the PNG is damaged: %1</source>
        <translation>das PNG ist beschädigt: %1</translation>
    </message>
    <message>
        <source>the PNG has %1 channels after expansion</source>
        <translation>das PNG hat nach der Erweiterung %1 Kanäle</translation>
    </message>
    <message>
        <source>not enough memory for %1×%2 pixels</source>
        <translation>nicht genug Speicher für %1×%2 Pixel</translation>
    </message>
    <message>
        <source>the WebP&apos;s header disagrees with itself</source>
        <translation>der WebP-Header widerspricht sich selbst</translation>
    </message>
    <message>
        <source>the WebP ends before the picture does</source>
        <translation>das WebP endet vor dem Bild</translation>
    </message>
    <message>
        <source>the WebP is damaged (libwebp status %1)</source>
        <translation>das WebP ist beschädigt (libwebp-Status %1)</translation>
    </message>
    <message>
        <source>not enough memory for the file</source>
        <translation>nicht genug Speicher für die Datei</translation>
    </message>
    <message>
        <source>the PNG ends inside its header</source>
        <translation>das PNG endet innerhalb seines Headers</translation>
    </message>
    <message>
        <source>the JPEG ends before its frame header</source>
        <translation>das JPEG endet vor seinem Frame-Header</translation>
    </message>
    <message>
        <source>the JPEG ends inside a segment</source>
        <translation>das JPEG endet innerhalb eines Segments</translation>
    </message>
    <message>
        <source>the JPEG ends inside its frame header</source>
        <translation>das JPEG endet innerhalb seines Frame-Headers</translation>
    </message>
    <message>
        <source>the WebP ends inside its header</source>
        <translation>das WebP endet innerhalb seines Headers</translation>
    </message>
    <message>
        <source>%1×%2 is more than %3 megapixels</source>
        <translation>%1×%2 sind mehr als %3 Megapixel</translation>
    </message>
    <message>
        <source>the JPEG&apos;s frame header disagrees with itself</source>
        <translation>der Frame-Header des JPEG widerspricht sich selbst</translation>
    </message>
    <message>
        <source>a JPEG cannot keep every pixel: choose a lower quality or another type</source>
        <translation>ein JPEG kann nicht jedes Pixel behalten: wählen Sie eine niedrigere Qualität oder einen anderen Typ</translation>
    </message>
    <message>
        <source>the JPEG has more than %1 scans, more than any encoder writes</source>
        <translation>das JPEG hat mehr als %1 Scans, mehr als jeder Encoder schreibt</translation>
    </message>
</context>
<context>
    <name>LocalEngine</name>
    <message>
        <source>Cannot write to %1: %2</source>
        <translation>In %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>cannot reach %1 without going below Smallest</source>
        <translation>%1 ist nicht zu erreichen, ohne unter „Kleinste“ zu gehen</translation>
    </message>
</context>
<context>
    <name>MyHomePage</name>
    <message>
        <source>Add your file here</source>
        <translation>Dateien hier hinzufügen</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Opens a file chooser; shortcut %1</source>
        <translation>Öffnet eine Dateiauswahl; Tastenkürzel %1</translation>
    </message>
    <message numerus="yes">
        <source>%n task(s) saved %1KB</source>
        <translation>
            <numerusform>%n Aufgabe, %1 KB gespart</numerusform>
            <numerusform>%n Aufgaben, %1 KB gespart</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n compressions this month</source>
        <translation>
            <numerusform>%n Komprimierung in diesem Monat</numerusform>
            <numerusform>%n Komprimierungen in diesem Monat</numerusform>
        </translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Stops the files still running; finished outputs are kept. Shortcut %1</source>
        <translation>Stoppt die noch laufenden Dateien; fertige Ausgaben bleiben erhalten. Tastenkürzel %1</translation>
    </message>
    <message>
        <source>Retry failed</source>
        <translation>Fehlgeschlagene wiederholen</translation>
    </message>
    <message>
        <source>Runs the failed and stopped files again</source>
        <translation>Verarbeitet die fehlgeschlagenen und gestoppten Dateien erneut</translation>
    </message>
    <message>
        <source>Clear finished</source>
        <translation>Erledigte entfernen</translation>
    </message>
    <message>
        <source>Removes the rows of files that have ended. Shortcut %1</source>
        <translation>Entfernt die Zeilen abgeschlossener Dateien. Tastenkürzel %1</translation>
    </message>
    <message>
        <source>Open compress image folder</source>
        <translation>Ordner mit komprimierten Bildern öffnen</translation>
    </message>
    <message>
        <source>Setting path and apiKey</source>
        <translation>Ausgabeordner und API-Schlüssel einstellen</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Drop images or folders</source>
        <translation>Bilder oder Ordner hier ablegen</translation>
    </message>
    <message>
        <source>Folders are searched for PNG, JPEG and WebP images</source>
        <translation>Ordner werden nach PNG-, JPEG- und WebP-Bildern durchsucht</translation>
    </message>
    <message>
        <source>Watch a folder</source>
        <translation>Ordner überwachen</translation>
    </message>
    <message>
        <source>Watch a folder…</source>
        <translation>Ordner überwachen…</translation>
    </message>
    <message>
        <source>New and changed pictures in the folder are compressed as they arrive</source>
        <translation>Neue und geänderte Bilder im Ordner werden komprimiert, sobald sie ankommen</translation>
    </message>
</context>
<context>
    <name>OutputOptions</name>
    <message>
        <source>scale</source>
        <translation>skaliert</translation>
    </message>
    <message>
        <source>fit</source>
        <translation>eingepasst</translation>
    </message>
    <message>
        <source>cover</source>
        <translation>füllend</translation>
    </message>
    <message>
        <source>thumb</source>
        <translation>Vorschaubild</translation>
    </message>
    <message>
        <source>off</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>smallest of WebP and AVIF</source>
        <translation>kleinstes aus WebP und AVIF</translation>
    </message>
    <message>
        <source>%1 wide</source>
        <translation>%1 breit</translation>
    </message>
    <message>
        <source>%1 high</source>
        <translation>%1 hoch</translation>
    </message>
    <message>
        <source>copyright</source>
        <translation>Urheberrecht</translation>
    </message>
    <message>
        <source>creation date</source>
        <translation>Aufnahmedatum</translation>
    </message>
    <message>
        <source>location</source>
        <translation>Aufnahmeort</translation>
    </message>
    <message>
        <source>keeps %1</source>
        <translation>behält %1</translation>
    </message>
</context>
<context>
    <name>OutputPathRow</name>
    <message>
        <source>choose your output path</source>
        <translation>Ausgabeordner wählen</translation>
    </message>
    <message>
        <source>Output path</source>
        <translation>Ausgabeordner</translation>
    </message>
    <message>
        <source>The folder outputs go to; Choose sets it</source>
        <translation>Der Ordner für die Ausgaben; „Wählen“ legt ihn fest</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Wählen</translation>
    </message>
    <message>
        <source>Choose output folder</source>
        <translation>Ausgabeordner wählen</translation>
    </message>
    <message>
        <source>Opens a folder chooser</source>
        <translation>Öffnet eine Ordnerauswahl</translation>
    </message>
    <message>
        <source>Can&apos;t enter text, please choose a folder 
 or use default</source>
        <translation>Hier kann kein Text eingegeben werden; bitte wählen Sie einen Ordner
oder behalten Sie den Standard</translation>
    </message>
</context>
<context>
    <name>ParallelTransfersRow</name>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Parallel transfers</source>
        <translation>Gleichzeitige Übertragungen</translation>
    </message>
    <message>
        <source>Automatic, or a fixed number from %1 to %2</source>
        <translation>Automatisch oder eine feste Anzahl von %1 bis %2</translation>
    </message>
    <message>
        <source>Automatic follows how fast the service answers; or a fixed %1 to %2</source>
        <translation>Automatisch richtet sich danach, wie schnell der Dienst antwortet; oder fest %1 bis %2</translation>
    </message>
</context>
<context>
    <name>PictureChooser</name>
    <message>
        <source>Add Files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Shows the folder above this one</source>
        <translation>Zeigt den übergeordneten Ordner</translation>
    </message>
    <message>
        <source>Folders and pictures</source>
        <translation>Ordner und Bilder</translation>
    </message>
    <message>
        <source>No folders and no PNG, JPEG or WebP pictures here</source>
        <translation>Hier gibt es keine Ordner und keine PNG-, JPEG- oder WebP-Bilder</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Chosen: %1</source>
        <translation>Ausgewählt: %1</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
</context>
<context>
    <name>PreserveBox</name>
    <message>
        <source>Keep metadata: %1</source>
        <translation>Metadaten behalten: %1</translation>
    </message>
</context>
<context>
    <name>QmlTaskController</name>
    <message>
        <source>Resume is off for this run</source>
        <translation>Fortsetzen ist für diesen Lauf deaktiviert</translation>
    </message>
    <message numerus="yes">
        <source>%1 image</source>
        <translation>
            <numerusform>%1 Bild</numerusform>
            <numerusform>%1 Bilder</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 images</source>
        <translation>
            <numerusform>%1 Bild</numerusform>
            <numerusform>%1 Bilder</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 compression</source>
        <translation>
            <numerusform>%1 Komprimierung</numerusform>
            <numerusform>%1 Komprimierungen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 compressions</source>
        <translation>
            <numerusform>%1 Komprimierung</numerusform>
            <numerusform>%1 Komprimierungen</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 × %2 = %3</source>
        <comment>images × compressions each = total</comment>
        <translation>%1 × %2 = %3</translation>
    </message>
    <message>
        <source>; %1 used this month</source>
        <translation>; %1 in diesem Monat verbraucht</translation>
    </message>
    <message>
        <source>This batch takes the month past %1 compressions (%2 used + %3): a free account stops there</source>
        <translation>Mit diesem Stapel überschreitet der Monat %1 Komprimierungen (%2 verbraucht + %3): Ein kostenloses Konto endet dort</translation>
    </message>
    <message>
        <source>invalid image file</source>
        <translation>ungültige Bilddatei</translation>
    </message>
    <message>
        <source>No images found in this folder</source>
        <translation>In diesem Ordner wurden keine Bilder gefunden</translation>
    </message>
    <message numerus="yes">
        <source>No images found in these %1 folders</source>
        <translation>
            <numerusform>In diesem %1 Ordner wurden keine Bilder gefunden</numerusform>
            <numerusform>In diesen %1 Ordnern wurden keine Bilder gefunden</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Quality</name>
    <message>
        <source>wants one of %1 or a number from %2 to %3, not &quot;%4&quot;</source>
        <translation>erwartet eines von %1 oder eine Zahl von %2 bis %3, nicht „%4“</translation>
    </message>
</context>
<context>
    <name>QualityRow</name>
    <message>
        <source>TinyPNG has one quality of its own: this applies only to pictures compressed on this computer.</source>
        <translation>TinyPNG hat eine eigene Qualität: Dies gilt nur für Bilder, die auf diesem Computer komprimiert werden.</translation>
    </message>
    <message>
        <source>Under Automatic, High and above are compressed on this computer.</source>
        <translation>Unter „Automatisch“ werden „Hoch“ und höher auf diesem Computer komprimiert.</translation>
    </message>
    <message>
        <source>Level of my own</source>
        <translation>Eigene Stufe</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>How close to the original a picture compressed on this computer looks</source>
        <translation>Wie nah ein auf diesem Computer komprimiertes Bild dem Original kommt</translation>
    </message>
    <message>
        <source>Quality level</source>
        <translation>Qualitätsstufe</translation>
    </message>
    <message>
        <source>From %1 (smallest files) to %2 (lossless)</source>
        <translation>Von %1 (kleinste Dateien) bis %2 (verlustfrei)</translation>
    </message>
</context>
<context>
    <name>ResizeRow</name>
    <message>
        <source>width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Resize width</source>
        <translation>Neue Breite</translation>
    </message>
    <message>
        <source>height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Resize height</source>
        <translation>Neue Höhe</translation>
    </message>
    <message>
        <source>Scale takes one side: a width or a height</source>
        <translation>Skalieren braucht eine Seite: Breite oder Höhe</translation>
    </message>
    <message>
        <source>This takes both a width and a height</source>
        <translation>Hier sind Breite und Höhe nötig</translation>
    </message>
</context>
<context>
    <name>ServiceCompressor</name>
    <message>
        <source>Cannot write to %1: %2</source>
        <translation>In %1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>ServiceFailure</name>
    <message>
        <source>API key refused</source>
        <translation>API-Schlüssel abgelehnt</translation>
    </message>
    <message>
        <source>Monthly limit reached</source>
        <translation>Monatliches Limit erreicht</translation>
    </message>
    <message>
        <source>Not a supported image</source>
        <translation>Kein unterstütztes Bild</translation>
    </message>
    <message>
        <source>Refused by the service (%1): %2</source>
        <translation>Vom Dienst abgelehnt (%1): %2</translation>
    </message>
    <message>
        <source>Refused by the service (%1)</source>
        <translation>Vom Dienst abgelehnt (%1)</translation>
    </message>
    <message>
        <source>Service error %1 after %2 tries</source>
        <translation>Dienstfehler %1 nach %2 Versuchen</translation>
    </message>
    <message>
        <source>Service error %1</source>
        <translation>Dienstfehler %1</translation>
    </message>
    <message>
        <source>No connection: %1</source>
        <translation>Keine Verbindung: %1</translation>
    </message>
    <message>
        <source>Unreadable answer from the service: %1</source>
        <translation>Unlesbare Antwort des Dienstes: %1</translation>
    </message>
    <message>
        <source>Download cut off</source>
        <translation>Herunterladen abgebrochen</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Gestoppt</translation>
    </message>
    <message>
        <source>The service sent no image: status %1</source>
        <translation>Der Dienst hat kein Bild gesendet: Status %1</translation>
    </message>
    <message>
        <source>The service sent no image: 0 bytes</source>
        <translation>Der Dienst hat kein Bild gesendet: 0 Byte</translation>
    </message>
    <message>
        <source>The service sent no image: no Content-Type</source>
        <translation>Der Dienst hat kein Bild gesendet: kein Content-Type</translation>
    </message>
    <message>
        <source>The service sent no image: %1</source>
        <translation>Der Dienst hat kein Bild gesendet: %1</translation>
    </message>
    <message>
        <source>The service sent %1 of %2 bytes</source>
        <translation>Der Dienst hat %1 von %2 Byte gesendet</translation>
    </message>
    <message>
        <source>The service sent %1 bytes, not the %2 it announced</source>
        <translation>Der Dienst hat %1 Byte gesendet statt der angekündigten %2</translation>
    </message>
    <message>
        <source>The service sent no image: the bytes are not %1</source>
        <translation>Der Dienst hat kein Bild gesendet: Die Daten sind kein %1</translation>
    </message>
    <message>
        <source>The service sent no image</source>
        <translation>Der Dienst hat kein Bild gesendet</translation>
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
        <translation>erwartet eines von %1, nicht „%2“</translation>
    </message>
    <message>
        <source>API Key:</source>
        <translation>API-Schlüssel:</translation>
    </message>
    <message>
        <source>Output Path:</source>
        <translation>Ausgabeordner:</translation>
    </message>
    <message>
        <source>Save outputs:</source>
        <translation>Speichern:</translation>
    </message>
    <message>
        <source>Suffix:</source>
        <translation>Zusatz:</translation>
    </message>
    <message>
        <source>wants a text to add to each name</source>
        <translation>erwartet einen Text, der an jeden Namen angehängt wird</translation>
    </message>
    <message>
        <source>cannot contain &quot;/&quot;</source>
        <translation>darf kein „/“ enthalten</translation>
    </message>
    <message>
        <source>Keep file dates</source>
        <translation>Dateidaten beibehalten</translation>
    </message>
    <message>
        <source>Convert to:</source>
        <translation>Umwandeln in:</translation>
    </message>
    <message>
        <source>Background:</source>
        <translation>Hintergrund:</translation>
    </message>
    <message>
        <source>wants #rgb, #rrggbb, white or black</source>
        <translation>erwartet #rgb, #rrggbb, white oder black</translation>
    </message>
    <message>
        <source>Resize:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <source>Keep metadata:</source>
        <translation>Metadaten:</translation>
    </message>
    <message>
        <source>Compress with:</source>
        <translation>Komprimieren mit:</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>Qualität:</translation>
    </message>
    <message>
        <source>Size limit:</source>
        <translation>Größenlimit:</translation>
    </message>
    <message>
        <source>wants a size such as 500KB or 2MB, not &quot;%1&quot;</source>
        <translation>erwartet eine Größe wie 500KB oder 2MB, nicht „%1“</translation>
    </message>
    <message>
        <source>Parallel transfers:</source>
        <translation>Übertragungen:</translation>
    </message>
    <message>
        <source>wants %1 or a whole number from %2 to %3</source>
        <translation>erwartet %1 oder eine ganze Zahl von %2 bis %3</translation>
    </message>
    <message>
        <source>Appearance:</source>
        <translation>Darstellung:</translation>
    </message>
    <message>
        <source>Watched folders:</source>
        <translation>Überwachte Ordner:</translation>
    </message>
</context>
<context>
    <name>SettingChoices</name>
    <message>
        <source>Output folder</source>
        <translation>Ausgabeordner</translation>
    </message>
    <message>
        <source>Output folder, keep sub-folders</source>
        <translation>Ausgabeordner, mit Unterordnern</translation>
    </message>
    <message>
        <source>Next to the originals</source>
        <translation>Neben den Originalen</translation>
    </message>
    <message>
        <source>Replace originals (originals go to the Trash)</source>
        <translation>Originale ersetzen (in den Papierkorb)</translation>
    </message>
    <message>
        <source>Keep the format</source>
        <translation>Format beibehalten</translation>
    </message>
    <message>
        <source>Smallest of WebP and AVIF</source>
        <translation>Kleinstes aus WebP und AVIF</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Skalieren</translation>
    </message>
    <message>
        <source>Fit within</source>
        <translation>Einpassen</translation>
    </message>
    <message>
        <source>Cover</source>
        <translation>Füllen</translation>
    </message>
    <message>
        <source>Thumbnail</source>
        <translation>Vorschaubild</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>TinyPNG</source>
        <translation>TinyPNG</translation>
    </message>
    <message>
        <source>This computer</source>
        <translation>Dieser Computer</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>Urheberrecht</translation>
    </message>
    <message>
        <source>Creation date</source>
        <translation>Aufnahmedatum</translation>
    </message>
    <message>
        <source>Location (JPEG)</source>
        <translation>Aufnahmeort (JPEG)</translation>
    </message>
    <message>
        <source>Smallest</source>
        <translation>Kleinste</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>Ausgewogen</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Lossless</source>
        <translation>Verlustfrei</translation>
    </message>
</context>
<context>
    <name>SettingSheet</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Close settings</source>
        <translation>Einstellungen schließen</translation>
    </message>
    <message>
        <source>More settings below ▾</source>
        <translation>Weitere Einstellungen unten ▾</translation>
    </message>
</context>
<context>
    <name>SettingsBridge</name>
    <message numerus="yes">
        <source> (%n compressions this month)</source>
        <translation>
            <numerusform> (%n Komprimierung in diesem Monat)</numerusform>
            <numerusform> (%n Komprimierungen in diesem Monat)</numerusform>
        </translation>
    </message>
    <message>
        <source>Key valid</source>
        <translation>Schlüssel gültig</translation>
    </message>
    <message>
        <source>Key valid, monthly limit reached</source>
        <translation>Schlüssel gültig, monatliches Limit erreicht</translation>
    </message>
    <message>
        <source>Checking the key…</source>
        <translation>Schlüssel wird geprüft …</translation>
    </message>
    <message>
        <source>Wrong key: TinyPNG does not know it. Copy it again from your TinyPNG account.</source>
        <translation>Falscher Schlüssel: TinyPNG kennt ihn nicht. Kopieren Sie ihn erneut aus Ihrem TinyPNG-Konto.</translation>
    </message>
    <message>
        <source>Not checked: TinyPNG cannot be reached (no network?). It is checked again with the first upload.</source>
        <translation>Nicht geprüft: TinyPNG ist nicht erreichbar (kein Netzwerk?). Er wird beim ersten Hochladen erneut geprüft.</translation>
    </message>
    <message>
        <source>Not checked: TinyPNG gave no clear answer. It is checked again with the first upload.</source>
        <translation>Nicht geprüft: TinyPNG gab keine klare Antwort. Er wird beim ersten Hochladen erneut geprüft.</translation>
    </message>
    <message>
        <source>No keyring is available: the key is kept until quillby closes</source>
        <translation>Kein Schlüsselbund verfügbar: Der Schlüssel bleibt nur, bis quillby geschlossen wird</translation>
    </message>
    <message>
        <source>No keyring is available: your API key stays unprotected in quillby&apos;s settings file</source>
        <translation>Kein Schlüsselbund verfügbar: Ihr API-Schlüssel bleibt ungeschützt in der Einstellungsdatei von quillby</translation>
    </message>
</context>
<context>
    <name>SizeLimitRow</name>
    <message>
        <source>no limit</source>
        <translation>keine Grenze</translation>
    </message>
    <message>
        <source>Size limit</source>
        <translation>Größenlimit</translation>
    </message>
    <message>
        <source>The most an output compressed on this computer may take, such as 500 KB; empty for no limit</source>
        <translation>Das Höchste, was eine auf diesem Computer komprimierte Ausgabe belegen darf, etwa 500 KB; leer für keine Grenze</translation>
    </message>
    <message>
        <source>Write a size such as 500 KB or 2 MB, or leave it empty for no limit</source>
        <translation>Geben Sie eine Größe wie 500 KB oder 2 MB ein, oder lassen Sie das Feld für keine Grenze leer</translation>
    </message>
    <message>
        <source>On this computer only</source>
        <translation>Nur auf diesem Computer</translation>
    </message>
</context>
<context>
    <name>SplitHandle</name>
    <message>
        <source>Split between original and compressed</source>
        <translation>Trennlinie zwischen Original und komprimiertem Bild</translation>
    </message>
    <message>
        <source>Drag left or right; keys 1, 2 and 3 put it at the left edge, the middle or the right edge.</source>
        <translation>Nach links oder rechts ziehen; die Tasten 1, 2 und 3 setzen sie an den linken Rand, in die Mitte oder an den rechten Rand.</translation>
    </message>
</context>
<context>
    <name>TaskList</name>
    <message>
        <source>Tasks</source>
        <translation>Aufgaben</translation>
    </message>
    <message>
        <source>Up and Down move between the files; Enter on a compressed one shows it beside its original</source>
        <translation>Pfeiltasten nach oben und unten wechseln zwischen den Dateien; die Eingabetaste auf einer komprimierten zeigt sie neben ihrem Original</translation>
    </message>
</context>
<context>
    <name>TaskPipeline</name>
    <message>
        <source>Cannot move the original to the Trash: %1</source>
        <translation>Das Original kann nicht in den Papierkorb verschoben werden: %1</translation>
    </message>
    <message>
        <source>The earlier output %1 changed while it was copied</source>
        <translation>Die frühere Ausgabe %1 hat sich beim Kopieren geändert</translation>
    </message>
    <message>
        <source>Cannot copy %1: %2</source>
        <translation>%1 kann nicht kopiert werden: %2</translation>
    </message>
    <message>
        <source>Cannot write to %1: %2</source>
        <translation>In %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>No output folder chosen</source>
        <translation>Kein Ausgabeordner gewählt</translation>
    </message>
    <message>
        <source>Cannot create the output folder %1</source>
        <translation>Der Ausgabeordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Cannot create the folder %1</source>
        <translation>Der Ordner %1 kann nicht angelegt werden</translation>
    </message>
</context>
<context>
    <name>TaskRowModel</name>
    <message>
        <source>uploading</source>
        <translation>wird hochgeladen</translation>
    </message>
    <message>
        <source>uploadFail</source>
        <translation>Hochladen fehlgeschlagen</translation>
    </message>
    <message>
        <source>downloading</source>
        <translation>wird heruntergeladen</translation>
    </message>
    <message>
        <source>downloadFail</source>
        <translation>Herunterladen fehlgeschlagen</translation>
    </message>
    <message>
        <source>success</source>
        <translation>fertig</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>übersprungen</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <source>Processing</source>
        <translation>In Arbeit</translation>
    </message>
    <message>
        <source>uploading, retry %1 of %2</source>
        <translation>wird hochgeladen, Versuch %1 von %2</translation>
    </message>
    <message>
        <source>downloading, retry %1 of %2</source>
        <translation>wird heruntergeladen, Versuch %1 von %2</translation>
    </message>
    <message>
        <source>downloading %1KB</source>
        <translation>wird heruntergeladen: %1 KB</translation>
    </message>
    <message>
        <source>downloading %1%</source>
        <translation>wird heruntergeladen: %1 %</translation>
    </message>
    <message>
        <source>Already compressed</source>
        <translation>Bereits komprimiert</translation>
    </message>
    <message>
        <source>Copied from an earlier output</source>
        <translation>Von einer früheren Ausgabe kopiert</translation>
    </message>
    <message>
        <source>, retry %1 of %2</source>
        <translation>, Versuch %1 von %2</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>wartet</translation>
    </message>
    <message>
        <source>, %1 received</source>
        <translation>, %1 empfangen</translation>
    </message>
    <message>
        <source>, %1 percent</source>
        <translation>, %1 Prozent</translation>
    </message>
    <message>
        <source>compressed</source>
        <translation>komprimiert</translation>
    </message>
    <message>
        <source>, larger by %1, %2 percent</source>
        <translation>, um %1 größer, %2 Prozent</translation>
    </message>
    <message>
        <source>, saved %1, %2 percent</source>
        <translation>, %1 gespart, %2 Prozent</translation>
    </message>
    <message>
        <source>already compressed</source>
        <translation>bereits komprimiert</translation>
    </message>
    <message>
        <source>upload failed</source>
        <translation>Hochladen fehlgeschlagen</translation>
    </message>
    <message>
        <source>download failed</source>
        <translation>Herunterladen fehlgeschlagen</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>gestoppt</translation>
    </message>
    <message>
        <source>This computer</source>
        <translation>Dieser Computer</translation>
    </message>
    <message>
        <source>TinyPNG</source>
        <translation>TinyPNG</translation>
    </message>
    <message>
        <source>already as small as it gets</source>
        <translation>bereits so klein wie möglich</translation>
    </message>
    <message>
        <source>Compressing on this computer</source>
        <translation>Wird auf diesem Computer komprimiert</translation>
    </message>
    <message>
        <source>compressing on this computer</source>
        <translation>wird auf diesem Computer komprimiert</translation>
    </message>
    <message>
        <source>failed on this computer</source>
        <translation>auf diesem Computer fehlgeschlagen</translation>
    </message>
    <message>
        <source>Quality %1</source>
        <translation>Qualität %1</translation>
    </message>
    <message>
        <source>Smallest</source>
        <translation>Kleinste</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>Ausgewogen</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Lossless</source>
        <translation>Verlustfrei</translation>
    </message>
    <message>
        <source>%1, Butteraugli %2</source>
        <extracomment>Butteraugli is the name of the perceptual measure; lower is closer to the original.</extracomment>
        <translation>%1, Butteraugli %2</translation>
    </message>
    <message>
        <source>Failed on this computer</source>
        <translation>Auf diesem Computer fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1, every pixel kept</source>
        <translation>%1, jedes Pixel erhalten</translation>
    </message>
</context>
<context>
    <name>TinyImageInfoController</name>
    <message>
        <source>Settings unavailable: %1</source>
        <translation>Einstellungen nicht verfügbar: %1</translation>
    </message>
    <message>
        <source>Already compressed</source>
        <translation>Bereits komprimiert</translation>
    </message>
</context>
<context>
    <name>TinyServiceClient</name>
    <message>
        <source>No API key</source>
        <translation>Kein API-Schlüssel</translation>
    </message>
    <message>
        <source>Invalid API host &quot;%1&quot;</source>
        <translation>Ungültiger API-Host „%1“</translation>
    </message>
    <message>
        <source>The service gave no output to fetch</source>
        <translation>Der Dienst hat keine abrufbare Ausgabe genannt</translation>
    </message>
    <message>
        <source>The service gave an unusable output address</source>
        <translation>Der Dienst hat eine unbrauchbare Ausgabeadresse genannt</translation>
    </message>
    <message>
        <source>The service gave an output address that is not https</source>
        <translation>Der Dienst hat eine Ausgabeadresse ohne https genannt</translation>
    </message>
    <message>
        <source>The service gave an unusable output type</source>
        <translation>Der Dienst hat einen unbrauchbaren Ausgabetyp genannt</translation>
    </message>
    <message>
        <source>Output on an unexpected host</source>
        <translation>Ausgabe auf einem unerwarteten Host</translation>
    </message>
</context>
<context>
    <name>WatchedFolderModel</name>
    <message>
        <source>Only local folders can be watched</source>
        <translation>Nur lokale Ordner können überwacht werden</translation>
    </message>
    <message>
        <source>Watching %1</source>
        <translation>%1 wird überwacht</translation>
    </message>
    <message>
        <source>%1 is watched already</source>
        <translation>%1 wird bereits überwacht</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 ist kein Ordner</translation>
    </message>
    <message>
        <source>Please choose your output path</source>
        <translation>Bitte wählen Sie Ihren Ausgabeordner</translation>
    </message>
    <message>
        <source>The settings cannot be read</source>
        <translation>Die Einstellungen können nicht gelesen werden</translation>
    </message>
    <message>
        <source>Outputs to %1</source>
        <translation>Ausgaben nach %1</translation>
    </message>
    <message>
        <source>Outputs to %1, keeping sub-folders</source>
        <translation>Ausgaben nach %1, mit Unterordnern</translation>
    </message>
    <message>
        <source>Outputs next to the originals, named with %1</source>
        <translation>Ausgaben neben den Originalen, mit dem Namenszusatz %1</translation>
    </message>
    <message>
        <source>Replaces the originals (they go to the Trash)</source>
        <translation>Ersetzt die Originale (sie landen im Papierkorb)</translation>
    </message>
    <message>
        <source>Looking through the folder…</source>
        <translation>Ordner wird durchsucht…</translation>
    </message>
    <message>
        <source>Watching</source>
        <translation>Wird überwacht</translation>
    </message>
    <message>
        <source>Folder missing: watching resumes when it is back</source>
        <translation>Ordner fehlt: die Überwachung geht weiter, sobald er wieder da ist</translation>
    </message>
    <message>
        <source>Cannot watch: %1</source>
        <translation>Überwachung nicht möglich: %1</translation>
    </message>
</context>
<context>
    <name>WatchedFoldersRow</name>
    <message>
        <source>Watch a folder…</source>
        <translation>Ordner überwachen…</translation>
    </message>
    <message>
        <source>Watch a folder</source>
        <translation>Ordner überwachen</translation>
    </message>
    <message>
        <source>New and changed pictures in the folder are compressed as they arrive</source>
        <translation>Neue und geänderte Bilder im Ordner werden komprimiert, sobald sie ankommen</translation>
    </message>
    <message>
        <source>None yet</source>
        <translation>Noch keine</translation>
    </message>
    <message>
        <source>Stop watching</source>
        <translation>Nicht mehr überwachen</translation>
    </message>
    <message>
        <source>Stop watching %1</source>
        <translation>%1 nicht mehr überwachen</translation>
    </message>
</context>
<context>
    <name>ZoomBar</name>
    <message>
        <source>Zoom out (−)</source>
        <translation>Verkleinern (−)</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Zoom in (+)</source>
        <translation>Vergrößern (+)</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Einpassen</translation>
    </message>
    <message>
        <source>One image pixel per screen pixel (0)</source>
        <translation>Ein Bildpixel pro Bildschirmpixel (0)</translation>
    </message>
    <message>
        <source>The whole image (F)</source>
        <translation>Das ganze Bild (F)</translation>
    </message>
    <message>
        <source>Show at 1:1</source>
        <translation>In 1:1 anzeigen</translation>
    </message>
    <message>
        <source>Fit to the window</source>
        <translation>An das Fenster anpassen</translation>
    </message>
    <message>
        <source>F fits the image, 0 shows it at 1:1</source>
        <translation>F passt das Bild ein, 0 zeigt es in 1:1</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Try &apos;quillby-cli --help&apos;.</source>
        <translation>Siehe „quillby-cli --help“.</translation>
    </message>
</context>
</TS>
