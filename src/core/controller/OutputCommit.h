// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OutputFile.h"
#include "OutputIndex.h"
#include "TaskOutcome.h"

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class FileSystemCalls;
class TrashCan;

// Publishing one checked output: it takes what it keeps of its original (the dates, and when
// it replaces the original its owner, group, mode, ACLs and extended attributes), is synced,
// recorded in the index, and only then named. Beside its original or in an output folder it
// takes the first free name with a rename that never replaces. Replacing, the index is
// written first, then the output and the original change places in one step and the original
// goes to the Trash from its temporary name (Replacement): a kill at any moment leaves the
// original or the output under the name.
class OutputCommit
{
public:
    struct Request
    {
        std::shared_ptr<OutputFile::Temporary> output;
        QString original;      // as picked
        QString folder;        // where the output goes (replacing: ignored, the original's real folder)
        QString name;          // the first name it tries, with a converted output's ending
        bool keepStem = false; // counters go before the whole suffix (beside the original)
        bool replacing = false;
        bool converted = false; // replacing: the output takes its own type's ending
        QString outputType;     // converted: the media type that came back
        bool keepDates = true;
        // What the index records: the original's bytes and options, and what it became.
        QByteArray originalSha256;
        qint64 originalSize = 0;
        QString optionsKey;
        QString recordedFolder;
        QByteArray outputSha256;
        qint64 outputSize = 0;
    };
    struct Result
    {
        std::optional<QString> path; // the output's final name; none with failure set
        TaskOutcome::LocalFailure failure = TaskOutcome::LocalFailure::None;
        QString reason;
    };

    OutputCommit(OutputIndex &index, const TrashCan &trash, const FileSystemCalls &calls);

    QCoro::Task<Result> publish(Request request);

private:
    QCoro::Task<Result> name(Request request);
    QCoro::Task<Result> replace(Request request);
    QCoro::Task<> record(const Request &request, const QString &path);

    OutputIndex &m_index;
    const TrashCan &m_trash;
    const FileSystemCalls &m_calls;
};
