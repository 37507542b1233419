// SPDX-License-Identifier: GPL-3.0-or-later
#include "DownloadFile.h"

// Writes a body slice by slice; start() must come before the first write() to clear old bytes and
// digest. Count, head and digest advance only after a slice is written.
DownloadFile::DownloadFile(std::shared_ptr<const FileDescriptor> file, TransferHashing &hashing)
    : m_file(std::move(file))
    , m_hashing(hashing)
{
}

bool DownloadFile::start()
{
    if (!m_file->truncate(&m_error)) {
        m_failed = true;
        return false;
    }
    m_started = true;
    TransferHashing::restart(*m_digest);
    return true;
}

bool DownloadFile::write(const QByteArray &slice)
{
    if (!m_file->write(slice.constData(), slice.size(), &m_error)) {
        m_failed = true;
        return false;
    }
    // With 40 bytes held, a 100-byte slice adds 24.
    if (m_head.size() < HeadSize)
        m_head.append(slice.first(qMin(slice.size(), HeadSize - m_head.size())));
    m_written += slice.size();
    m_hashing.add(m_digest, slice.constData(), slice.size());
    return true;
}
