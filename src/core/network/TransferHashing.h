// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sha256.h"

#include <QByteArray>
#include <QThreadPool>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The one thread that hashes what the transfers move (what a download writes, what an upload
// sends), each piece in the order it was handed over, so the network thread never waits for a
// digest. Bytes are gathered into large pieces first: each hand-over may wake that thread.
class TransferHashing
{
public:
    // The hash of one stream of bytes: gathered on the network thread, hashed on this one.
    class Digest
    {
    public:
        // Hashing thread only: in what finish() runs.
        QByteArray result() { return m_hash.result(); }

    private:
        friend class TransferHashing;
        Sha256 m_hash;          // hashing thread only
        QByteArray m_gathered;  // network thread only: not handed over yet
        bool m_restart = false; // network thread only: the hash starts over before them
    };

    // What is handed over at once.
    static constexpr qsizetype Piece = 256 * 1024;
    // Bytes handed over and not hashed yet. A network faster than the hashing (a processor
    // without SHA instructions, on loopback) waits at this much, as it did when the hashing
    // was in line, rather than piling copies up in memory.
    static constexpr qint64 MaxBacklog = 32 * 1024 * 1024;

    TransferHashing();

    // Network thread: the stream starts over (a retry, a body sent again).
    static void restart(Digest &digest);
    // Network thread: the stream's next bytes; a whole piece is handed over, after a wait
    // while MaxBacklog bytes are not hashed yet.
    void add(const std::shared_ptr<Digest> &digest, const char *data, qsizetype size);
    // Network thread: done runs on the hashing thread once every byte added to the digests
    // is hashed.
    void finish(const std::vector<std::shared_ptr<Digest>> &digests, std::function<void()> done);
    // Until the work handed over has run.
    void waitForDone() { m_thread.waitForDone(); }

private:
    // What the hashing thread is to do with the digest's gathered bytes; none left here after.
    static std::function<void()> takeGathered(const std::shared_ptr<Digest> &digest);

    QThreadPool m_thread;
    std::mutex m_backlogMutex;
    std::condition_variable m_backlogShrank;
    qint64 m_backlog = 0;
};
