// SPDX-License-Identifier: GPL-3.0-or-later
#include "InputFileStream.h"

#include "Posix.h"

#include <QCoreApplication>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// Hands out a regular file's bytes in order, from the descriptor that openRegular() delivered and
// the destructor closes. The size and modification time taken at that open are the reference that
// read(), complete() and rewind() check through changedSinceOpen(). The first failure is kept in
// m_error and is final: later reads return -1, and neither complete() nor rewind() succeeds again.
InputFileStream::Opened InputFileStream::open(const QString &path, qint64 limit, Hashing hashing)
{
    int fd = -1;
    struct stat opened {};
    const QString error = InputFile::openRegular(path, limit, &fd, &opened);
    if (!error.isNull())
        return {nullptr, error};
    return {std::unique_ptr<InputFileStream>(new InputFileStream(fd, opened, hashing)), QString()};
}

InputFileStream::InputFileStream(int fd, const struct stat &opened, Hashing hashing)
    : m_fd(fd)
    , m_size(opened.st_size)
    , m_modified(opened.st_mtim)
    , m_hash(hashing == Hashing::InLine ? std::make_unique<Sha256>() : nullptr)
{
    // Read once, front to back: the kernel may read further ahead.
    ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
}

InputFileStream::~InputFileStream()
{
    ::close(m_fd);
}

QString InputFileStream::changedReason()
{
    return QCoreApplication::translate("InputFileStream", "The file changed while it was being sent");
}

qint64 InputFileStream::fail(const QString &error)
{
    m_error = error;
    // A digest from an earlier full pass must not outlive a failure.
    m_sha256.clear();
    return -1;
}

qint64 InputFileStream::read(char *data, qint64 max)
{
    if (!m_error.isNull())
        return -1;
    // Never asks past the size at open: with size 10, position 8 and max 4, wanted is 2.
    const qint64 wanted = qMin(max, m_size - m_position);
    if (wanted <= 0)
        return 0;
    qint64 got = 0;
    while (got < wanted) {
        // pread may return less than asked, so the loop goes on at the offset reached. m_position
        // moves only once the whole piece is in.
        const ssize_t n = ::pread(m_fd, data + got, size_t(wanted - got), off_t(m_position + got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(Posix::errnoText(errno));
        }
        if (n == 0)
            return fail(changedReason()); // shorter than at open
        got += n;
    }
    // Checked before m_position moves, so a changed file never reaches m_size and complete() stays
    // false.
    if (m_position + got == m_size && changedSinceOpen())
        return fail(changedReason());
    m_position += got;
    if (m_hash) {
        m_hash->addData(data, qsizetype(got));
        if (m_position == m_size)
            m_sha256 = m_hash->result();
    }
    return got;
}

bool InputFileStream::changedSinceOpen()
{
    char extra;
    ssize_t n;
    do {
        // The offset just past the last expected byte: 0 means the file still ends there.
        n = ::pread(m_fd, &extra, 1, off_t(m_size));
    } while (n < 0 && errno == EINTR);
    if (n != 0)
        return true; // longer than at open, or unreadable there
    struct stat now {};
    if (::fstat(m_fd, &now) != 0)
        return true;
    return now.st_size != m_size || now.st_mtim.tv_sec != m_modified.tv_sec
        || now.st_mtim.tv_nsec != m_modified.tv_nsec;
}

bool InputFileStream::complete()
{
    if (!m_error.isNull() || m_position != m_size)
        return false;
    // For an empty file read() returns 0 before reaching its own check, so the check and the
    // digest are made here.
    if (m_size == 0) {
        if (changedSinceOpen()) {
            fail(changedReason());
            return false;
        }
        if (m_hash)
            m_sha256 = m_hash->result();
    }
    return true;
}

bool InputFileStream::rewind()
{
    if (!m_error.isNull())
        return false;
    // Sent again only as it was.
    if (changedSinceOpen()) {
        fail(changedReason());
        return false;
    }
    m_position = 0;
    if (m_hash)
        m_hash->reset();
    m_sha256.clear();
    return true;
}
