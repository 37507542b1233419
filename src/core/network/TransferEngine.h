// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CancelToken.h"
#include "FileDescriptor.h"
#include "InputFile.h"
#include "TlsTrust.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class TransferLoop;

// One HTTP request as the engine runs it.
struct TransferRequest
{
    QByteArray url;
    // Schemes the first url may use; redirects are only ever followed to https.
    QByteArray protocols = "https";
    // "Name: value" lines; "Name:" removes a header libcurl would add by itself.
    QList<QByteArray> headers;
    // A POST with this body when set, a GET otherwise.
    std::optional<QByteArray> postBody;
    // When set, a POST whose body is this file instead, read on the network thread as it goes
    // out (InputFileStream: InputFile's guards, the length taken at open, the SHA-256 of the
    // bytes sent in the result). A file that cannot be opened, or changes while it is sent,
    // fails the transfer as SourceFailed; a resend (a 307/308 redirect) starts it over.
    QString uploadPath;
    qint64 uploadLimit = InputFile::DefaultLimit;
    QByteArray userAgent; // empty: none sent
    // When set, the body of a 2xx answer is written through this descriptor (the file emptied
    // and its offset rewound when the body starts), on the network thread. Otherwise the body
    // is kept in memory up to maxBodyBytes.
    std::shared_ptr<const FileDescriptor> downloadFile;
    qint64 maxBodyBytes = 1024 * 1024;
    int connectTimeoutMs = 30000;
    // A transfer that moves no byte for this long fails as a timeout.
    int idleTimeoutS = 60;
    // Extra trust (TlsTrust::caBundle); null: the system's roots.
    std::shared_ptr<const TlsTrust::Bundle> caBundle;
    // Stop, Ctrl-C: the network thread is woken and the transfer ends at once.
    std::shared_ptr<CancelToken> cancel;
};

// How a transfer ended.
struct TransferResult
{
    enum class Outcome {
        Completed,           // the whole answer arrived (any status)
        Failed,              // below HTTP: connection, TLS, timeout, a cut or corrupt body
        TooLarge,            // a 2xx body beyond maxBodyBytes
        WriteFailed,         // the download file could not be created or written
        UnsupportedEncoding, // a 2xx answer in a Content-Encoding we did not ask for
        SourceFailed,        // the upload file could not be opened or read, or changed meanwhile
        Cancelled,
    };

    Outcome outcome = Outcome::Failed;
    int curlCode = 0;
    QString error;  // what went wrong, for the console and the row
    int status = 0; // the last answer's HTTP status; 0 when none came
    QList<std::pair<QByteArray, QByteArray>> headers; // of the last answer
    QByteArray body;         // memory mode, or the start of a failed status's body
    bool fileOpened = false; // download mode: the file was emptied for a 2xx body
    qint64 written = 0;      // download mode: bytes written to the file
    QByteArray head;         // download mode: the first bytes written (up to 64), for their signature
    QByteArray sha256;       // download mode: of the bytes written, once completed
    qint64 uploadSize = -1;  // upload from a file: its length at open
    QByteArray uploadSha256; // upload from a file: of its bytes, once all went out unchanged

    bool completed() const { return outcome == Outcome::Completed; }
    // The value of a header of the last answer (case-insensitive name); null when absent.
    QByteArray header(QByteArrayView name) const;
    // A failure worth another try: no answer, a broken connection or a timeout.
    bool isTransient() const;
};

// The one place every request of the process goes through: a single libcurl multi handle on
// its own network thread (TransferLoop, which alone owns libcurl's handles), with connection
// reuse, shared TLS sessions and a cap on open connections. TLS and the download file's
// writes (DownloadFile) stay on that thread, the digests of what moves are made on a thread
// of their own (TransferHashing); a run()'s result and progress come back to the thread that
// called that run(), which must run an event loop.
class TransferEngine
{
public:
    using ProgressCallback = std::function<void(qint64 received, qint64 total)>;

    // The process-wide engine, started on first use; stopped when the application object
    // goes away.
    static TransferEngine &instance();

    TransferEngine();
    ~TransferEngine();
    TransferEngine(const TransferEngine &) = delete;
    TransferEngine &operator=(const TransferEngine &) = delete;

    // Runs one request. onProgress (download mode only) gets the bytes written so far and the
    // total (-1 when unknown), at most one pending report at a time, always growing.
    QCoro::Task<TransferResult> run(TransferRequest request, ProgressCallback onProgress = {});

    // The most connections open at once (all hosts together).
    void setConnectionLimit(int limit);
    // The same for the process-wide engine, without starting it (libcurl and TLS set-up and
    // the network thread wait for the first request); kept for when it starts.
    static void setProcessConnectionLimit(int limit);
    // Wakes the network thread, so a cancelled transfer ends at once.
    void wake();

private:
    // None without libcurl.
    std::unique_ptr<TransferLoop> m_loop;
};
