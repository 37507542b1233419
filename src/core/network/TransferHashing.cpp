// SPDX-License-Identifier: GPL-3.0-or-later
#include "TransferHashing.h"

#include <utility>

// Turns gathered bytes into closures on the network thread and runs them on a one-thread pool, so
// a digest's resets and pieces reach its hash in stream order.
TransferHashing::TransferHashing()
{
    m_thread.setMaxThreadCount(1);
}

void TransferHashing::restart(Digest &digest)
{
    // Pieces already queued still get hashed; the flag makes the next closure reset the hash after
    // them.
    digest.m_gathered.clear();
    digest.m_restart = true;
}

void TransferHashing::add(const std::shared_ptr<Digest> &digest, const char *data, qsizetype size)
{
    digest->m_gathered.append(data, size);
    const qint64 piece = digest->m_gathered.size();
    if (piece < Piece)
        return;
    {
        std::unique_lock lock(m_backlogMutex);
        // Checked before adding, so the backlog may pass MaxBacklog by less than one piece.
        m_backlogShrank.wait(lock, [this] { return m_backlog < MaxBacklog; });
        m_backlog += piece;
    }
    m_thread.start([this, piece, work = takeGathered(digest)] {
        work();
        {
            std::lock_guard lock(m_backlogMutex);
            m_backlog -= piece;
        }
        m_backlogShrank.notify_one();
    });
}

void TransferHashing::finish(const std::vector<std::shared_ptr<Digest>> &digests, std::function<void()> done)
{
    // Leftovers, each under Piece bytes, skip the backlog count, so no wait is needed here.
    std::vector<std::function<void()>> rest;
    for (const std::shared_ptr<Digest> &digest : digests)
        rest.push_back(takeGathered(digest));
    // After every piece handed over before.
    m_thread.start([rest = std::move(rest), done = std::move(done)] {
        for (const auto &work : rest)
            work();
        done();
    });
}

std::function<void()> TransferHashing::takeGathered(const std::shared_ptr<Digest> &digest)
{
    const bool restart = std::exchange(digest->m_restart, false);
    QByteArray bytes = std::exchange(digest->m_gathered, QByteArray());
    return [digest, restart, bytes = std::move(bytes)] {
        // Runs even without bytes: a restart followed directly by finish() must yield the empty
        // stream's hash.
        if (restart)
            digest->m_hash.reset();
        if (!bytes.isEmpty())
            digest->m_hash.addData(bytes);
    };
}
