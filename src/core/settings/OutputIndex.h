// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <vector>

class OutputIndexFile;

// The outputs this app has written, by SHA-256 and size, and the originals they came from, in
// a small SQLite file shared by every quillby process (WAL): a picked file that is one of our
// outputs, or an original whose output is still where this run would put it, is not uploaded
// again. Every call returns at once; the work runs in order on one worker thread that owns
// the only connection, and the answer comes back on the caller's thread. Writes that queue up
// while the worker is busy go into the file together, in one transaction (one sync).
//
// Nothing it knows is thrown away: a busy file is waited for; any ordinary failure (a full
// disk, a read-only folder) leaves the file as it is and turns recording off for the rest of
// this object's life (answering too, when reading failed), told once through recordingOff().
// Only a file SQLite calls corrupt or not a database is set aside (numbered .damaged copies,
// all kept) for a new one.
class OutputIndex : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *FileName = "outputs.sqlite";
    static constexpr const char *TwinLockName = "twins.lock";
    // The layout this build writes (PRAGMA user_version); older files are brought up to it.
    static constexpr int SchemaVersion = 3;

    // What an original became.
    struct Output
    {
        QString path;
        QByteArray sha256;
        qint64 size = 0;
    };

    // One original as it was recorded: where it was, the folder its output went to, and the output.
    struct Original
    {
        QString originalPath;
        QString targetFolder;
        Output output;
    };

    // Why the index stopped answering or recording for this run.
    struct Trouble
    {
        enum class Kind {
            NoDataFolder, // the host gives no place for the file
            Busy, // another process held the file past every wait
            DamagedInUse, // damaged, and open in another connection: left as it is
            NoSpace, // the disk is full
            ReadOnly, // the file or its folder cannot be written
            NewerLayout, // written by a newer quillby: left alone
            ForeignLayout, // a database that is not ours: left alone
            Failed, // any other failure (in detail)
        };
        Kind kind = Kind::Failed;
        QString detail; // SQLite's or the system's own words, for the console
    };

    // How long a busy file is waited for: SQLite waits up to busyWaitMs at a time, and the
    // statement is tried again until giveUpMs have passed.
    struct Limits
    {
        int busyWaitMs = 5000;
        int giveUpMs = 120000;
    };

    // <data folder>/quillby/outputs.sqlite, beside the preference file; none when the host
    // gives no data folder.
    static std::optional<QString> defaultFilePath();

    explicit OutputIndex(QObject *parent = nullptr); // at defaultFilePath()
    explicit OutputIndex(const QString &filePath, QObject *parent = nullptr);
    OutputIndex(const QString &filePath, Limits limits, QObject *parent = nullptr);
    // Lets the calls already queued finish, then closes the file: waits only for those.
    ~OutputIndex() override;
    OutputIndex(const OutputIndex &) = delete;
    OutputIndex &operator=(const OutputIndex &) = delete;

    // What the index knows of one original's bytes, read together.
    struct Known
    {
        bool isOutput = false; // the bytes are one of our outputs
        // Every recorded output of originals with these bytes and options (a canonical text of
        // whatever shaped the output), newest first; not read for an output.
        std::vector<Original> originals;
    };

    // What the index knows of these bytes (and, for an original, these options), in one visit
    // to the file.
    QCoro::Task<Known> lookUp(QByteArray sha256, qint64 size, QString options);
    // Records what an original with these options became (the same original path, options
    // and target folder again replaces that record) and its output's bytes as one of ours, in
    // one transaction. An output that is the original's own bytes (kept as it was: nothing
    // came out smaller, an animation left as it is) is recorded for these options only, never
    // as one of our outputs: other options, engines or qualities still compress it.
    QCoro::Task<> recordOutput(QByteArray sha256, qint64 size, QString options, Original original);

    QString filePath() const { return m_filePath; }
    // The file beside it through which the processes sharing the index take twins' keys
    // (TwinRegistry); empty when the index has no file.
    QString twinLockPath() const;

signals:
    // Once: from now on nothing is recorded (and, when reading failed, nothing is found).
    void recordingOff(const OutputIndex::Trouble &trouble);

private:
    void start(std::optional<QString> filePath, Limits limits);
    template<typename Result, typename Work>
    QCoro::Task<Result> onWorker(Work work);
    struct Pending;
    struct Write;
    QCoro::Task<> write(Write write);

    QString m_filePath;
    std::shared_ptr<OutputIndexFile> m_file; // used on the worker thread only
    std::shared_ptr<Pending> m_pending; // writes not yet taken by the worker
    QThreadPool m_worker;
};

Q_DECLARE_METATYPE(OutputIndex::Trouble)
