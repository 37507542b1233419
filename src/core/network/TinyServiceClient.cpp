// SPDX-License-Identifier: GPL-3.0-or-later
#include "TinyServiceClient.h"

#include "BoundedJson.h"

#include "Console.h"
#include "SettingStore.h"
#include "TlsTrust.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QUrl>

#include <QCoro/QCoroTimer>

#include <chrono>

using nlohmann::ordered_json;

namespace {

// A result record is a few hundred bytes; anything much larger is not one.
constexpr qint64 MaxAnswerSize = 1024 * 1024;
// Works on UTF-16 units, so tab, carriage return, line feed and the rest below 0x20 count, as does
// 0x7f. "image/png" passes, while "image/png\r\nX: y" is caught at the "\r". Empty text has none.
bool hasControlCharacters(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

bool isWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

// The service's own words for a refusal: {"error": ..., "message": ...}.
QString serviceMessage(const QByteArray &body)
{
    // An error body need not be JSON, for example a proxy's HTML page. What the parser throws is
    // swallowed, and the caller gets an empty detail next to the status it already has.
    try {
        const ordered_json json = BoundedJson::parse(body);
        if (!json.is_object())
            return {};
        // "message" wins over "error", and one that is not a string falls through to "error". For
        // {"error": "Unauthorized", "message": " Bad key "} the result is "Bad key"; with
        // "message": null it is "Unauthorized".
        const auto message = json.find("message");
        if (message != json.end() && message->is_string())
            return QString::fromStdString(message->get<std::string>()).trimmed();
        const auto error = json.find("error");
        if (error != json.end() && error->is_string())
            return QString::fromStdString(error->get<std::string>()).trimmed();
    } catch (const std::exception &) {
    }
    return {};
}

// Maps a finished answer that the caller did not accept. 401 and 429 must be tested before the
// general 4xx branch, or they would end as Rejected. Thus 503 gives ServiceError, 413 gives
// Rejected, and an unexpected success such as 204 gives BadAnswer.
ServiceFailure failureForStatus(int status, const QByteArray &body, int attempts)
{
    ServiceFailure failure;
    failure.status = status;
    failure.attempts = attempts;
    failure.detail = serviceMessage(body);
    if (status == 401)
        failure.kind = ServiceFailure::Kind::KeyRefused;
    else if (status == 429)
        failure.kind = ServiceFailure::Kind::MonthlyLimit;
    else if (status >= 500)
        failure.kind = ServiceFailure::Kind::ServiceError;
    else if (status >= 400)
        failure.kind = ServiceFailure::Kind::Rejected;
    else
        failure.kind = ServiceFailure::Kind::BadAnswer;
    return failure;
}

// For transfers that brought no complete answer; both callers test completed() first, so the
// Completed label only keeps the switch exhaustive. The status is left at its default because
// there is none to report.
ServiceFailure failureForTransfer(const TransferResult &result, int attempts)
{
    ServiceFailure failure;
    failure.attempts = attempts;
    failure.detail = result.error;
    switch (result.outcome) {
    case TransferResult::Outcome::Cancelled:
        failure.kind = ServiceFailure::Kind::Cancelled;
        break;
    case TransferResult::Outcome::TooLarge:
    case TransferResult::Outcome::UnsupportedEncoding:
        failure.kind = ServiceFailure::Kind::BadAnswer;
        break;
    case TransferResult::Outcome::WriteFailed:
        failure.kind = ServiceFailure::Kind::WriteFailed;
        break;
    case TransferResult::Outcome::SourceFailed:
        failure.kind = ServiceFailure::Kind::Unusable;
        break;
    // download() narrows this kind to CutOff when the file had already been opened.
    case TransferResult::Outcome::Failed:
    case TransferResult::Outcome::Completed:
        failure.kind = ServiceFailure::Kind::Network;
        break;
    }
    return failure;
}

// A value that is empty, not a whole number or negative becomes "none" rather than 0, so a caller
// can tell "not told" from "nothing used". "12" gives 12; "-1" and "abc" give none.
std::optional<qint64> compressionCount(const TransferResult &result)
{
    bool ok = false;
    const qint64 count = result.header("Compression-Count").trimmed().toLongLong(&ok);
    return ok && count >= 0 ? std::optional<qint64>(count) : std::nullopt;
}

} // namespace

// Leaves m_engine null, so engine() asks for the process-wide instance at each request. The
// settings store is kept by reference and must outlive this client and its running tasks.
TinyServiceClient::TinyServiceClient(SettingStore &settings, AppEnvironment environment)
    : m_settings(settings)
    , m_environment(std::move(environment))
{
}

// The engine is borrowed, not owned: it must outlive the client and every request started through
// it.
TinyServiceClient::TinyServiceClient(SettingStore &settings, AppEnvironment environment, TransferEngine &engine)
    : m_settings(settings)
    , m_environment(std::move(environment))
    , m_engine(&engine)
{
}

// Sends the request up to 1 + retryDelaysMs.size() times and returns the last result, whatever it
// was. As this is a coroutine, attempts, check, refused and fileTouched must stay alive until it
// ends; upload() and download() keep them in their own frames while they await it. A caller that
// passes check must also pass refused, which is written without a null test.
QCoro::Task<TransferResult> TinyServiceClient::runWithRetries(TransferRequest request, ProgressCallback onProgress,
                                                              RetryCallback onRetry, int &attempts,
                                                              const DownloadCheck *check, ServiceFailure *refused,
                                                              bool *fileTouched) const
{
    request.connectTimeoutMs = m_limits.connectTimeoutMs;
    request.idleTimeoutS = m_limits.idleTimeoutS;
    request.caBundle = TlsTrust::caBundle(m_environment.extraCaCertsPath());
    // The delay list sets the retry count: three entries allow four requests, and an empty list
    // allows one.
    const int retries = int(m_limits.retryDelaysMs.size());
    for (int attempt = 0;; ++attempt) {
        TransferResult result = co_await engine().run(request, onProgress);
        attempts = attempt + 1;
        // Set but never cleared here: a later try may fail before it opens the file, yet bytes
        // from an earlier one may still be in it. download() relies on this to know whether to
        // empty the file.
        if (fileTouched && result.fileOpened)
            *fileTouched = true;
        bool notTheImage = false;
        // Cleared for each try, so a refusal from an earlier one cannot condemn a later good
        // answer.
        if (refused)
            *refused = ServiceFailure();
        if (check && result.completed() && result.status >= 200 && result.status < 300) {
            // A 200 with an error page, a cut body or other bytes is the service misbehaving
            // for a moment, as a 5xx is.
            *refused = check->check(result.status, result.header("Content-Type"), result.written, result.head);
            notTheImage = refused->failed();
        }
        // Three ways to earn another try: a transfer failure the result calls transient, a 5xx
        // answer, or a 2xx answer the check refused. A 401 or 404 is none of these and goes
        // straight back.
        const bool transient = result.isTransient() || (result.completed() && result.status >= 500) || notTheImage;
        const bool cancelled = request.cancel && request.cancel->isCancelled();
        // A completed 4xx is reported as Succeeded, since the service did answer. Cancelled tries
        // are not reported, so a user's stop does not look like a bad network.
        if (m_limits.onAttempt && !cancelled && (transient || result.completed()))
            m_limits.onAttempt(transient ? Attempt::FailedTransiently : Attempt::Succeeded);
        // This test comes before the delay lookup, which keeps attempt a valid index into
        // retryDelaysMs.
        if (!transient || attempt >= retries || cancelled)
            co_return result;
        // Jitter keeps a batch that failed together from coming back all at once.
        const int base = m_limits.retryDelaysMs[attempt];
        // The factor runs from 0.75 up to, but not including, 1.25: a base of 500 ms waits 375 to
        // 624 ms, one of 2000 ms waits 1500 to 2499 ms.
        const int delay = int(base * (0.75 + QRandomGenerator::global()->bounded(0.5)));
        if (onRetry)
            onRetry(attempt + 1, retries);
        co_await QCoro::sleepFor(std::chrono::milliseconds(delay));
        // The sleep does not watch the token, so a cancel during it is noticed only here. The
        // stale transient result is relabelled; otherwise the caller would report the earlier
        // failure instead of a cancellation.
        if (request.cancel && request.cancel->isCancelled()) {
            result.outcome = TransferResult::Outcome::Cancelled;
            result.error = QStringLiteral("cancelled");
            co_return result;
        }
    }
}

std::optional<QByteArray> TinyServiceClient::shrinkUrl() const
{
    const QUrl url(QStringLiteral("https://%1/shrink").arg(m_environment.apiHost()), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()
        || url.path() != QLatin1String("/shrink"))
        return std::nullopt;
    return url.toEncoded();
}

// HTTP Basic credentials with the user name "api" and the key as password: key "abc" gives "Basic
// YXBpOmFiYw==". Base64 output holds no line breaks, so no character in the key can end the header
// line.
QByteArray TinyServiceClient::authorization(const QString &key)
{
    return "Authorization: Basic " + (QByteArrayLiteral("api:") + key.toUtf8()).toBase64();
}

QList<QByteArray> TinyServiceClient::uploadHeaders(const QString &key)
{
    // For libcurl, a header name with nothing after the colon means "do not send this header",
    // which suppresses the ones it would add itself.
    return {
        "Accept: application/json",
        authorization(key),
        // The image goes as it is: no form type, no 100-continue round trip.
        "Content-Type:",
        "Expect:",
    };
}

// Asks once, without runWithRetries(), so limits and CA bundle are set here and onAttempt is not
// told. The key is the argument, not the stored one, so a key can be tried before it is saved.
QCoro::Task<TinyServiceClient::KeyCheck> TinyServiceClient::checkKey(QString key) const
{
    KeyCheck check;
    const std::optional<QByteArray> url = shrinkUrl();
    // The result stays Unknown on this path, as nothing was asked; only detail says why.
    if (key.isEmpty() || !url) {
        check.detail = key.isEmpty() ? QStringLiteral("No key") : QStringLiteral("Invalid API host");
        co_return check;
    }
    TransferRequest request;
    request.url = *url;
    request.headers = uploadHeaders(key);
    request.userAgent = "quillby";
    request.postBody = QByteArray(); // no input: costs no compression
    request.connectTimeoutMs = m_limits.connectTimeoutMs;
    request.idleTimeoutS = m_limits.idleTimeoutS;
    request.caBundle = TlsTrust::caBundle(m_environment.extraCaCertsPath());
    const TransferResult result = co_await engine().run(request);
    check.compressionCount = compressionCount(result);
    if (!result.completed()) {
        check.result = KeyCheck::Result::Unreachable;
        check.detail = result.error;
        co_return check;
    }
    switch (result.status) {
    case 400:
        check.result = KeyCheck::Result::Valid;
        break;
    case 429:
        check.result = KeyCheck::Result::LimitReached;
        break;
    case 401:
        check.result = KeyCheck::Result::Refused;
        break;
    default:
        // Any other status, 503 for instance, leaves the result Unknown: it says nothing about the
        // key.
        check.detail = QStringLiteral("the service answered %1").arg(result.status);
        break;
    }
    co_return check;
}

// Fetches the key, builds the request, lets runWithRetries() send it, then sorts the end result
// into one failure kind or a parsed record. Only a 201 whose upload was digested in full reaches
// the parser.
QCoro::Task<TinyServiceClient::UploadResult> TinyServiceClient::upload(UploadSource source, RetryCallback onRetry,
                                                                       std::shared_ptr<CancelToken> cancel) const
{
    TransferRequest request;
    request.uploadPath = source.path;
    request.uploadLimit = source.limit;
    request.cancel = std::move(cancel);
    UploadResult outcome;
    // A store failure propagates to the caller; a missing or empty key is simply no result.
    const std::optional<QString> key = co_await m_settings.getApiKey();
    if (!key || key->isEmpty()) {
        outcome.failure.kind = ServiceFailure::Kind::Unusable;
        outcome.failure.detail = QCoreApplication::translate("TinyServiceClient", "No API key");
        co_return outcome;
    }

    const std::optional<QByteArray> url = shrinkUrl();
    if (!url) {
        Console::line(QStringLiteral("catch upload error invalid API host \"%1\"").arg(m_environment.apiHost()));
        outcome.failure.kind = ServiceFailure::Kind::Unusable;
        outcome.failure.detail = QCoreApplication::translate("TinyServiceClient", "Invalid API host \"%1\"").arg(m_environment.apiHost());
        co_return outcome;
    }

    request.url = *url;
    request.headers = uploadHeaders(*key);
    request.userAgent = "quillby";
    request.maxBodyBytes = MaxAnswerSize;

    int attempts = 1;
    // No check is passed, so only transient transfer failures and 5xx answers are repeated here.
    const TransferResult result = co_await runWithRetries(std::move(request), {}, onRetry, attempts);
    outcome.compressionCount = compressionCount(result);
    outcome.attempts = attempts;
    outcome.size = result.uploadSize;
    outcome.sha256 = result.uploadSha256;

    // Taken before the general failure branch, which would give the same kind but leave unreadable
    // unset.
    if (result.outcome == TransferResult::Outcome::SourceFailed) {
        Console::line(QStringLiteral("catch upload error ") + result.error);
        outcome.unreadable = true;
        outcome.failure.kind = ServiceFailure::Kind::Unusable;
        outcome.failure.attempts = attempts;
        outcome.failure.detail = result.error;
        co_return outcome;
    }
    if (!result.completed()) {
        Console::line(QStringLiteral("catch upload error ") + result.error);
        outcome.failure = failureForTransfer(result, attempts);
        co_return outcome;
    }
    // Only 201 counts as success; even a 200 goes through failureForStatus() and ends as
    // BadAnswer.
    if (result.status != 201) {
        Console::line(QStringLiteral("fail code is %1").arg(result.status));
        outcome.failure = failureForStatus(result.status, result.body, attempts);
        co_return outcome;
    }
    // Even an empty file has a non-empty SHA-256, so an empty value can only mean that no digest
    // was made.
    if (result.uploadSha256.isEmpty()) {
        // Taken before the whole file went: not a compression of this file.
        Console::line(QStringLiteral("catch upload error answered before the whole file was sent"));
        outcome.failure.kind = ServiceFailure::Kind::BadAnswer;
        outcome.failure.status = result.status;
        outcome.failure.attempts = attempts;
        outcome.failure.detail = QStringLiteral("answered before the whole file was sent");
        co_return outcome;
    }

    auto unreadable = [&](const QString &why) {
        Console::line(QStringLiteral("catch upload error ") + why);
        outcome.failure.kind = ServiceFailure::Kind::BadAnswer;
        outcome.failure.status = result.status;
        outcome.failure.attempts = attempts;
        outcome.failure.detail = why;
    };

    QString why;
    // Starts as discarded so that the test below can tell whether anything was parsed. An answer
    // that parsed but was rejected as a record is therefore still logged.
    ordered_json parsed(ordered_json::value_t::discarded);
    outcome.info = TinyImageInfo::fromAnswer(result.body, &why, &parsed);
    // Parsed with a depth bound, so writing it out again stays shallow.
    if (!parsed.is_discarded())
        Console::line(QStringLiteral("success json ") + QString::fromStdString(parsed.dump()));
    if (!outcome.info)
        unreadable(why);
    co_return outcome;
}

bool TinyServiceClient::onApiHost(const QUrl &url) const
{
    const QUrl api(QStringLiteral("https://%1/").arg(m_environment.apiHost()), QUrl::StrictMode);
    return url.scheme() == QLatin1String("https") && api.isValid()
        && url.host().compare(api.host(), Qt::CaseInsensitive) == 0 && url.port(443) == api.port(443);
}

// Everything the service's record says is checked before a request is built from it. The file is
// emptied on failure only if some try opened it, so the early returns leave it as it was.
QCoro::Task<TinyServiceClient::DownloadResult> TinyServiceClient::download(TinyImageInfo info, int fd,
                                                                           OutputOptions options,
                                                                           ProgressCallback onProgress,
                                                                           RetryCallback onRetry,
                                                                           std::shared_ptr<CancelToken> cancel) const
{
    DownloadResult outcome;
    // Fills the shared outcome and returns a copy, so each refusal can be a single co_return.
    auto unusable = [&](const QString &why) {
        outcome.failure.kind = ServiceFailure::Kind::Unusable;
        outcome.failure.detail = why;
        return outcome;
    };
    if (!info.output || !info.output->url || !info.output->type)
        co_return unusable(QCoreApplication::translate("TinyServiceClient", "The service gave no output to fetch"));

    // A url we cannot use is a failed download, never an error thrown at the pipeline.
    const QUrl url(*info.output->url, QUrl::StrictMode);
    if (!isWebUrl(url))
        co_return unusable(QCoreApplication::translate("TinyServiceClient",
                                                       "The service gave an unusable output address"));
    // Over plain http anyone on the way could hand over another image.
    if (url.scheme() != QLatin1String("https"))
        co_return unusable(QCoreApplication::translate("TinyServiceClient", "The service gave an output address that is not https"));
    // The type goes into a header line as it is; a line break would forge further headers.
    if (hasControlCharacters(*info.output->type))
        co_return unusable(QCoreApplication::translate("TinyServiceClient",
                                                       "The service gave an unusable output type"));

    QString why;
    TransferRequest request;
    request.downloadFile = FileDescriptor::duplicate(fd, &why);
    if (!request.downloadFile) {
        outcome.failure.kind = ServiceFailure::Kind::WriteFailed;
        outcome.failure.detail = why;
        co_return outcome;
    }
    request.url = url.toEncoded();
    // The options answer is as long as it is; a plain download is the output announced.
    QStringList types{*info.output->type};
    // The announced length is what the check compares with, until options make it meaningless.
    std::optional<qint64> size = info.output->size;
    if (options.any()) {
        // The options go with the key: never to anyone but the API host.
        if (!onApiHost(url))
            co_return unusable(QCoreApplication::translate("TinyServiceClient", "Output on an unexpected host"));
        const std::optional<QString> key = co_await m_settings.getApiKey();
        if (!key || key->isEmpty())
            co_return unusable(QCoreApplication::translate("TinyServiceClient", "No API key"));
        // Options without a conversion, such as a resize alone, keep the announced type as the one
        // expected.
        if (!options.convertTypes().isEmpty())
            types = options.convertTypes();
        // The announced size belongs to the unmodified output; keeping it would make the check
        // measure a transformed image against the wrong length.
        size.reset();
        request.headers = {
            "Accept: " + types.join(QStringLiteral(", ")).toUtf8(),
            authorization(*key),
            "Content-Type: application/json",
            "Expect:",
        };
        request.postBody = QByteArray::fromStdString(options.requestBody().dump());
        request.userAgent = "quillby";
    } else {
        request.headers = {
            "Accept: " + info.output->type->toUtf8(),
            "Content-Type: application/json",
        };
    }
    request.maxBodyBytes = 64 * 1024; // only a failed status's body is kept, for its message
    request.cancel = std::move(cancel);
    // The request is moved away below and ends with runWithRetries(). This second owner keeps the
    // duplicated descriptor open for the truncate at the end.
    const std::shared_ptr<const FileDescriptor> file = request.downloadFile;
    const DownloadCheck check(types, size);

    int attempts = 1;
    ServiceFailure notTheImage;
    bool fileTouched = false;
    const TransferResult result = co_await runWithRetries(std::move(request), std::move(onProgress), onRetry,
                                                          attempts, &check, &notTheImage, &fileTouched);
    outcome.attempts = attempts;
    outcome.compressionCount = compressionCount(result);

    // notTheImage can only be set for a 2xx, so a 404 also enters here and is sorted by
    // failureForStatus().
    if (result.completed() && !notTheImage.failed()) {
        if (result.status == 200) {
            outcome.saved = true;
            outcome.sha256 = result.sha256;
            outcome.size = result.written;
            outcome.contentType = DownloadCheck::mediaType(result.header("Content-Type"));
            bool ok = false;
            // The dimensions are optional extras: a missing, malformed or zero value leaves the
            // field unset and does not spoil the saved image.
            if (const qint64 width = result.header("Image-Width").trimmed().toLongLong(&ok); ok && width > 0)
                outcome.width = width;
            if (const qint64 height = result.header("Image-Height").trimmed().toLongLong(&ok); ok && height > 0)
                outcome.height = height;
            co_return outcome;
        }
        outcome.failure = failureForStatus(result.status, result.body, attempts);
    } else if (result.completed()) {
        outcome.failure = notTheImage;
        // The check sees a single answer and knows nothing of retries, so the count is added here.
        outcome.failure.attempts = attempts;
    } else {
        outcome.failure = failureForTransfer(result, attempts);
        // A connection lost after the file was opened is told apart from one that never delivered
        // a body.
        if (result.outcome == TransferResult::Outcome::Failed && result.fileOpened)
            outcome.failure.kind = ServiceFailure::Kind::CutOff;
    }
    // Part of a body, or bytes that are no image, are worse than none.
    QString ignored;
    // Goes by any try, not just the last. A truncate error is dropped because outcome.failure
    // already holds the reason that matters.
    if (fileTouched)
        file->truncate(&ignored);
    co_return outcome;
}
