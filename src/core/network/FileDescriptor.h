// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

// An open file descriptor, closed when the last holder lets go. A download keeps its own
// duplicate of the descriptor it was given, so it writes into the very file that was opened
// (never a path looked up again) however long the transfer outlives the caller's copy.
class FileDescriptor
{
public:
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    // A duplicate of fd (which stays the caller's); none with *error set when it cannot be made.
    static std::shared_ptr<const FileDescriptor> duplicate(int fd, QString *error);

    int get() const { return m_fd; }
    // Empties the file and puts the offset back at its start (a retry starts over); false
    // with *error set when it cannot.
    bool truncate(QString *error) const;
    // Writes all of the bytes at the offset; false with *error set when it cannot.
    bool write(const char *data, qint64 size, QString *error) const;

private:
    explicit FileDescriptor(int fd);
    int m_fd = -1;
};
