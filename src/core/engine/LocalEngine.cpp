// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocalEngine.h"

#include "ByteSize.h"
#include "ImageHeader.h"
#include "InputFile.h"
#include "LocalCompressor.h"
#include "Posix.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QScopeGuard>
#include <QThreadPool>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include <cerrno>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <limits>
#include <mutex>
#include <optional>
#include <unistd.h>

namespace {

// Enough for any header but a JPEG's behind large segments: the file's first bytes, read
// before the budget is asked for the rest.
constexpr qint64 HeaderBytes = 256 * 1024;

// What the pool thread hands back to compress(). The hash and size describe the bytes really read,
// and the size stays -1 when the file could not be read.
struct Compressed
{
    LocalResult result;
    QByteArray originalSha256;
    qint64 originalSize = -1;
};

TaskOutcome::LocalFailure taskFailure(LocalFailure failure)
{
    switch (failure) {
    case LocalFailure::Unreadable:
        return TaskOutcome::LocalFailure::Unreadable;
    case LocalFailure::Unsupported:
        return TaskOutcome::LocalFailure::Unsupported;
    case LocalFailure::TooLarge:
        return TaskOutcome::LocalFailure::TooLarge;
    case LocalFailure::Truncated:
    case LocalFailure::Corrupt:
        return TaskOutcome::LocalFailure::Damaged;
    case LocalFailure::SizeUnreachable:
        return TaskOutcome::LocalFailure::SizeUnreachable;
    case LocalFailure::EncodeFailed:
    case LocalFailure::None:
    case LocalFailure::Cancelled:
        break;
    }
    return TaskOutcome::LocalFailure::Encode;
}

LocalResult failed(LocalFailure kind, const QString &detail)
{
    LocalResult result;
    result.failure = kind;
    result.detail = detail;
    return result;
}

// What a picture's work frees goes back to the system, so that what the budget counts is what
// the process holds. glibc keeps a freed block below its mmap threshold in the freeing thread's
// arena, where another thread's picture cannot use it, and raises that threshold to 32 MiB as
// large blocks are freed: a batch of 12-megapixel photos on 15 threads peaked at 1.3 GiB that
// way within a budget of 384 MiB. Blocks of a megabyte and more (pixels, planes, the measure's
// maps) are mapped and unmapped whole, and the arenas are trimmed after each picture.
void mapLargeBlocks()
{
#ifdef __GLIBC__
    ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

void giveBackFreed()
{
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}

// The header from the file's first bytes, or none when they do not tell (the codecs say why
// in their own words, once the file is read).
std::optional<ImageHeader> headerOf(const QByteArray &bytes, qint64 pixelLimit)
{
    try {
        return ImageHeader::read(bytes, pixelLimit);
    } catch (const LocalError &) {
        return std::nullopt;
    }
}

// Reads from fd into bytes, up to its size; false with the reason when reading fails.
bool readInto(int fd, QByteArray &bytes, QString *why)
{
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(bytes.size() - got), off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *why = Posix::errnoText(errno);
            return false;
        }
        if (n == 0)
            break; // shorter than it was: what is there is what is compressed
        got += n;
    }
    bytes.truncate(got);
    return true;
}

// Opens the original with a picked file's guards and reads its header from the first bytes;
// the whole file is read only once the budget has room for what the header announces (and
// the file itself), then compressed; began is told then. Blocking: runs on the engine's pool.
Compressed compressFile(const QString &path, const OutputOptions &options, qint64 pixelLimit, MemoryBudget &budget,
                        const CancelToken &cancel, const std::function<void()> &began)
{
    Compressed out;
    int fd = -1;
    struct stat opened = {};
    const QString refused = InputFile::openRegular(path, InputFile::DefaultLimit, &fd, &opened);
    if (!refused.isNull()) {
        out.result = failed(LocalFailure::Unreadable, refused);
        return out;
    }
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    const qint64 fileSize = opened.st_size;
    QString why;
    QByteArray start(qsizetype(std::min<qint64>(fileSize, HeaderBytes)), Qt::Uninitialized);
    if (!readInto(fd, start, &why)) {
        out.result = failed(LocalFailure::Unreadable, why);
        return out;
    }
    const std::optional<ImageHeader> early = headerOf(start, std::numeric_limits<qint64>::max());
    if (early && qint64(early->width) * early->height > pixelLimit) {
        // Refused from the header, in the codecs' words, without reading the rest.
        LocalRequest request;
        request.pixelLimit = pixelLimit;
        out.result = LocalCompressor::compressBytes(start, request, cancel);
        return out;
    }
    start = QByteArray();
    qint64 held = LocalCompressor::memoryNeed(early.value_or(ImageHeader()), fileSize, options);
    if (!budget.acquire(held, cancel)) {
        out.result = failed(LocalFailure::Cancelled, QString());
        return out;
    }
    const auto releaseHeld = qScopeGuard([&] {
        giveBackFreed();
        budget.release(held);
    });

    // The file as it is now: it may have changed while it waited.
    struct stat now = {};
    const qint64 size = ::fstat(fd, &now) == 0 ? std::min<qint64>(now.st_size, InputFile::DefaultLimit) : fileSize;
    QByteArray bytes;
    try {
        bytes.resize(qsizetype(size));
    } catch (const std::bad_alloc &) {
        out.result = failed(LocalFailure::TooLarge, QCoreApplication::translate("LocalCompressor", "not enough memory for the file"));
        return out;
    }
    if (!readInto(fd, bytes, &why)) {
        out.result = failed(LocalFailure::Unreadable, why);
        return out;
    }
    out.originalSize = bytes.size();
    out.originalSha256 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    // A header past the first bytes (a JPEG behind large segments), or a file that changed
    // meanwhile, may ask for more than was held.
    if (const std::optional<ImageHeader> header = headerOf(bytes, pixelLimit)) {
        const qint64 need = LocalCompressor::memoryNeed(*header, bytes.size(), options);
        if (need > held) {
            budget.release(held);
            held = 0;
            if (!budget.acquire(need, cancel)) {
                out.result = failed(LocalFailure::Cancelled, QString());
                return out;
            }
            held = need;
        }
    }
    began();
    LocalRequest request;
    request.inputPath = path;
    request.options = options;
    request.pixelLimit = pixelLimit;
    out.result = LocalCompressor::compressBytes(bytes, request, cancel);
    return out;
}

// An empty error means that every byte was written; only then is the hash set.
struct Written
{
    QString error;
    QByteArray sha256;
};

Written writeAll(int fd, const QByteArray &bytes)
{
    Written written;
    if (const int failure = Posix::writeAll(fd, bytes.constData(), bytes.size())) {
        written.error = Posix::errnoText(failure);
        return written;
    }
    written.sha256 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return written;
}

} // namespace

// Each engine made this way has a budget of its own, while pool() is shared by all engines.
// Engines that should share one memory limit need the other constructor.
LocalEngine::LocalEngine()
    : LocalEngine(std::make_shared<MemoryBudget>(MemoryBudget::defaultBytes()))
{
}

LocalEngine::LocalEngine(std::shared_ptr<MemoryBudget> budget)
    : m_budget(std::move(budget))
{
    static std::once_flag once;
    std::call_once(once, mapLargeBlocks);
}

QThreadPool &LocalEngine::pool()
{
    static QThreadPool *threads = [] {
        auto *made = new QThreadPool; // never destroyed: a codec still running at exit is not waited for
        // The lower bound keeps at least one thread, without which no job would ever run.
        made->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        return made;
    }();
    return *threads;
}

QCoro::Task<Compressor::Result> LocalEngine::compress(Job job)
{
    Result result;
    result.engine = Engine::Local;
    const Listener listener = job.listener;
    const std::shared_ptr<const CancelToken> cancel = job.cancel ? job.cancel : std::make_shared<CancelToken>();
    if (cancel->isCancelled()) {
        result.outcome = Result::Outcome::Cancelled;
        co_return result;
    }

    // The row says it is being compressed once a thread and the memory for it are there, not
    // while it waits for them. Told from the pool, so through this thread's event loop, and
    // never after the job has ended.
    const auto running = std::make_shared<bool>(true);
    QObject *home = QCoreApplication::instance();
    const std::function<void(Stage)> tell = listener.stage;
    const auto began = [home, running, tell] {
        if (!home || !tell)
            return;
        QMetaObject::invokeMethod(home, [running, tell] {
            if (*running)
                tell(Stage::CompressingHere);
        }, Qt::QueuedConnection);
    };
    const std::shared_ptr<MemoryBudget> budget = m_budget;
    const QString path = job.original;
    const qint64 pixelLimit = m_pixelLimit;
    const OutputOptions options = job.options;
    const auto work = [path, options, pixelLimit, budget, cancel, began] {
        return compressFile(path, options, pixelLimit, *budget, *cancel, began);
    };
    QFuture<Compressed> working = QtConcurrent::run(&pool(), work);
    Compressed compressed = co_await working;
    // Whatever comes next, the job's own stages follow; a late word from the pool is dropped.
    *running = false;
    const LocalResult &local = compressed.result;
    if (cancel->isCancelled() || local.failure == LocalFailure::Cancelled) {
        result.outcome = Result::Outcome::Cancelled;
        co_return result;
    }
    if (local.outcome == LocalResult::Outcome::Failed) {
        result.localFailure = taskFailure(local.failure);
        result.localReason = local.failure == LocalFailure::SizeUnreachable
            ? QCoreApplication::translate("LocalEngine", "cannot reach %1 without going below Smallest")
                  .arg(ByteSize::text(options.maxSize))
            : local.detail;
        co_return result;
    }
    result.originalSha256 = compressed.originalSha256;
    result.originalSize = compressed.originalSize;
    result.keptOriginal = local.outcome != LocalResult::Outcome::Compressed;
    if (local.distance)
        result.distance = local.distance->norm;
    if (local.outcome == LocalResult::Outcome::LeftAsIs)
        result.leftAsIs = local.detail;

    Input in;
    in.size = compressed.originalSize;
    Output out;
    out.size = local.bytes.size();
    out.type = local.mediaType;
    out.width = local.width;
    out.height = local.height;
    if (compressed.originalSize > 0)
        out.ratio = double(local.bytes.size()) / double(compressed.originalSize);
    result.record.input = in;
    result.record.output = out;
    if (listener.compressed)
        listener.compressed(result.record);

    std::shared_ptr<OutputFile::Temporary> temporary = co_await job.openOutput();
    if (!temporary) {
        result.outcome = Result::Outcome::NoOutput;
        co_return result;
    }
    if (cancel->isCancelled()) {
        temporary->discard();
        result.outcome = Result::Outcome::Cancelled;
        co_return result;
    }
    result.failedWhileWriting = true;
    const QByteArray bytes = local.bytes;
    const auto write = [temporary, bytes] { return writeAll(temporary->descriptor(), bytes); };
    QFuture<Written> writing = QtConcurrent::run(&InputFile::pool(), write);
    const Written written = co_await writing;
    if (!written.error.isEmpty()) {
        temporary->discard();
        result.localFailure = TaskOutcome::LocalFailure::Write;
        result.localReason = QCoreApplication::translate("LocalEngine", "Cannot write to %1: %2").arg(temporary->folder(), written.error);
        co_return result;
    }
    if (listener.progress)
        listener.progress(bytes.size(), bytes.size());
    result.outcome = Result::Outcome::Compressed;
    result.output = std::move(temporary);
    result.outputSha256 = written.sha256;
    result.outputSize = bytes.size();
    result.outputType = local.mediaType;
    result.width = local.width;
    result.height = local.height;
    co_return result;
}

QCoro::Task<Compressor::Route> LocalEngine::route(const OutputOptions &)
{
    co_return Route{Engine::Local, {Engine::Local}, false, false};
}
