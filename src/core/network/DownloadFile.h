// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileDescriptor.h"
#include "TransferHashing.h"

#include <QByteArray>
#include <QString>

#include <memory>

// The body of a 2xx answer written through the descriptor the request gave, on the network
// thread: the file is emptied when the body starts (whatever an earlier try wrote goes first),
// its first bytes are kept for whoever checks what they are, and every byte written goes to
// the hashing thread.
class DownloadFile
{
public:
    static constexpr qsizetype HeadSize = 64;

    DownloadFile(std::shared_ptr<const FileDescriptor> file, TransferHashing &hashing);

    // Empties the file and starts the digest over; false, failed, when it cannot.
    bool start();
    bool started() const { return m_started; }
    // Writes one slice of the body after what is written; false, failed, when it cannot.
    bool write(const QByteArray &slice);
    bool failed() const { return m_failed; }
    const QString &error() const { return m_error; }

    qint64 written() const { return m_written; }
    // The first HeadSize bytes written.
    const QByteArray &head() const { return m_head; }
    // Of the bytes written, for TransferHashing::finish.
    const std::shared_ptr<TransferHashing::Digest> &digest() const { return m_digest; }

private:
    const std::shared_ptr<const FileDescriptor> m_file;
    TransferHashing &m_hashing;
    const std::shared_ptr<TransferHashing::Digest> m_digest = std::make_shared<TransferHashing::Digest>();
    bool m_started = false;
    bool m_failed = false;
    QString m_error;
    qint64 m_written = 0;
    QByteArray m_head;
};
