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

#include <coroutine>
#include <memory>

using nlohmann::ordered_json;

namespace {

// The most the reply buffers before we take it: memory stays near one chunk per download.
constexpr qint64 DownloadChunkSize = 64 * 1024;
constexpr int MaxRedirects = 5;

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
qint64 progressTotal(const QNetworkReply &reply)
{
    // Any encoding Qt decodes (gzip, deflate, br, zstd) makes the length that of the encoded
    // body, not of the bytes written.
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        return -1;
    // Qt drops Content-Length when it decodes the body itself; the original survives here.
    QVariant length = reply.attribute(QNetworkRequest::OriginalContentLengthAttribute);
    if (!length.isValid())
        length = reply.header(QNetworkRequest::ContentLengthHeader);
    bool ok = false;
    const qint64 value = length.toLongLong(&ok);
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
    const QByteArray body = reply->readAll();
    if (status.toInt() != 201) {
        Console::line(QStringLiteral("fail code is %1").arg(status.toInt()));
        co_return std::nullopt;
    }

    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(body);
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

    // Opened only once a 2xx answer starts: emptied, its folders made when missing.
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        reply->abort();
        co_return false;
    }
    const qint64 total = progressTotal(*reply);
    qint64 received = 0;

    for (;;) {
        while (reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->readAll();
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
        if (reply->isFinished())
            break;
        co_await ReplyActivity(reply);
    }

    file.close();
    if (reply->error() != QNetworkReply::NoError) {
        // The body broke off: a partial image is worse than none.
        file.remove();
        co_return false;
    }
    co_return status == 200;
}
