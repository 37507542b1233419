// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputIndex.h"

#include "OutputIndexFile.h"
#include "PreferenceStore.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent>

#include <mutex>

#include <QCoro/QCoroFuture>

namespace {

const int s_troubleType = [] {
    qRegisterMetaType<OutputIndex::Trouble>();
    return 0;
}();

} // namespace

// Writes handed over and not yet taken: the worker takes all there are at once.
struct OutputIndex::Pending
{
    std::mutex mutex;
    std::vector<OutputIndexFile::Write> writes;
};

// Named in the header without the file's types.
struct OutputIndex::Write : OutputIndexFile::Write
{
};

std::optional<QString> OutputIndex::defaultFilePath()
{
    const std::optional<QString> preferences = PreferenceStore::defaultFilePath();
    if (!preferences)
        return std::nullopt;
    return QFileInfo(*preferences).dir().filePath(QString::fromLatin1(FileName));
}

QString OutputIndex::twinLockPath() const
{
    if (m_filePath.isEmpty())
        return {};
    return QFileInfo(m_filePath).dir().filePath(QString::fromLatin1(TwinLockName));
}

OutputIndex::OutputIndex(QObject *parent)
    : QObject(parent)
{
    start(defaultFilePath(), Limits());
}

OutputIndex::OutputIndex(const QString &filePath, QObject *parent)
    : OutputIndex(filePath, Limits(), parent)
{
}

OutputIndex::OutputIndex(const QString &filePath, Limits limits, QObject *parent)
    : QObject(parent)
{
    start(filePath, limits);
}

void OutputIndex::start(std::optional<QString> filePath, Limits limits)
{
    m_filePath = filePath.value_or(QString());
    m_file = std::make_shared<OutputIndexFile>(std::move(filePath), limits);
    m_pending = std::make_shared<Pending>();
    // One thread for the life of the index: the connection belongs to it.
    m_worker.setMaxThreadCount(1);
    m_worker.setExpiryTimeout(-1);
}

OutputIndex::~OutputIndex()
{
    // After what is queued, in order; the connection is closed on the thread that opened it.
    const std::shared_ptr<OutputIndexFile> file = m_file;
    m_worker.start([file] { file->close(); });
    m_worker.waitForDone();
}

template<typename Result, typename Work>
QCoro::Task<Result> OutputIndex::onWorker(Work work)
{
    struct Answer
    {
        Result result{};
        std::optional<Trouble> trouble;
    };
    QPointer<OutputIndex> self(this);
    const std::shared_ptr<OutputIndexFile> file = m_file;
    QFuture<Answer> answering = QtConcurrent::run(&m_worker, [file, work] {
        Answer answer;
        answer.result = work(*file);
        answer.trouble = file->takeTrouble();
        return answer;
    });
    Answer answer = co_await answering;
    if (self && answer.trouble)
        emit self->recordingOff(*answer.trouble);
    co_return std::move(answer.result);
}

// Each piece of work is named before the co_await: g++ 12 destroys a lambda temporary there twice.
QCoro::Task<OutputIndex::Known> OutputIndex::lookUp(QByteArray sha256, qint64 size, QString options)
{
    const auto work = [sha256, size, options](OutputIndexFile &file) { return file.lookUp(sha256, size, options); };
    co_return co_await onWorker<Known>(work);
}

QCoro::Task<> OutputIndex::recordOutput(QByteArray sha256, qint64 size, QString options, Original original)
{
    Write change;
    if (original.output.sha256 != sha256 || original.output.size != size)
        change.output = std::make_pair(original.output.sha256, original.output.size);
    change.made = OutputIndexFile::Write::Made{sha256, size, options, std::move(original)};
    co_await write(std::move(change));
}

// Queued before this returns, so writes keep the order they were asked in. The worker's job
// takes every write waiting by then: when its turn comes, an earlier job may already have
// written this one, and the answer comes back either way once it is in the file.
QCoro::Task<> OutputIndex::write(Write change)
{
    {
        const std::lock_guard<std::mutex> lock(m_pending->mutex);
        m_pending->writes.push_back(std::move(change));
    }
    const auto work = [pending = m_pending](OutputIndexFile &file) {
        std::vector<OutputIndexFile::Write> taken;
        {
            const std::lock_guard<std::mutex> lock(pending->mutex);
            taken.swap(pending->writes);
        }
        file.write(taken);
        return true;
    };
    co_await onWorker<bool>(work);
}
