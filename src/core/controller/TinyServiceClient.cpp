#include "TinyServiceClient.h"

#include "Console.h"
#include "SettingStore.h"
#include "TlsTrust.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QUrl>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroNetworkReply>

#include <zlib.h>

#include <climits>
#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

using nlohmann::ordered_json;

namespace {

// The most the reply buffers before we take it: memory stays near one chunk per download.
constexpr qint64 DownloadChunkSize = 64 * 1024;
constexpr int MaxRedirects = 5;
// A result record is a few hundred bytes; a compressed answer that inflates beyond this is
// refused rather than held in memory.
constexpr qsizetype MaxDecodedAnswerSize = 16 * 1024 * 1024;

// Each request gets its own manager (and so its own connections), released once done.
struct LaterDeleter
{
    void operator()(QObject *object) const { object->deleteLater(); }
};
using ManagerPtr = std::unique_ptr<QNetworkAccessManager, LaterDeleter>;
using ReplyPtr = std::unique_ptr<QNetworkReply, LaterDeleter>;

void applyTransportSettings(QNetworkRequest &request, const AppEnvironment &environment)
{
    // Redirects are followed by sendFollowingRedirects; Qt's own limit stays as a backstop.
    request.setMaximumRedirectsAllowed(MaxRedirects);
    request.setTransferTimeout(0);
    // HTTP/1.1: the read buffer limit that bounds download memory is only honoured there.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setSslConfiguration(TlsTrust::configuration(environment.extraCaCertsPath()));
    // Asking for gzip ourselves also stops Qt from decoding the body: Qt's own decoding drops
    // Content-Length and then takes an early close for the end of the body, so a cut-off
    // download would pass for a whole one. BodyDecoder undoes the encoding instead.
    request.setRawHeader("Accept-Encoding", "gzip");
}

// Undoes an answer's Content-Encoding as its chunks arrive, handing out the decoded bytes in
// slices of bounded size: a small body that inflates to gigabytes never sits in memory.
class BodyDecoder
{
public:
    enum class Coding { Identity, Gzip, Deflate };

    // The coding an answer's Content-Encoding names; none for codings we cannot decode
    // (compress, br, zstd, stacked codings). We only ever ask for gzip.
    static std::optional<Coding> codingOf(const QByteArray &contentEncoding)
    {
        const QByteArray name = contentEncoding.trimmed().toLower();
        if (name.isEmpty() || name == "identity")
            return Coding::Identity;
        if (name == "gzip" || name == "x-gzip")
            return Coding::Gzip;
        if (name == "deflate")
            return Coding::Deflate;
        return std::nullopt;
    }

    explicit BodyDecoder(Coding coding)
        : m_coding(coding)
    {
    }

    ~BodyDecoder()
    {
        if (m_started)
            inflateEnd(&m_stream);
    }

    BodyDecoder(const BodyDecoder &) = delete;
    BodyDecoder &operator=(const BodyDecoder &) = delete;

    void feed(const QByteArray &input)
    {
        if (input.isEmpty())
            return;
        m_seenInput = true;
        if (m_offset == m_input.size()) {
            m_input = input;
            m_offset = 0;
        } else {
            m_input = m_input.mid(m_offset) + input;
            m_offset = 0;
        }
    }

    // The next decoded bytes, at most maxSize of them for an encoded body; empty once the
    // input fed so far is used up, or on failure. An unencoded chunk goes out as it came.
    QByteArray take(qsizetype maxSize)
    {
        if (failed() || m_offset == m_input.size())
            return {};
        if (m_coding == Coding::Identity) {
            QByteArray chunk = m_offset == 0 ? std::exchange(m_input, QByteArray()) : m_input.mid(m_offset);
            m_input.clear();
            m_offset = 0;
            return chunk;
        }

        QByteArray out(maxSize, Qt::Uninitialized);
        qsizetype produced = 0;
        while (produced < maxSize && m_offset < m_input.size()) {
            if (m_ended) {
                // A gzip body may hold several members one after the other; zlib and raw
                // deflate streams hold one.
                if (m_coding != Coding::Gzip) {
                    fail(QStringLiteral("data after the end of the deflate stream"));
                    break;
                }
                inflateReset(&m_stream);
                m_ended = false;
            }
            if (!m_started && !start())
                break;
            const auto inputLeft = uInt(qMin<qsizetype>(m_input.size() - m_offset, UINT_MAX));
            const auto room = uInt(maxSize - produced);
            m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(m_input.constData() + m_offset));
            m_stream.avail_in = inputLeft;
            m_stream.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
            m_stream.avail_out = room;
            const int result = inflate(&m_stream, Z_NO_FLUSH);
            m_offset += inputLeft - m_stream.avail_in;
            produced += room - m_stream.avail_out;
            if (result == Z_STREAM_END) {
                m_ended = true;
            } else if (result == Z_BUF_ERROR) {
                break; // nothing more to do until more input comes
            } else if (result != Z_OK) {
                fail(QStringLiteral("corrupt %1 data (%2)")
                         .arg(codingName(), QString::fromUtf8(m_stream.msg ? m_stream.msg : "zlib error")));
                break;
            }
        }
        if (m_offset == m_input.size()) {
            m_input.clear();
            m_offset = 0;
        }
        out.truncate(produced);
        return out;
    }

    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }

    // Once the body has ended: whether it held a whole encoded stream. An empty body encodes
    // nothing and counts as whole, as browsers take it.
    bool complete() const
    {
        if (failed())
            return false;
        if (m_coding == Coding::Identity || !m_seenInput)
            return true;
        return m_ended && m_offset == m_input.size();
    }

    QString incompleteReason() const
    {
        return failed() ? m_error : QStringLiteral("the %1 stream ends early").arg(codingName());
    }

private:
    bool start()
    {
        int windowBits = 16 + MAX_WBITS; // gzip header and trailer
        if (m_coding == Coding::Deflate) {
            // HTTP's deflate is a zlib stream, yet some servers send raw deflate: tell them
            // apart by the zlib header's method nibble and check bits.
            if (m_input.size() - m_offset < 2)
                return false;
            const auto first = uchar(m_input[m_offset]);
            const auto second = uchar(m_input[m_offset + 1]);
            const bool zlibHeader = (first & 0x0f) == Z_DEFLATED && ((first << 8) | second) % 31 == 0;
            windowBits = zlibHeader ? MAX_WBITS : -MAX_WBITS;
        }
        if (inflateInit2(&m_stream, windowBits) != Z_OK) {
            fail(QStringLiteral("cannot start decoding"));
            return false;
        }
        m_started = true;
        return true;
    }

    void fail(const QString &why)
    {
        if (m_error.isEmpty())
            m_error = why;
    }

    QString codingName() const
    {
        return m_coding == Coding::Gzip ? QStringLiteral("gzip") : QStringLiteral("deflate");
    }

    Coding m_coding;
    z_stream m_stream{};
    bool m_started = false;
    bool m_ended = false;
    bool m_seenInput = false;
    QByteArray m_input;
    qsizetype m_offset = 0;
    QString m_error;
};

// The whole decoded answer of the upload, or why it cannot be had.
struct DecodedAnswer
{
    QByteArray body;
    QString failure;
};

DecodedAnswer decodeAnswer(const QNetworkReply &reply, const QByteArray &body)
{
    const QByteArray encoding = reply.rawHeader("Content-Encoding");
    const std::optional<BodyDecoder::Coding> coding = BodyDecoder::codingOf(encoding);
    if (!coding)
        return {{}, QStringLiteral("the answer has an unsupported Content-Encoding \"%1\"")
                        .arg(QString::fromLatin1(encoding))};
    if (*coding == BodyDecoder::Coding::Identity)
        return {body, {}};
    BodyDecoder decoder(*coding);
    decoder.feed(body);
    QByteArray decoded;
    for (;;) {
        const QByteArray slice = decoder.take(DownloadChunkSize);
        if (decoder.failed())
            return {{}, decoder.error()};
        if (slice.isEmpty())
            break;
        if (decoded.size() + slice.size() > MaxDecodedAnswerSize)
            return {{}, QStringLiteral("the answer is larger than %1 bytes once decoded")
                            .arg(MaxDecodedAnswerSize)};
        decoded += slice;
    }
    if (!decoder.complete())
        return {{}, decoder.incompleteReason()};
    return {decoded, {}};
}

// Failures that happened below HTTP (connection, TLS, redirects, a cut answer), as opposed
// to the errors Qt derives from an answered status.
bool isTransportError(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

// Resumes when the reply has bytes to take or has finished, whichever comes first.
class ReplyActivity
{
public:
    explicit ReplyActivity(QNetworkReply *reply)
        : m_reply(reply)
    {
    }

    bool await_ready() const noexcept
    {
        return m_reply->bytesAvailable() > 0 || m_reply->isFinished();
    }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        auto connections = std::make_shared<std::pair<QMetaObject::Connection, QMetaObject::Connection>>();
        auto resume = [connections, awaiting] {
            QObject::disconnect(connections->first);
            QObject::disconnect(connections->second);
            awaiting.resume();
        };
        connections->first = QObject::connect(m_reply, &QIODevice::readyRead, m_reply, resume);
        connections->second = QObject::connect(m_reply, &QNetworkReply::finished, m_reply, resume);
    }

    void await_resume() const noexcept {}

private:
    QNetworkReply *m_reply;
};

bool hasControlCharacters(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

// Total for progress: unknown when the body arrives encoded or without a length.
qint64 progressTotal(const QNetworkReply &reply, BodyDecoder::Coding coding)
{
    // The length of an encoded body is not that of the bytes written.
    if (coding != BodyDecoder::Coding::Identity)
        return -1;
    bool ok = false;
    const qint64 value = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    return ok && value >= 0 ? value : -1;
}

// The write runs off the UI thread; taking chunks waits for it.
QFuture<bool> writeChunk(QFile *file, QByteArray chunk)
{
    return QtConcurrent::run([file, chunk = std::move(chunk)] {
        return file->write(chunk) == chunk.size();
    });
}

bool isWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QUrl redirectTarget(const QNetworkReply &reply)
{
    const QByteArray location = reply.rawHeader("Location");
    if (location.isEmpty())
        return {};
    return reply.url().resolved(QUrl::fromEncoded(location, QUrl::StrictMode));
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host() == b.host()
        && a.port(a.scheme() == QLatin1String("https") ? 443 : 80)
        == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

// The reply of the last hop, once it has begun answering; or no reply and why.
struct Sent
{
    ReplyPtr reply;
    QString failure;
};

// Sends a request and follows up to MaxRedirects redirects in a row. Done here rather than
// by Qt: Qt's own hops drop the read buffer limit and the Content-Type header, and carry the
// Authorization header to whatever host the redirect names. Here it stays with its origin.
QCoro::Task<Sent> sendFollowingRedirects(QNetworkAccessManager *manager, QNetworkRequest request,
                                         std::optional<QByteArray> postBody, qint64 readBufferSize)
{
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    for (int hop = 0;; ++hop) {
        // A custom "POST" keeps Qt from inventing a form Content-Type for the image bytes.
        ReplyPtr reply(postBody ? manager->sendCustomRequest(request, "POST", *postBody)
                                : manager->get(request));
        if (readBufferSize > 0)
            reply->setReadBufferSize(readBufferSize);
        co_await ReplyActivity(reply.get());

        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!isRedirect(status))
            co_return Sent{std::move(reply), {}};
        const QUrl from = request.url();
        const QUrl next = redirectTarget(*reply);
        reply->abort();
        if (hop == MaxRedirects)
            co_return Sent{nullptr, QStringLiteral("more than %1 redirects").arg(MaxRedirects)};
        if (!isWebUrl(next))
            co_return Sent{nullptr, QStringLiteral("a redirect to an unusable location")};
        if (from.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https"))
            co_return Sent{nullptr, QStringLiteral("a redirect from https to http")};

        request.setUrl(next);
        if (!sameOrigin(from, next))
            request.setRawHeader("Authorization", QByteArray());
        // 307 and 308 repeat the request as it was; the others continue with a GET.
        if (postBody && status != 307 && status != 308) {
            postBody.reset();
            request.setHeader(QNetworkRequest::ContentLengthHeader, QVariant());
        }
    }
}

QString describe(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

TinyServiceClient::TinyServiceClient(SettingStore &settings, AppEnvironment environment)
    : m_settings(settings)
    , m_environment(std::move(environment))
{
}

QCoro::Task<std::optional<TinyImageInfo>> TinyServiceClient::uploadOriginImage(QByteArray bytes) const
{
    // A store failure propagates to the caller; a missing or empty key is simply no result.
    const std::optional<QString> key = co_await m_settings.getApiKey();
    if (!key || key->isEmpty())
        co_return std::nullopt;

    const QUrl url(QStringLiteral("https://%1/shrink").arg(m_environment.apiHost()),
                   QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()
        || url.path() != QLatin1String("/shrink")) {
        Console::line(QStringLiteral("catch upload error invalid API host \"%1\"")
                          .arg(m_environment.apiHost()));
        co_return std::nullopt;
    }

    QNetworkRequest request(url);
    applyTransportSettings(request, m_environment);
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Authorization",
                         "Basic " + (QByteArrayLiteral("api:") + key->toUtf8()).toBase64());
    request.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());

    ManagerPtr manager(new QNetworkAccessManager);
    Sent sent = co_await sendFollowingRedirects(manager.get(), request, bytes, 0);
    if (!sent.reply) {
        Console::line(QStringLiteral("catch upload error ") + sent.failure);
        co_return std::nullopt;
    }
    QNetworkReply *reply = sent.reply.get();
    co_await reply;

    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (isTransportError(error) || !status.isValid()) {
        Console::line(QStringLiteral("catch upload error ") + reply->errorString());
        co_return std::nullopt;
    }
    const QByteArray answer = reply->readAll();
    if (status.toInt() != 201) {
        Console::line(QStringLiteral("fail code is %1").arg(status.toInt()));
        co_return std::nullopt;
    }
    const DecodedAnswer body = decodeAnswer(*reply, answer);
    if (!body.failure.isEmpty()) {
        Console::line(QStringLiteral("catch upload error ") + body.failure);
        co_return std::nullopt;
    }

    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(body.body);
    if (decoder.hasError()) {
        Console::line(QStringLiteral("catch upload error the answer is not valid UTF-8"));
        co_return std::nullopt;
    }

    ordered_json json;
    try {
        json = ordered_json::parse(text.toStdString());
    } catch (const std::exception &e) {
        Console::line(QStringLiteral("catch upload error ") + describe(e));
        co_return std::nullopt;
    }
    Console::line(QStringLiteral("success json ") + QString::fromStdString(json.dump()));

    try {
        co_return TinyImageInfo::fromJson(json);
    } catch (const std::exception &e) {
        Console::line(QStringLiteral("catch upload error ") + describe(e));
        co_return std::nullopt;
    }
}

QCoro::Task<bool> TinyServiceClient::downloadOutputImage(TinyImageInfo info, QString filePath,
                                                         ProgressCallback onProgress) const
{
    if (!info.output || !info.output->url || !info.output->type)
        co_return false;

    // A url we cannot use is a failed download, never an error thrown at the pipeline.
    const QUrl url(*info.output->url, QUrl::StrictMode);
    if (!isWebUrl(url))
        co_return false;
    // The type goes into a header line as it is; a line break would forge further headers.
    if (hasControlCharacters(*info.output->type))
        co_return false;

    QNetworkRequest request(url);
    applyTransportSettings(request, m_environment);
    request.setRawHeader("Accept", info.output->type->toUtf8());
    request.setRawHeader("Content-Type", "application/json");

    ManagerPtr manager(new QNetworkAccessManager);
    Sent sent = co_await sendFollowingRedirects(manager.get(), request, std::nullopt,
                                                DownloadChunkSize);
    if (!sent.reply)
        co_return false;
    QNetworkReply *reply = sent.reply.get();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();

    if (status < 200 || status > 299) {
        // The body of a failed status is read and dropped; the file is never opened.
        while (!reply->isFinished()) {
            reply->readAll();
            co_await ReplyActivity(reply);
        }
        co_return false;
    }

    // An encoding we cannot undo would leave an unreadable image: refuse it before the file
    // is touched.
    const std::optional<BodyDecoder::Coding> coding =
        BodyDecoder::codingOf(reply->rawHeader("Content-Encoding"));
    if (!coding) {
        reply->abort();
        co_return false;
    }

    // Opened only once a 2xx answer starts: emptied, its folders made when missing.
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        reply->abort();
        co_return false;
    }
    const qint64 total = progressTotal(*reply, *coding);
    qint64 received = 0;
    BodyDecoder decoder(*coding);

    for (;;) {
        while (reply->bytesAvailable() > 0) {
            decoder.feed(reply->readAll());
            for (;;) {
                const QByteArray chunk = decoder.take(DownloadChunkSize);
                if (decoder.failed()) {
                    // A corrupt body is a receiving failure: no partial image stays behind.
                    reply->abort();
                    file.close();
                    file.remove();
                    co_return false;
                }
                if (chunk.isEmpty())
                    break;
                QFuture<bool> writing = writeChunk(&file, chunk);
                const bool written = co_await writing;
                if (!written) {
                    // The file keeps what was written before the failing write.
                    reply->abort();
                    file.close();
                    co_return false;
                }
                received += chunk.size();
                if (onProgress)
                    onProgress(received, total);
            }
        }
        if (reply->isFinished())
            break;
        co_await ReplyActivity(reply);
    }

    file.close();
    // The body broke off, or its encoded stream stops short of its end (a close taken for
    // the end of the body): a partial image is worse than none.
    if (reply->error() != QNetworkReply::NoError || !decoder.complete()) {
        file.remove();
        co_return false;
    }
    co_return status == 200;
}
