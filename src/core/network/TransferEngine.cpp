// SPDX-License-Identifier: GPL-3.0-or-later
#include "TransferEngine.h"

#include "CurlLibrary.h"
#include "Transfer.h"
#include "TransferLoop.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <coroutine>

namespace {

std::atomic<TransferEngine *> s_instance{nullptr};
// The process engine's connection limit, kept until the engine is started; -1 when none was set.
std::atomic<int> s_processConnectionLimit{-1};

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

// Suspends the caller until the network thread has finished its transfer.
class Submit
{
public:
    Submit(TransferLoop &loop, std::shared_ptr<Transfer> transfer)
        : m_loop(loop)
        , m_transfer(std::move(transfer))
    {
    }

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        m_transfer->waiter = awaiting;
        m_transfer->caller = callerContext();
        m_loop.submit(m_transfer);
    }

    void await_resume() const noexcept {}

private:
    TransferLoop &m_loop;
    std::shared_ptr<Transfer> m_transfer;
};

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
{
    // Without libcurl every transfer fails with the reason (run()); nothing starts.
    if (!CurlLibrary::get())
        return;
    m_loop = std::make_unique<TransferLoop>();
}

TransferEngine::~TransferEngine() = default;

QCoro::Task<TransferResult> TransferEngine::run(TransferRequest request, ProgressCallback onProgress)
{
    if (!m_loop) {
        TransferResult failed;
        failed.outcome = TransferResult::Outcome::Failed;
        failed.error = QStringLiteral("libcurl could not be loaded: ") + CurlLibrary::loadError();
        co_return failed;
    }
    auto transfer = std::make_shared<Transfer>();
    transfer->request = std::move(request);
    transfer->onProgress = std::move(onProgress);
    // Named: g++ 12 destroys a temporary in a co_await expression twice.
    Submit submit(*m_loop, transfer);
    co_await submit;
    TransferResult result = std::move(transfer->result);
    co_return result;
}

void TransferEngine::setConnectionLimit(int limit)
{
    if (m_loop)
        m_loop->setConnectionLimit(limit);
}

void TransferEngine::wake()
{
    if (m_loop)
        m_loop->wake();
}
