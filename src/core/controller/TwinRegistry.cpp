// SPDX-License-Identifier: GPL-3.0-or-later
#include "TwinRegistry.h"

#include "CancelToken.h"
#include "Console.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <QCoro/QCoroTimer>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

struct TwinRegistry::Entry
{
    AsyncMutex held;
    int waiting = 0; // twins in enter(), not holding it yet
};

// The lock file shared with other processes: one descriptor, a byte per key. Bytes are counted
// here, so two keys of this process that land on the same byte both keep it locked until the
// last lets go (a lock is this open file description's, whichever key took it).
class TwinRegistry::SharedLocks
{
public:
    static constexpr off_t Busy = -2;
    static constexpr off_t Unshared = -1;

    explicit SharedLocks(QString path)
        : m_path(std::move(path))
    {
    }
    ~SharedLocks()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    const QString &path() const { return m_path; }

    // The key's byte, locked; Busy when another process holds it; Unshared without a file.
    off_t lock(const QString &key)
    {
        if (!open())
            return Unshared;
        const off_t byte = byteOf(key);
        if (int &count = m_held[byte]; count > 0) {
            ++count;
            return byte;
        }
        if (!setLock(byte, F_WRLCK)) {
            m_held.remove(byte);
            if (errno == EAGAIN || errno == EACCES)
                return Busy;
            Console::line(QStringLiteral("twins are not shared with other processes: %1: %2")
                              .arg(m_path, QString::fromLocal8Bit(std::strerror(errno))));
            ::close(m_fd);
            m_fd = -1;
            m_failed = true;
            return Unshared;
        }
        m_held[byte] = 1;
        return byte;
    }

    void unlock(off_t byte)
    {
        const auto held = m_held.find(byte);
        if (held == m_held.end() || --*held > 0)
            return;
        m_held.erase(held);
        if (m_fd >= 0)
            setLock(byte, F_UNLCK);
    }

private:
    bool open()
    {
        if (m_fd >= 0)
            return true;
        if (m_failed || m_path.isEmpty())
            return false;
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0) {
            Console::line(QStringLiteral("twins are not shared with other processes: %1: %2")
                              .arg(m_path, QString::fromLocal8Bit(std::strerror(errno))));
            m_failed = true;
        }
        return m_fd >= 0;
    }

    bool setLock(off_t byte, short type) const
    {
        struct flock lock {};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        lock.l_start = byte;
        lock.l_len = 1;
        return ::fcntl(m_fd, F_OFD_SETLK, &lock) == 0;
    }

    // The same byte in every process: from a hash of the key, not Qt's seeded one.
    static off_t byteOf(const QString &key)
    {
        const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
        return off_t(qFromBigEndian<quint64>(digest.constData()) & 0x3fffffffffffffffULL);
    }

    QString m_path;
    int m_fd = -1;
    bool m_failed = false;
    QHash<off_t, int> m_held;
};

TwinRegistry::TwinRegistry() = default;
TwinRegistry::~TwinRegistry() = default;

void TwinRegistry::shareThrough(const QString &lockFile)
{
    if (m_shared && m_shared->path() == lockFile)
        return;
    // Bytes held through the old file stay held until their holds let go.
    if (m_shared && !m_entries.isEmpty())
        return;
    m_shared = std::make_unique<SharedLocks>(lockFile);
}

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
    , m_sharedByte(std::exchange(other.m_sharedByte, -1))
{
}

TwinRegistry::Hold &TwinRegistry::Hold::operator=(Hold &&other) noexcept
{
    if (this != &other) {
        release();
        m_registry = other.m_registry;
        m_key = std::move(other.m_key);
        m_entry = std::move(other.m_entry);
        m_sharedByte = std::exchange(other.m_sharedByte, -1);
    }
    return *this;
}

void TwinRegistry::Hold::release()
{
    const std::shared_ptr<Entry> entry = std::move(m_entry);
    if (!entry)
        return;
    // Other processes first: the next twin here takes the byte again.
    if (m_sharedByte >= 0 && m_registry->m_shared)
        m_registry->m_shared->unlock(m_sharedByte);
    m_sharedByte = -1;
    // With nobody waiting the key is free again; otherwise it passes to the next twin.
    if (entry->waiting == 0)
        m_registry->m_entries.remove(m_key);
    entry->held.unlock();
}

std::optional<TwinRegistry::Hold> TwinRegistry::tryEnter(const QString &key)
{
    if (m_entries.contains(key))
        return std::nullopt;
    const off_t shared = m_shared ? m_shared->lock(key) : SharedLocks::Unshared;
    if (shared == SharedLocks::Busy)
        return std::nullopt;
    auto entry = std::make_shared<Entry>();
    entry->held.tryLock();
    m_entries.insert(key, entry);
    Hold hold(this, key, std::move(entry));
    hold.m_sharedByte = shared;
    return hold;
}

QCoro::Task<TwinRegistry::Hold> TwinRegistry::enter(QString key, std::shared_ptr<const CancelToken> cancel)
{
    if (std::optional<Hold> free = tryEnter(key))
        co_return std::move(*free);
    Hold hold;
    if (const std::shared_ptr<Entry> entry = m_entries.value(key)) {
        ++entry->waiting;
        co_await entry->held.lock();
        --entry->waiting;
        hold = Hold(this, key, entry);
    } else {
        // Free here, held by another process: twins here queue behind this one meanwhile.
        auto made = std::make_shared<Entry>();
        made->held.tryLock();
        m_entries.insert(key, made);
        hold = Hold(this, key, std::move(made));
    }
    for (;;) {
        const off_t shared = m_shared ? m_shared->lock(key) : SharedLocks::Unshared;
        if (shared != SharedLocks::Busy) {
            hold.m_sharedByte = shared;
            co_return std::move(hold);
        }
        if (cancel && cancel->isCancelled())
            co_return std::move(hold);
        QCoro::Task<> pause = QCoro::sleepFor(std::chrono::milliseconds(SharedPollMs));
        co_await pause;
    }
}
