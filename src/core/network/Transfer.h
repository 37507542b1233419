// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BodyDecoder.h"
#include "CurlLibrary.h"
#include "DownloadFile.h"
#include "InputFileStream.h"
#include "TransferEngine.h"
#include "TransferHashing.h"

#include <QObject>

#include <atomic>
#include <coroutine>
#include <memory>
#include <optional>

class TransferLoop;

// One request on its way. Made by TransferEngine::run on the caller's thread, then the
// network thread's alone (TransferLoop) until its result goes back; the hashing thread touches
// its digests only, and what is handed to the caller goes through the atomics below.
struct Transfer : std::enable_shared_from_this<Transfer>
{
    TransferRequest request;
    TransferEngine::ProgressCallback onProgress;
    std::coroutine_handle<> waiter;
    QObject *caller = nullptr; // in the thread that called run(): results are posted to it
    TransferResult result;

    // Network thread only.
    TransferLoop *loop = nullptr;
    CURL *easy = nullptr;
    curl_slist *headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    int status = 0;
    QList<std::pair<QByteArray, QByteArray>> headers;
    bool tooLarge = false;
    bool refusedEncoding = false;
    std::unique_ptr<BodyDecoder> decoder; // of the last answer's body
    QString decodeError;
    std::optional<DownloadFile> file;        // when the request gives a download file
    std::unique_ptr<InputFileStream> source; // the upload body, when read from a file
    QString sourceError;
    // Of the bytes sent from the file.
    const std::shared_ptr<TransferHashing::Digest> sourceDigest = std::make_shared<TransferHashing::Digest>();

    // Handed to the calling thread.
    std::atomic<qint64> progressReceived{0};
    std::atomic<qint64> progressTotal{-1};
    std::atomic<bool> progressPosted{false};
    qint64 lastReported = 0; // calling thread only

    static bool is2xx(int status) { return status >= 200 && status <= 299; }
    // This answer's body goes to the file.
    bool downloading() const { return file && is2xx(status); }

    // From the network or the hashing thread: the result is done, and the caller resumes in
    // its own thread.
    void resumeCaller();
    // From the network thread: the bytes written so far, to onProgress in the caller's thread;
    // one report in flight at a time.
    void postProgress();
};
