// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputIndex.h"

#include "OutputIndexFile.h"
#include "PreferenceStore.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

namespace {

const int s_troubleType = [] {
    qRegisterMetaType<OutputIndex::Trouble>();
    return 0;
}();

} // namespace

std::optional<QString> OutputIndex::defaultFilePath()
{
    const std::optional<QString> preferences = PreferenceStore::defaultFilePath();
    if (!preferences)
        return std::nullopt;
    return QFileInfo(*preferences).dir().filePath(QString::fromLatin1(FileName));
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
QCoro::Task<bool> OutputIndex::contains(QByteArray sha256, qint64 size)
{
    const auto work = [sha256, size](OutputIndexFile &file) { return file.contains(sha256, size); };
    co_return co_await onWorker<bool>(work);
}

QCoro::Task<> OutputIndex::add(QByteArray sha256, qint64 size)
{
    const auto work = [sha256, size](OutputIndexFile &file) {
        file.add(sha256, size);
        return true;
    };
    co_await onWorker<bool>(work);
}

QCoro::Task<std::vector<OutputIndex::Original>> OutputIndex::findOriginals(QByteArray sha256, qint64 size,
                                                                           QString options)
{
    const auto work = [sha256, size, options](OutputIndexFile &file) {
        return file.findOriginals(sha256, size, options);
    };
    co_return co_await onWorker<std::vector<Original>>(work);
}

QCoro::Task<> OutputIndex::recordOriginal(QByteArray sha256, qint64 size, QString options, Original original)
{
    const auto work = [sha256, size, options, original](OutputIndexFile &file) {
        file.recordOriginal(sha256, size, options, original);
        return true;
    };
    co_await onWorker<bool>(work);
}
