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
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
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
    const QByteArray encoding = reply.rawHeader("Content-Encoding");
    if (encoding == "gzip" || encoding == "deflate" || encoding == "compress")
        return -1;
    // Qt drops Content-Length when it decodes the body itself; the original survives here.
    QVariant length = reply.attribute(QNetworkRequest::OriginalContentLengthAttribute);
    if (!length.isValid())
        length = reply.header(QNetworkRequest::ContentLengthHeader);
    bool ok = false;
    const qint64 value = length.toLongLong(&ok);
    return ok && value >= 0 ? value : -1;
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
    // A custom "POST" keeps Qt from inventing a form Content-Type for the image bytes.
    ReplyPtr reply(manager->sendCustomRequest(request, QByteArrayLiteral("POST"), bytes));
    co_await reply.get();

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
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        co_return false;
    // The type goes into a header line as it is; a line break would forge further headers.
    if (hasControlCharacters(*info.output->type))
        co_return false;

    QNetworkRequest request(url);
    applyTransportSettings(request, m_environment);
    request.setRawHeader("Accept", info.output->type->toUtf8());
    request.setRawHeader("Content-Type", "application/json");

    ManagerPtr manager(new QNetworkAccessManager);
    ReplyPtr reply(manager->get(request));
    reply->setReadBufferSize(DownloadChunkSize);

    std::unique_ptr<QFile> file;
    bool decided = false;
    int status = 0;
    bool saving = false;
    qint64 total = -1;
    qint64 received = 0;

    for (;;) {
        co_await ReplyActivity(reply.get());

        if (!decided) {
            decided = true;
            status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            saving = status >= 200 && status <= 299;
            if (saving) {
                // Opened only once a 2xx answer starts; emptied, parents made when missing.
                QDir().mkpath(QFileInfo(filePath).absolutePath());
                file = std::make_unique<QFile>(filePath);
                if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
                    reply->abort();
                    co_return false;
                }
                total = progressTotal(*reply);
            }
        }

        while (reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->readAll();
            if (!saving)
                continue; // a failed status: the body is read and dropped
            QFile *target = file.get();
            const bool written = co_await QtConcurrent::run([target, chunk] {
                return target->write(chunk) == chunk.size();
            });
            if (!written) {
                // The file keeps what was written before the failing write.
                reply->abort();
                file->close();
                co_return false;
            }
            received += chunk.size();
            if (onProgress)
                onProgress(received, total);
        }

        if (reply->isFinished())
            break;
    }

    if (!saving)
        co_return false;
    if (reply->error() != QNetworkReply::NoError) {
        // The body broke off: a partial image is worse than none.
        file->close();
        file->remove();
        co_return false;
    }
    file->close();
    co_return status == 200;
}
