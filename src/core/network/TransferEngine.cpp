// SPDX-License-Identifier: GPL-3.0-or-later
#include "TransferEngine.h"

#include "BodyDecoder.h"
#include "CurlLibrary.h"
#include "InputFileStream.h"
#include "Sha256.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QThreadPool>

#include <condition_variable>
#include <coroutine>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

// Called only once the engine runs, which it does only with the library loaded.
const CurlLibrary &curl()
{
    return *CurlLibrary::get();
}

std::atomic<TransferEngine *> s_instance{nullptr};
// The process engine's connection limit, kept until the engine is started; -1 when none was set.
std::atomic<int> s_processConnectionLimit{-1};

// Curl's own timers shorten the wait; everything else that needs the thread wakes it.
constexpr int PollTimeoutMs = 30000;

// An object in the calling thread that results and progress are posted to. It lives as long
// as its thread does.
QObject *callerContext()
{
    thread_local QObject *context = [] {
        auto *created = new QObject;
        QThread *thread = QThread::currentThread();
        if (QCoreApplication::instance() && thread != QCoreApplication::instance()->thread())
            QObject::connect(thread, &QThread::finished, created, &QObject::deleteLater);
        return created;
    }();
    return context;
}

// Wakes one engine's network thread, until the engine goes away.
class EngineWaker : public CancelToken::Waker
{
public:
    explicit EngineWaker(CURLM *multi)
        : m_multi(multi)
    {
    }
    void wake() override
    {
        std::lock_guard lock(m_mutex);
        if (m_multi)
            curl().multiWakeup(m_multi);
    }
    void forget()
    {
        std::lock_guard lock(m_mutex);
        m_multi = nullptr;
    }

private:
    std::mutex m_mutex;
    CURLM *m_multi;
};

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool is2xx(int status)
{
    return status >= 200 && status <= 299;
}

// Decoded bytes go out in slices of this size at most.
constexpr qsizetype DecodeSlice = 64 * 1024;
// The first bytes of a download kept for whoever checks what they are.
constexpr qsizetype HeadSize = 64;

} // namespace

QByteArray TransferResult::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool TransferResult::isTransient() const
{
    if (outcome != Outcome::Failed)
        return false;
    switch (CURLcode(curlCode)) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_SSL_CONNECT_ERROR: // a reset during the handshake
        return true;
    default:
        return false;
    }
}

struct TransferEngine::Transfer : std::enable_shared_from_this<Transfer>
{
    TransferRequest request;
    ProgressCallback onProgress;
    std::coroutine_handle<> waiter;
    QObject *caller = nullptr; // in the thread that called run(): results are posted to it
    TransferResult result;

    // Network thread only.
    Worker *worker = nullptr;
    CURL *easy = nullptr;
    curl_slist *headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    int status = 0;
    QList<std::pair<QByteArray, QByteArray>> headers;
    bool fileStarted = false; // the download file was emptied for this answer's body
    bool tooLarge = false;
    bool writeFailed = false;
    bool refusedEncoding = false;
    QString writeError;
    std::unique_ptr<BodyDecoder> decoder; // of the last answer's body
    QString decodeError;
    std::unique_ptr<InputFileStream> source; // the upload body, when read from a file
    QString sourceError;

    // Of the bytes written, and of the bytes sent from the file.
    struct Digest
    {
        Sha256 hash;          // hashing thread only
        QByteArray gathered;  // network thread only: not handed over yet
        bool restart = false; // network thread only: the hash starts over before them
    };
    Digest fileDigest;
    Digest sourceDigest;

    // Handed to the calling thread.
    std::atomic<qint64> progressReceived{0};
    std::atomic<qint64> progressTotal{-1};
    std::atomic<bool> progressPosted{false};
    qint64 lastReported = 0; // calling thread only

    bool downloading() const { return request.downloadFile && is2xx(status); }
    // Takes one decoded slice of the body: into the file, or into memory.
    bool keep(const QByteArray &slice);
};

struct TransferEngine::Worker
{
    CURLM *multi = nullptr;
    std::shared_ptr<EngineWaker> waker;
    CURLSH *share = nullptr;
    std::thread thread;

    std::mutex mutex;
    std::vector<std::shared_ptr<Transfer>> incoming;
    bool stopping = false;
    std::atomic<int> connectionLimit{0};
    int appliedLimit = -1;
    // An option of the multi or share handle that libcurl refused: every transfer fails with it
    // (network thread, or before it starts).
    QString refusal;

    std::unordered_map<CURL *, std::shared_ptr<Transfer>> active;

    // One thread hashes what the transfers move, each piece in the order it was handed over,
    // so the network thread never waits for a digest. Bytes are gathered into large pieces
    // first: each hand-over may wake that thread.
    QThreadPool hashing;
    static constexpr qsizetype HashPiece = 256 * 1024;
    // Bytes handed over and not hashed yet. A network faster than the hashing (a processor
    // without SHA instructions, on loopback) waits at this much, as it did when the hashing
    // was in line, rather than piling copies up in memory.
    static constexpr qint64 MaxHashBacklog = 32 * 1024 * 1024;
    std::mutex backlogMutex;
    std::condition_variable backlogShrank;
    qint64 hashBacklog = 0;
    template<typename Work>
    void hash(Work work)
    {
        hashing.start(std::move(work));
    }
    static void restartDigest(Transfer::Digest &digest);
    void gather(const std::shared_ptr<Transfer> &transfer, Transfer::Digest Transfer::*digest, const char *data,
                qsizetype size);
    // What the hashing thread is to do with the digest's gathered bytes; none left here after.
    static std::function<void(Transfer::Digest &)> takeGathered(Transfer::Digest &digest);

    void loop();
    void start(const std::shared_ptr<Transfer> &transfer);
    void finish(CURL *easy, CURLcode code, bool cancelled);
    void applyLimit();
    void failUnstarted(const std::shared_ptr<Transfer> &transfer, const QString &why, int code);
    void postProgress(const std::shared_ptr<Transfer> &transfer);
    static void resumeCaller(const std::shared_ptr<Transfer> &transfer);

    static size_t onHeader(char *data, size_t size, size_t count, void *user);
    static size_t onWrite(char *data, size_t size, size_t count, void *user);
    static size_t onRead(char *data, size_t size, size_t count, void *user);
    static int onSeek(void *user, curl_off_t offset, int origin);
    static bool startDownloadFile(Transfer &transfer);
};

// Suspends the caller until the network thread has finished its transfer.
class TransferEngine::Submit
{
public:
    Submit(Worker &worker, std::shared_ptr<Transfer> transfer)
        : m_worker(worker)
        , m_transfer(std::move(transfer))
    {
    }

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        m_transfer->waiter = awaiting;
        m_transfer->caller = callerContext();
        if (m_transfer->request.cancel)
            m_transfer->request.cancel->watch(m_worker.waker);
        {
            std::lock_guard lock(m_worker.mutex);
            m_worker.incoming.push_back(m_transfer);
        }
        curl().multiWakeup(m_worker.multi);
    }

    void await_resume() const noexcept {}

private:
    Worker &m_worker;
    std::shared_ptr<Transfer> m_transfer;
};

TransferEngine &TransferEngine::instance()
{
    static TransferEngine *engine = [] {
        auto *created = new TransferEngine;
        // Stopped with the application: the network thread must not outlive the objects
        // its results are posted to.
        qAddPostRoutine([] {
            delete s_instance.exchange(nullptr);
        });
        s_instance.store(created);
        if (const int limit = s_processConnectionLimit.load(); limit >= 0)
            created->setConnectionLimit(limit);
        return created;
    }();
    return *engine;
}

void TransferEngine::setProcessConnectionLimit(int limit)
{
    s_processConnectionLimit.store(qMax(0, limit));
    if (TransferEngine *engine = s_instance.load())
        engine->setConnectionLimit(limit);
}

TransferEngine::TransferEngine()
    : d(std::make_unique<Worker>())
{
    // Without libcurl every transfer fails with the reason (run()); nothing starts.
    if (!CurlLibrary::get())
        return;
    static std::once_flag global;
    std::call_once(global, [] { curl().globalInit(CURL_GLOBAL_DEFAULT); });
    d->multi = curl().multiInit();
    d->waker = std::make_shared<EngineWaker>(d->multi);
    d->hashing.setMaxThreadCount(1);
    d->share = curl().shareInit();
    // One thread uses these, so the share needs no locks.
    for (const curl_lock_data data : {CURL_LOCK_DATA_SSL_SESSION, CURL_LOCK_DATA_DNS}) {
        if (const CURLSHcode code = curl().shareSetopt(d->share, CURLSHOPT_SHARE, data); code != CURLSHE_OK && d->refusal.isEmpty())
            d->refusal = QStringLiteral("libcurl refused CURLSHOPT_SHARE: %1").arg(QString::fromUtf8(curl().shareStrerror(code)));
    }
    d->thread = std::thread([worker = d.get()] { worker->loop(); });
}

TransferEngine::~TransferEngine()
{
    if (!d->multi)
        return;
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    curl().multiWakeup(d->multi);
    d->thread.join();
    // Digests still being made resume their callers first.
    d->hashing.waitForDone();
    d->waker->forget();
    curl().multiCleanup(d->multi);
    curl().shareCleanup(d->share);
}

QCoro::Task<TransferResult> TransferEngine::run(TransferRequest request, ProgressCallback onProgress)
{
    if (!d->multi) {
        TransferResult failed;
        failed.outcome = TransferResult::Outcome::Failed;
        failed.error = QStringLiteral("libcurl could not be loaded: ") + CurlLibrary::loadError();
        co_return failed;
    }
    auto transfer = std::make_shared<Transfer>();
    transfer->request = std::move(request);
    transfer->onProgress = std::move(onProgress);
    // Named: g++ 12 destroys a temporary in a co_await expression twice.
    Submit submit(*d, transfer);
    co_await submit;
    TransferResult result = std::move(transfer->result);
    co_return result;
}

void TransferEngine::setConnectionLimit(int limit)
{
    d->connectionLimit.store(qMax(0, limit));
    wake();
}

void TransferEngine::wake()
{
    if (d->multi)
        curl().multiWakeup(d->multi);
}

void TransferEngine::Worker::loop()
{
    for (;;) {
        std::vector<std::shared_ptr<Transfer>> starting;
        {
            std::lock_guard lock(mutex);
            if (stopping)
                break;
            starting.swap(incoming);
        }
        applyLimit();
        for (const auto &transfer : starting)
            start(transfer);

        std::vector<CURL *> cancelled;
        for (const auto &[easy, transfer] : active) {
            if (transfer->request.cancel && transfer->request.cancel->isCancelled())
                cancelled.push_back(easy);
        }
        for (CURL *easy : cancelled)
            finish(easy, CURLE_ABORTED_BY_CALLBACK, true);

        int running = 0;
        curl().multiPerform(multi, &running);
        int left = 0;
        while (CURLMsg *message = curl().multiInfoRead(multi, &left)) {
            if (message->msg == CURLMSG_DONE)
                finish(message->easy_handle, message->data.result, false);
        }
        curl().multiPoll(multi, nullptr, 0, PollTimeoutMs, nullptr);
    }

    // Shutting down: whatever still runs is dropped; nobody waits for it any more.
    for (const auto &[easy, transfer] : active) {
        curl().multiRemoveHandle(multi, easy);
        curl().easyCleanup(easy);
        curl().slistFreeAll(transfer->headerList);
        transfer->source.reset();
    }
    active.clear();
}

void TransferEngine::Worker::applyLimit()
{
    const int limit = connectionLimit.load();
    if (limit == appliedLimit)
        return;
    appliedLimit = limit;
    // Without the cap every transfer would open a connection of its own: refused, none runs.
    const auto set = [&](CURLMoption option, const char *name) {
        const CURLMcode code = curl().multiSetopt(multi, option, long(limit));
        if (code != CURLM_OK && refusal.isEmpty())
            refusal = QStringLiteral("libcurl refused %1: %2").arg(QLatin1String(name), QString::fromUtf8(curl().multiStrerror(code)));
    };
    set(CURLMOPT_MAX_TOTAL_CONNECTIONS, "CURLMOPT_MAX_TOTAL_CONNECTIONS");
    set(CURLMOPT_MAX_HOST_CONNECTIONS, "CURLMOPT_MAX_HOST_CONNECTIONS");
    if (limit > 0)
        set(CURLMOPT_MAXCONNECTS, "CURLMOPT_MAXCONNECTS");
}

void TransferEngine::Worker::failUnstarted(const std::shared_ptr<Transfer> &transfer, const QString &why, int code)
{
    if (transfer->easy)
        curl().easyCleanup(transfer->easy);
    transfer->easy = nullptr;
    curl().slistFreeAll(transfer->headerList);
    transfer->headerList = nullptr;
    transfer->source.reset();
    transfer->result.outcome = TransferResult::Outcome::Failed;
    transfer->result.curlCode = code;
    transfer->result.error = why;
    resumeCaller(transfer);
}

void TransferEngine::Worker::start(const std::shared_ptr<Transfer> &transfer)
{
    const TransferRequest &request = transfer->request;
    if (!request.uploadPath.isEmpty()) {
        // Opened here, each try anew: a retry sends the file as it is then.
        InputFileStream::Opened opened =
            InputFileStream::open(request.uploadPath, request.uploadLimit, InputFileStream::Hashing::ByCaller);
        if (!opened.stream) {
            transfer->result.outcome = TransferResult::Outcome::SourceFailed;
            transfer->result.error = opened.error;
            resumeCaller(transfer);
            return;
        }
        transfer->source = std::move(opened.stream);
        transfer->result.uploadSize = transfer->source->size();
    }
    if (!refusal.isEmpty()) {
        failUnstarted(transfer, refusal, CURLE_FAILED_INIT);
        return;
    }
    CURL *easy = curl().easyInit();
    if (!easy) {
        failUnstarted(transfer, QStringLiteral("libcurl could not start a transfer"), CURLE_FAILED_INIT);
        return;
    }
    transfer->easy = easy;
    transfer->worker = this;
    // Every option must take: a libcurl that refuses one (older than the one built against,
    // or built without a feature) would run the transfer without it. The first refusal fails
    // the transfer with its name.
    CURLoption refused{};
    CURLcode refusedWith = CURLE_OK;
    const auto set = [&](CURLoption option, auto value) {
        if (refusedWith != CURLE_OK)
            return;
        refusedWith = curl().easySetopt(easy, option, value);
        if (refusedWith != CURLE_OK)
            refused = option;
    };
    set(CURLOPT_URL, request.url.constData());
    set(CURLOPT_PROTOCOLS_STR, request.protocols.constData());
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, 5L);
    set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
    set(CURLOPT_NOSIGNAL, 1L);
    // Bodies are decoded by BodyDecoder, which notices a gzip stream that stops short.
    set(CURLOPT_HTTP_CONTENT_DECODING, 0L);
    transfer->headerList = curl().slistAppend(transfer->headerList, "Accept-Encoding: gzip");
    set(CURLOPT_CONNECTTIMEOUT_MS, long(request.connectTimeoutMs));
    // No byte in idleTimeoutS seconds (below 1 byte a second on average) fails the transfer;
    // a transfer that keeps moving may take as long as it needs.
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, long(qMax(1, request.idleTimeoutS)));
    set(CURLOPT_TCP_KEEPALIVE, 1L);
    set(CURLOPT_BUFFERSIZE, 64L * 1024);
    set(CURLOPT_UPLOAD_BUFFERSIZE, 256L * 1024);
    set(CURLOPT_SHARE, share);
    set(CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    set(CURLOPT_PRIVATE, transfer.get());
    // Roots from a bundle file only: libcurl then builds the store once and keeps it for new
    // connections, where a CA directory or a bundle in memory is parsed again for each one
    // (the system's directory holds the same roots as its bundle).
    set(CURLOPT_CAPATH, nullptr);
    if (request.caBundle && !request.caBundle->path.isEmpty()) {
        set(CURLOPT_CAINFO, request.caBundle->path.constData());
    } else if (request.caBundle) {
        curl_blob blob{const_cast<char *>(request.caBundle->pem.constData()), size_t(request.caBundle->pem.size()),
                       CURL_BLOB_NOCOPY};
        set(CURLOPT_CAINFO_BLOB, &blob);
    }
    if (!request.userAgent.isEmpty())
        set(CURLOPT_USERAGENT, request.userAgent.constData());
    for (const QByteArray &line : request.headers)
        transfer->headerList = curl().slistAppend(transfer->headerList, line.constData());
    set(CURLOPT_HTTPHEADER, transfer->headerList);
    if (transfer->source) {
        // A POST read as it goes: the length is known, so no chunked framing.
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(transfer->source->size()));
        set(CURLOPT_READFUNCTION, &Worker::onRead);
        set(CURLOPT_READDATA, transfer.get());
        // A 307/308 redirect or a reused connection that died sends the body again.
        set(CURLOPT_SEEKFUNCTION, &Worker::onSeek);
        set(CURLOPT_SEEKDATA, transfer.get());
    } else if (request.postBody) {
        // The body is sent from the request's own bytes, again on a 307/308 redirect.
        set(CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.postBody->size()));
        set(CURLOPT_POSTFIELDS, request.postBody->constData());
    }
    set(CURLOPT_HEADERFUNCTION, &Worker::onHeader);
    set(CURLOPT_HEADERDATA, transfer.get());
    set(CURLOPT_WRITEFUNCTION, &Worker::onWrite);
    set(CURLOPT_WRITEDATA, transfer.get());

    if (refusedWith != CURLE_OK) {
        const curl_easyoption *known = curl().easyOptionById(refused);
        const QString name = known ? QStringLiteral("CURLOPT_") + QString::fromLatin1(known->name)
                                   : QStringLiteral("option %1").arg(int(refused));
        failUnstarted(transfer, QStringLiteral("libcurl refused %1: %2").arg(name, QString::fromUtf8(curl().easyStrerror(refusedWith))),
                      int(refusedWith));
        return;
    }
    if (const CURLMcode added = curl().multiAddHandle(multi, easy); added != CURLM_OK) {
        failUnstarted(transfer, QStringLiteral("libcurl refused the transfer: %1").arg(QString::fromUtf8(curl().multiStrerror(added))),
                      CURLE_FAILED_INIT);
        return;
    }
    active.emplace(easy, transfer);
}

size_t TransferEngine::Worker::onHeader(char *data, size_t size, size_t count, void *user)
{
    auto *transfer = static_cast<Transfer *>(user);
    const size_t length = size * count;
    const QByteArray line(data, qsizetype(length));
    if (line.startsWith("HTTP/")) {
        // A new answer begins (after a redirect or an interim 1xx): forget the last one's.
        transfer->headers.clear();
        const QList<QByteArray> parts = line.trimmed().split(' ');
        transfer->status = parts.size() > 1 ? parts[1].toInt() : 0;
        return length;
    }
    const QByteArray trimmed = line.trimmed();
    if (!trimmed.isEmpty()) {
        const qsizetype colon = trimmed.indexOf(':');
        if (colon > 0)
            transfer->headers.append({trimmed.left(colon).trimmed(), trimmed.mid(colon + 1).trimmed()});
        return length;
    }

    // The end of an answer's head.
    const int status = transfer->status;
    if (status < 200)
        return length; // an interim answer
    bool hasLocation = false;
    QByteArray encoding;
    QByteArray contentLength;
    for (const auto &[name, value] : std::as_const(transfer->headers)) {
        if (name.compare("Location", Qt::CaseInsensitive) == 0)
            hasLocation = true;
        else if (name.compare("Content-Encoding", Qt::CaseInsensitive) == 0)
            encoding = value;
        else if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            contentLength = value;
    }
    if (isRedirect(status) && hasLocation)
        return length; // libcurl follows it
    const std::optional<BodyDecoder::Coding> coding = BodyDecoder::codingOf(encoding);
    if (is2xx(status) && !coding) {
        // An encoding we cannot undo would leave an unreadable image: refused before the
        // body is touched.
        transfer->refusedEncoding = true;
        return 0;
    }
    // A failed status's body in an unknown encoding is kept as it came; nobody reads it
    // beyond looking for a message.
    transfer->decoder = std::make_unique<BodyDecoder>(coding.value_or(BodyDecoder::Coding::Identity));
    // The length of an encoded body is not that of the bytes written.
    bool ok = false;
    const qint64 declared = contentLength.toLongLong(&ok);
    const bool plain = coding == BodyDecoder::Coding::Identity;
    transfer->progressTotal.store(plain && ok && declared >= 0 ? declared : -1);
    return length;
}

size_t TransferEngine::Worker::onRead(char *data, size_t size, size_t count, void *user)
{
    auto *transfer = static_cast<Transfer *>(user);
    const qint64 got = transfer->source->read(data, qint64(size * count));
    if (got < 0) {
        // Never a cut body that the service would take as whole.
        transfer->sourceError = transfer->source->error();
        return CURL_READFUNC_ABORT;
    }
    if (got > 0)
        transfer->worker->gather(transfer->shared_from_this(), &Transfer::sourceDigest, data, got);
    return size_t(got);
}

int TransferEngine::Worker::onSeek(void *user, curl_off_t offset, int origin)
{
    auto *transfer = static_cast<Transfer *>(user);
    if (origin != SEEK_SET || offset != 0)
        return CURL_SEEKFUNC_CANTSEEK;
    if (transfer->source->rewind()) {
        restartDigest(transfer->sourceDigest);
        return CURL_SEEKFUNC_OK;
    }
    transfer->sourceError = transfer->source->error();
    return CURL_SEEKFUNC_FAIL;
}

bool TransferEngine::Worker::startDownloadFile(Transfer &transfer)
{
    // Whatever an earlier try of the same download left goes first.
    if (!transfer.request.downloadFile->truncate(&transfer.writeError)) {
        transfer.writeFailed = true;
        return false;
    }
    transfer.fileStarted = true;
    restartDigest(transfer.fileDigest);
    transfer.result.fileOpened = true;
    return true;
}

size_t TransferEngine::Worker::onWrite(char *data, size_t size, size_t count, void *user)
{
    auto *transfer = static_cast<Transfer *>(user);
    const size_t length = size * count;
    // The file is emptied as soon as a 2xx body starts, even if it then fails to decode.
    if (transfer->downloading() && !transfer->fileStarted && !startDownloadFile(*transfer))
        return 0;
    if (!transfer->decoder)
        transfer->decoder = std::make_unique<BodyDecoder>(BodyDecoder::Coding::Identity);
    BodyDecoder &decoder = *transfer->decoder;
    decoder.feed(QByteArray(data, qsizetype(length)));
    for (;;) {
        const QByteArray slice = decoder.take(DecodeSlice);
        if (decoder.failed()) {
            if (!is2xx(transfer->status))
                return length; // only a failed status's message is lost
            transfer->decodeError = decoder.error();
            return 0;
        }
        if (slice.isEmpty())
            break;
        if (!transfer->keep(slice))
            return 0;
    }
    return length;
}

bool TransferEngine::Transfer::keep(const QByteArray &slice)
{
    const qint64 limit = request.maxBodyBytes;
    if (!downloading()) {
        QByteArray &body = result.body;
        if (body.size() + slice.size() <= limit) {
            body.append(slice);
        } else if (is2xx(status) && !request.downloadFile) {
            tooLarge = true;
            return false;
        }
        // The rest of a failed status's body is read and dropped.
        return true;
    }
    if (!request.downloadFile->write(slice.constData(), slice.size(), &writeError)) {
        writeFailed = true;
        return false;
    }
    if (result.head.size() < HeadSize)
        result.head.append(slice.first(qMin(slice.size(), HeadSize - result.head.size())));
    result.written += slice.size();
    worker->gather(shared_from_this(), &Transfer::fileDigest, slice.constData(), slice.size());
    progressReceived.store(result.written);
    if (onProgress)
        worker->postProgress(shared_from_this());
    return true;
}

void TransferEngine::Worker::postProgress(const std::shared_ptr<Transfer> &transfer)
{
    // One report in flight at a time: a fast download does not flood the calling thread,
    // and the report shows the latest count when it is handled.
    if (transfer->progressPosted.exchange(true))
        return;
    QMetaObject::invokeMethod(
        transfer->caller,
        [transfer] {
            transfer->progressPosted.store(false);
            const qint64 received = transfer->progressReceived.load();
            if (received <= transfer->lastReported || !transfer->onProgress)
                return;
            transfer->lastReported = received;
            transfer->onProgress(received, transfer->progressTotal.load());
        },
        Qt::QueuedConnection);
}

void TransferEngine::Worker::finish(CURL *easy, CURLcode code, bool cancelled)
{
    const auto found = active.find(easy);
    if (found == active.end())
        return;
    std::shared_ptr<Transfer> transfer = found->second;
    active.erase(found);
    curl().multiRemoveHandle(multi, easy);

    TransferResult &result = transfer->result;
    result.curlCode = int(code);
    result.status = transfer->status;
    result.headers = transfer->headers;
    if (cancelled) {
        result.outcome = TransferResult::Outcome::Cancelled;
        result.error = QStringLiteral("cancelled");
    } else if (!transfer->sourceError.isEmpty()) {
        result.outcome = TransferResult::Outcome::SourceFailed;
        result.error = transfer->sourceError;
    } else if (code == CURLE_OK && is2xx(transfer->status) && transfer->decoder
               && !transfer->decoder->complete()) {
        // The framing said the body was whole, the encoded stream says it was not.
        result.outcome = TransferResult::Outcome::Failed;
        result.curlCode = int(CURLE_BAD_CONTENT_ENCODING);
        result.error = transfer->decoder->incompleteReason();
    } else if (code == CURLE_OK) {
        result.outcome = TransferResult::Outcome::Completed;
    } else if (!transfer->decodeError.isEmpty()) {
        result.outcome = TransferResult::Outcome::Failed;
        result.curlCode = int(CURLE_BAD_CONTENT_ENCODING);
        result.error = transfer->decodeError;
    } else if (transfer->tooLarge) {
        result.outcome = TransferResult::Outcome::TooLarge;
        result.error = QStringLiteral("the answer is larger than %1 bytes").arg(transfer->request.maxBodyBytes);
    } else if (transfer->writeFailed) {
        result.outcome = TransferResult::Outcome::WriteFailed;
        result.error = transfer->writeError;
    } else if (transfer->refusedEncoding) {
        result.outcome = TransferResult::Outcome::UnsupportedEncoding;
        result.error = QStringLiteral("the answer has an unsupported Content-Encoding \"%1\"")
                           .arg(QString::fromLatin1(result.header("Content-Encoding")));
    } else {
        result.outcome = TransferResult::Outcome::Failed;
        result.error = QString::fromUtf8(transfer->errorBuffer[0] ? transfer->errorBuffer : curl().easyStrerror(code));
    }

    // A whole 2xx answer with an empty body still empties the file.
    if (result.outcome == TransferResult::Outcome::Completed && transfer->downloading() && !transfer->fileStarted
        && !startDownloadFile(*transfer)) {
        result.outcome = TransferResult::Outcome::WriteFailed;
        result.error = transfer->writeError;
    }
    const bool digestFile = result.outcome == TransferResult::Outcome::Completed && transfer->fileStarted;
    bool digestSource = false;
    if (result.outcome == TransferResult::Outcome::Completed && transfer->source) {
        if (transfer->source->complete()) {
            digestSource = true;
        } else if (!transfer->source->error().isNull()) {
            // An empty file that changed before its (empty) body went.
            result.outcome = TransferResult::Outcome::SourceFailed;
            result.error = transfer->source->error();
        }
    }
    transfer->source.reset();

    curl().easyCleanup(easy);
    transfer->easy = nullptr;
    curl().slistFreeAll(transfer->headerList);
    transfer->headerList = nullptr;
    if (!digestFile && !digestSource) {
        resumeCaller(transfer);
        return;
    }
    // After every piece handed over before.
    hash([transfer, digestFile, digestSource, file = takeGathered(transfer->fileDigest),
          source = takeGathered(transfer->sourceDigest)] {
        file(transfer->fileDigest);
        source(transfer->sourceDigest);
        if (digestFile)
            transfer->result.sha256 = transfer->fileDigest.hash.result();
        if (digestSource)
            transfer->result.uploadSha256 = transfer->sourceDigest.hash.result();
        resumeCaller(transfer);
    });
}

void TransferEngine::Worker::restartDigest(Transfer::Digest &digest)
{
    digest.gathered.clear();
    digest.restart = true;
}

void TransferEngine::Worker::gather(const std::shared_ptr<Transfer> &transfer, Transfer::Digest Transfer::*digest,
                                    const char *data, qsizetype size)
{
    Transfer::Digest &gathering = (*transfer).*digest;
    gathering.gathered.append(data, size);
    const qint64 piece = gathering.gathered.size();
    if (piece < HashPiece)
        return;
    {
        std::unique_lock lock(backlogMutex);
        backlogShrank.wait(lock, [this] { return hashBacklog < MaxHashBacklog; });
        hashBacklog += piece;
    }
    hash([this, transfer, digest, piece, work = takeGathered(gathering)] {
        work((*transfer).*digest);
        {
            std::lock_guard lock(backlogMutex);
            hashBacklog -= piece;
        }
        backlogShrank.notify_one();
    });
}

std::function<void(TransferEngine::Transfer::Digest &)> TransferEngine::Worker::takeGathered(Transfer::Digest &digest)
{
    const bool restart = std::exchange(digest.restart, false);
    QByteArray bytes = std::exchange(digest.gathered, QByteArray());
    return [restart, bytes = std::move(bytes)](Transfer::Digest &hashing) {
        if (restart)
            hashing.hash.reset();
        if (!bytes.isEmpty())
            hashing.hash.addData(bytes);
    };
}

void TransferEngine::Worker::resumeCaller(const std::shared_ptr<Transfer> &transfer)
{
    QMetaObject::invokeMethod(
        transfer->caller, [transfer] { transfer->waiter.resume(); }, Qt::QueuedConnection);
}
