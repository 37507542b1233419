#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The outputs this app has written, by SHA-256 and size, in a small SQLite file, so that a
// picked file that is one of them is not uploaded again. UI thread only. Never throws: a
// damaged file is replaced by an empty one; if even that fails, contains() is false and
// add() does nothing.
class OutputIndex
{
public:
    static constexpr const char *FileName = "outputs.sqlite";

    // <data folder>/quillby/outputs.sqlite, beside the preference file; none when the host
    // gives no data folder.
    static std::optional<QString> defaultFilePath();

    OutputIndex(); // at defaultFilePath()
    explicit OutputIndex(const QString &filePath);
    ~OutputIndex();
    OutputIndex(const OutputIndex &) = delete;
    OutputIndex &operator=(const OutputIndex &) = delete;

    bool contains(const QByteArray &sha256, qint64 size);
    void add(const QByteArray &sha256, qint64 size);

    // False once the index has given up (no file could be opened or rebuilt).
    bool isAvailable() const { return m_ready; }
    QString filePath() const { return m_filePath; }

    static QByteArray hashOf(const QByteArray &bytes);
    // Blocking, read in 64 KiB pieces; none when the file cannot be read. For InputFile::pool().
    static std::optional<QByteArray> hashOfFile(const QString &path);

private:
    void start(std::optional<QString> filePath);
    bool tryOpen(QString *why);
    void close();
    void rebuild(const QString &why);
    template<typename Run>
    bool run(Run &&query);

    QString m_connection;
    QString m_filePath;
    bool m_ready = false;
};
