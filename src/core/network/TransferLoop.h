// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CancelToken.h"
#include "CurlLibrary.h"
#include "TransferHashing.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

struct Transfer;

// The network thread of a TransferEngine: one libcurl multi handle, with connection reuse,
// TLS sessions and names shared, and a cap on open connections. libcurl's handles are not
// thread-safe, so one thread owns the multi handle and the easy handles on it: this thread
// makes, sets up, runs and frees every one of them, and runs their callbacks; TLS and the
// download file's writes happen here too. Other threads only hand transfers in and wake it.
// A transfer's result goes back to its caller's thread when it ends (Transfer), after the
// hashing thread has made its digests (TransferHashing).
class TransferLoop
{
public:
    // Starts the thread; libcurl must be loaded.
    TransferLoop();
    // Stops the thread: whatever still runs is dropped, nobody waits for it any more.
    ~TransferLoop();
    TransferLoop(const TransferLoop &) = delete;
    TransferLoop &operator=(const TransferLoop &) = delete;

    // Any thread.
    void submit(std::shared_ptr<Transfer> transfer);
    void setConnectionLimit(int limit);
    void wake();

private:
    class Waker;

    void loop();
    void applyLimit();
    void start(const std::shared_ptr<Transfer> &transfer);
    void failUnstarted(const std::shared_ptr<Transfer> &transfer, const QString &why, int code);
    void finish(CURL *easy, CURLcode code, bool cancelled);
    // Takes one decoded slice of the body: into the file, or into memory.
    static bool keep(Transfer &transfer, const QByteArray &slice);

    static size_t onHeader(char *data, size_t size, size_t count, void *user);
    static size_t onWrite(char *data, size_t size, size_t count, void *user);
    static size_t onRead(char *data, size_t size, size_t count, void *user);
    static int onSeek(void *user, curl_off_t offset, int origin);

    CURLM *m_multi = nullptr;
    CURLSH *m_share = nullptr;
    std::shared_ptr<Waker> m_waker;
    TransferHashing m_hashing;
    std::thread m_thread;

    // Handed in from other threads.
    std::mutex m_mutex;
    std::vector<std::shared_ptr<Transfer>> m_incoming;
    bool m_stopping = false;
    std::atomic<int> m_connectionLimit{0};

    // This thread only.
    int m_appliedLimit = -1;
    // An option of the multi or share handle that libcurl refused: every transfer fails with
    // it (set before the thread starts, then on it).
    QString m_refusal;
    std::unordered_map<CURL *, std::shared_ptr<Transfer>> m_active;
};
