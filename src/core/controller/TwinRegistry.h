// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AsyncMutex.h"

#include <QHash>
#include <QString>

#include <QCoro/QCoroTask>

#include <sys/types.h>

#include <memory>
#include <optional>

// Twins (the same bytes for the same wanted output) are decided one at a time: whoever enters a
// key first holds it while it decides and, when it compresses, until its output is recorded; a
// twin entering meanwhile waits, then decides with what was recorded. Entering a free key does
// not suspend, so the look-up made while holding it and the registration are one step: no
// second decision slips in between. Other processes that share the output index (the window
// and quillby-cli on the same folder) take the same keys through a lock file beside it: one
// byte of it per key, locked with an open file description lock, which the kernel lets go of
// when the process ends however it ends. Used from one thread.
class CancelToken;

class TwinRegistry
{
    struct Entry;
    class SharedLocks;

public:
    TwinRegistry();
    ~TwinRegistry();
    TwinRegistry(const TwinRegistry &) = delete;
    TwinRegistry &operator=(const TwinRegistry &) = delete;

    // Keys are taken across processes through this file as well (made when missing); an empty
    // path, or a file that cannot be locked, leaves them to this process alone.
    void shareThrough(const QString &lockFile);

    // A key held; let go by release() or when it goes away, whichever comes first.
    class Hold
    {
    public:
        Hold() = default;
        Hold(Hold &&other) noexcept;
        Hold &operator=(Hold &&other) noexcept;
        ~Hold() { release(); }
        explicit operator bool() const { return bool(m_entry); }
        // The next twin waiting for the key may go on; again does nothing.
        void release();

    private:
        friend class TwinRegistry;
        Hold(TwinRegistry *registry, QString key, std::shared_ptr<Entry> entry);
        TwinRegistry *m_registry = nullptr;
        QString m_key;
        std::shared_ptr<Entry> m_entry;
        off_t m_sharedByte = -1; // the lock file's byte this hold has locked, if any
    };

    // The key, held at once; none when a twin here or in another process holds it.
    std::optional<Hold> tryEnter(const QString &key);
    // The key, once every twin that entered it before has let go (in the order they came) and
    // no other process holds it. Another process's hold is looked at again every
    // SharedPollMs; once cancel is set the wait ends with a hold of this process's alone.
    QCoro::Task<Hold> enter(QString key, std::shared_ptr<const CancelToken> cancel = {});

    static constexpr int SharedPollMs = 100;

private:
    QHash<QString, std::shared_ptr<Entry>> m_entries;
    std::unique_ptr<SharedLocks> m_shared;
};
