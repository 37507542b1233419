// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

class QSqlQuery;

// The outputs this app has written, by SHA-256 and size, and the originals they came from, in
// a small SQLite file: a picked file that is one of our outputs, or an original whose output
// is still there, is not uploaded again. UI thread only. Never throws: a damaged file is
// replaced by an empty one; if even that fails, nothing is found and nothing is added.
class OutputIndex
{
public:
    static constexpr const char *FileName = "outputs.sqlite";
    // The layout this build writes (PRAGMA user_version); older files are brought up to it.
    static constexpr int SchemaVersion = 2;

    // What an original became.
    struct Output
    {
        QString path;
        QByteArray sha256;
        qint64 size = 0;
    };

    // <data folder>/quillby/outputs.sqlite, beside the preference file; none when the host
    // gives no data folder.
    static std::optional<QString> defaultFilePath();

    OutputIndex(); // at defaultFilePath()
    explicit OutputIndex(const QString &filePath);
    ~OutputIndex();
    OutputIndex(const OutputIndex &) = delete;
    OutputIndex &operator=(const OutputIndex &) = delete;

    struct Original
    {
        QString originalPath;
        QString targetFolder;
        Output output;
    };

    QCoro::Task<bool> contains(QByteArray sha256, qint64 size);
    QCoro::Task<> add(QByteArray sha256, qint64 size);
    QCoro::Task<std::vector<Original>> findOriginals(QByteArray sha256, qint64 size, QString options);
    QCoro::Task<> recordOriginal(QByteArray sha256, qint64 size, QString options, Original original);

    bool containsNow(const QByteArray &sha256, qint64 size);
    void addNow(const QByteArray &sha256, qint64 size);

    // The output last written for an original with these bytes and options (a canonical text
    // of whatever shaped the output); none when it was never compressed so.
    std::optional<Output> findOriginal(const QByteArray &sha256, qint64 size, const QString &options);
    // Records (or replaces) what an original with these options became.
    void recordOriginal(const QByteArray &sha256, qint64 size, const QString &options, const Output &output);

    // False once the index has given up (no file could be opened or rebuilt).
    bool isAvailable() const { return m_ready; }
    QString filePath() const { return m_filePath; }

private:
    void start(std::optional<QString> filePath);
    bool tryOpen(QString *why);
    bool upgrade(QSqlQuery &query, QString *why);
    void close();
    void rebuild(const QString &why);
    template<typename Run>
    bool run(Run &&query);

    QString m_connection;
    QString m_filePath;
    bool m_ready = false;
    bool m_tooNew = false;
};
