// SPDX-License-Identifier: GPL-3.0-or-later
#include "CredentialStore.h"

#include <QCoro/QCoroSignal>
#include <QMetaObject>

#include <qt6keychain/keychain.h>

#include <memory>

namespace {

// Runs keychain reads, writes and removals one at a time, in the order they were asked for. Each
// request waits its turn on the shared queue, builds a job, starts it through run() and turns the
// job's error code into an Outcome. The job is released with deleteLater() because the coroutine
// may resume from inside the job's own finished signal, where deleting the sender at once would
// pull it from under the emission.
struct JobDeleter
{
    void operator()(QKeychain::Job *job) const { job->deleteLater(); }
};

template<typename JobType>
std::unique_ptr<JobType, JobDeleter> makeJob(const QString &service, const QString &entry)
{
    std::unique_ptr<JobType, JobDeleter> job(new JobType(service));
    // The unique_ptr owns the job; self-deletion after finishing would leave error() and
    // textData() reading a dead object, and delete it twice.
    job->setAutoDelete(false);
    // Without a working store the key must not land in a plain file instead.
    job->setInsecureFallback(false);
    job->setKey(entry);
    return job;
}

// Starts the job from the event loop, so its finished signal cannot fire before we listen.
QCoro::Task<> run(QKeychain::Job *job)
{
    QMetaObject::invokeMethod(job, &QKeychain::Job::start, Qt::QueuedConnection);
    co_await qCoro(job, &QKeychain::Job::finished);
}

} // namespace

CredentialStore::CredentialStore(QString service) : m_service(std::move(service)) {}

QCoro::Task<CredentialStore::ReadResult> CredentialStore::read(QString entry) const
{
    // Copied before the first suspension: the store may be destroyed while this waits, so
    // m_service and m_queue are not touched afterwards.
    const QString service = m_service;
    const auto queue = m_queue;
    co_await queue->lock();
    // Only unlocks, so it must come after the awaited lock().
    AsyncMutexHolder holder(*queue);
    auto job = makeJob<QKeychain::ReadPasswordJob>(service, entry);
    co_await run(job.get());
    switch (job->error()) {
    case QKeychain::NoError:
        co_return ReadResult{Outcome::done, job->textData(), {}};
    case QKeychain::EntryNotFound:
        co_return ReadResult{Outcome::notFound, {}, {}};
    default:
        co_return ReadResult{Outcome::unavailable, {}, job->errorString()};
    }
}

QCoro::Task<CredentialStore::WriteResult> CredentialStore::write(QString entry, QString text) const
{
    const QString service = m_service;
    const auto queue = m_queue;
    co_await queue->lock();
    AsyncMutexHolder holder(*queue);
    auto job = makeJob<QKeychain::WritePasswordJob>(service, entry);
    job->setTextData(text);
    co_await run(job.get());
    if (job->error() == QKeychain::NoError)
        co_return WriteResult{Outcome::done, {}};
    co_return WriteResult{Outcome::unavailable, job->errorString()};
}

QCoro::Task<CredentialStore::WriteResult> CredentialStore::remove(QString entry) const
{
    const QString service = m_service;
    const auto queue = m_queue;
    co_await queue->lock();
    AsyncMutexHolder holder(*queue);
    auto job = makeJob<QKeychain::DeletePasswordJob>(service, entry);
    co_await run(job.get());
    switch (job->error()) {
    case QKeychain::NoError:
        co_return WriteResult{Outcome::done, {}};
    case QKeychain::EntryNotFound:
        co_return WriteResult{Outcome::notFound, {}};
    default:
        co_return WriteResult{Outcome::unavailable, job->errorString()};
    }
}

// The lock is first come, first served: with a read and a write queued, this gets it third, after
// both have finished. Later requests don't delay it.
QCoro::Task<> CredentialStore::waitForPending() const
{
    const auto queue = m_queue;
    co_await queue->lock();
    queue->unlock();
}
