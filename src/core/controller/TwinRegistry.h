// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AsyncMutex.h"

#include <QHash>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

// Twins in one batch (the same bytes for the same wanted output) are decided one at a time:
// whoever enters a key first holds it while it decides and, when it compresses, until its
// output is recorded; a twin entering meanwhile waits, then decides with what was recorded.
// Entering a free key does not suspend, so the look-up made while holding it and the
// registration are one step: no second decision slips in between. Used from one thread.
class TwinRegistry
{
    struct Entry;

public:
    TwinRegistry() = default;
    TwinRegistry(const TwinRegistry &) = delete;
    TwinRegistry &operator=(const TwinRegistry &) = delete;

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
    };

    // The key, held at once; none when a twin holds it.
    std::optional<Hold> tryEnter(const QString &key);
    // The key, once every twin that entered it before has let go (in the order they came).
    QCoro::Task<Hold> enter(QString key);

private:
    QHash<QString, std::shared_ptr<Entry>> m_entries;
};
