// SPDX-License-Identifier: GPL-3.0-or-later
#include "TwinRegistry.h"

struct TwinRegistry::Entry
{
    AsyncMutex held;
    int waiting = 0; // twins in enter(), not holding it yet
};

TwinRegistry::Hold::Hold(TwinRegistry *registry, QString key, std::shared_ptr<Entry> entry)
    : m_registry(registry)
    , m_key(std::move(key))
    , m_entry(std::move(entry))
{
}

TwinRegistry::Hold::Hold(Hold &&other) noexcept
    : m_registry(other.m_registry)
    , m_key(std::move(other.m_key))
    , m_entry(std::move(other.m_entry))
{
}

TwinRegistry::Hold &TwinRegistry::Hold::operator=(Hold &&other) noexcept
{
    if (this != &other) {
        release();
        m_registry = other.m_registry;
        m_key = std::move(other.m_key);
        m_entry = std::move(other.m_entry);
    }
    return *this;
}

void TwinRegistry::Hold::release()
{
    const std::shared_ptr<Entry> entry = std::move(m_entry);
    if (!entry)
        return;
    // With nobody waiting the key is free again; otherwise it passes to the next twin.
    if (entry->waiting == 0)
        m_registry->m_entries.remove(m_key);
    entry->held.unlock();
}

std::optional<TwinRegistry::Hold> TwinRegistry::tryEnter(const QString &key)
{
    if (m_entries.contains(key))
        return std::nullopt;
    auto entry = std::make_shared<Entry>();
    entry->held.tryLock();
    m_entries.insert(key, entry);
    return Hold(this, key, std::move(entry));
}

QCoro::Task<TwinRegistry::Hold> TwinRegistry::enter(QString key)
{
    if (std::optional<Hold> free = tryEnter(key))
        co_return std::move(*free);
    const std::shared_ptr<Entry> entry = m_entries.value(key);
    ++entry->waiting;
    co_await entry->held.lock();
    --entry->waiting;
    co_return Hold(this, key, entry);
}
