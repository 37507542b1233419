<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ApiKeyRow</name>
    <message>
        <source>paste your tinyPng api key in here</source>
        <translation>在此粘贴您的 TinyPNG API 密钥</translation>
    </message>
    <message>
        <source>API key</source>
        <translation>API 密钥</translation>
    </message>
    <message>
        <source>API key: your TinyPNG API key, stored in the system keychain</source>
        <translation>API 密钥：您的 TinyPNG API 密钥，保存在系统密钥环中</translation>
    </message>
    <message>
        <source>Get your API key</source>
        <translation>获取 API 密钥</translation>
    </message>
    <message>
        <source>Opens the TinyPNG developer page in the web browser</source>
        <translation>在浏览器中打开 TinyPNG 开发者页面</translation>
    </message>
    <message>
        <source>Compress on this computer</source>
        <translation>在本机压缩</translation>
    </message>
    <message>
        <source>Compresses the files without a key, on this computer, from now on</source>
        <translation>从现在起在本机压缩文件，无需密钥</translation>
    </message>
    <message>
        <source>No key? Your pictures can be compressed on this computer instead: nothing is uploaded and no account is needed. &quot;Compress with:&quot; below changes it back.</source>
        <translation>没有密钥？图片可以改为在本机压缩：不会上传任何内容，也不需要账户。下方的“压缩方式：”可以改回。</translation>
    </message>
</context>
<context>
    <name>AppShortcuts</name>
    <message>
        <source>%1 (%2)</source>
        <comment>a text and its shortcut</comment>
        <translation>%1（%2）</translation>
    </message>
</context>
<context>
    <name>BatchNotifier</name>
    <message>
        <source>Open folder</source>
        <translation>打开文件夹</translation>
    </message>
    <message numerus="yes">
        <source>Saved %1 on %2 image</source>
        <translation>
            <numerusform>%2 张图片共节省 %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Saved %1 on %2 images</source>
        <translation>
            <numerusform>%2 张图片共节省 %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Compressed %1 image</source>
        <translation>
            <numerusform>已压缩 %1 张图片</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Compressed %1 images</source>
        <translation>
            <numerusform>已压缩 %1 张图片</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 image failed</source>
        <translation>
            <numerusform>%1 张图片失败</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 images failed</source>
        <translation>
            <numerusform>%1 张图片失败</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 image was already compressed</source>
        <translation>
            <numerusform>%1 张图片此前已压缩</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 images were already compressed</source>
        <translation>
            <numerusform>%1 张图片此前已压缩</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 image was stopped</source>
        <translation>
            <numerusform>%1 张图片已停止</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 images were stopped</source>
        <translation>
            <numerusform>%1 张图片已停止</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 failed</source>
        <translation>
            <numerusform>%1 张失败</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 already compressed</source>
        <translation>
            <numerusform>%1 张此前已压缩</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 stopped</source>
        <translation>
            <numerusform>%1 张已停止</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n compressed on this computer</source>
        <translation>
            <numerusform>%n 张已在本机压缩</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>BatchProgress</name>
    <message>
        <source>%1 of %2</source>
        <comment>files ended of the batch&apos;s</comment>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>%1 · %2 left</source>
        <comment>the count, then the time the rest should take</comment>
        <translation>%1 · 剩余 %2</translation>
    </message>
</context>
<context>
    <name>BottomSettingView</name>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Output folder</source>
        <translation>输出文件夹</translation>
    </message>
    <message>
        <source>Suffix</source>
        <translation>后缀</translation>
    </message>
    <message>
        <source>Added to the name of an output saved next to its original</source>
        <translation>保存在原文件旁的输出会在文件名后加上此后缀</translation>
    </message>
    <message>
        <source>Each output takes its original&apos;s modified time</source>
        <translation>每个输出采用其原始文件的修改时间</translation>
    </message>
    <message>
        <source>Background colour for JPEG</source>
        <translation>JPEG 背景颜色</translation>
    </message>
    <message>
        <source>Automatic uses TinyPNG when a key is stored, and this computer when none is, when the month is used up or when the service cannot be reached</source>
        <translation>“自动”在已保存密钥时使用 TinyPNG；没有密钥、已达到每月限额或无法连接服务时使用本机</translation>
    </message>
</context>
<context>
    <name>CliBatch</name>
    <message>
        <source>there is no data folder for its index</source>
        <translation>没有可存放索引的数据文件夹</translation>
    </message>
    <message>
        <source>another quillby kept its index busy</source>
        <translation>另一个 quillby 正在占用索引</translation>
    </message>
    <message>
        <source>the disk with its index is full</source>
        <translation>索引所在的磁盘已满</translation>
    </message>
    <message>
        <source>its index cannot be written</source>
        <translation>无法写入索引</translation>
    </message>
    <message>
        <source>its index was written by a newer quillby</source>
        <translation>索引由更新版本的 quillby 写入</translation>
    </message>
    <message>
        <source>its index file is not quillby&apos;s</source>
        <translation>索引文件不属于 quillby</translation>
    </message>
    <message>
        <source>its index cannot be used</source>
        <translation>索引无法使用</translation>
    </message>
    <message>
        <source>uploads stopped: %1</source>
        <translation>上传已停止：%1</translation>
    </message>
    <message>
        <source>resume is off for this run: %1</source>
        <translation>本次运行无法续传：%1</translation>
    </message>
    <message>
        <source>the watch ends: without its index it would compress its own outputs again</source>
        <translation>监视结束：没有索引会再次压缩自己的输出</translation>
    </message>
    <message>
        <source>: not a folder (--watch watches folders)</source>
        <translation>：不是文件夹（--watch 监视的是文件夹）</translation>
    </message>
    <message>
        <source>: no such folder</source>
        <translation>：文件夹不存在</translation>
    </message>
    <message>
        <source>: no such file or folder</source>
        <translation>：文件或文件夹不存在</translation>
    </message>
    <message>
        <source>no API key: set QUILLBY_API_KEY or save a key in quillby&apos;s settings</source>
        <translation>没有 API 密钥：请设置 QUILLBY_API_KEY，或在 quillby 的设置中保存密钥</translation>
    </message>
    <message>
        <source>no output folder: give --output DIR or choose one in quillby</source>
        <translation>没有输出文件夹：请指定 --output 目录，或在 quillby 中选择一个</translation>
    </message>
    <message>
        <source>cannot read the settings: %1</source>
        <translation>无法读取设置：%1</translation>
    </message>
    <message>
        <source>invalid image file</source>
        <translation>无效的图片文件</translation>
    </message>
    <message>
        <source>%1 and %2 are saved with different output places: watch them in separate runs, or give -o, --suffix or --replace</source>
        <translation>%1 和 %2 保存的输出位置不同：请分开运行监视，或指定 -o、--suffix 或 --replace</translation>
    </message>
    <message>
        <source>: gone; waiting for it to come back</source>
        <translation>：已消失；等待其重新出现</translation>
    </message>
    <message>
        <source>watching %1 again</source>
        <translation>重新开始监视 %1</translation>
    </message>
    <message>
        <source>watching %1</source>
        <translation>正在监视 %1</translation>
    </message>
    <message>
        <source>no API key: compressing on this computer (--engine tinypng to use the service)</source>
        <translation>没有 API 密钥：在本机压缩（使用 --engine tinypng 可改用该服务）</translation>
    </message>
    <message>
        <source>its index is damaged and open in another program, so it is left as it is</source>
        <translation>索引已损坏且正被另一个程序打开，因此保持原样</translation>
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
        <translation>通过 TinyPNG Web API 压缩 PNG、JPEG 和 WebP 文件。
路径可以是图片文件或文件夹（会在其中查找图片）。API 密钥取自已设置的
QUILLBY_API_KEY，否则取自 quillby 中保存的密钥。
使用 --watch 时，路径为文件夹：启动时压缩其中的图片，之后每当有新的或修改过的
图片到达即压缩，直到运行被停止（Ctrl-C、SIGTERM）。命令行给出的存放选项优先；
否则，quillby 中保存的监视文件夹按其设置存放，其他文件夹按已保存的设置存放。</translation>
    </message>
    <message>
        <source>Where outputs go (default: the stored output folder).</source>
        <translation>输出位置（默认：已保存的输出文件夹）。</translation>
    </message>
    <message>
        <source>Write next to each original with this suffix instead.</source>
        <translation>改为以此后缀写在每个原文件旁边。</translation>
    </message>
    <message>
        <source>Replace the originals; they go to the Trash.</source>
        <translation>替换原文件；原文件移入回收站。</translation>
    </message>
    <message>
        <source>Compress every file, even one compressed before.</source>
        <translation>压缩所有文件，包括此前压缩过的。</translation>
    </message>
    <message>
        <source>Parallel transfers: auto (follows how the service copes) or 1 to 32 (default: the stored setting, else auto).</source>
        <translation>并行传输数：auto（随服务负载调整）或 1 到 32（默认：已保存的设置，否则为 auto）。</translation>
    </message>
    <message>
        <source>Convert to webp, avif, png, jpeg, or the smallest of WebP and AVIF (each costs one more compression).</source>
        <translation>转换为 webp、avif、png、jpeg，或 WebP 与 AVIF 中较小者（每项多消耗一次压缩）。</translation>
    </message>
    <message>
        <source>Behind transparent pixels when converting to JPEG: #rrggbb, white or black (default #ffffff).</source>
        <translation>转换为 JPEG 时透明像素的背景：#rrggbb、white 或 black（默认 #ffffff）。</translation>
    </message>
    <message>
        <source>scale:W, scale:xH, fit:WxH, cover:WxH or thumb:WxH (each costs one more compression; never scales up).</source>
        <translation>scale:宽、scale:x高、fit:宽x高、cover:宽x高 或 thumb:宽x高（多消耗一次压缩；从不放大）。</translation>
    </message>
    <message>
        <source>Keep metadata: any of copyright,creation,location.</source>
        <translation>保留元数据：copyright、creation、location 中的任意几项（以逗号分隔）。</translation>
    </message>
    <message>
        <source>Keep running and compress each picture that arrives in the folders, once it is whole.</source>
        <translation>持续运行，文件夹中每张图片完整到达后即压缩。</translation>
    </message>
    <message>
        <source>One JSON object per file on stdout, nothing else there.</source>
        <translation>在 stdout 上每个文件输出一个 JSON 对象，不输出其他内容。</translation>
    </message>
    <message>
        <source>No progress, only errors.</source>
        <translation>不显示进度，只显示错误。</translation>
    </message>
    <message>
        <source>Also the developer console lines, on stderr.</source>
        <translation>同时在 stderr 上输出开发者控制台信息。</translation>
    </message>
    <message>
        <source>Show this help.</source>
        <translation>显示此帮助。</translation>
    </message>
    <message>
        <source>Show the version.</source>
        <translation>显示版本。</translation>
    </message>
    <message>
        <source>Image files or folders.</source>
        <translation>图片文件或文件夹。</translation>
    </message>
    <message>
        <source>Usage: quillby-cli [options] PATH...
       quillby-cli --watch [options] FOLDER...</source>
        <translation>用法：quillby-cli [选项] 路径...
      quillby-cli --watch [选项] 文件夹...</translation>
    </message>
    <message>
        <source>--%1 given more than once</source>
        <translation>--%1 被指定了多次</translation>
    </message>
    <message>
        <source>--output wants a folder</source>
        <translation>--output 需要一个文件夹</translation>
    </message>
    <message>
        <source>--force cannot be used with --watch</source>
        <translation>--force 不能与 --watch 同时使用</translation>
    </message>
    <message>
        <source>--output and --suffix cannot be used together</source>
        <translation>--output 和 --suffix 不能同时使用</translation>
    </message>
    <message>
        <source>--replace cannot be used with --%1</source>
        <translation>--replace 不能与 --%1 同时使用</translation>
    </message>
    <message>
        <source>--quiet and --verbose cannot be used together</source>
        <translation>--quiet 和 --verbose 不能同时使用</translation>
    </message>
    <message>
        <source>no PATH given</source>
        <translation>未指定路径</translation>
    </message>
    <message>
        <source>Compress with: auto (TinyPNG when a key is stored, else this computer; this computer when the month is used up or the service is out of reach), tinypng or local (default: the stored setting, else auto).</source>
        <translation>压缩方式：auto（已保存密钥时用 TinyPNG，否则用本机；本月额度用完或无法连接服务时用本机）、tinypng 或 local（默认：已保存的设置，否则为 auto）。</translation>
    </message>
    <message>
        <source>On this computer, refuse pictures of more than N megapixels (default %1).</source>
        <translation>在本机压缩时，拒绝超过 N 百万像素的图片（默认 %1）。</translation>
    </message>
    <message>
        <source>--pixel-limit wants a whole number of megapixels from 1 to 10000</source>
        <translation>--pixel-limit 需要 1 到 10000 之间的整数（单位：百万像素）</translation>
    </message>
    <message>
        <source>Give each output its original&apos;s modified time (default: the stored setting, else on).</source>
        <translation>让每个输出采用其原始文件的修改时间（默认：已保存的设置，否则开启）。</translation>
    </message>
    <message>
        <source>Date each output when it is made.</source>
        <translation>将每个输出的日期设为其生成的时间。</translation>
    </message>
    <message>
        <source>%1 and %2 cannot be used together</source>
        <translation>%1 和 %2 不能同时使用</translation>
    </message>
    <message>
        <source>On this computer: smallest, balanced, high, lossless or a level from 1 to 100 (default: the stored setting, else balanced). Under auto, high and above are made on this computer.</source>
        <translation>在本机：smallest、balanced、high、lossless 或 1 到 100 的级别（默认：已保存的设置，否则 balanced）。在 auto 下，high 及以上在本机完成。</translation>
    </message>
    <message>
        <source>On this computer, the highest quality whose output fits in SIZE (500KB, 2MB); a picture that cannot fit even at smallest fails (default: the stored setting, else no limit).</source>
        <translation>在本机，输出能放进 SIZE（500KB、2MB）的最高质量；即使 smallest 也放不下的图片会失败（默认：已保存的设置，否则不限）。</translation>
    </message>
</context>
<context>
    <name>CliReporter</name>
    <message numerus="yes">
        <source>%1 compressed</source>
        <translation>
            <numerusform>%1 个已压缩</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 skipped</source>
        <translation>
            <numerusform>%1 个已跳过</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 failed</source>
        <translation>
            <numerusform>%1 张失败</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 cancelled</source>
        <translation>
            <numerusform>%1 个已取消</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 file</source>
        <translation>
            <numerusform>%1 个文件</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 files</source>
        <translation>
            <numerusform>%1 个文件</numerusform>
        </translation>
    </message>
    <message>
        <source>: %1</source>
        <comment>the counts after the files</comment>
        <translation>：%1</translation>
    </message>
    <message>
        <source>; saved %1 of %2 (%3%)</source>
        <translation>；%2 中节省 %1（%3%）</translation>
    </message>
    <message>
        <source> in %1 s</source>
        <translation>，用时 %1 秒</translation>
    </message>
    <message>
        <source>; interrupted</source>
        <translation>；已中断</translation>
    </message>
    <message>
        <source>; uploads stopped: %1</source>
        <translation>；上传已停止：%1</translation>
    </message>
    <message>
        <source>: %1 -&gt; %2, saved %3 (%4%)</source>
        <translation>：%1 -&gt; %2，节省 %3（%4%）</translation>
    </message>
    <message>
        <source> (copied from an earlier output)</source>
        <translation>（复制自之前的输出）</translation>
    </message>
    <message>
        <source>: already compressed</source>
        <translation>：此前已压缩</translation>
    </message>
    <message>
        <source>: cancelled</source>
        <translation>：已取消</translation>
    </message>
    <message>
        <source>download failed</source>
        <translation>下载失败</translation>
    </message>
    <message>
        <source>upload failed</source>
        <translation>上传失败</translation>
    </message>
    <message>
        <source>-- files/s</source>
        <translation>-- 个文件/秒</translation>
    </message>
    <message>
        <source>--:-- left</source>
        <translation>剩余 --:--</translation>
    </message>
    <message>
        <source>%1 files/s</source>
        <translation>%1 个文件/秒</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>剩余 %1</translation>
    </message>
    <message>
        <source> %1/%2 files  saved %3  %4  %5</source>
        <translation> %1/%2 个文件  节省 %3  %4  %5</translation>
    </message>
    <message>
        <source>%1: the rest is compressed on this computer</source>
        <translation>%1：其余文件在本机压缩</translation>
    </message>
    <message>
        <source>; moved to this computer: %1</source>
        <translation>；已改用本机：%1</translation>
    </message>
    <message>
        <source> (this computer)</source>
        <translation>（本机）</translation>
    </message>
    <message>
        <source> (TinyPNG)</source>
        <translation>（TinyPNG）</translation>
    </message>
    <message>
        <source> (already as small as it gets)</source>
        <translation>（已无法更小）</translation>
    </message>
    <message>
        <source>failed on this computer</source>
        <translation>在本机压缩失败</translation>
    </message>
</context>
<context>
    <name>CompareHeader</name>
    <message>
        <source>%1 × %2 px</source>
        <translation>%1 × %2 像素</translation>
    </message>
    <message>
        <source>Same size</source>
        <translation>大小相同</translation>
    </message>
    <message>
        <source>%1% smaller</source>
        <translation>缩小 %1%</translation>
    </message>
    <message>
        <source>%1% larger</source>
        <translation>增大 %1%</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Close the comparison</source>
        <translation>关闭对比</translation>
    </message>
    <message>
        <source>Back to the task list; Escape does the same</source>
        <translation>返回任务列表；按 Esc 效果相同</translation>
    </message>
    <message>
        <source>ORIGINAL</source>
        <translation>原图</translation>
    </message>
    <message>
        <source>COMPRESSED</source>
        <translation>压缩后</translation>
    </message>
</context>
<context>
    <name>CompareSide</name>
    <message>
        <source>Cannot show this image</source>
        <translation>无法显示此图片</translation>
    </message>
</context>
<context>
    <name>CompareStage</name>
    <message>
        <source>Original and compressed image</source>
        <translation>原图与压缩后的图片</translation>
    </message>
    <message>
        <source>Drag to pan, scroll or pinch to zoom. F fits, 0 shows 1:1, 1, 2 and 3 move the split to the left, middle or right.</source>
        <translation>拖动以平移，滚动或双指缩放。F 适应窗口，0 按 1:1 显示，1、2、3 将分割线移到左侧、中间或右侧。</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>原图</translation>
    </message>
    <message>
        <source>Compressed</source>
        <translation>压缩后</translation>
    </message>
</context>
<context>
    <name>CompareView</name>
    <message>
        <source>Compare %1 with its compressed output</source>
        <translation>将 %1 与其压缩结果对比</translation>
    </message>
</context>
<context>
    <name>EngineChoice</name>
    <message>
        <source>wants one of %1, not &quot;%2&quot;</source>
        <translation>需要 %1 之一，而不是“%2”</translation>
    </message>
</context>
<context>
    <name>FileChoosers</name>
    <message>
        <source>PNG, JPEG and WebP pictures (%1)</source>
        <translation>PNG、JPEG 和 WebP 图片 (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
</context>
<context>
    <name>FilesDialog</name>
    <message>
        <source>Add Files</source>
        <translation>添加文件</translation>
    </message>
</context>
<context>
    <name>FolderWatcher</name>
    <message>
        <source>no such folder</source>
        <translation>文件夹不存在</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>不是文件夹</translation>
    </message>
    <message>
        <source>cannot watch folders: %1</source>
        <translation>无法监视文件夹：%1</translation>
    </message>
    <message>
        <source>cannot watch it: %1</source>
        <translation>无法监视该文件夹：%1</translation>
    </message>
</context>
<context>
    <name>HomeFlow</name>
    <message>
        <source>Monthly limit reached: the rest is compressed on this computer</source>
        <translation>已达到每月限额：其余文件在本机压缩</translation>
    </message>
    <message>
        <source>TinyPNG cannot be reached: the rest is compressed on this computer</source>
        <translation>无法连接 TinyPNG：其余文件在本机压缩</translation>
    </message>
    <message>
        <source>Your API key was refused</source>
        <translation>您的 API 密钥被拒绝</translation>
    </message>
    <message>
        <source>Monthly limit reached</source>
        <translation>已达到每月限额</translation>
    </message>
    <message>
        <source>Could not save the settings: %1</source>
        <translation>无法保存设置：%1</translation>
    </message>
    <message>
        <source>Please enter your TinyPNG Apikey</source>
        <translation>请输入您的 TinyPNG API 密钥</translation>
    </message>
    <message>
        <source>Please choose your output path</source>
        <translation>请选择输出文件夹</translation>
    </message>
    <message>
        <source>Cancel Pick files</source>
        <translation>已取消选择文件</translation>
    </message>
    <message>
        <source>Cancel Pick folder</source>
        <translation>已取消选择文件夹</translation>
    </message>
    <message>
        <source>Your files are waiting: enter an API key or choose &quot;Compress on this computer&quot; in the settings</source>
        <translation>您的文件正在等待：请在设置中输入 API 密钥或选择“在本机压缩”</translation>
    </message>
</context>
<context>
    <name>HomeRoundButton</name>
    <message>
        <source>Shortcut %1</source>
        <translation>快捷键 %1</translation>
    </message>
</context>
<context>
    <name>ImageTaskCell</name>
    <message>
        <source>Tab reaches Retry</source>
        <translation>按 Tab 可到达“重试”</translation>
    </message>
    <message>
        <source>Tab reaches Compress again</source>
        <translation>按 Tab 可到达“重新压缩”</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>Retry %1</source>
        <translation>重试 %1</translation>
    </message>
    <message>
        <source>Runs this file again</source>
        <translation>重新处理此文件</translation>
    </message>
    <message>
        <source>Compress again</source>
        <translation>重新压缩</translation>
    </message>
    <message>
        <source>Compress %1 again</source>
        <translation>重新压缩 %1</translation>
    </message>
    <message>
        <source>Compresses this file even though it was compressed before</source>
        <translation>即使此前已压缩过，也再次压缩此文件</translation>
    </message>
    <message>
        <source>Enter shows the original beside the compressed image; Tab reaches Show in folder</source>
        <translation>回车键将原图与压缩后的图片并排显示；Tab 键可到达“在文件夹中显示”</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>在文件夹中显示</translation>
    </message>
    <message>
        <source>Show %1 in its folder</source>
        <translation>在文件夹中显示 %1</translation>
    </message>
    <message>
        <source>Opens the file manager with the compressed file selected</source>
        <translation>打开文件管理器并选中压缩后的文件</translation>
    </message>
</context>
<context>
    <name>InputCollector</name>
    <message numerus="yes">
        <source>%1 image</source>
        <translation>
            <numerusform>%1 张图片</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 images</source>
        <translation>
            <numerusform>%1 张图片</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>from %1 folder</source>
        <translation>
            <numerusform>（来自 %1 个文件夹）</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>from %1 folders</source>
        <translation>
            <numerusform>（来自 %1 个文件夹）</numerusform>
        </translation>
    </message>
    <message>
        <source>Added %1 %2</source>
        <comment>images, from folders</comment>
        <translation>已添加 %1%2</translation>
    </message>
</context>
<context>
    <name>InputFile</name>
    <message>
        <source>File too large (over %1 MiB)</source>
        <translation>文件过大（超过 %1 MiB）</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>找不到文件</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>不是普通文件</translation>
    </message>
    <message>
        <source>The file changed while it was being read</source>
        <translation>读取过程中文件发生了变化</translation>
    </message>
</context>
<context>
    <name>InputFileStream</name>
    <message>
        <source>The file changed while it was being sent</source>
        <translation>发送过程中文件发生了变化</translation>
    </message>
</context>
<context>
    <name>LocalCompressor</name>
    <message>
        <source>the PNG does not start with its header chunk</source>
        <translation>PNG 未以文件头数据块开始</translation>
    </message>
    <message>
        <source>the PNG announces %1×%2 pixels</source>
        <translation>PNG 声明的尺寸为 %1×%2 像素</translation>
    </message>
    <message>
        <source>the JPEG has no frame header</source>
        <translation>JPEG 缺少帧头</translation>
    </message>
    <message>
        <source>the JPEG has a segment of length %1</source>
        <translation>JPEG 含有长度为 %1 的数据段</translation>
    </message>
    <message>
        <source>the JPEG announces %1×%2 pixels</source>
        <translation>JPEG 声明的尺寸为 %1×%2 像素</translation>
    </message>
    <message>
        <source>the WebP header is not valid</source>
        <translation>WebP 文件头无效</translation>
    </message>
    <message>
        <source>not a PNG, JPEG or WebP picture</source>
        <translation>不是 PNG、JPEG 或 WebP 图片</translation>
    </message>
    <message>
        <source>the JPEG is damaged: %1</source>
        <translation>JPEG 已损坏：%1</translation>
    </message>
    <message>
        <source>the JPEG ends before the picture does</source>
        <translation>JPEG 在图像结束前就已截止</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>无法写入 %1</translation>
    </message>
    <message>
        <source>an animation is left as it is</source>
        <translation>动画保持原样</translation>
    </message>
    <message>
        <source>not enough memory for the picture</source>
        <translation>内存不足，无法处理该图片</translation>
    </message>
    <message>
        <source>the PNG ends inside a chunk</source>
        <translation>PNG 在数据块中间截止</translation>
    </message>
    <message>
        <source>the PNG ends before its last chunk</source>
        <translation>PNG 在最后一个数据块之前截止</translation>
    </message>
    <message>
        <source>the PNG is damaged: %1</source>
        <translation>PNG 已损坏：%1</translation>
    </message>
    <message>
        <source>the PNG has %1 channels after expansion</source>
        <translation>PNG 展开后有 %1 个通道</translation>
    </message>
    <message>
        <source>not enough memory for %1×%2 pixels</source>
        <translation>内存不足，无法处理 %1×%2 像素</translation>
    </message>
    <message>
        <source>the WebP&apos;s header disagrees with itself</source>
        <translation>WebP 文件头前后矛盾</translation>
    </message>
    <message>
        <source>the WebP ends before the picture does</source>
        <translation>WebP 在图像结束前就已截止</translation>
    </message>
    <message>
        <source>the WebP is damaged (libwebp status %1)</source>
        <translation>WebP 已损坏（libwebp 状态 %1）</translation>
    </message>
    <message>
        <source>not enough memory for the file</source>
        <translation>内存不足，无法处理该文件</translation>
    </message>
    <message>
        <source>the PNG ends inside its header</source>
        <translation>PNG 在文件头内截止</translation>
    </message>
    <message>
        <source>the JPEG ends before its frame header</source>
        <translation>JPEG 在帧头之前截止</translation>
    </message>
    <message>
        <source>the JPEG ends inside a segment</source>
        <translation>JPEG 在某个段内截止</translation>
    </message>
    <message>
        <source>the JPEG ends inside its frame header</source>
        <translation>JPEG 在帧头内截止</translation>
    </message>
    <message>
        <source>the WebP ends inside its header</source>
        <translation>WebP 在文件头内截止</translation>
    </message>
    <message>
        <source>%1×%2 is more than %3 megapixels</source>
        <translation>%1×%2 超过了 %3 百万像素</translation>
    </message>
    <message>
        <source>the JPEG&apos;s frame header disagrees with itself</source>
        <translation>JPEG 的帧头自相矛盾</translation>
    </message>
    <message>
        <source>a JPEG cannot keep every pixel: choose a lower quality or another type</source>
        <translation>JPEG 无法保留每个像素：请选择较低的质量或其他类型</translation>
    </message>
    <message>
        <source>the JPEG has more than %1 scans, more than any encoder writes</source>
        <translation>该 JPEG 有超过 %1 次扫描，超出任何编码器的写法</translation>
    </message>
</context>
<context>
    <name>LocalEngine</name>
    <message>
        <source>Cannot write to %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>cannot reach %1 without going below Smallest</source>
        <translation>不低于“最小”就无法达到 %1</translation>
    </message>
</context>
<context>
    <name>MyHomePage</name>
    <message>
        <source>Add your file here</source>
        <translation>在此添加文件</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>添加文件</translation>
    </message>
    <message>
        <source>Opens a file chooser; shortcut %1</source>
        <translation>打开文件选择器；快捷键 %1</translation>
    </message>
    <message numerus="yes">
        <source>%n task(s) saved %1KB</source>
        <translation>
            <numerusform>%n 个任务，节省 %1 KB</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n compressions this month</source>
        <translation>
            <numerusform>本月已压缩 %n 次</numerusform>
        </translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Stops the files still running; finished outputs are kept. Shortcut %1</source>
        <translation>停止仍在处理的文件；已完成的输出会保留。快捷键 %1</translation>
    </message>
    <message>
        <source>Retry failed</source>
        <translation>重试失败项</translation>
    </message>
    <message>
        <source>Runs the failed and stopped files again</source>
        <translation>重新处理失败和已停止的文件</translation>
    </message>
    <message>
        <source>Clear finished</source>
        <translation>清除已完成</translation>
    </message>
    <message>
        <source>Removes the rows of files that have ended. Shortcut %1</source>
        <translation>移除已结束文件所在的行。快捷键 %1</translation>
    </message>
    <message>
        <source>Open compress image folder</source>
        <translation>打开压缩图片所在文件夹</translation>
    </message>
    <message>
        <source>Setting path and apiKey</source>
        <translation>设置输出文件夹和 API 密钥</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>添加文件夹</translation>
    </message>
    <message>
        <source>Drop images or folders</source>
        <translation>将图片或文件夹拖放到此处</translation>
    </message>
    <message>
        <source>Folders are searched for PNG, JPEG and WebP images</source>
        <translation>会在文件夹中查找 PNG、JPEG 和 WebP 图片</translation>
    </message>
    <message>
        <source>Watch a folder</source>
        <translation>监视文件夹</translation>
    </message>
    <message>
        <source>Watch a folder…</source>
        <translation>监视文件夹…</translation>
    </message>
    <message>
        <source>New and changed pictures in the folder are compressed as they arrive</source>
        <translation>文件夹中新增和更改的图片一到达就会被压缩</translation>
    </message>
</context>
<context>
    <name>OutputOptions</name>
    <message>
        <source>scale</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>fit</source>
        <translation>适应</translation>
    </message>
    <message>
        <source>cover</source>
        <translation>填充</translation>
    </message>
    <message>
        <source>thumb</source>
        <translation>缩略图</translation>
    </message>
    <message>
        <source>off</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>smallest of WebP and AVIF</source>
        <translation>WebP 与 AVIF 中较小者</translation>
    </message>
    <message>
        <source>%1 wide</source>
        <translation>宽 %1</translation>
    </message>
    <message>
        <source>%1 high</source>
        <translation>高 %1</translation>
    </message>
    <message>
        <source>copyright</source>
        <translation>版权</translation>
    </message>
    <message>
        <source>creation date</source>
        <translation>创建日期</translation>
    </message>
    <message>
        <source>location</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>keeps %1</source>
        <translation>保留%1</translation>
    </message>
</context>
<context>
    <name>OutputPathRow</name>
    <message>
        <source>choose your output path</source>
        <translation>选择输出文件夹</translation>
    </message>
    <message>
        <source>Output path</source>
        <translation>输出文件夹</translation>
    </message>
    <message>
        <source>The folder outputs go to; Choose sets it</source>
        <translation>输出所在的文件夹；点击“选择”进行设置</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Choose output folder</source>
        <translation>选择输出文件夹</translation>
    </message>
    <message>
        <source>Opens a folder chooser</source>
        <translation>打开文件夹选择器</translation>
    </message>
    <message>
        <source>Can&apos;t enter text, please choose a folder 
 or use default</source>
        <translation>此处不能输入文字，请选择文件夹
或使用默认位置</translation>
    </message>
</context>
<context>
    <name>ParallelTransfersRow</name>
    <message>
        <source>Automatic</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Parallel transfers</source>
        <translation>并行传输</translation>
    </message>
    <message>
        <source>Automatic, or a fixed number from %1 to %2</source>
        <translation>自动，或 %1 到 %2 之间的固定数量</translation>
    </message>
    <message>
        <source>Automatic follows how fast the service answers; or a fixed %1 to %2</source>
        <translation>“自动”会根据服务的响应速度调整；也可固定为 %1 到 %2</translation>
    </message>
</context>
<context>
    <name>PictureChooser</name>
    <message>
        <source>Add Files</source>
        <translation>添加文件</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>上一级</translation>
    </message>
    <message>
        <source>Shows the folder above this one</source>
        <translation>显示上一级文件夹</translation>
    </message>
    <message>
        <source>Folders and pictures</source>
        <translation>文件夹和图片</translation>
    </message>
    <message>
        <source>No folders and no PNG, JPEG or WebP pictures here</source>
        <translation>这里没有文件夹，也没有 PNG、JPEG 或 WebP 图片</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Chosen: %1</source>
        <translation>已选：%1</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
</context>
<context>
    <name>PreserveBox</name>
    <message>
        <source>Keep metadata: %1</source>
        <translation>保留元数据：%1</translation>
    </message>
</context>
<context>
    <name>QmlTaskController</name>
    <message>
        <source>Resume is off for this run</source>
        <translation>本次运行无法续传</translation>
    </message>
    <message numerus="yes">
        <source>%1 image</source>
        <translation>
            <numerusform>%1 张图片</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 images</source>
        <translation>
            <numerusform>%1 张图片</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 compression</source>
        <translation>
            <numerusform>%1 次压缩</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 compressions</source>
        <translation>
            <numerusform>%1 次压缩</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 × %2 = %3</source>
        <comment>images × compressions each = total</comment>
        <translation>%1 × %2 = %3</translation>
    </message>
    <message>
        <source>; %1 used this month</source>
        <translation>；本月已用 %1 次</translation>
    </message>
    <message>
        <source>This batch takes the month past %1 compressions (%2 used + %3): a free account stops there</source>
        <translation>这批任务将使本月超过 %1 次压缩（已用 %2 + %3）：免费账户到此为止</translation>
    </message>
    <message>
        <source>invalid image file</source>
        <translation>无效的图片文件</translation>
    </message>
    <message>
        <source>No images found in this folder</source>
        <translation>此文件夹中未找到图片</translation>
    </message>
    <message numerus="yes">
        <source>No images found in these %1 folders</source>
        <translation>
            <numerusform>这 %1 个文件夹中未找到图片</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Quality</name>
    <message>
        <source>wants one of %1 or a number from %2 to %3, not &quot;%4&quot;</source>
        <translation>应为 %1 之一或 %2 到 %3 之间的数字，而不是“%4”</translation>
    </message>
</context>
<context>
    <name>QualityRow</name>
    <message>
        <source>TinyPNG has one quality of its own: this applies only to pictures compressed on this computer.</source>
        <translation>TinyPNG 有自己的质量：此设置只对在本机压缩的图片有效。</translation>
    </message>
    <message>
        <source>Under Automatic, High and above are compressed on this computer.</source>
        <translation>在“自动”下，“高”及以上在本机压缩。</translation>
    </message>
    <message>
        <source>Level of my own</source>
        <translation>自定义级别</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>质量</translation>
    </message>
    <message>
        <source>How close to the original a picture compressed on this computer looks</source>
        <translation>在本机压缩的图片与原图的接近程度</translation>
    </message>
    <message>
        <source>Quality level</source>
        <translation>质量级别</translation>
    </message>
    <message>
        <source>From %1 (smallest files) to %2 (lossless)</source>
        <translation>从 %1（文件最小）到 %2（无损）</translation>
    </message>
</context>
<context>
    <name>ResizeRow</name>
    <message>
        <source>width</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>Resize width</source>
        <translation>调整后宽度</translation>
    </message>
    <message>
        <source>height</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Resize height</source>
        <translation>调整后高度</translation>
    </message>
    <message>
        <source>Scale takes one side: a width or a height</source>
        <translation>缩放只需一边：宽度或高度</translation>
    </message>
    <message>
        <source>This takes both a width and a height</source>
        <translation>需要同时填写宽度和高度</translation>
    </message>
</context>
<context>
    <name>ServiceCompressor</name>
    <message>
        <source>Cannot write to %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
</context>
<context>
    <name>ServiceFailure</name>
    <message>
        <source>API key refused</source>
        <translation>API 密钥被拒绝</translation>
    </message>
    <message>
        <source>Monthly limit reached</source>
        <translation>已达到每月限额</translation>
    </message>
    <message>
        <source>Not a supported image</source>
        <translation>不支持的图片</translation>
    </message>
    <message>
        <source>Refused by the service (%1): %2</source>
        <translation>服务拒绝（%1）：%2</translation>
    </message>
    <message>
        <source>Refused by the service (%1)</source>
        <translation>服务拒绝（%1）</translation>
    </message>
    <message>
        <source>Service error %1 after %2 tries</source>
        <translation>服务错误 %1（已尝试 %2 次）</translation>
    </message>
    <message>
        <source>Service error %1</source>
        <translation>服务错误 %1</translation>
    </message>
    <message>
        <source>No connection: %1</source>
        <translation>无法连接：%1</translation>
    </message>
    <message>
        <source>Unreadable answer from the service: %1</source>
        <translation>无法读取服务的响应：%1</translation>
    </message>
    <message>
        <source>Download cut off</source>
        <translation>下载中断</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>已停止</translation>
    </message>
    <message>
        <source>The service sent no image: status %1</source>
        <translation>服务未返回图片：状态 %1</translation>
    </message>
    <message>
        <source>The service sent no image: 0 bytes</source>
        <translation>服务未返回图片：0 字节</translation>
    </message>
    <message>
        <source>The service sent no image: no Content-Type</source>
        <translation>服务未返回图片：缺少 Content-Type</translation>
    </message>
    <message>
        <source>The service sent no image: %1</source>
        <translation>服务未返回图片：%1</translation>
    </message>
    <message>
        <source>The service sent %1 of %2 bytes</source>
        <translation>服务只发送了 %2 字节中的 %1 字节</translation>
    </message>
    <message>
        <source>The service sent %1 bytes, not the %2 it announced</source>
        <translation>服务发送了 %1 字节，而非声明的 %2 字节</translation>
    </message>
    <message>
        <source>The service sent no image: the bytes are not %1</source>
        <translation>服务未返回图片：数据不是 %1 图片</translation>
    </message>
    <message>
        <source>The service sent no image</source>
        <translation>服务未返回图片</translation>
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
        <translation>需要 %1 之一，而不是“%2”</translation>
    </message>
    <message>
        <source>API Key:</source>
        <translation>API 密钥：</translation>
    </message>
    <message>
        <source>Output Path:</source>
        <translation>输出文件夹：</translation>
    </message>
    <message>
        <source>Save outputs:</source>
        <translation>保存到：</translation>
    </message>
    <message>
        <source>Suffix:</source>
        <translation>后缀：</translation>
    </message>
    <message>
        <source>wants a text to add to each name</source>
        <translation>需要一段添加到每个名称的文字</translation>
    </message>
    <message>
        <source>cannot contain &quot;/&quot;</source>
        <translation>不能包含“/”</translation>
    </message>
    <message>
        <source>Keep file dates</source>
        <translation>保留文件日期</translation>
    </message>
    <message>
        <source>Convert to:</source>
        <translation>转换为：</translation>
    </message>
    <message>
        <source>Background:</source>
        <translation>背景：</translation>
    </message>
    <message>
        <source>wants #rgb, #rrggbb, white or black</source>
        <translation>需要 #rgb、#rrggbb、white 或 black</translation>
    </message>
    <message>
        <source>Resize:</source>
        <translation>调整大小：</translation>
    </message>
    <message>
        <source>Keep metadata:</source>
        <translation>保留元数据：</translation>
    </message>
    <message>
        <source>Compress with:</source>
        <translation>压缩方式：</translation>
    </message>
    <message>
        <source>Quality:</source>
        <translation>质量：</translation>
    </message>
    <message>
        <source>Size limit:</source>
        <translation>大小上限：</translation>
    </message>
    <message>
        <source>wants a size such as 500KB or 2MB, not &quot;%1&quot;</source>
        <translation>需要 500KB 或 2MB 这样的大小，而不是“%1”</translation>
    </message>
    <message>
        <source>Parallel transfers:</source>
        <translation>并行传输：</translation>
    </message>
    <message>
        <source>wants %1 or a whole number from %2 to %3</source>
        <translation>需要 %1 或 %2 到 %3 的整数</translation>
    </message>
    <message>
        <source>Appearance:</source>
        <translation>外观：</translation>
    </message>
    <message>
        <source>Watched folders:</source>
        <translation>监视的文件夹：</translation>
    </message>
</context>
<context>
    <name>SettingChoices</name>
    <message>
        <source>Output folder</source>
        <translation>输出文件夹</translation>
    </message>
    <message>
        <source>Output folder, keep sub-folders</source>
        <translation>输出文件夹，保留子文件夹</translation>
    </message>
    <message>
        <source>Next to the originals</source>
        <translation>原文件旁边</translation>
    </message>
    <message>
        <source>Replace originals (originals go to the Trash)</source>
        <translation>替换原文件（原文件移入回收站）</translation>
    </message>
    <message>
        <source>Keep the format</source>
        <translation>保持格式</translation>
    </message>
    <message>
        <source>Smallest of WebP and AVIF</source>
        <translation>WebP 与 AVIF 中较小者</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>Fit within</source>
        <translation>适应</translation>
    </message>
    <message>
        <source>Cover</source>
        <translation>填充</translation>
    </message>
    <message>
        <source>Thumbnail</source>
        <translation>缩略图</translation>
    </message>
    <message>
        <source>System</source>
        <translation>跟随系统</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>浅色</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>TinyPNG</source>
        <translation>TinyPNG</translation>
    </message>
    <message>
        <source>This computer</source>
        <translation>本机</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>版权</translation>
    </message>
    <message>
        <source>Creation date</source>
        <translation>创建日期</translation>
    </message>
    <message>
        <source>Location (JPEG)</source>
        <translation>位置（JPEG）</translation>
    </message>
    <message>
        <source>Smallest</source>
        <translation>最小</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>均衡</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高</translation>
    </message>
    <message>
        <source>Lossless</source>
        <translation>无损</translation>
    </message>
</context>
<context>
    <name>SettingSheet</name>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Close settings</source>
        <translation>关闭设置</translation>
    </message>
    <message>
        <source>More settings below ▾</source>
        <translation>下方还有更多设置 ▾</translation>
    </message>
</context>
<context>
    <name>SettingsBridge</name>
    <message numerus="yes">
        <source> (%n compressions this month)</source>
        <translation>
            <numerusform>（本月已压缩 %n 次）</numerusform>
        </translation>
    </message>
    <message>
        <source>Key valid</source>
        <translation>密钥有效</translation>
    </message>
    <message>
        <source>Key valid, monthly limit reached</source>
        <translation>密钥有效，已达到每月限额</translation>
    </message>
    <message>
        <source>Checking the key…</source>
        <translation>正在检查密钥…</translation>
    </message>
    <message>
        <source>Wrong key: TinyPNG does not know it. Copy it again from your TinyPNG account.</source>
        <translation>密钥错误：TinyPNG 不认识它。请从您的 TinyPNG 账户重新复制。</translation>
    </message>
    <message>
        <source>Not checked: TinyPNG cannot be reached (no network?). It is checked again with the first upload.</source>
        <translation>未检查：无法连接 TinyPNG（没有网络？）。首次上传时会再次检查。</translation>
    </message>
    <message>
        <source>Not checked: TinyPNG gave no clear answer. It is checked again with the first upload.</source>
        <translation>未检查：TinyPNG 没有给出明确答复。首次上传时会再次检查。</translation>
    </message>
    <message>
        <source>No keyring is available: the key is kept until quillby closes</source>
        <translation>没有可用的密钥环：密钥只保留到 quillby 关闭</translation>
    </message>
    <message>
        <source>No keyring is available: your API key stays unprotected in quillby&apos;s settings file</source>
        <translation>没有可用的密钥环：您的 API 密钥仍未受保护地留在 quillby 的设置文件中</translation>
    </message>
</context>
<context>
    <name>SizeLimitRow</name>
    <message>
        <source>no limit</source>
        <translation>不限</translation>
    </message>
    <message>
        <source>Size limit</source>
        <translation>大小上限</translation>
    </message>
    <message>
        <source>The most an output compressed on this computer may take, such as 500 KB; empty for no limit</source>
        <translation>在本机压缩的输出最多可占用的大小，例如 500 KB；留空表示不限</translation>
    </message>
    <message>
        <source>Write a size such as 500 KB or 2 MB, or leave it empty for no limit</source>
        <translation>请输入 500 KB 或 2 MB 这样的大小，或留空表示不限</translation>
    </message>
    <message>
        <source>On this computer only</source>
        <translation>仅在本机</translation>
    </message>
</context>
<context>
    <name>SplitHandle</name>
    <message>
        <source>Split between original and compressed</source>
        <translation>原图与压缩图之间的分割线</translation>
    </message>
    <message>
        <source>Drag left or right; keys 1, 2 and 3 put it at the left edge, the middle or the right edge.</source>
        <translation>向左或向右拖动；按 1、2、3 可将其移到左边缘、中间或右边缘。</translation>
    </message>
</context>
<context>
    <name>TaskList</name>
    <message>
        <source>Tasks</source>
        <translation>任务</translation>
    </message>
    <message>
        <source>Up and Down move between the files; Enter on a compressed one shows it beside its original</source>
        <translation>上下方向键在文件间移动；在已压缩的文件上按 Enter 可与原图并排显示</translation>
    </message>
</context>
<context>
    <name>TaskPipeline</name>
    <message>
        <source>Cannot move the original to the Trash: %1</source>
        <translation>无法将原文件移入回收站：%1</translation>
    </message>
    <message>
        <source>The earlier output %1 changed while it was copied</source>
        <translation>复制过程中之前的输出 %1 发生了变化</translation>
    </message>
    <message>
        <source>Cannot copy %1: %2</source>
        <translation>无法复制 %1：%2</translation>
    </message>
    <message>
        <source>Cannot write to %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>No output folder chosen</source>
        <translation>未选择输出文件夹</translation>
    </message>
    <message>
        <source>Cannot create the output folder %1</source>
        <translation>无法创建输出文件夹 %1</translation>
    </message>
    <message>
        <source>Cannot create the folder %1</source>
        <translation>无法创建文件夹 %1</translation>
    </message>
</context>
<context>
    <name>TaskRowModel</name>
    <message>
        <source>uploading</source>
        <translation>正在上传</translation>
    </message>
    <message>
        <source>uploadFail</source>
        <translation>上传失败</translation>
    </message>
    <message>
        <source>downloading</source>
        <translation>正在下载</translation>
    </message>
    <message>
        <source>downloadFail</source>
        <translation>下载失败</translation>
    </message>
    <message>
        <source>success</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>已跳过</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>已取消</translation>
    </message>
    <message>
        <source>Processing</source>
        <translation>处理中</translation>
    </message>
    <message>
        <source>uploading, retry %1 of %2</source>
        <translation>正在上传，第 %1 次重试（共 %2 次）</translation>
    </message>
    <message>
        <source>downloading, retry %1 of %2</source>
        <translation>正在下载，第 %1 次重试（共 %2 次）</translation>
    </message>
    <message>
        <source>downloading %1KB</source>
        <translation>正在下载 %1 KB</translation>
    </message>
    <message>
        <source>downloading %1%</source>
        <translation>正在下载 %1%</translation>
    </message>
    <message>
        <source>Already compressed</source>
        <translation>此前已压缩</translation>
    </message>
    <message>
        <source>Copied from an earlier output</source>
        <translation>复制自之前的输出</translation>
    </message>
    <message>
        <source>, retry %1 of %2</source>
        <translation>，第 %1 次重试（共 %2 次）</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>等待中</translation>
    </message>
    <message>
        <source>, %1 received</source>
        <translation>，已接收 %1</translation>
    </message>
    <message>
        <source>, %1 percent</source>
        <translation>，百分之 %1</translation>
    </message>
    <message>
        <source>compressed</source>
        <translation>已压缩</translation>
    </message>
    <message>
        <source>, larger by %1, %2 percent</source>
        <translation>，增大 %1，百分之 %2</translation>
    </message>
    <message>
        <source>, saved %1, %2 percent</source>
        <translation>，节省 %1，百分之 %2</translation>
    </message>
    <message>
        <source>already compressed</source>
        <translation>此前已压缩</translation>
    </message>
    <message>
        <source>upload failed</source>
        <translation>上传失败</translation>
    </message>
    <message>
        <source>download failed</source>
        <translation>下载失败</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>已停止</translation>
    </message>
    <message>
        <source>This computer</source>
        <translation>本机</translation>
    </message>
    <message>
        <source>TinyPNG</source>
        <translation>TinyPNG</translation>
    </message>
    <message>
        <source>already as small as it gets</source>
        <translation>已无法更小</translation>
    </message>
    <message>
        <source>Compressing on this computer</source>
        <translation>正在本机压缩</translation>
    </message>
    <message>
        <source>compressing on this computer</source>
        <translation>正在本机压缩</translation>
    </message>
    <message>
        <source>failed on this computer</source>
        <translation>在本机压缩失败</translation>
    </message>
    <message>
        <source>Quality %1</source>
        <translation>质量 %1</translation>
    </message>
    <message>
        <source>Smallest</source>
        <translation>最小</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>均衡</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高</translation>
    </message>
    <message>
        <source>Lossless</source>
        <translation>无损</translation>
    </message>
    <message>
        <source>%1, Butteraugli %2</source>
        <extracomment>Butteraugli is the name of the perceptual measure; lower is closer to the original.</extracomment>
        <translation>%1，Butteraugli %2</translation>
    </message>
    <message>
        <source>Failed on this computer</source>
        <translation>在此计算机上失败</translation>
    </message>
    <message>
        <source>%1, every pixel kept</source>
        <translation>%1，每个像素都保留</translation>
    </message>
</context>
<context>
    <name>TinyImageInfoController</name>
    <message>
        <source>Settings unavailable: %1</source>
        <translation>设置不可用：%1</translation>
    </message>
    <message>
        <source>Already compressed</source>
        <translation>此前已压缩</translation>
    </message>
</context>
<context>
    <name>TinyServiceClient</name>
    <message>
        <source>No API key</source>
        <translation>没有 API 密钥</translation>
    </message>
    <message>
        <source>Invalid API host &quot;%1&quot;</source>
        <translation>无效的 API 主机“%1”</translation>
    </message>
    <message>
        <source>The service gave no output to fetch</source>
        <translation>服务没有给出可下载的输出</translation>
    </message>
    <message>
        <source>The service gave an unusable output address</source>
        <translation>服务给出的输出地址不可用</translation>
    </message>
    <message>
        <source>The service gave an output address that is not https</source>
        <translation>服务给出的输出地址不是 https</translation>
    </message>
    <message>
        <source>The service gave an unusable output type</source>
        <translation>服务给出的输出类型不可用</translation>
    </message>
    <message>
        <source>Output on an unexpected host</source>
        <translation>输出位于意外的主机上</translation>
    </message>
</context>
<context>
    <name>WatchedFolderModel</name>
    <message>
        <source>Only local folders can be watched</source>
        <translation>只能监视本地文件夹</translation>
    </message>
    <message>
        <source>Watching %1</source>
        <translation>正在监视 %1</translation>
    </message>
    <message>
        <source>%1 is watched already</source>
        <translation>%1 已在监视中</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 不是文件夹</translation>
    </message>
    <message>
        <source>Please choose your output path</source>
        <translation>请选择输出文件夹</translation>
    </message>
    <message>
        <source>The settings cannot be read</source>
        <translation>无法读取设置</translation>
    </message>
    <message>
        <source>Outputs to %1</source>
        <translation>输出到 %1</translation>
    </message>
    <message>
        <source>Outputs to %1, keeping sub-folders</source>
        <translation>输出到 %1，保留子文件夹</translation>
    </message>
    <message>
        <source>Outputs next to the originals, named with %1</source>
        <translation>输出到原文件旁边，文件名加上 %1</translation>
    </message>
    <message>
        <source>Replaces the originals (they go to the Trash)</source>
        <translation>替换原文件（原文件移入回收站）</translation>
    </message>
    <message>
        <source>Looking through the folder…</source>
        <translation>正在浏览文件夹…</translation>
    </message>
    <message>
        <source>Watching</source>
        <translation>正在监视</translation>
    </message>
    <message>
        <source>Folder missing: watching resumes when it is back</source>
        <translation>文件夹不存在：恢复后将继续监视</translation>
    </message>
    <message>
        <source>Cannot watch: %1</source>
        <translation>无法监视：%1</translation>
    </message>
</context>
<context>
    <name>WatchedFoldersRow</name>
    <message>
        <source>Watch a folder…</source>
        <translation>监视文件夹…</translation>
    </message>
    <message>
        <source>Watch a folder</source>
        <translation>监视文件夹</translation>
    </message>
    <message>
        <source>New and changed pictures in the folder are compressed as they arrive</source>
        <translation>文件夹中新增和更改的图片一到达就会被压缩</translation>
    </message>
    <message>
        <source>None yet</source>
        <translation>暂无</translation>
    </message>
    <message>
        <source>Stop watching</source>
        <translation>停止监视</translation>
    </message>
    <message>
        <source>Stop watching %1</source>
        <translation>停止监视 %1</translation>
    </message>
</context>
<context>
    <name>ZoomBar</name>
    <message>
        <source>Zoom out (−)</source>
        <translation>缩小（−）</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Zoom in (+)</source>
        <translation>放大（+）</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>适应窗口</translation>
    </message>
    <message>
        <source>One image pixel per screen pixel (0)</source>
        <translation>每个屏幕像素显示一个图像像素（0）</translation>
    </message>
    <message>
        <source>The whole image (F)</source>
        <translation>显示整张图片（F）</translation>
    </message>
    <message>
        <source>Show at 1:1</source>
        <translation>按 1:1 显示</translation>
    </message>
    <message>
        <source>Fit to the window</source>
        <translation>适应窗口</translation>
    </message>
    <message>
        <source>F fits the image, 0 shows it at 1:1</source>
        <translation>F 使图片适应窗口，0 按 1:1 显示</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Try &apos;quillby-cli --help&apos;.</source>
        <translation>请尝试“quillby-cli --help”。</translation>
    </message>
</context>
</TS>
