// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OutputIndex.h"

#include <sys/types.h>

#include <functional>
#include <unordered_map>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

// The SQLite side of OutputIndex: one connection, opened when first needed, its layout brought
// up to date, and the statements with their waits and failures. Blocking; used from one
// thread only (the index's worker).
class OutputIndexFile
{
public:
    OutputIndexFile(std::optional<QString> filePath, OutputIndex::Limits limits);
    ~OutputIndexFile();
    OutputIndexFile(const OutputIndexFile &) = delete;
    OutputIndexFile &operator=(const OutputIndexFile &) = delete;

    // One change: an original and what it became, or bytes that are one of our outputs, or both.
    struct Write
    {
        struct Made
        {
            QByteArray sha256;
            qint64 size = 0;
            QString options;
            OutputIndex::Original original;
        };
        std::optional<Made> made;
        std::optional<std::pair<QByteArray, qint64>> output;
    };

    // Whether the bytes are one of our outputs, and if not, their originals' records, in one
    // read transaction.
    OutputIndex::Known lookUp(const QByteArray &sha256, qint64 size, const QString &options);
    // Every change in one transaction: all or none.
    void write(const std::vector<Write> &writes);

    void close();
    // One prepared statement (the file's own).
    class Statement;
    // The trouble that turned the index off, the first time it is asked after it happened.
    std::optional<OutputIndex::Trouble> takeTrouble();

private:
    enum class Use { Read, Write };
    // A step gives an SQLite result code: SQLITE_OK when done.
    using Step = std::function<int()>;

    bool ensureOpen();
    int openAndUpgrade();
    int upgrade();
    int migrate(int version);
    bool perform(Use use, const Step &step);
    // A step's statements in one transaction: committed, or rolled back on a failure.
    int inTransaction(const char *begin, const Step &step);
    // A kept statement, reset and unbound; null with *code set when it cannot be prepared.
    sqlite3_stmt *kept(const char *sql, int *code);
    Statement prepared(const char *sql);
    int waitOutBusy(const Step &step);
    bool setAside(const QString &why);
    void turnOff(Use use, OutputIndex::Trouble trouble);
    OutputIndex::Trouble troubleOf(int code) const;

    std::optional<QString> m_filePath;
    OutputIndex::Limits m_limits;
    sqlite3 *m_db = nullptr;
    // The statements every look-up and write runs, prepared once for the open connection
    // (by the address of their text); finalized before it closes.
    std::unordered_map<const char *, sqlite3_stmt *> m_kept;
    // The file the connection was opened on.
    dev_t m_openedDevice = 0;
    ino_t m_openedInode = 0;
    bool m_readsOff = false;
    bool m_writesOff = false;
    // Set while opening: the file is no database of ours, and that is no SQLite error.
    std::optional<OutputIndex::Trouble> m_refused;
    std::optional<OutputIndex::Trouble> m_trouble;
    bool m_told = false;
};
