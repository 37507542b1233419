// SPDX-License-Identifier: GPL-3.0-or-later
#include "TransferLoop.h"

#include "Transfer.h"

namespace {

// Called only once the loop runs, which it does only with the library loaded.
const CurlLibrary &curl()
{
    return *CurlLibrary::get();
}

// Curl's own timers shorten the wait; everything else that needs the thread wakes it.
constexpr int PollTimeoutMs = 30000;

// Decoded bytes go out in slices of this size at most.
constexpr qsizetype DecodeSlice = 64 * 1024;

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

// Wakes the thread when a transfer's token is cancelled, until the loop goes away.
class TransferLoop::Waker : public CancelToken::Waker
{
public:
    explicit Waker(CURLM *multi)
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

TransferLoop::TransferLoop()
{
    static std::once_flag global;
    std::call_once(global, [] { curl().globalInit(CURL_GLOBAL_DEFAULT); });
    m_multi = curl().multiInit();
    m_waker = std::make_shared<Waker>(m_multi);
    m_share = curl().shareInit();
    // One thread uses these, so the share needs no locks.
    for (const curl_lock_data data : {CURL_LOCK_DATA_SSL_SESSION, CURL_LOCK_DATA_DNS}) {
        if (const CURLSHcode code = curl().shareSetopt(m_share, CURLSHOPT_SHARE, data); code != CURLSHE_OK && m_refusal.isEmpty())
            m_refusal = QStringLiteral("libcurl refused CURLSHOPT_SHARE: %1").arg(QString::fromUtf8(curl().shareStrerror(code)));
    }
    m_thread = std::thread([this] { loop(); });
}

TransferLoop::~TransferLoop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    curl().multiWakeup(m_multi);
    m_thread.join();
    // Digests still being made resume their callers first.
    m_hashing.waitForDone();
    m_waker->forget();
    curl().multiCleanup(m_multi);
    curl().shareCleanup(m_share);
}

void TransferLoop::submit(std::shared_ptr<Transfer> transfer)
{
    if (transfer->request.cancel)
        transfer->request.cancel->watch(m_waker);
    {
        std::lock_guard lock(m_mutex);
        m_incoming.push_back(std::move(transfer));
    }
    curl().multiWakeup(m_multi);
}

void TransferLoop::setConnectionLimit(int limit)
{
    m_connectionLimit.store(qMax(0, limit));
    wake();
}

void TransferLoop::wake()
{
    curl().multiWakeup(m_multi);
}

void TransferLoop::loop()
{
    for (;;) {
        std::vector<std::shared_ptr<Transfer>> starting;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                break;
            starting.swap(m_incoming);
        }
        applyLimit();
        for (const auto &transfer : starting)
            start(transfer);

        std::vector<CURL *> cancelled;
        for (const auto &[easy, transfer] : m_active) {
            if (transfer->request.cancel && transfer->request.cancel->isCancelled())
                cancelled.push_back(easy);
        }
        for (CURL *easy : cancelled)
            finish(easy, CURLE_ABORTED_BY_CALLBACK, true);

        int running = 0;
        curl().multiPerform(m_multi, &running);
        int left = 0;
        while (CURLMsg *message = curl().multiInfoRead(m_multi, &left)) {
            if (message->msg == CURLMSG_DONE)
                finish(message->easy_handle, message->data.result, false);
        }
        curl().multiPoll(m_multi, nullptr, 0, PollTimeoutMs, nullptr);
    }

    // Shutting down: whatever still runs is dropped; nobody waits for it any more.
    for (const auto &[easy, transfer] : m_active) {
        curl().multiRemoveHandle(m_multi, easy);
        curl().easyCleanup(easy);
        curl().slistFreeAll(transfer->headerList);
        transfer->source.reset();
    }
    m_active.clear();
}

void TransferLoop::applyLimit()
{
    const int limit = m_connectionLimit.load();
    if (limit == m_appliedLimit)
        return;
    m_appliedLimit = limit;
    // Without the cap every transfer would open a connection of its own: refused, none runs.
    const auto set = [&](CURLMoption option, const char *name) {
        const CURLMcode code = curl().multiSetopt(m_multi, option, long(limit));
        if (code != CURLM_OK && m_refusal.isEmpty())
            m_refusal = QStringLiteral("libcurl refused %1: %2").arg(QLatin1String(name), QString::fromUtf8(curl().multiStrerror(code)));
    };
    set(CURLMOPT_MAX_TOTAL_CONNECTIONS, "CURLMOPT_MAX_TOTAL_CONNECTIONS");
    set(CURLMOPT_MAX_HOST_CONNECTIONS, "CURLMOPT_MAX_HOST_CONNECTIONS");
    if (limit > 0)
        set(CURLMOPT_MAXCONNECTS, "CURLMOPT_MAXCONNECTS");
}

void TransferLoop::failUnstarted(const std::shared_ptr<Transfer> &transfer, const QString &why, int code)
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
    transfer->resumeCaller();
}

void TransferLoop::start(const std::shared_ptr<Transfer> &transfer)
{
    const TransferRequest &request = transfer->request;
    if (!request.uploadPath.isEmpty()) {
        // Opened here, each try anew: a retry sends the file as it is then.
        InputFileStream::Opened opened =
            InputFileStream::open(request.uploadPath, request.uploadLimit, InputFileStream::Hashing::ByCaller);
        if (!opened.stream) {
            transfer->result.outcome = TransferResult::Outcome::SourceFailed;
            transfer->result.error = opened.error;
            transfer->resumeCaller();
            return;
        }
        transfer->source = std::move(opened.stream);
        transfer->result.uploadSize = transfer->source->size();
    }
    if (request.downloadFile)
        transfer->file.emplace(request.downloadFile, m_hashing);
    if (!m_refusal.isEmpty()) {
        failUnstarted(transfer, m_refusal, CURLE_FAILED_INIT);
        return;
    }
    CURL *easy = curl().easyInit();
    if (!easy) {
        failUnstarted(transfer, QStringLiteral("libcurl could not start a transfer"), CURLE_FAILED_INIT);
        return;
    }
    transfer->easy = easy;
    transfer->loop = this;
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
    set(CURLOPT_SHARE, m_share);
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
        set(CURLOPT_READFUNCTION, &TransferLoop::onRead);
        set(CURLOPT_READDATA, transfer.get());
        // A 307/308 redirect or a reused connection that died sends the body again.
        set(CURLOPT_SEEKFUNCTION, &TransferLoop::onSeek);
        set(CURLOPT_SEEKDATA, transfer.get());
    } else if (request.postBody) {
        // The body is sent from the request's own bytes, again on a 307/308 redirect.
        set(CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.postBody->size()));
        set(CURLOPT_POSTFIELDS, request.postBody->constData());
    }
    set(CURLOPT_HEADERFUNCTION, &TransferLoop::onHeader);
    set(CURLOPT_HEADERDATA, transfer.get());
    set(CURLOPT_WRITEFUNCTION, &TransferLoop::onWrite);
    set(CURLOPT_WRITEDATA, transfer.get());

    if (refusedWith != CURLE_OK) {
        const curl_easyoption *known = curl().easyOptionById(refused);
        const QString name = known ? QStringLiteral("CURLOPT_") + QString::fromLatin1(known->name)
                                   : QStringLiteral("option %1").arg(int(refused));
        failUnstarted(transfer, QStringLiteral("libcurl refused %1: %2").arg(name, QString::fromUtf8(curl().easyStrerror(refusedWith))),
                      int(refusedWith));
        return;
    }
    if (const CURLMcode added = curl().multiAddHandle(m_multi, easy); added != CURLM_OK) {
        failUnstarted(transfer, QStringLiteral("libcurl refused the transfer: %1").arg(QString::fromUtf8(curl().multiStrerror(added))),
                      CURLE_FAILED_INIT);
        return;
    }
    m_active.emplace(easy, transfer);
}

size_t TransferLoop::onHeader(char *data, size_t size, size_t count, void *user)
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
    if (Transfer::is2xx(status) && !coding) {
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

size_t TransferLoop::onRead(char *data, size_t size, size_t count, void *user)
{
    auto *transfer = static_cast<Transfer *>(user);
    const qint64 got = transfer->source->read(data, qint64(size * count));
    if (got < 0) {
        // Never a cut body that the service would take as whole.
        transfer->sourceError = transfer->source->error();
        return CURL_READFUNC_ABORT;
    }
    if (got > 0)
        transfer->loop->m_hashing.add(transfer->sourceDigest, data, got);
    return size_t(got);
}

int TransferLoop::onSeek(void *user, curl_off_t offset, int origin)
{
    auto *transfer = static_cast<Transfer *>(user);
    if (origin != SEEK_SET || offset != 0)
        return CURL_SEEKFUNC_CANTSEEK;
    if (transfer->source->rewind()) {
        TransferHashing::restart(*transfer->sourceDigest);
        return CURL_SEEKFUNC_OK;
    }
    transfer->sourceError = transfer->source->error();
    return CURL_SEEKFUNC_FAIL;
}

size_t TransferLoop::onWrite(char *data, size_t size, size_t count, void *user)
{
    auto *transfer = static_cast<Transfer *>(user);
    const size_t length = size * count;
    // The file is emptied as soon as a 2xx body starts, even if it then fails to decode.
    if (transfer->downloading() && !transfer->file->started() && !transfer->file->start())
        return 0;
    if (!transfer->decoder)
        transfer->decoder = std::make_unique<BodyDecoder>(BodyDecoder::Coding::Identity);
    BodyDecoder &decoder = *transfer->decoder;
    decoder.feed(QByteArray(data, qsizetype(length)));
    for (;;) {
        const QByteArray slice = decoder.take(DecodeSlice);
        if (decoder.failed()) {
            if (!Transfer::is2xx(transfer->status))
                return length; // only a failed status's message is lost
            transfer->decodeError = decoder.error();
            return 0;
        }
        if (slice.isEmpty())
            break;
        if (!keep(*transfer, slice))
            return 0;
    }
    return length;
}

bool TransferLoop::keep(Transfer &transfer, const QByteArray &slice)
{
    if (!transfer.downloading()) {
        QByteArray &body = transfer.result.body;
        if (body.size() + slice.size() <= transfer.request.maxBodyBytes) {
            body.append(slice);
        } else if (Transfer::is2xx(transfer.status) && !transfer.file) {
            transfer.tooLarge = true;
            return false;
        }
        // The rest of a failed status's body is read and dropped.
        return true;
    }
    if (!transfer.file->write(slice))
        return false;
    transfer.progressReceived.store(transfer.file->written());
    if (transfer.onProgress)
        transfer.postProgress();
    return true;
}

void TransferLoop::finish(CURL *easy, CURLcode code, bool cancelled)
{
    const auto found = m_active.find(easy);
    if (found == m_active.end())
        return;
    std::shared_ptr<Transfer> transfer = found->second;
    m_active.erase(found);
    curl().multiRemoveHandle(m_multi, easy);

    TransferResult &result = transfer->result;
    result.curlCode = int(code);
    result.status = transfer->status;
    result.headers = transfer->headers;
    if (transfer->file) {
        result.fileOpened = transfer->file->started();
        result.written = transfer->file->written();
        result.head = transfer->file->head();
    }
    if (cancelled) {
        result.outcome = TransferResult::Outcome::Cancelled;
        result.error = QStringLiteral("cancelled");
    } else if (!transfer->sourceError.isEmpty()) {
        result.outcome = TransferResult::Outcome::SourceFailed;
        result.error = transfer->sourceError;
    } else if (code == CURLE_OK && Transfer::is2xx(transfer->status) && transfer->decoder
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
    } else if (transfer->file && transfer->file->failed()) {
        result.outcome = TransferResult::Outcome::WriteFailed;
        result.error = transfer->file->error();
    } else if (transfer->refusedEncoding) {
        result.outcome = TransferResult::Outcome::UnsupportedEncoding;
        result.error = QStringLiteral("the answer has an unsupported Content-Encoding \"%1\"")
                           .arg(QString::fromLatin1(result.header("Content-Encoding")));
    } else {
        result.outcome = TransferResult::Outcome::Failed;
        result.error = QString::fromUtf8(transfer->errorBuffer[0] ? transfer->errorBuffer : curl().easyStrerror(code));
    }

    // A whole 2xx answer with an empty body still empties the file.
    if (result.outcome == TransferResult::Outcome::Completed && transfer->downloading() && !transfer->file->started()) {
        if (transfer->file->start()) {
            result.fileOpened = true;
        } else {
            result.outcome = TransferResult::Outcome::WriteFailed;
            result.error = transfer->file->error();
        }
    }
    const bool digestFile = result.outcome == TransferResult::Outcome::Completed && transfer->file && transfer->file->started();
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
        transfer->resumeCaller();
        return;
    }
    std::vector<std::shared_ptr<TransferHashing::Digest>> digests;
    if (digestFile)
        digests.push_back(transfer->file->digest());
    if (digestSource)
        digests.push_back(transfer->sourceDigest);
    m_hashing.finish(digests, [transfer, digestFile, digestSource] {
        if (digestFile)
            transfer->result.sha256 = transfer->file->digest()->result();
        if (digestSource)
            transfer->result.uploadSha256 = transfer->sourceDigest->result();
        transfer->resumeCaller();
    });
}
