// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputCommit.h"

#include "Console.h"
#include "FileSystemCalls.h"
#include "OutputName.h"
#include "Replacement.h"
#include "Trash.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

namespace {

// Syncs, renames and the Trash mostly wait for the disk: many at once keep it busy.
template<typename Work>
auto inWaitPool(Work work)
{
    return QtConcurrent::run(&OutputFile::syncPool(), std::move(work));
}

// The file a replaced original really is: a link's target is replaced, the link stays.
QString realOriginal(const QString &file)
{
    const QString real = QFileInfo(file).canonicalFilePath();
    return real.isEmpty() ? QFileInfo(file).absoluteFilePath() : real;
}

QString cannotWrite(const QString &folder, const QString &why)
{
    return QCoreApplication::translate("TaskPipeline", "Cannot write to %1: %2").arg(folder, why);
}

} // namespace

OutputCommit::OutputCommit(OutputIndex &index, const TrashCan &trash, const FileSystemCalls &calls)
    : m_index(index)
    , m_trash(trash)
    , m_calls(calls)
{
}

QCoro::Task<OutputCommit::Result> OutputCommit::publish(Request request)
{
    const std::shared_ptr<OutputFile::Temporary> output = request.output;
    const bool replacing = request.replacing;
    const QString real = replacing ? realOriginal(request.original) : request.original;
    const bool keepDates = request.keepDates;
    const FileSystemCalls *calls = &m_calls;
    // Off the UI thread, on the pool for waits: the sync waits for the disk.
    const auto prepare = [output, real, replacing, keepDates, calls] {
        QString error;
        // The output takes the original's place, so it keeps what the original had.
        if (replacing && !output->copyOwnership(real, &error))
            return error;
        if (keepDates && !output->copyDates(real, &error))
            return error;
        if (!output->sync(&error))
            return error;
        return QString();
    };
    QFuture<QString> preparing = inWaitPool(prepare);
    const QString prepared = co_await preparing;
    if (!prepared.isEmpty()) {
        output->discard();
        co_return Result{std::nullopt, TaskOutcome::LocalFailure::Write, cannotWrite(request.folder, prepared)};
    }
    if (replacing)
        co_return co_await replace(std::move(request));
    co_return co_await name(std::move(request));
}

QCoro::Task<> OutputCommit::record(const Request &request, const QString &path)
{
    OutputIndex::Original made;
    made.originalPath = QFileInfo(request.original).absoluteFilePath();
    made.targetFolder = request.recordedFolder;
    made.output = OutputIndex::Output{path, request.outputSha256, request.outputSize};
    co_await m_index.recordOutput(request.originalSha256, request.originalSize, request.optionsKey, made);
}

QCoro::Task<OutputCommit::Result> OutputCommit::name(Request request)
{
    const std::shared_ptr<OutputFile::Temporary> output = request.output;
    const FileSystemCalls *calls = &m_calls;
    QString why;
    for (int counter = 0;; ++counter) {
        const QString candidate = OutputFile::candidate(request.folder, request.name, counter, request.keepStem);
        // Anything at the path, a folder included, makes the name taken.
        const bool exists = QFileInfo::exists(candidate);
        Console::line(QStringLiteral("try create path ") + candidate + QStringLiteral(" isExist ")
                      + (exists ? QStringLiteral("true") : QStringLiteral("false")));
        if (exists)
            continue;
        // Recorded before the output has a name: a run killed in between finds no output there
        // on the next start and compresses again, never making a twin; and an output under its
        // name is always known as one of ours.
        co_await record(request, candidate);
        // The new name is made durable in the same trip to the pool.
        const auto claim = [output, candidate, folder = request.folder, calls] {
            QString error;
            const OutputFile::Claim claimed = OutputFile::claim(*output, candidate, &error, *calls);
            if (claimed == OutputFile::Claim::Done)
                OutputFile::syncFolder(folder);
            return std::make_pair(claimed, error);
        };
        QFuture<std::pair<OutputFile::Claim, QString>> claiming = inWaitPool(claim);
        const std::pair<OutputFile::Claim, QString> claimed = co_await claiming;
        if (claimed.first == OutputFile::Claim::Done)
            co_return Result{candidate, TaskOutcome::LocalFailure::None, QString()};
        if (claimed.first == OutputFile::Claim::Failed) {
            why = claimed.second;
            break;
        }
        // Taken since it was looked at: the next one.
    }
    output->discard();
    co_return Result{std::nullopt, TaskOutcome::LocalFailure::Write, cannotWrite(request.folder, why)};
}

QCoro::Task<OutputCommit::Result> OutputCommit::replace(Request request)
{
    const std::shared_ptr<OutputFile::Temporary> output = request.output;
    // The output goes where the original really is: a link to it stays a link.
    const QString real = realOriginal(request.original);
    const QString folder = QFileInfo(real).absolutePath();
    QString name = QFileInfo(real).fileName();
    // A converted output takes the ending of the type that came back, and a name of its own.
    if (request.converted)
        name = OutputName::withEndingOf(name, request.outputType);
    const FileSystemCalls *calls = &m_calls;
    const TrashCan *trash = &m_trash;
    std::shared_ptr<Replacement> replacement;
    struct Step
    {
        Replacement::Step step = Replacement::Step::Failed;
        QString error;
        Trash::Moved trashed;
        std::shared_ptr<Replacement> replacement;
    };
    for (int counter = 0;; ++counter) {
        const QString candidate = OutputFile::candidate(folder, name, counter, request.keepStem);
        const bool converted = QFileInfo(candidate).fileName() != QFileInfo(real).fileName();
        if (converted) {
            const bool exists = QFileInfo::exists(candidate);
            Console::line(QStringLiteral("try create path ") + candidate + QStringLiteral(" isExist ")
                          + (exists ? QStringLiteral("true") : QStringLiteral("false")));
            if (exists)
                continue;
        }
        // The index first: whatever a kill leaves, the output under a name is known as ours.
        co_await record(request, candidate);
        const auto swap = [output, real, candidate, replacement, calls, trash] {
            Step done;
            done.replacement = replacement;
            if (!done.replacement) {
                done.replacement = Replacement::begin(*output, real, *calls, &done.error);
                if (!done.replacement)
                    return done;
            }
            done.step = done.replacement->swap(QFileInfo(candidate).fileName(), &done.error);
            if (done.step != Replacement::Step::Done)
                return done;
            // Only now, with the output under its name, does the original go to the Trash.
            done.trashed = done.replacement->trashOriginal(*trash);
            if (done.trashed.done)
                done.replacement->finish();
            return done;
        };
        QFuture<Step> swapping = inWaitPool(swap);
        const Step done = co_await swapping;
        replacement = done.replacement;
        if (done.step == Replacement::Step::Taken)
            continue;
        if (done.step == Replacement::Step::Failed) {
            output->discard();
            co_return Result{std::nullopt, TaskOutcome::LocalFailure::Write, cannotWrite(folder, done.error)};
        }
        if (!done.trashed.done) {
            output->discard();
            co_return Result{std::nullopt, TaskOutcome::LocalFailure::Trash,
                             QCoreApplication::translate("TaskPipeline", "Cannot move the original to the Trash: %1")
                                 .arg(done.trashed.error)};
        }
        co_return Result{candidate, TaskOutcome::LocalFailure::None, QString()};
    }
}
