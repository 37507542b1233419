// SPDX-License-Identifier: GPL-3.0-or-later
#include "ForkedWork.h"

#include "CancelScope.h"
#include "LocalFailure.h"
#include "Posix.h"

#include <QString>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <new>
#include <csignal>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs a function in a forked child process and brings its bytes back through a pipe. The child
// limits its own memory, runs the work and writes a Header followed by the result or the text of
// the failure. Meanwhile run() polls the pipe, watching for cancellation and the deadline, until
// the pipe ends; it then reaps the child and checks the length the Header promised. Child and Fd
// clean up when run() leaves by an exception.
constexpr int PollMs = 50;
constexpr int ResultFd = 3;

// What the child writes: one byte (1 = bytes, 0 = a failure's detail), the length, the data.
struct Header
{
    // Packed, the header is 1 + 8 = 9 bytes. Both ends are the same program on the same machine,
    // so the byte order needs no conversion.
    uint8_t ok;
    uint64_t size;
} __attribute__((packed));

// The child's address space now: what it shares with the parent, mapped or reserved.
qint64 addressSpace()
{
    char text[64] = {};
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return -1;
    // The first number in statm is the total size in pages, and strtoll stops at the space after
    // it: 5000 pages of 4096 bytes make 20480000.
    return qint64(std::strtoll(text, nullptr, 10)) * ::sysconf(_SC_PAGESIZE);
}

// Must not return or throw: the code after the fork in run() is the parent's.
[[noreturn]] void runChild(int resultFd, pid_t parent, const std::function<QByteArray()> &work, qint64 memoryBytes)
{
    // Ends with the thread that waits for it, should that thread's process die first.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have died before prctl took effect, and then no signal would come. Its pid
    // was taken before the fork, so a different one here shows that.
    if (::getppid() != parent)
        ::_exit(1);
    // Holds nothing of the parent's open: its sockets and pipes close when the parent closes them.
    if (resultFd != ResultFd && ::dup2(resultFd, ResultFd) < 0)
        ::_exit(1);
    // Where close_range fails, the descriptors are closed one by one up to 65535.
    if (::close_range(ResultFd + 1, ~0U, 0) != 0) {
        for (int fd = ResultFd + 1; fd < 65536; ++fd)
            ::close(fd);
    }

    // New mappings past this fail: the work's allocations throw instead of taking the
    // machine's memory.
    if (memoryBytes > 0) {
        const qint64 now = addressSpace();
        if (now < 0)
            ::_exit(1);
        // RLIMIT_AS counts the whole address space, including what came with the fork, so the
        // allowance goes on top: with 2 GiB mapped and 512 MiB allowed, the cap is 2.5 GiB.
        const rlimit cap{rlim_t(now + memoryBytes), rlim_t(now + memoryBytes)};
        if (::setrlimit(RLIMIT_AS, &cap) != 0)
            ::_exit(1);
    }

    // ok starts at 0, so whichever handler catches a failure, the payload is sent as its text.
    Header header{0, 0};
    QByteArray payload;
    try {
        payload = work();
        header.ok = 1;
    } catch (const LocalError &error) {
        // Only the detail crosses the pipe, not the kind of failure; the parent reports it as
        // EncodeFailed.
        payload = error.detail().toUtf8();
    } catch (const std::bad_alloc &) {
        payload = QStringLiteral("the encoder needed more than the %1 MiB it was given").arg(memoryBytes >> 20).toUtf8();
    } catch (const std::exception &error) {
        payload = QByteArray(error.what());
    } catch (...) {
        payload = QByteArrayLiteral("unknown failure");
    }
    header.size = uint64_t(payload.size());
    const bool written = Posix::writeAll(ResultFd, reinterpret_cast<const char *>(&header), sizeof header) == 0
        && Posix::writeAll(ResultFd, payload.constData(), payload.size()) == 0;
    // No exit handlers: they belong to the parent.
    ::_exit(written ? 0 : 1);
}

// The child's end: killed unless it was reaped, whichever way run() leaves.
class Child
{
public:
    explicit Child(pid_t pid)
        : m_pid(pid)
    {
    }
    ~Child()
    {
        // reap() sets the pid to 0, so a child already waited for is not signalled; its number
        // might belong to another process by then.
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            reap();
        }
    }
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    // The wait status; -1 when another part of the process reaped it first.
    int reap()
    {
        int status = 0;
        pid_t got;
        do {
            got = ::waitpid(m_pid, &status, 0);
        } while (got < 0 && errno == EINTR);
        m_pid = 0;
        return got < 0 ? -1 : status;
    }

private:
    pid_t m_pid;
};

class Fd
{
public:
    explicit Fd(int fd = -1)
        : m_fd(fd)
    {
    }
    ~Fd() { reset(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    void reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        // Marks it closed, so the destructor does not close a number that may have been given out
        // again.
        m_fd = -1;
    }

private:
    int m_fd;
};

QString howItEnded(int status)
{
    if (status == -1)
        return QStringLiteral("the encoder's process ended without a result");
    if (WIFSIGNALED(status))
        return QStringLiteral("the encoder's process ended by signal %1").arg(WTERMSIG(status));
    return QStringLiteral("the encoder's process ended with status %1").arg(WEXITSTATUS(status));
}

} // namespace

QByteArray ForkedWork::run(const std::function<QByteArray()> &work, Limits limits)
{
    CancelScope::check();
    int ends[2];
    // O_CLOEXEC keeps the ends out of programs that other threads start. A write end inherited
    // there would hold the pipe open after the child is gone.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("no pipe for the encoder: %1").arg(Posix::errnoText(errno)));
    Fd readEnd(ends[0]), writeEnd(ends[1]);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("the encoder's process could not start: %1").arg(Posix::errnoText(errno)));
    if (pid == 0)
        runChild(writeEnd.get(), parent, work, limits.memoryBytes);
    Child child(pid);
    // The parent's copy has to go, or read() would not report the end of the pipe when the child
    // exits.
    writeEnd.reset();

    QByteArray received;
    char buffer[64 * 1024];
    const auto started = std::chrono::steady_clock::now();
    for (;;) {
        pollfd ready{readEnd.get(), POLLIN, 0};
        // Waits at most PollMs, so cancellation and the deadline are looked at even while the
        // child is silent. They are tested before the read, so steady output cannot put them off.
        const int polled = ::poll(&ready, 1, PollMs);
        if (CancelScope::cancelled())
            throw LocalError(LocalFailure::Cancelled, QString()); // ~Child kills and reaps it
        // A deadline of 0 or less means none. The message gives seconds: 1500 reads as 1.5 s.
        if (limits.deadlineMs > 0 && std::chrono::steady_clock::now() - started > std::chrono::milliseconds(limits.deadlineMs))
            throw LocalError(LocalFailure::EncodeFailed,
                             QStringLiteral("the encoder took longer than %1 s").arg(limits.deadlineMs / 1000.0));
        if (polled < 0 && errno != EINTR)
            throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("lost the encoder's output"));
        if (polled <= 0)
            continue;
        // poll() also wakes when the write end closes; read() then returns 0 once the pipe is
        // empty, which ends the loop.
        const ssize_t n = ::read(readEnd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("lost the encoder's output"));
        if (n == 0)
            break;
        received.append(buffer, qsizetype(n));
    }
    const int status = child.reap();

    Header header{};
    // Too short for a header: the child ended before it could report, so its wait status is the
    // only explanation.
    if (std::size_t(received.size()) < sizeof header)
        throw LocalError(LocalFailure::EncodeFailed, howItEnded(status));
    std::memcpy(&header, received.constData(), sizeof header);
    // Catches a child that died while writing: a size of 1000 needs exactly 1009 bytes received.
    if (header.size != uint64_t(received.size()) - sizeof header)
        throw LocalError(LocalFailure::EncodeFailed, howItEnded(status));
    received.remove(0, qsizetype(sizeof header));
    if (!header.ok)
        throw LocalError(LocalFailure::EncodeFailed, QString::fromUtf8(received));
    return received;
}
