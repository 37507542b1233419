// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OutputFile.h"
#include "OutputOptions.h"
#include "ServiceFailure.h"
#include "TaskOutcome.h"
#include "TinyImageInfo.h"
#include "TransferEngine.h"

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// What makes an output from an original: the service, or this computer. The pipeline hands
// an engine the original and the options and gets back a checked output in a temporary file
// of the output's folder; it never knows which engine it talks to.
class Compressor
{
public:
    // Which engine made an output.
    enum class Engine { Service, Local };
    // "tinypng", "local": the terminal's --json and the index's key use these.
    static QString engineName(Engine engine)
    {
        return engine == Engine::Local ? QStringLiteral("local") : QStringLiteral("tinypng");
    }

    // How far a job has got, for the task's row.
    enum class Stage {
        Uploading,       // the original goes to the service
        Downloading,     // the service's output comes back
        CompressingHere, // this computer works on the original
    };

    // What the engine tells while it works, for the task's row.
    struct Listener
    {
        std::function<void(Stage stage)> stage;
        std::function<void(const TinyImageInfo &record)> compressed;  // the output's sizes are known
        TransferEngine::ProgressCallback progress;                   // output bytes so far, of total
        std::function<void(int retry, int retries)> retrying;
        std::function<void(qint64 count)> compressionCount;           // the month's, as told
    };

    // Where the output is written: a locked temporary file in the output's own folder, asked
    // for only once there is an output to write. None: the pipeline has failed the task.
    using OutputOpener = std::function<QCoro::Task<std::shared_ptr<OutputFile::Temporary>>()>;

    // One task's way through the engines, decided once before the task waits for anything:
    // the engine it goes to, whose earlier outputs count as made already (that engine's
    // first), and whether it needs a turn among the tasks on the network. Work on this
    // computer needs none: the engine's own pool and memory budget bound it.
    struct Route
    {
        Engine engine = Engine::Service;
        std::vector<Engine> counted{Engine::Service};
        bool needsTransferTurn = true;
        // Automatic: the service first, this computer when the service cannot serve.
        bool mayMoveToLocal = false;
    };

    struct Job
    {
        QString original;
        OutputOptions options;
        Route route; // as route() gave it for this task's options
        OutputOpener openOutput;
        // Gives the task's turn on the network back early: the job goes on without the network.
        std::function<void()> endTurn;
        std::shared_ptr<CancelToken> cancel;
        Listener listener;
    };

    struct Result
    {
        enum class Outcome {
            Compressed, // output holds the whole, checked output
            Failed,     // failure or localFailure says why
            Cancelled,
            NoOutput,   // openOutput gave none: the task has already failed
        };
        Outcome outcome = Outcome::Failed;
        ServiceFailure failure; // a failure at the engine (the service's answer, the network)
        TaskOutcome::LocalFailure localFailure = TaskOutcome::LocalFailure::None;
        QString localReason;
        bool failedWhileWriting = false; // the failure came after the output was asked for

        std::shared_ptr<OutputFile::Temporary> output;
        TinyImageInfo record;   // the original's and the output's sizes and types
        QByteArray outputSha256;
        qint64 outputSize = 0;
        QString outputType;
        std::optional<qint64> width;
        std::optional<qint64> height;
        // What was compressed: the original's bytes as the engine read them.
        QByteArray originalSha256;
        qint64 originalSize = -1;
        int attempts = 0;     // requests made, retries included
        int compressions = 0; // what it cost of the month's
        Engine engine = Engine::Service;
        // Local: nothing came out smaller, so the output is the original's bytes.
        bool keptOriginal = false;
        // Local: an animation, copied as it is; why, in plain words.
        QString leftAsIs;
        // Local: how far the output looks from the original (Butteraugli's 3-norm, as the
        // quality search measured it); none when every pixel is kept.
        std::optional<double> distance;
    };

    virtual ~Compressor() = default;
    // The route of a task with these options, asked for at its start.
    virtual QCoro::Task<Route> route(const OutputOptions &options) = 0;
    // Runs a job along job.route.
    virtual QCoro::Task<Result> compress(Job job) = 0;
};
