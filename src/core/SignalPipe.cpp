// SPDX-License-Identifier: GPL-3.0-or-later
#include "SignalPipe.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Read by the handler, so a plain int that is set before any handler is installed.
volatile sig_atomic_t writeEnd = -1;

} // namespace

SignalPipe::SignalPipe(const QList<int> &signalNumbers, QObject *parent)
    : QObject(parent)
    , m_signals(signalNumbers)
{
    Q_ASSERT(writeEnd == -1);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_readEnd = fds[0];
    writeEnd = fds[1];
    m_notifier = new QSocketNotifier(m_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalPipe::readPending);

    struct sigaction action = {};
    action.sa_handler = &SignalPipe::handle;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on; the event loop sees the signal through the pipe.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int number : m_signals)
        ::sigaction(number, &action, nullptr);
}

SignalPipe::~SignalPipe()
{
    for (const int number : m_signals)
        ::signal(number, SIG_DFL);
    if (m_readEnd >= 0) {
        ::close(writeEnd);
        ::close(m_readEnd);
        writeEnd = -1;
    }
}

void SignalPipe::handle(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // Only async-signal-safe calls here; a full pipe drops the byte, which is harmless as
    // every signal is handled once.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = savedErrno;
}

void SignalPipe::readPending()
{
    unsigned char bytes[16];
    for (;;) {
        const ssize_t count = ::read(m_readEnd, bytes, sizeof bytes);
        if (count <= 0)
            break;
        for (ssize_t i = 0; i < count; ++i)
            emit received(int(bytes[i]));
    }
}
