<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>ApiKeyRow</name>
    <message>
        <source>paste your tinyPng api key in here</source>
        <translation>cole aqui sua chave de API do TinyPNG</translation>
    </message>
    <message>
        <source>API key</source>
        <translation>Chave de API</translation>
    </message>
    <message>
        <source>API key: your TinyPNG API key, stored in the system keychain</source>
        <translation>Chave de API: sua chave de API do TinyPNG, guardada no chaveiro do sistema</translation>
    </message>
    <message>
        <source>Get your API key</source>
        <translation>Obter uma chave de API</translation>
    </message>
    <message>
        <source>Opens the TinyPNG developer page in the web browser</source>
        <translation>Abre a página para desenvolvedores do TinyPNG no navegador</translation>
    </message>
    <message>
        <source>Compress on this computer</source>
        <translation>Comprimir neste computador</translation>
    </message>
    <message>
        <source>Compresses the files without a key, on this computer, from now on</source>
        <translation>Comprime os arquivos sem chave, neste computador, de agora em diante</translation>
    </message>
    <message>
        <source>No key? Your pictures can be compressed on this computer instead: nothing is uploaded and no account is needed. &quot;Compress with:&quot; below changes it back.</source>
        <translation>Sem chave? Suas imagens podem ser comprimidas neste computador: nada é enviado e nenhuma conta é necessária. &quot;Comprimir com:&quot; abaixo muda de volta.</translation>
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
        <translation>Abrir pasta</translation>
    </message>
    <message numerus="yes">
        <source>Saved %1 on %2 image</source>
        <translation>
            <numerusform>%1 economizados em %2 imagem</numerusform>
            <numerusform>%1 economizados em %2 imagens</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Saved %1 on %2 images</source>
        <translation>
            <numerusform>%1 economizados em %2 imagem</numerusform>
            <numerusform>%1 economizados em %2 imagens</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Compressed %1 image</source>
        <translation>
            <numerusform>%1 imagem comprimida</numerusform>
            <numerusform>%1 imagens comprimidas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Compressed %1 images</source>
        <translation>
            <numerusform>%1 imagem comprimida</numerusform>
            <numerusform>%1 imagens comprimidas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 image failed</source>
        <translation>
            <numerusform>%1 imagem falhou</numerusform>
            <numerusform>%1 imagens falharam</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 images failed</source>
        <translation>
            <numerusform>%1 imagem falhou</numerusform>
            <numerusform>%1 imagens falharam</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 image was already compressed</source>
        <translation>
            <numerusform>%1 imagem já estava comprimida</numerusform>
            <numerusform>%1 imagens já estavam comprimidas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 images were already compressed</source>
        <translation>
            <numerusform>%1 imagem já estava comprimida</numerusform>
            <numerusform>%1 imagens já estavam comprimidas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 image was stopped</source>
        <translation>
            <numerusform>%1 imagem foi interrompida</numerusform>
            <numerusform>%1 imagens foram interrompidas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 images were stopped</source>
        <translation>
            <numerusform>%1 imagem foi interrompida</numerusform>
            <numerusform>%1 imagens foram interrompidas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 failed</source>
        <translation>
            <numerusform>%1 com falha</numerusform>
            <numerusform>%1 com falha</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 already compressed</source>
        <translation>
            <numerusform>%1 já comprimida</numerusform>
            <numerusform>%1 já comprimidas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 stopped</source>
        <translation>
            <numerusform>%1 interrompida</numerusform>
            <numerusform>%1 interrompidas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n compressed on this computer</source>
        <translation>
            <numerusform>%n comprimida neste computador</numerusform>
            <numerusform>%n comprimidas neste computador</numerusform>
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
        <translation>%1 · faltam %2</translation>
    </message>
</context>
<context>
    <name>BottomSettingView</name>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>Output folder</source>
        <translation>Pasta de saída</translation>
    </message>
    <message>
        <source>Suffix</source>
        <translation>Sufixo</translation>
    </message>
    <message>
        <source>Added to the name of an output saved next to its original</source>
        <translation>Acrescentado ao nome de um resultado salvo ao lado do original</translation>
    </message>
    <message>
        <source>Each output takes its original&apos;s modified time</source>
        <translation>Cada saída recebe a data de modificação do seu original</translation>
    </message>
    <message>
        <source>Background colour for JPEG</source>
        <translation>Cor de fundo para JPEG</translation>
    </message>
    <message>
        <source>Automatic uses TinyPNG when a key is stored, and this computer when none is, when the month is used up or when the service cannot be reached</source>
        <translation>Automático usa o TinyPNG quando há uma chave salva, e este computador quando não há, quando o limite mensal é atingido ou quando o serviço está inacessível</translation>
    </message>
</context>
<context>
    <name>CliBatch</name>
    <message>
        <source>there is no data folder for its index</source>
        <translation>não há pasta de dados para o índice</translation>
    </message>
    <message>
        <source>another quillby kept its index busy</source>
        <translation>outra instância do quillby está usando o índice</translation>
    </message>
    <message>
        <source>the disk with its index is full</source>
        <translation>o disco do índice está cheio</translation>
    </message>
    <message>
        <source>its index cannot be written</source>
        <translation>o índice não pode ser gravado</translation>
    </message>
    <message>
        <source>its index was written by a newer quillby</source>
        <translation>o índice foi gravado por uma versão mais nova do quillby</translation>
    </message>
    <message>
        <source>its index file is not quillby&apos;s</source>
        <translation>o arquivo de índice não é do quillby</translation>
    </message>
    <message>
        <source>its index cannot be used</source>
        <translation>o índice não pode ser usado</translation>
    </message>
    <message>
        <source>uploads stopped: %1</source>
        <translation>envios interrompidos: %1</translation>
    </message>
    <message>
        <source>resume is off for this run: %1</source>
        <translation>a retomada está desativada nesta execução: %1</translation>
    </message>
    <message>
        <source>the watch ends: without its index it would compress its own outputs again</source>
        <translation>o monitoramento termina: sem o índice ele comprimiria de novo os próprios resultados</translation>
    </message>
    <message>
        <source>: not a folder (--watch watches folders)</source>
        <translation>: não é uma pasta (--watch monitora pastas)</translation>
    </message>
    <message>
        <source>: no such folder</source>
        <translation>: pasta inexistente</translation>
    </message>
    <message>
        <source>: no such file or folder</source>
        <translation>: arquivo ou pasta inexistente</translation>
    </message>
    <message>
        <source>no API key: set QUILLBY_API_KEY or save a key in quillby&apos;s settings</source>
        <translation>sem chave de API: defina QUILLBY_API_KEY ou salve uma chave nas configurações do quillby</translation>
    </message>
    <message>
        <source>no output folder: give --output DIR or choose one in quillby</source>
        <translation>sem pasta de saída: informe --output PASTA ou escolha uma no quillby</translation>
    </message>
    <message>
        <source>cannot read the settings: %1</source>
        <translation>não é possível ler as configurações: %1</translation>
    </message>
    <message>
        <source>invalid image file</source>
        <translation>arquivo de imagem inválido</translation>
    </message>
    <message>
        <source>%1 and %2 are saved with different output places: watch them in separate runs, or give -o, --suffix or --replace</source>
        <translation>%1 e %2 têm destinos de saída diferentes salvos: monitore-as em execuções separadas ou informe -o, --suffix ou --replace</translation>
    </message>
    <message>
        <source>: gone; waiting for it to come back</source>
        <translation>: sumiu; aguardando que volte</translation>
    </message>
    <message>
        <source>watching %1 again</source>
        <translation>monitorando %1 novamente</translation>
    </message>
    <message>
        <source>watching %1</source>
        <translation>monitorando %1</translation>
    </message>
    <message>
        <source>no API key: compressing on this computer (--engine tinypng to use the service)</source>
        <translation>sem chave de API: comprimindo neste computador (--engine tinypng para usar o serviço)</translation>
    </message>
    <message>
        <source>its index is damaged and open in another program, so it is left as it is</source>
        <translation>o índice está danificado e aberto em outro programa, então fica como está</translation>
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
        <translation>Reduz arquivos PNG, JPEG e WebP pela API web do TinyPNG.
CAMINHOs são imagens ou pastas (percorridas em busca de imagens). A chave de API vem
de QUILLBY_API_KEY, se definida; senão, da chave salva no quillby.
Com --watch, CAMINHOs são pastas: suas imagens são comprimidas no início e depois
cada imagem nova ou alterada assim que chega, até a execução ser interrompida
(Ctrl-C, SIGTERM). As opções de destino informadas prevalecem; senão, uma pasta
monitorada salva no quillby vai para onde estiver configurada e qualquer outra para
onde a configuração salva indicar.</translation>
    </message>
    <message>
        <source>Where outputs go (default: the stored output folder).</source>
        <translation>Para onde vão os resultados (padrão: a pasta de saída salva).</translation>
    </message>
    <message>
        <source>Write next to each original with this suffix instead.</source>
        <translation>Gravar ao lado de cada original com este sufixo.</translation>
    </message>
    <message>
        <source>Replace the originals; they go to the Trash.</source>
        <translation>Substituir os originais; eles vão para a Lixeira.</translation>
    </message>
    <message>
        <source>Compress every file, even one compressed before.</source>
        <translation>Comprimir todos os arquivos, mesmo os já comprimidos.</translation>
    </message>
    <message>
        <source>Parallel transfers: auto (follows how the service copes) or 1 to 32 (default: the stored setting, else auto).</source>
        <translation>Transferências simultâneas: auto (conforme a carga do serviço) ou de 1 a 32 (padrão: a configuração salva; senão, auto).</translation>
    </message>
    <message>
        <source>Convert to webp, avif, png, jpeg, or the smallest of WebP and AVIF (each costs one more compression).</source>
        <translation>Converter para webp, avif, png, jpeg ou o menor entre WebP e AVIF (cada uma custa mais uma compressão).</translation>
    </message>
    <message>
        <source>Behind transparent pixels when converting to JPEG: #rrggbb, white or black (default #ffffff).</source>
        <translation>Fundo dos pixels transparentes ao converter para JPEG: #rrggbb, white ou black (padrão #ffffff).</translation>
    </message>
    <message>
        <source>scale:W, scale:xH, fit:WxH, cover:WxH or thumb:WxH (each costs one more compression; never scales up).</source>
        <translation>scale:L, scale:xA, fit:LxA, cover:LxA ou thumb:LxA (custa mais uma compressão; nunca amplia).</translation>
    </message>
    <message>
        <source>Keep metadata: any of copyright,creation,location.</source>
        <translation>Manter metadados: qualquer um de copyright,creation,location.</translation>
    </message>
    <message>
        <source>Keep running and compress each picture that arrives in the folders, once it is whole.</source>
        <translation>Continuar em execução e comprimir cada imagem que chegar às pastas, assim que estiver completa.</translation>
    </message>
    <message>
        <source>One JSON object per file on stdout, nothing else there.</source>
        <translation>Um objeto JSON por arquivo na stdout, e nada mais.</translation>
    </message>
    <message>
        <source>No progress, only errors.</source>
        <translation>Sem progresso, só erros.</translation>
    </message>
    <message>
        <source>Also the developer console lines, on stderr.</source>
        <translation>Também as linhas de console para desenvolvedores, na stderr.</translation>
    </message>
    <message>
        <source>Show this help.</source>
        <translation>Mostrar esta ajuda.</translation>
    </message>
    <message>
        <source>Show the version.</source>
        <translation>Mostrar a versão.</translation>
    </message>
    <message>
        <source>Image files or folders.</source>
        <translation>Imagens ou pastas.</translation>
    </message>
    <message>
        <source>Usage: quillby-cli [options] PATH...
       quillby-cli --watch [options] FOLDER...</source>
        <translation>Uso: quillby-cli [opções] CAMINHO...
     quillby-cli --watch [opções] PASTA...</translation>
    </message>
    <message>
        <source>--%1 given more than once</source>
        <translation>--%1 informado mais de uma vez</translation>
    </message>
    <message>
        <source>--output wants a folder</source>
        <translation>--output precisa de uma pasta</translation>
    </message>
    <message>
        <source>--force cannot be used with --watch</source>
        <translation>--force não pode ser usado com --watch</translation>
    </message>
    <message>
        <source>--output and --suffix cannot be used together</source>
        <translation>--output e --suffix não podem ser usados juntos</translation>
    </message>
    <message>
        <source>--replace cannot be used with --%1</source>
        <translation>--replace não pode ser usado com --%1</translation>
    </message>
    <message>
        <source>--quiet and --verbose cannot be used together</source>
        <translation>--quiet e --verbose não podem ser usados juntos</translation>
    </message>
    <message>
        <source>no PATH given</source>
        <translation>nenhum CAMINHO informado</translation>
    </message>
    <message>
        <source>Compress with: auto (TinyPNG when a key is stored, else this computer; this computer when the month is used up or the service is out of reach), tinypng or local (default: the stored setting, else auto).</source>
        <translation>Comprimir com: auto (TinyPNG quando há uma chave salva, senão este computador; este computador quando o limite mensal é atingido ou o serviço está inacessível), tinypng ou local (padrão: a configuração salva, senão auto).</translation>
    </message>
    <message>
        <source>On this computer, refuse pictures of more than N megapixels (default %1).</source>
        <translation>Neste computador, recusar imagens com mais de N megapixels (padrão %1).</translation>
    </message>
    <message>
        <source>--pixel-limit wants a whole number of megapixels from 1 to 10000</source>
        <translation>--pixel-limit precisa de um número inteiro de megapixels de 1 a 10000</translation>
    </message>
    <message>
        <source>Give each output its original&apos;s modified time (default: the stored setting, else on).</source>
        <translation>Dá a cada saída a data de modificação do seu original (padrão: a configuração salva, senão ativado).</translation>
    </message>
    <message>
        <source>Date each output when it is made.</source>
        <translation>Data cada saída no momento em que é criada.</translation>
    </message>
    <message>
        <source>%1 and %2 cannot be used together</source>
        <translation>%1 e %2 não podem ser usados juntos</translation>
    </message>
    <message>
        <source>On this computer: smallest, balanced, high, lossless or a level from 1 to 100 (default: the stored setting, else balanced). Under auto, high and above are made on this computer.</source>
        <translation>Neste computador: smallest, balanced, high, lossless ou um nível de 1 a 100 (padrão: a configuração salva, senão balanced). Com auto, high e acima são feitos neste computador.</translation>
    </message>
    <message>
        <source>On this computer, the highest quality whose output fits in SIZE (500KB, 2MB); a picture that cannot fit even at smallest fails (default: the stored setting, else no limit).</source>
        <translation>Neste computador, a maior qualidade cujo resultado cabe em TAMANHO (500KB, 2MB); uma imagem que não cabe nem em smallest falha (padrão: a configuração salva, senão sem limite).</translation>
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
            <numerusform>%1 ignorado</numerusform>
            <numerusform>%1 ignorados</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 failed</source>
        <translation>
            <numerusform>%1 com falha</numerusform>
            <numerusform>%1 com falha</numerusform>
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
            <numerusform>%1 arquivo</numerusform>
            <numerusform>%1 arquivos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 files</source>
        <translation>
            <numerusform>%1 arquivo</numerusform>
            <numerusform>%1 arquivos</numerusform>
        </translation>
    </message>
    <message>
        <source>: %1</source>
        <comment>the counts after the files</comment>
        <translation>: %1</translation>
    </message>
    <message>
        <source>; saved %1 of %2 (%3%)</source>
        <translation>; economizados %1 de %2 (%3%)</translation>
    </message>
    <message>
        <source> in %1 s</source>
        <translation> em %1 s</translation>
    </message>
    <message>
        <source>; interrupted</source>
        <translation>; interrompido</translation>
    </message>
    <message>
        <source>; uploads stopped: %1</source>
        <translation>; envios interrompidos: %1</translation>
    </message>
    <message>
        <source>: %1 -&gt; %2, saved %3 (%4%)</source>
        <translation>: %1 -&gt; %2, economizados %3 (%4%)</translation>
    </message>
    <message>
        <source> (copied from an earlier output)</source>
        <translation> (copiado de um resultado anterior)</translation>
    </message>
    <message>
        <source>: already compressed</source>
        <translation>: já comprimido</translation>
    </message>
    <message>
        <source>: cancelled</source>
        <translation>: cancelado</translation>
    </message>
    <message>
        <source>download failed</source>
        <translation>falha no download</translation>
    </message>
    <message>
        <source>upload failed</source>
        <translation>falha no envio</translation>
    </message>
    <message>
        <source>-- files/s</source>
        <translation>-- arquivos/s</translation>
    </message>
    <message>
        <source>--:-- left</source>
        <translation>faltam --:--</translation>
    </message>
    <message>
        <source>%1 files/s</source>
        <translation>%1 arquivos/s</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>faltam %1</translation>
    </message>
    <message>
        <source> %1/%2 files  saved %3  %4  %5</source>
        <translation> %1/%2 arquivos  economizados %3  %4  %5</translation>
    </message>
    <message>
        <source>%1: the rest is compressed on this computer</source>
        <translation>%1: o restante é comprimido neste computador</translation>
    </message>
    <message>
        <source>; moved to this computer: %1</source>
        <translation>; passou para este computador: %1</translation>
    </message>
    <message>
        <source> (this computer)</source>
        <translation> (este computador)</translation>
    </message>
    <message>
        <source> (TinyPNG)</source>
        <translation> (TinyPNG)</translation>
    </message>
    <message>
        <source> (already as small as it gets)</source>
        <translation> (já está o menor possível)</translation>
    </message>
    <message>
        <source>failed on this computer</source>
        <translation>falha neste computador</translation>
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
        <translation>Mesmo tamanho</translation>
    </message>
    <message>
        <source>%1% smaller</source>
        <translation>%1% menor</translation>
    </message>
    <message>
        <source>%1% larger</source>
        <translation>%1% maior</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Close the comparison</source>
        <translation>Fechar a comparação</translation>
    </message>
    <message>
        <source>Back to the task list; Escape does the same</source>
        <translation>Voltar à lista de tarefas; Esc faz o mesmo</translation>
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
        <translation>Não é possível mostrar esta imagem</translation>
    </message>
</context>
<context>
    <name>CompareStage</name>
    <message>
        <source>Original and compressed image</source>
        <translation>Imagem original e comprimida</translation>
    </message>
    <message>
        <source>Drag to pan, scroll or pinch to zoom. F fits, 0 shows 1:1, 1, 2 and 3 move the split to the left, middle or right.</source>
        <translation>Arraste para mover; role ou faça pinça para o zoom. F ajusta, 0 mostra em 1:1; 1, 2 e 3 levam a divisão para a esquerda, o meio ou a direita.</translation>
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
        <translation>Comparar %1 com a versão comprimida</translation>
    </message>
</context>
<context>
    <name>EngineChoice</name>
    <message>
        <source>wants one of %1, not &quot;%2&quot;</source>
        <translation>precisa de um entre %1, não &quot;%2&quot;</translation>
    </message>
</context>
<context>
    <name>FileChoosers</name>
    <message>
        <source>PNG, JPEG and WebP pictures (%1)</source>
        <translation>Imagens PNG, JPEG e WebP (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos os arquivos (*)</translation>
    </message>
</context>
<context>
    <name>FilesDialog</name>
    <message>
        <source>Add Files</source>
        <translation>Adicionar arquivos</translation>
    </message>
</context>
<context>
    <name>FolderWatcher</name>
    <message>
        <source>no such folder</source>
        <translation>pasta inexistente</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>não é uma pasta</translation>
    </message>
    <message>
        <source>cannot watch folders: %1</source>
        <translation>não é possível monitorar pastas: %1</translation>
    </message>
    <message>
        <source>cannot watch it: %1</source>
        <translation>não é possível monitorá-la: %1</translation>
    </message>
</context>
<context>
    <name>HomeFlow</name>
    <message>
        <source>Monthly limit reached: the rest is compressed on this computer</source>
        <translation>Limite mensal atingido: o restante é comprimido neste computador</translation>
    </message>
    <message>
        <source>TinyPNG cannot be reached: the rest is compressed on this computer</source>
        <translation>O TinyPNG está inacessível: o restante é comprimido neste computador</translation>
    </message>
    <message>
        <source>Your API key was refused</source>
        <translation>Sua chave de API foi recusada</translation>
    </message>
    <message>
        <source>Monthly limit reached</source>
        <translation>Limite mensal atingido</translation>
    </message>
    <message>
        <source>Could not save the settings: %1</source>
        <translation>Não foi possível salvar as configurações: %1</translation>
    </message>
    <message>
        <source>Please enter your TinyPNG Apikey</source>
        <translation>Informe sua chave de API do TinyPNG</translation>
    </message>
    <message>
        <source>Please choose your output path</source>
        <translation>Escolha sua pasta de saída</translation>
    </message>
    <message>
        <source>Cancel Pick files</source>
        <translation>Seleção de arquivos cancelada</translation>
    </message>
    <message>
        <source>Cancel Pick folder</source>
        <translation>Seleção de pasta cancelada</translation>
    </message>
    <message>
        <source>Your files are waiting: enter an API key or choose &quot;Compress on this computer&quot; in the settings</source>
        <translation>Seus arquivos estão esperando: digite uma chave de API ou escolha &quot;Comprimir neste computador&quot; nas configurações</translation>
    </message>
</context>
<context>
    <name>HomeRoundButton</name>
    <message>
        <source>Shortcut %1</source>
        <translation>Atalho %1</translation>
    </message>
</context>
<context>
    <name>ImageTaskCell</name>
    <message>
        <source>Tab reaches Retry</source>
        <translation>Tab leva a Tentar novamente</translation>
    </message>
    <message>
        <source>Tab reaches Compress again</source>
        <translation>Tab leva a Comprimir de novo</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Tentar novamente</translation>
    </message>
    <message>
        <source>Retry %1</source>
        <translation>Tentar %1 novamente</translation>
    </message>
    <message>
        <source>Runs this file again</source>
        <translation>Processa este arquivo de novo</translation>
    </message>
    <message>
        <source>Compress again</source>
        <translation>Comprimir de novo</translation>
    </message>
    <message>
        <source>Compress %1 again</source>
        <translation>Comprimir %1 de novo</translation>
    </message>
    <message>
        <source>Compresses this file even though it was compressed before</source>
        <translation>Comprime este arquivo mesmo que já tenha sido comprimido</translation>
    </message>
    <message>
        <source>Enter shows the original beside the compressed image; Tab reaches Show in folder</source>
        <translation>Enter mostra o original ao lado da imagem comprimida; Tab chega a “Mostrar na pasta”</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>Mostrar na pasta</translation>
    </message>
    <message>
        <source>Show %1 in its folder</source>
        <translation>Mostrar %1 na sua pasta</translation>
    </message>
    <message>
        <source>Opens the file manager with the compressed file selected</source>
        <translation>Abre o gerenciador de arquivos com o arquivo comprimido selecionado</translation>
    </message>
</context>
<context>
    <name>InputCollector</name>
    <message numerus="yes">
        <source>%1 image</source>
        <translation>
            <numerusform>%1 imagem</numerusform>
            <numerusform>%1 imagens</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 images</source>
        <translation>
            <numerusform>%1 imagem</numerusform>
            <numerusform>%1 imagens</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>from %1 folder</source>
        <translation>
            <numerusform>de %1 pasta</numerusform>
            <numerusform>de %1 pastas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>from %1 folders</source>
        <translation>
            <numerusform>de %1 pasta</numerusform>
            <numerusform>de %1 pastas</numerusform>
        </translation>
    </message>
    <message>
        <source>Added %1 %2</source>
        <comment>images, from folders</comment>
        <translation>Adicionadas %1 %2</translation>
    </message>
</context>
<context>
    <name>InputFile</name>
    <message>
        <source>File too large (over %1 MiB)</source>
        <translation>Arquivo grande demais (mais de %1 MiB)</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Arquivo não encontrado</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Não é um arquivo comum</translation>
    </message>
    <message>
        <source>The file changed while it was being read</source>
        <translation>O arquivo mudou durante a leitura</translation>
    </message>
</context>
<context>
    <name>InputFileStream</name>
    <message>
        <source>The file changed while it was being sent</source>
        <translation>O arquivo mudou durante o envio</translation>
    </message>
</context>
<context>
    <name>LocalCompressor</name>
    <message>
        <source>the PNG does not start with its header chunk</source>
        <translation>o PNG não começa com o bloco de cabeçalho</translation>
    </message>
    <message>
        <source>the PNG announces %1×%2 pixels</source>
        <translation>o PNG declara %1×%2 pixels</translation>
    </message>
    <message>
        <source>the JPEG has no frame header</source>
        <translation>o JPEG não tem cabeçalho de quadro</translation>
    </message>
    <message>
        <source>the JPEG has a segment of length %1</source>
        <translation>o JPEG tem um segmento de tamanho %1</translation>
    </message>
    <message>
        <source>the JPEG announces %1×%2 pixels</source>
        <translation>o JPEG declara %1×%2 pixels</translation>
    </message>
    <message>
        <source>the WebP header is not valid</source>
        <translation>o cabeçalho WebP é inválido</translation>
    </message>
    <message>
        <source>not a PNG, JPEG or WebP picture</source>
        <translation>não é uma imagem PNG, JPEG nem WebP</translation>
    </message>
    <message>
        <source>the JPEG is damaged: %1</source>
        <translation>o JPEG está danificado: %1</translation>
    </message>
    <message>
        <source>the JPEG ends before the picture does</source>
        <translation>o JPEG termina antes da imagem</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>não é possível gravar %1</translation>
    </message>
    <message>
        <source>an animation is left as it is</source>
        <translation>animações ficam como estão</translation>
    </message>
    <message>
        <source>not enough memory for the picture</source>
        <translation>memória insuficiente para a imagem</translation>
    </message>
    <message>
        <source>the PNG ends inside a chunk</source>
        <translation>o PNG termina no meio de um bloco</translation>
    </message>
    <message>
        <source>the PNG ends before its last chunk</source>
        <translation>o PNG termina antes do último bloco</translation>
    </message>
    <message>
        <source>the PNG is damaged: %1</source>
        <translation>o PNG está danificado: %1</translation>
    </message>
    <message>
        <source>the PNG has %1 channels after expansion</source>
        <translation>o PNG tem %1 canais após a expansão</translation>
    </message>
    <message>
        <source>not enough memory for %1×%2 pixels</source>
        <translation>memória insuficiente para %1×%2 pixels</translation>
    </message>
    <message>
        <source>the WebP&apos;s header disagrees with itself</source>
        <translation>o cabeçalho do WebP se contradiz</translation>
    </message>
    <message>
        <source>the WebP ends before the picture does</source>
        <translation>o WebP termina antes da imagem</translation>
    </message>
    <message>
        <source>the WebP is damaged (libwebp status %1)</source>
        <translation>o WebP está danificado (status %1 da libwebp)</translation>
    </message>
    <message>
        <source>not enough memory for the file</source>
        <translation>memória insuficiente para o arquivo</translation>
    </message>
    <message>
        <source>the PNG ends inside its header</source>
        <translation>o PNG termina dentro do cabeçalho</translation>
    </message>
    <message>
        <source>the JPEG ends before its frame header</source>
        <translation>o JPEG termina antes do cabeçalho de quadro</translation>
    </message>
    <message>
        <source>the JPEG ends inside a segment</source>
        <translation>o JPEG termina dentro de um segmento</translation>
    </message>
    <message>
        <source>the JPEG ends inside its frame header</source>
        <translation>o JPEG termina dentro do cabeçalho de quadro</translation>
    </message>
    <message>
        <source>the WebP ends inside its header</source>
        <translation>o WebP termina dentro do cabeçalho</translation>
    </message>
    <message>
        <source>%1×%2 is more than %3 megapixels</source>
        <translation>%1×%2 passa de %3 megapixels</translation>
    </message>
    <message>
        <source>the JPEG&apos;s frame header disagrees with itself</source>
        <translation>o cabeçalho de quadro do JPEG se contradiz</translation>
    </message>
    <message>
        <source>a JPEG cannot keep every pixel: choose a lower quality or another type</source>
        <translation>um JPEG não consegue manter cada pixel: escolha uma qualidade menor ou outro tipo</translation>
    </message>
    <message>
        <source>the JPEG has more than %1 scans, more than any encoder writes</source>
        <translation>o JPEG tem mais de %1 varreduras, mais do que qualquer codificador escreve</translation>
    </message>
</context>
<context>
    <name>LocalEngine</name>
    <message>
        <source>Cannot write to %1: %2</source>
        <translation>Não é possível gravar em %1: %2</translation>
    </message>
    <message>
        <source>cannot reach %1 without going below Smallest</source>
        <translation>não é possível chegar a %1 sem ficar abaixo de “Menor”</translation>
    </message>
</context>
<context>
    <name>MyHomePage</name>
    <message>
        <source>Add your file here</source>
        <translation>Adicione seus arquivos aqui</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Adicionar arquivos</translation>
    </message>
    <message>
        <source>Opens a file chooser; shortcut %1</source>
        <translation>Abre um seletor de arquivos; atalho %1</translation>
    </message>
    <message numerus="yes">
        <source>%n task(s) saved %1KB</source>
        <translation>
            <numerusform>%n tarefa, %1 KB economizados</numerusform>
            <numerusform>%n tarefas, %1 KB economizados</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n compressions this month</source>
        <translation>
            <numerusform>%n compressão neste mês</numerusform>
            <numerusform>%n compressões neste mês</numerusform>
        </translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>Stops the files still running; finished outputs are kept. Shortcut %1</source>
        <translation>Para os arquivos em andamento; os resultados prontos são mantidos. Atalho %1</translation>
    </message>
    <message>
        <source>Retry failed</source>
        <translation>Repetir falhas</translation>
    </message>
    <message>
        <source>Runs the failed and stopped files again</source>
        <translation>Processa de novo os arquivos com falha e os interrompidos</translation>
    </message>
    <message>
        <source>Clear finished</source>
        <translation>Limpar concluídos</translation>
    </message>
    <message>
        <source>Removes the rows of files that have ended. Shortcut %1</source>
        <translation>Remove as linhas dos arquivos concluídos. Atalho %1</translation>
    </message>
    <message>
        <source>Open compress image folder</source>
        <translation>Abrir a pasta das imagens comprimidas</translation>
    </message>
    <message>
        <source>Setting path and apiKey</source>
        <translation>Configurar pasta de saída e chave de API</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Adicionar pasta</translation>
    </message>
    <message>
        <source>Drop images or folders</source>
        <translation>Solte imagens ou pastas</translation>
    </message>
    <message>
        <source>Folders are searched for PNG, JPEG and WebP images</source>
        <translation>As pastas são percorridas em busca de imagens PNG, JPEG e WebP</translation>
    </message>
    <message>
        <source>Watch a folder</source>
        <translation>Monitorar uma pasta</translation>
    </message>
    <message>
        <source>Watch a folder…</source>
        <translation>Monitorar uma pasta…</translation>
    </message>
    <message>
        <source>New and changed pictures in the folder are compressed as they arrive</source>
        <translation>Imagens novas e alteradas na pasta são comprimidas assim que chegam</translation>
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
        <translation>desligado</translation>
    </message>
    <message>
        <source>smallest of WebP and AVIF</source>
        <translation>o menor entre WebP e AVIF</translation>
    </message>
    <message>
        <source>%1 wide</source>
        <translation>%1 de largura</translation>
    </message>
    <message>
        <source>%1 high</source>
        <translation>%1 de altura</translation>
    </message>
    <message>
        <source>copyright</source>
        <translation>direitos autorais</translation>
    </message>
    <message>
        <source>creation date</source>
        <translation>data de criação</translation>
    </message>
    <message>
        <source>location</source>
        <translation>localização</translation>
    </message>
    <message>
        <source>keeps %1</source>
        <translation>mantém %1</translation>
    </message>
</context>
<context>
    <name>OutputPathRow</name>
    <message>
        <source>choose your output path</source>
        <translation>escolha sua pasta de saída</translation>
    </message>
    <message>
        <source>Output path</source>
        <translation>Pasta de saída</translation>
    </message>
    <message>
        <source>The folder outputs go to; Choose sets it</source>
        <translation>A pasta dos resultados; Escolher a define</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Escolher</translation>
    </message>
    <message>
        <source>Choose output folder</source>
        <translation>Escolher pasta de saída</translation>
    </message>
    <message>
        <source>Opens a folder chooser</source>
        <translation>Abre um seletor de pastas</translation>
    </message>
    <message>
        <source>Can&apos;t enter text, please choose a folder 
 or use default</source>
        <translation>Não é possível digitar aqui; escolha uma pasta
ou use a padrão</translation>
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
        <translation>Transferências simultâneas</translation>
    </message>
    <message>
        <source>Automatic, or a fixed number from %1 to %2</source>
        <translation>Automático, ou um número fixo de %1 a %2</translation>
    </message>
    <message>
        <source>Automatic follows how fast the service answers; or a fixed %1 to %2</source>
        <translation>Automático acompanha a rapidez do serviço; ou um número fixo de %1 a %2</translation>
    </message>
</context>
<context>
    <name>PictureChooser</name>
    <message>
        <source>Add Files</source>
        <translation>Adicionar arquivos</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Subir</translation>
    </message>
    <message>
        <source>Shows the folder above this one</source>
        <translation>Mostra a pasta acima desta</translation>
    </message>
    <message>
        <source>Folders and pictures</source>
        <translation>Pastas e imagens</translation>
    </message>
    <message>
        <source>No folders and no PNG, JPEG or WebP pictures here</source>
        <translation>Não há pastas nem imagens PNG, JPEG ou WebP aqui</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Selecionar tudo</translation>
    </message>
    <message>
        <source>Chosen: %1</source>
        <translation>Selecionadas: %1</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Adicionar</translation>
    </message>
</context>
<context>
    <name>PreserveBox</name>
    <message>
        <source>Keep metadata: %1</source>
        <translation>Manter metadados: %1</translation>
    </message>
</context>
<context>
    <name>QmlTaskController</name>
    <message>
        <source>Resume is off for this run</source>
        <translation>A retomada está desativada nesta sessão</translation>
    </message>
    <message numerus="yes">
        <source>%1 image</source>
        <translation>
            <numerusform>%1 imagem</numerusform>
            <numerusform>%1 imagens</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 images</source>
        <translation>
            <numerusform>%1 imagem</numerusform>
            <numerusform>%1 imagens</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 compression</source>
        <translation>
            <numerusform>%1 compressão</numerusform>
            <numerusform>%1 compressões</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 compressions</source>
        <translation>
            <numerusform>%1 compressão</numerusform>
            <numerusform>%1 compressões</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 × %2 = %3</source>
        <comment>images × compressions each = total</comment>
        <translation>%1 × %2 = %3</translation>
    </message>
    <message>
        <source>; %1 used this month</source>
        <translation>; %1 usadas neste mês</translation>
    </message>
    <message>
        <source>This batch takes the month past %1 compressions (%2 used + %3): a free account stops there</source>
        <translation>Com este lote o mês passa de %1 compressões (%2 usadas + %3): uma conta gratuita para aí</translation>
    </message>
    <message>
        <source>invalid image file</source>
        <translation>arquivo de imagem inválido</translation>
    </message>
    <message>
        <source>No images found in this folder</source>
        <translation>Nenhuma imagem encontrada nesta pasta</translation>
    </message>
    <message numerus="yes">
        <source>No images found in these %1 folders</source>
        <translation>
            <numerusform>Nenhuma imagem encontrada nesta pasta</numerusform>
            <numerusform>Nenhuma imagem encontrada nestas %1 pastas</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Quality</name>
    <message>
        <source>wants one of %1 or a number from %2 to %3, not &quot;%4&quot;</source>
        <translation>espera um de %1 ou um número de %2 a %3, não “%4”</translation>
    </message>
</context>
<context>
    <name>QualityRow</name>
    <message>
        <source>TinyPNG has one quality of its own: this applies only to pictures compressed on this computer.</source>
        <translation>O TinyPNG tem uma qualidade própria: isto vale apenas para imagens comprimidas neste computador.</translation>
    </message>
    <message>
        <source>Under Automatic, High and above are compressed on this computer.</source>
        <translation>Em Automático, Alta e acima são comprimidas neste computador.</translation>
    </message>
    <message>
        <source>Level of my own</source>
        <translation>Nível próprio</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualidade</translation>
    </message>
    <message>
        <source>How close to the original a picture compressed on this computer looks</source>
        <translation>O quanto uma imagem comprimida neste computador se parece com o original</translation>
    </message>
    <message>
        <source>Quality level</source>
        <translation>Nível de qualidade</translation>
    </message>
    <message>
        <source>From %1 (smallest files) to %2 (lossless)</source>
        <translation>De %1 (arquivos menores) a %2 (sem perdas)</translation>
    </message>
</context>
<context>
    <name>ResizeRow</name>
    <message>
        <source>width</source>
        <translation>largura</translation>
    </message>
    <message>
        <source>Resize width</source>
        <translation>Largura</translation>
    </message>
    <message>
        <source>height</source>
        <translation>altura</translation>
    </message>
    <message>
        <source>Resize height</source>
        <translation>Altura</translation>
    </message>
    <message>
        <source>Scale takes one side: a width or a height</source>
        <translation>Escalar usa um só lado: largura ou altura</translation>
    </message>
    <message>
        <source>This takes both a width and a height</source>
        <translation>Isto precisa de largura e altura</translation>
    </message>
</context>
<context>
    <name>ServiceCompressor</name>
    <message>
        <source>Cannot write to %1: %2</source>
        <translation>Não é possível gravar em %1: %2</translation>
    </message>
</context>
<context>
    <name>ServiceFailure</name>
    <message>
        <source>API key refused</source>
        <translation>Chave de API recusada</translation>
    </message>
    <message>
        <source>Monthly limit reached</source>
        <translation>Limite mensal atingido</translation>
    </message>
    <message>
        <source>Not a supported image</source>
        <translation>Imagem não suportada</translation>
    </message>
    <message>
        <source>Refused by the service (%1): %2</source>
        <translation>Recusado pelo serviço (%1): %2</translation>
    </message>
    <message>
        <source>Refused by the service (%1)</source>
        <translation>Recusado pelo serviço (%1)</translation>
    </message>
    <message>
        <source>Service error %1 after %2 tries</source>
        <translation>Erro do serviço %1 após %2 tentativas</translation>
    </message>
    <message>
        <source>Service error %1</source>
        <translation>Erro do serviço %1</translation>
    </message>
    <message>
        <source>No connection: %1</source>
        <translation>Sem conexão: %1</translation>
    </message>
    <message>
        <source>Unreadable answer from the service: %1</source>
        <translation>Resposta ilegível do serviço: %1</translation>
    </message>
    <message>
        <source>Download cut off</source>
        <translation>Download interrompido</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Interrompido</translation>
    </message>
    <message>
        <source>The service sent no image: status %1</source>
        <translation>O serviço não enviou imagem: status %1</translation>
    </message>
    <message>
        <source>The service sent no image: 0 bytes</source>
        <translation>O serviço não enviou imagem: 0 bytes</translation>
    </message>
    <message>
        <source>The service sent no image: no Content-Type</source>
        <translation>O serviço não enviou imagem: sem Content-Type</translation>
    </message>
    <message>
        <source>The service sent no image: %1</source>
        <translation>O serviço não enviou imagem: %1</translation>
    </message>
    <message>
        <source>The service sent %1 of %2 bytes</source>
        <translation>O serviço enviou %1 de %2 bytes</translation>
    </message>
    <message>
        <source>The service sent %1 bytes, not the %2 it announced</source>
        <translation>O serviço enviou %1 bytes, e não os %2 anunciados</translation>
    </message>
    <message>
        <source>The service sent no image: the bytes are not %1</source>
        <translation>O serviço não enviou imagem: os dados não são uma imagem %1</translation>
    </message>
    <message>
        <source>The service sent no image</source>
        <translation>O serviço não enviou imagem</translation>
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
        <translation>precisa de um entre %1, não &quot;%2&quot;</translation>
    </message>
    <message>
        <source>API Key:</source>
        <translation>Chave de API:</translation>
    </message>
    <message>
        <source>Output Path:</source>
        <translation>Pasta de saída:</translation>
    </message>
    <message>
        <source>Save outputs:</source>
        <translation>Salvar:</translation>
    </message>
    <message>
        <source>Suffix:</source>
        <translation>Sufixo:</translation>
    </message>
    <message>
        <source>wants a text to add to each name</source>
        <translation>espera um texto a acrescentar a cada nome</translation>
    </message>
    <message>
        <source>cannot contain &quot;/&quot;</source>
        <translation>não pode conter &quot;/&quot;</translation>
    </message>
    <message>
        <source>Keep file dates</source>
        <translation>Manter as datas dos arquivos</translation>
    </message>
    <message>
        <source>Convert to:</source>
        <translation>Converter para:</translation>
    </message>
    <message>
        <source>Background:</source>
        <translation>Fundo:</translation>
    </message>
    <message>
        <source>wants #rgb, #rrggbb, white or black</source>
        <translation>espera #rgb, #rrggbb, white ou black</translation>
    </message>
    <message>
        <source>Resize:</source>
        <translation>Redimensionar:</translation>
    </message>
    <message>
        <source>Keep metadata:</source>
        <translation>Metadados:</translation>
    </message>
    <message>
        <source>Compress with:</source>
        <translation>Comprimir com:</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>Qualidade:</translation>
    </message>
    <message>
        <source>Size limit:</source>
        <translation>Tamanho máximo:</translation>
    </message>
    <message>
        <source>wants a size such as 500KB or 2MB, not &quot;%1&quot;</source>
        <translation>espera um tamanho como 500KB ou 2MB, não &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Parallel transfers:</source>
        <translation>Transferências:</translation>
    </message>
    <message>
        <source>wants %1 or a whole number from %2 to %3</source>
        <translation>espera %1 ou um número inteiro de %2 a %3</translation>
    </message>
    <message>
        <source>Appearance:</source>
        <translation>Aparência:</translation>
    </message>
    <message>
        <source>Watched folders:</source>
        <translation>Pastas monitoradas:</translation>
    </message>
</context>
<context>
    <name>SettingChoices</name>
    <message>
        <source>Output folder</source>
        <translation>Pasta de saída</translation>
    </message>
    <message>
        <source>Output folder, keep sub-folders</source>
        <translation>Pasta de saída, com subpastas</translation>
    </message>
    <message>
        <source>Next to the originals</source>
        <translation>Ao lado dos originais</translation>
    </message>
    <message>
        <source>Replace originals (originals go to the Trash)</source>
        <translation>Substituir originais (vão para a Lixeira)</translation>
    </message>
    <message>
        <source>Keep the format</source>
        <translation>Manter o formato</translation>
    </message>
    <message>
        <source>Smallest of WebP and AVIF</source>
        <translation>O menor entre WebP e AVIF</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desligado</translation>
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
        <translation>Preencher</translation>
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
        <translation>Escuro</translation>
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
        <translation>Este computador</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>Direitos autorais</translation>
    </message>
    <message>
        <source>Creation date</source>
        <translation>Data de criação</translation>
    </message>
    <message>
        <source>Location (JPEG)</source>
        <translation>Localização (JPEG)</translation>
    </message>
    <message>
        <source>Smallest</source>
        <translation>Menor</translation>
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
        <translation>Sem perdas</translation>
    </message>
</context>
<context>
    <name>SettingSheet</name>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>Close settings</source>
        <translation>Fechar as configurações</translation>
    </message>
    <message>
        <source>More settings below ▾</source>
        <translation>Mais configurações abaixo ▾</translation>
    </message>
</context>
<context>
    <name>SettingsBridge</name>
    <message numerus="yes">
        <source> (%n compressions this month)</source>
        <translation>
            <numerusform> (%n compressão neste mês)</numerusform>
            <numerusform> (%n compressões neste mês)</numerusform>
        </translation>
    </message>
    <message>
        <source>Key valid</source>
        <translation>Chave válida</translation>
    </message>
    <message>
        <source>Key valid, monthly limit reached</source>
        <translation>Chave válida, limite mensal atingido</translation>
    </message>
    <message>
        <source>Checking the key…</source>
        <translation>Verificando a chave…</translation>
    </message>
    <message>
        <source>Wrong key: TinyPNG does not know it. Copy it again from your TinyPNG account.</source>
        <translation>Chave errada: o TinyPNG não a conhece. Copie-a de novo da sua conta TinyPNG.</translation>
    </message>
    <message>
        <source>Not checked: TinyPNG cannot be reached (no network?). It is checked again with the first upload.</source>
        <translation>Não verificada: o TinyPNG não pode ser alcançado (sem rede?). Ela será verificada no primeiro envio.</translation>
    </message>
    <message>
        <source>Not checked: TinyPNG gave no clear answer. It is checked again with the first upload.</source>
        <translation>Não verificada: o TinyPNG não deu uma resposta clara. Ela será verificada no primeiro envio.</translation>
    </message>
    <message>
        <source>No keyring is available: the key is kept until quillby closes</source>
        <translation>Nenhum chaveiro disponível: a chave fica guardada até o quillby fechar</translation>
    </message>
    <message>
        <source>No keyring is available: your API key stays unprotected in quillby&apos;s settings file</source>
        <translation>Nenhum chaveiro disponível: sua chave de API continua desprotegida no arquivo de configurações do quillby</translation>
    </message>
</context>
<context>
    <name>SizeLimitRow</name>
    <message>
        <source>no limit</source>
        <translation>sem limite</translation>
    </message>
    <message>
        <source>Size limit</source>
        <translation>Tamanho máximo</translation>
    </message>
    <message>
        <source>The most an output compressed on this computer may take, such as 500 KB; empty for no limit</source>
        <translation>O máximo que um resultado comprimido neste computador pode ocupar, como 500 KB; vazio para sem limite</translation>
    </message>
    <message>
        <source>Write a size such as 500 KB or 2 MB, or leave it empty for no limit</source>
        <translation>Digite um tamanho como 500 KB ou 2 MB, ou deixe vazio para sem limite</translation>
    </message>
    <message>
        <source>On this computer only</source>
        <translation>Apenas neste computador</translation>
    </message>
</context>
<context>
    <name>SplitHandle</name>
    <message>
        <source>Split between original and compressed</source>
        <translation>Divisão entre original e comprimida</translation>
    </message>
    <message>
        <source>Drag left or right; keys 1, 2 and 3 put it at the left edge, the middle or the right edge.</source>
        <translation>Arraste para a esquerda ou a direita; as teclas 1, 2 e 3 a levam à borda esquerda, ao meio ou à borda direita.</translation>
    </message>
</context>
<context>
    <name>TaskList</name>
    <message>
        <source>Tasks</source>
        <translation>Tarefas</translation>
    </message>
    <message>
        <source>Up and Down move between the files; Enter on a compressed one shows it beside its original</source>
        <translation>Para cima e Para baixo passam de um arquivo a outro; Enter em um comprimido o mostra ao lado do original</translation>
    </message>
</context>
<context>
    <name>TaskPipeline</name>
    <message>
        <source>Cannot move the original to the Trash: %1</source>
        <translation>Não é possível mover o original para a Lixeira: %1</translation>
    </message>
    <message>
        <source>The earlier output %1 changed while it was copied</source>
        <translation>O resultado anterior %1 mudou durante a cópia</translation>
    </message>
    <message>
        <source>Cannot copy %1: %2</source>
        <translation>Não é possível copiar %1: %2</translation>
    </message>
    <message>
        <source>Cannot write to %1: %2</source>
        <translation>Não é possível gravar em %1: %2</translation>
    </message>
    <message>
        <source>No output folder chosen</source>
        <translation>Nenhuma pasta de saída escolhida</translation>
    </message>
    <message>
        <source>Cannot create the output folder %1</source>
        <translation>Não é possível criar a pasta de saída %1</translation>
    </message>
    <message>
        <source>Cannot create the folder %1</source>
        <translation>Não é possível criar a pasta %1</translation>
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
        <translation>falha no envio</translation>
    </message>
    <message>
        <source>downloading</source>
        <translation>baixando</translation>
    </message>
    <message>
        <source>downloadFail</source>
        <translation>falha no download</translation>
    </message>
    <message>
        <source>success</source>
        <translation>pronto</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>ignorado</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>cancelado</translation>
    </message>
    <message>
        <source>Processing</source>
        <translation>Processando</translation>
    </message>
    <message>
        <source>uploading, retry %1 of %2</source>
        <translation>enviando, tentativa %1 de %2</translation>
    </message>
    <message>
        <source>downloading, retry %1 of %2</source>
        <translation>baixando, tentativa %1 de %2</translation>
    </message>
    <message>
        <source>downloading %1KB</source>
        <translation>baixando %1 KB</translation>
    </message>
    <message>
        <source>downloading %1%</source>
        <translation>baixando %1%</translation>
    </message>
    <message>
        <source>Already compressed</source>
        <translation>Já comprimido</translation>
    </message>
    <message>
        <source>Copied from an earlier output</source>
        <translation>Copiado de um resultado anterior</translation>
    </message>
    <message>
        <source>, retry %1 of %2</source>
        <translation>, tentativa %1 de %2</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>aguardando</translation>
    </message>
    <message>
        <source>, %1 received</source>
        <translation>, %1 recebidos</translation>
    </message>
    <message>
        <source>, %1 percent</source>
        <translation>, %1 por cento</translation>
    </message>
    <message>
        <source>compressed</source>
        <translation>comprimido</translation>
    </message>
    <message>
        <source>, larger by %1, %2 percent</source>
        <translation>, %1 maior, %2 por cento</translation>
    </message>
    <message>
        <source>, saved %1, %2 percent</source>
        <translation>, economizados %1, %2 por cento</translation>
    </message>
    <message>
        <source>already compressed</source>
        <translation>já comprimido</translation>
    </message>
    <message>
        <source>upload failed</source>
        <translation>falha no envio</translation>
    </message>
    <message>
        <source>download failed</source>
        <translation>falha no download</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>interrompido</translation>
    </message>
    <message>
        <source>This computer</source>
        <translation>Este computador</translation>
    </message>
    <message>
        <source>TinyPNG</source>
        <translation>TinyPNG</translation>
    </message>
    <message>
        <source>already as small as it gets</source>
        <translation>já está o menor possível</translation>
    </message>
    <message>
        <source>Compressing on this computer</source>
        <translation>Comprimindo neste computador</translation>
    </message>
    <message>
        <source>compressing on this computer</source>
        <translation>comprimindo neste computador</translation>
    </message>
    <message>
        <source>failed on this computer</source>
        <translation>falha neste computador</translation>
    </message>
    <message>
        <source>Quality %1</source>
        <translation>Qualidade %1</translation>
    </message>
    <message>
        <source>Smallest</source>
        <translation>Menor</translation>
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
        <translation>Sem perdas</translation>
    </message>
    <message>
        <source>%1, Butteraugli %2</source>
        <extracomment>Butteraugli is the name of the perceptual measure; lower is closer to the original.</extracomment>
        <translation>%1, Butteraugli %2</translation>
    </message>
    <message>
        <source>Failed on this computer</source>
        <translation>Falhou neste computador</translation>
    </message>
    <message>
        <source>%1, every pixel kept</source>
        <translation>%1, cada pixel mantido</translation>
    </message>
</context>
<context>
    <name>TinyImageInfoController</name>
    <message>
        <source>Settings unavailable: %1</source>
        <translation>Configurações indisponíveis: %1</translation>
    </message>
    <message>
        <source>Already compressed</source>
        <translation>Já comprimido</translation>
    </message>
</context>
<context>
    <name>TinyServiceClient</name>
    <message>
        <source>No API key</source>
        <translation>Sem chave de API</translation>
    </message>
    <message>
        <source>Invalid API host &quot;%1&quot;</source>
        <translation>Servidor de API inválido &quot;%1&quot;</translation>
    </message>
    <message>
        <source>The service gave no output to fetch</source>
        <translation>O serviço não informou nenhum resultado para baixar</translation>
    </message>
    <message>
        <source>The service gave an unusable output address</source>
        <translation>O serviço informou um endereço de resultado inutilizável</translation>
    </message>
    <message>
        <source>The service gave an output address that is not https</source>
        <translation>O serviço informou um endereço de resultado sem https</translation>
    </message>
    <message>
        <source>The service gave an unusable output type</source>
        <translation>O serviço informou um tipo de resultado inutilizável</translation>
    </message>
    <message>
        <source>Output on an unexpected host</source>
        <translation>Resultado em um servidor inesperado</translation>
    </message>
</context>
<context>
    <name>WatchedFolderModel</name>
    <message>
        <source>Only local folders can be watched</source>
        <translation>Só é possível monitorar pastas locais</translation>
    </message>
    <message>
        <source>Watching %1</source>
        <translation>Monitorando %1</translation>
    </message>
    <message>
        <source>%1 is watched already</source>
        <translation>%1 já está sendo monitorada</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 não é uma pasta</translation>
    </message>
    <message>
        <source>Please choose your output path</source>
        <translation>Escolha sua pasta de saída</translation>
    </message>
    <message>
        <source>The settings cannot be read</source>
        <translation>Não é possível ler as configurações</translation>
    </message>
    <message>
        <source>Outputs to %1</source>
        <translation>Resultados em %1</translation>
    </message>
    <message>
        <source>Outputs to %1, keeping sub-folders</source>
        <translation>Resultados em %1, com subpastas</translation>
    </message>
    <message>
        <source>Outputs next to the originals, named with %1</source>
        <translation>Resultados ao lado dos originais, com o sufixo %1</translation>
    </message>
    <message>
        <source>Replaces the originals (they go to the Trash)</source>
        <translation>Substitui os originais (eles vão para a Lixeira)</translation>
    </message>
    <message>
        <source>Looking through the folder…</source>
        <translation>Examinando a pasta…</translation>
    </message>
    <message>
        <source>Watching</source>
        <translation>Monitorando</translation>
    </message>
    <message>
        <source>Folder missing: watching resumes when it is back</source>
        <translation>Pasta ausente: o monitoramento continua quando ela voltar</translation>
    </message>
    <message>
        <source>Cannot watch: %1</source>
        <translation>Não é possível monitorar: %1</translation>
    </message>
</context>
<context>
    <name>WatchedFoldersRow</name>
    <message>
        <source>Watch a folder…</source>
        <translation>Monitorar uma pasta…</translation>
    </message>
    <message>
        <source>Watch a folder</source>
        <translation>Monitorar uma pasta</translation>
    </message>
    <message>
        <source>New and changed pictures in the folder are compressed as they arrive</source>
        <translation>Imagens novas e alteradas na pasta são comprimidas assim que chegam</translation>
    </message>
    <message>
        <source>None yet</source>
        <translation>Nenhuma ainda</translation>
    </message>
    <message>
        <source>Stop watching</source>
        <translation>Parar de monitorar</translation>
    </message>
    <message>
        <source>Stop watching %1</source>
        <translation>Parar de monitorar %1</translation>
    </message>
</context>
<context>
    <name>ZoomBar</name>
    <message>
        <source>Zoom out (−)</source>
        <translation>Diminuir zoom (−)</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Diminuir zoom</translation>
    </message>
    <message>
        <source>Zoom in (+)</source>
        <translation>Aumentar zoom (+)</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Aumentar zoom</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Ajustar</translation>
    </message>
    <message>
        <source>One image pixel per screen pixel (0)</source>
        <translation>Um pixel da imagem por pixel da tela (0)</translation>
    </message>
    <message>
        <source>The whole image (F)</source>
        <translation>A imagem inteira (F)</translation>
    </message>
    <message>
        <source>Show at 1:1</source>
        <translation>Mostrar em 1:1</translation>
    </message>
    <message>
        <source>Fit to the window</source>
        <translation>Ajustar à janela</translation>
    </message>
    <message>
        <source>F fits the image, 0 shows it at 1:1</source>
        <translation>F ajusta a imagem, 0 a mostra em 1:1</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Try &apos;quillby-cli --help&apos;.</source>
        <translation>Tente &quot;quillby-cli --help&quot;.</translation>
    </message>
</context>
</TS>
