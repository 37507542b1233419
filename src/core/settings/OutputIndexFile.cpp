// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputIndexFile.h"

#include "Console.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include "OutputFile.h"

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// One prepared statement: its own, finalized when it goes out of scope, or one the connection
// keeps (OutputIndexFile::kept), reset for its next use.
class OutputIndexFile::Statement
{
public:
    Statement(sqlite3 *db, const char *sql) { m_code = sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr); }
    Statement(sqlite3_stmt *kept, int code)
        : m_statement(kept)
        , m_code(code)
        , m_kept(true)
    {
    }
    ~Statement()
    {
        if (!m_kept) {
            sqlite3_finalize(m_statement);
        } else if (m_statement) {
            sqlite3_reset(m_statement);
            sqlite3_clear_bindings(m_statement);
        }
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Statement &bind(const QByteArray &blob)
    {
        keep(sqlite3_bind_blob64(m_statement, ++m_bound, blob.constData(), sqlite3_uint64(blob.size()),
                                 SQLITE_TRANSIENT));
        return *this;
    }
    Statement &bind(qint64 value)
    {
        keep(sqlite3_bind_int64(m_statement, ++m_bound, value));
        return *this;
    }
    Statement &bind(const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        keep(sqlite3_bind_text64(m_statement, ++m_bound, utf8.constData(), sqlite3_uint64(utf8.size()),
                                 SQLITE_TRANSIENT, SQLITE_UTF8));
        return *this;
    }

    // SQLITE_ROW, SQLITE_DONE or the failure (a failed prepare or bind included).
    int step()
    {
        if (m_code != SQLITE_OK)
            return m_code;
        return sqlite3_step(m_statement);
    }
    // Runs to the end: SQLITE_OK or the failure.
    int run()
    {
        int code = step();
        while (code == SQLITE_ROW)
            code = sqlite3_step(m_statement);
        return code == SQLITE_DONE ? SQLITE_OK : code;
    }

    QByteArray blob(int column) const
    {
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
                          sqlite3_column_bytes(m_statement, column));
    }
    qint64 integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    QString text(int column) const
    {
        const auto *utf8 = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return utf8 ? QString::fromUtf8(utf8, sqlite3_column_bytes(m_statement, column)) : QString();
    }

private:
    void keep(int code)
    {
        if (m_code == SQLITE_OK)
            m_code = code;
    }

    sqlite3_stmt *m_statement = nullptr;
    int m_code = SQLITE_OK;
    int m_bound = 0;
    bool m_kept = false;
};

namespace {

// Not an SQLite code: the file is a database, but not one this build may touch.
constexpr int Refused = -1;

bool isBusy(int code)
{
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

// The only failures that mean the file itself is bad.
bool isDamage(int code)
{
    return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
}

using Statement = OutputIndexFile::Statement;

int exec(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// "name TYPE pk" for each column; empty when there is no such table.
int layoutOf(sqlite3 *db, const QString &table, QStringList *layout)
{
    Statement columns(db, QStringLiteral("PRAGMA table_info(%1)").arg(table).toUtf8().constData());
    int code = columns.step();
    for (; code == SQLITE_ROW; code = columns.step())
        *layout << QStringLiteral("%1 %2 %3").arg(columns.text(1), columns.text(2).toUpper(), columns.text(5));
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

const QStringList OutputsLayout{QStringLiteral("sha256 BLOB 1"), QStringLiteral("size INTEGER 2")};
// Layout 2 kept one output per bytes and options, wherever the original was.
const QStringList OriginalsLayout2{QStringLiteral("sha256 BLOB 1"), QStringLiteral("size INTEGER 2"),
                                   QStringLiteral("options TEXT 3"), QStringLiteral("output_path TEXT 0"),
                                   QStringLiteral("output_sha256 BLOB 0"), QStringLiteral("output_size INTEGER 0")};
const QStringList OriginalsLayout3{
    QStringLiteral("sha256 BLOB 0"),        QStringLiteral("size INTEGER 0"),
    QStringLiteral("options TEXT 0"),       QStringLiteral("original_path TEXT 0"),
    QStringLiteral("target_folder TEXT 0"), QStringLiteral("output_path TEXT 0"),
    QStringLiteral("output_sha256 BLOB 0"), QStringLiteral("output_size INTEGER 0")};

// An original recorded by layout 2 has no path (NULL, so none of them collide): its output
// stays findable by bytes and options, never taken for this original's own.
constexpr const char *CreateOriginals =
    "CREATE TABLE originals ("
    "sha256 BLOB NOT NULL, size INTEGER NOT NULL, options TEXT NOT NULL, "
    "original_path TEXT, target_folder TEXT NOT NULL, "
    "output_path TEXT NOT NULL, output_sha256 BLOB NOT NULL, output_size INTEGER NOT NULL, "
    "UNIQUE (original_path, options, target_folder))";

int userVersion(sqlite3 *db, int *version)
{
    Statement query(db, "PRAGMA user_version");
    const int code = query.step();
    if (code != SQLITE_ROW)
        return code == SQLITE_DONE ? SQLITE_ERROR : code;
    *version = int(query.integer(0));
    return SQLITE_OK;
}

// The layout version, the other tables, and the columns of the two tables of ours.
int inspect(sqlite3 *db, int *version, QStringList *tables, QStringList *outputs, QStringList *originals)
{
    if (const int code = userVersion(db, version); code != SQLITE_OK)
        return code;
    Statement names(db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
    int code = names.step();
    for (; code == SQLITE_ROW; code = names.step())
        *tables << names.text(0);
    if (code != SQLITE_DONE)
        return code;
    if (const int code = layoutOf(db, QStringLiteral("outputs"), outputs); code != SQLITE_OK)
        return code;
    return layoutOf(db, QStringLiteral("originals"), originals);
}

} // namespace

OutputIndexFile::OutputIndexFile(std::optional<QString> filePath, OutputIndex::Limits limits)
    : m_filePath(std::move(filePath))
    , m_limits(limits)
{
}

OutputIndexFile::~OutputIndexFile()
{
    close();
}

void OutputIndexFile::close()
{
    for (const auto &[sql, statement] : m_kept)
        sqlite3_finalize(statement);
    m_kept.clear();
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

std::optional<OutputIndex::Trouble> OutputIndexFile::takeTrouble()
{
    if (!m_trouble || m_told)
        return std::nullopt;
    m_told = true;
    return m_trouble;
}

bool OutputIndexFile::ensureOpen()
{
    if (m_db)
        return true;
    if (m_readsOff)
        return false;
    if (!m_filePath) {
        turnOff(Use::Read, {OutputIndex::Trouble::Kind::NoDataFolder, QStringLiteral("no data folder")});
        return false;
    }
    int code = openAndUpgrade();
    if (isDamage(code)) {
        if (!setAside(troubleOf(code).detail))
            return false;
        code = openAndUpgrade();
    }
    if (code == SQLITE_OK)
        return true;
    turnOff(Use::Read, code == Refused ? m_refused.value_or(OutputIndex::Trouble()) : troubleOf(code));
    return false;
}

int OutputIndexFile::openAndUpgrade()
{
    close();
    m_refused.reset();
    const QString folder = QFileInfo(*m_filePath).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_refused = OutputIndex::Trouble{QFileInfo(folder).exists() ? OutputIndex::Trouble::Kind::Failed
                                                                    : OutputIndex::Trouble::Kind::ReadOnly,
                                         QStringLiteral("cannot create the folder %1").arg(folder)};
        return Refused;
    }
    const int code = sqlite3_open_v2(QFile::encodeName(*m_filePath).constData(), &m_db,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK)
        return code;
    // Which file this connection has: a damaged one is set aside only if it is still that one.
    struct stat opened {};
    if (::stat(QFile::encodeName(*m_filePath).constData(), &opened) == 0) {
        m_openedDevice = opened.st_dev;
        m_openedInode = opened.st_ino;
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, m_limits.busyWaitMs);
    // SQLite opens any file lazily: the first statement is what finds out it is no database.
    // Nothing is written before the layout is known, so a file set aside keeps its bytes.
    return waitOutBusy([this] { return upgrade(); });
}

// Brings the file's layout up to SchemaVersion, keeping every row. Layout 1 had the outputs
// table alone (and user_version 0); layout 2 added originals without their paths.
int OutputIndexFile::upgrade()
{
    int version = 0;
    QStringList tables;
    QStringList outputs;
    QStringList originals;
    // One read transaction: another process may bring the file up to date meanwhile, and the
    // version must belong to the tables it is read with.
    if (const int code = exec(m_db, "BEGIN"); code != SQLITE_OK)
        return code;
    const int inspected = inspect(m_db, &version, &tables, &outputs, &originals);
    exec(m_db, "COMMIT");
    if (inspected != SQLITE_OK)
        return inspected;
    if (version > OutputIndex::SchemaVersion) {
        // A newer quillby's index: read nothing from it rather than misread or change it.
        m_refused = OutputIndex::Trouble{OutputIndex::Trouble::Kind::NewerLayout,
                                         QStringLiteral("written by a newer version (layout %1)").arg(version)};
        return Refused;
    }
    tables.removeAll(QStringLiteral("outputs"));
    tables.removeAll(QStringLiteral("originals"));
    const QStringList expectedOriginals = version == OutputIndex::SchemaVersion ? OriginalsLayout3 : OriginalsLayout2;
    const bool ours = tables.isEmpty() && (outputs.isEmpty() || outputs == OutputsLayout)
        && (originals.isEmpty() || originals == expectedOriginals)
        && (version != OutputIndex::SchemaVersion || (!outputs.isEmpty() && !originals.isEmpty()));
    if (!ours) {
        // Someone else's database: answering from it or writing into it would be wrong.
        m_refused = OutputIndex::Trouble{
            OutputIndex::Trouble::Kind::ForeignLayout,
            QStringLiteral("unexpected layout (tables %1; outputs %2; originals %3)")
                .arg(tables.join(QLatin1Char(' ')), outputs.join(QStringLiteral(", ")),
                     originals.join(QStringLiteral(", ")))};
        return Refused;
    }
    if (version == OutputIndex::SchemaVersion)
        return SQLITE_OK;
    const int code = migrate(version);
    if (code == SQLITE_OK && (version > 0 || !outputs.isEmpty()))
        Console::line(QStringLiteral("output index brought up to layout %1").arg(OutputIndex::SchemaVersion));
    return code;
}

int OutputIndexFile::migrate(int version)
{
    // WAL: other quillby processes read while one writes, and a writer waits for another.
    if (const int code = exec(m_db, "PRAGMA journal_mode=WAL"); code != SQLITE_OK)
        return code;
    if (const int code = exec(m_db, "BEGIN IMMEDIATE"); code != SQLITE_OK)
        return code;
    const auto step = [this, version] {
        // Another process may have brought it up meanwhile: then this one starts over.
        int now = 0;
        if (const int code = userVersion(m_db, &now); code != SQLITE_OK)
            return code;
        if (now != version)
            return int(SQLITE_BUSY);
        int code = exec(m_db, "CREATE TABLE IF NOT EXISTS outputs ("
                              "sha256 BLOB NOT NULL, size INTEGER NOT NULL, "
                              "PRIMARY KEY (sha256, size)) WITHOUT ROWID");
        QStringList originals;
        if (code == SQLITE_OK)
            code = layoutOf(m_db, QStringLiteral("originals"), &originals);
        if (code == SQLITE_OK && !originals.isEmpty())
            code = exec(m_db, "ALTER TABLE originals RENAME TO originals_2");
        if (code == SQLITE_OK)
            code = exec(m_db, CreateOriginals);
        if (code == SQLITE_OK && !originals.isEmpty()) {
            // The target folder of an old record is where its output went.
            Statement old(m_db, "SELECT sha256, size, options, output_path, output_sha256, output_size "
                                "FROM originals_2");
            int row = old.step();
            for (; row == SQLITE_ROW && code == SQLITE_OK; row = old.step()) {
                Statement insert(m_db, "INSERT INTO originals (sha256, size, options, target_folder, "
                                       "output_path, output_sha256, output_size) VALUES (?, ?, ?, ?, ?, ?, ?)");
                const QString outputPath = old.text(3);
                insert.bind(old.blob(0)).bind(old.integer(1)).bind(old.text(2));
                insert.bind(QFileInfo(outputPath).path()).bind(outputPath).bind(old.blob(4)).bind(old.integer(5));
                code = insert.run();
            }
            if (code == SQLITE_OK && row != SQLITE_DONE)
                code = row;
            if (code == SQLITE_OK)
                code = exec(m_db, "DROP TABLE originals_2");
        }
        if (code == SQLITE_OK)
            code = exec(m_db, "CREATE INDEX originals_by_bytes ON originals (sha256, size, options)");
        if (code == SQLITE_OK)
            code = exec(m_db, QStringLiteral("PRAGMA user_version = %1").arg(OutputIndex::SchemaVersion).toUtf8().constData());
        return code;
    };
    int code = step();
    if (code == SQLITE_OK)
        code = exec(m_db, "COMMIT");
    if (code != SQLITE_OK)
        exec(m_db, "ROLLBACK");
    return code;
}

// Runs the step until the file is not busy, or until the limit has passed: SQLite waits up to
// busyWaitMs within each try.
int OutputIndexFile::waitOutBusy(const Step &step)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QElapsedTimer once;
        once.start();
        const int code = step();
        if (!isBusy(code) || waited.elapsed() >= m_limits.giveUpMs)
            return code;
        // Some busy answers come without a wait (a writer's snapshot gone stale): no spinning.
        if (once.elapsed() < 20)
            QThread::msleep(20);
    }
}

bool OutputIndexFile::perform(Use use, const Step &step)
{
    if ((use == Use::Read && m_readsOff) || (use == Use::Write && m_writesOff) || !ensureOpen())
        return false;
    int code = waitOutBusy(step);
    if (isDamage(code)) {
        if (!setAside(troubleOf(code).detail) || !ensureOpen())
            return false;
        code = waitOutBusy(step);
    }
    if (code == SQLITE_OK)
        return true;
    turnOff(use, troubleOf(code));
    return false;
}

namespace {

// The bytes SQLite's unix locking takes: in the database file, its pending, reserved and shared
// bytes; in the -shm file, the WAL locks and the "dead man switch" every open WAL connection
// holds a shared lock on.
constexpr off_t DatabaseLocks = 0x40000000;
constexpr off_t DatabaseLockBytes = 512;
constexpr off_t SharedMemoryLocks = 120;
constexpr off_t SharedMemoryLockBytes = 9;

// A write lock on those bytes, as an open file description lock: it conflicts with SQLite's
// own locks, those of this process's other connections included. -1 when the file is not
// there; 0 when the lock was refused.
int lockAlone(const QString &path, off_t start, off_t length)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT ? -1 : 0;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        // Kept open: closing a descriptor of the file would drop the locks SQLite holds on it
        // in this process, for a connection that still uses it.
        return 0;
    }
    return fd;
}

} // namespace

// Moves the damaged file, with its journal files (which belong to it), to the first free
// "<name>.damaged[.N]"; a copy is never overwritten or deleted. Only while this process holds
// the file alone: another connection (another process, or another index of this one) would go
// on using the file under its new name, so then nothing is moved and recording is off.
bool OutputIndexFile::setAside(const QString &why)
{
    close();
    const QString path = *m_filePath;
    struct stat named {};
    if (::stat(QFile::encodeName(path).constData(), &named) != 0 || named.st_ino != m_openedInode
        || named.st_dev != m_openedDevice) {
        // Set aside already by another process meanwhile: the file there now is a new one.
        return true;
    }
    const int database = lockAlone(path, DatabaseLocks, DatabaseLockBytes);
    if (database < 0)
        return true; // gone meanwhile: a new one is made
    const int sharedMemory = database > 0 ? lockAlone(path + QStringLiteral("-shm"), SharedMemoryLocks,
                                                      SharedMemoryLockBytes)
                                          : 0;
    if (database <= 0 || sharedMemory == 0) {
        // Whatever was opened stays open, as a refused lock's descriptor does, its lock given up.
        if (database > 0) {
            struct flock unlock {};
            unlock.l_type = F_UNLCK;
            unlock.l_whence = SEEK_SET;
            unlock.l_start = DatabaseLocks;
            unlock.l_len = DatabaseLockBytes;
            ::fcntl(database, F_OFD_SETLK, &unlock);
        }
        turnOff(Use::Read, {OutputIndex::Trouble::Kind::DamagedInUse,
                            QStringLiteral("damaged (%1), and open elsewhere: left as it is").arg(why)});
        return false;
    }
    const QStringList companions{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
    const auto taken = [&companions](const QString &name) {
        if (QFileInfo::exists(name))
            return true;
        for (const QString &companion : companions)
            if (QFileInfo::exists(name + companion))
                return true;
        return false;
    };
    QString aside = path + QStringLiteral(".damaged");
    for (int number = 1; taken(aside); ++number)
        aside = path + QStringLiteral(".damaged.%1").arg(number);
    bool moved = OutputFile::renameNoReplace(path, aside) == 0;
    for (const QString &companion : companions)
        if (moved && QFileInfo::exists(path + companion))
            moved = OutputFile::renameNoReplace(path + companion, aside + companion) == 0;
    for (const int fd : {database, sharedMemory})
        if (fd > 0)
            ::close(fd);
    if (!moved) {
        // A new file beside what is left would mix with it: better no index at all.
        turnOff(Use::Read, {OutputIndex::Trouble::Kind::Failed,
                            QStringLiteral("damaged (%1) and cannot be moved to %2").arg(why, aside)});
        return false;
    }
    Console::line(QStringLiteral("output index damaged (%1), kept as %2; starting a new one").arg(why, aside));
    return true;
}

void OutputIndexFile::turnOff(Use use, OutputIndex::Trouble trouble)
{
    m_writesOff = true;
    if (use == Use::Read) {
        m_readsOff = true;
        close();
    }
    if (!m_trouble)
        m_trouble = std::move(trouble);
}

OutputIndex::Trouble OutputIndexFile::troubleOf(int code) const
{
    using Kind = OutputIndex::Trouble::Kind;
    QString detail = QString::fromUtf8(sqlite3_errstr(code));
    if (m_db && sqlite3_extended_errcode(m_db) == code)
        detail = QString::fromUtf8(sqlite3_errmsg(m_db));
    detail += QStringLiteral(" (%1)").arg(code);
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {Kind::Busy, detail};
    case SQLITE_FULL:
        return {Kind::NoSpace, detail};
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return {Kind::ReadOnly, detail};
    case SQLITE_CANTOPEN:
        // The file (or the log beside it) cannot be made in a folder this process may not write.
        if (::access(QFile::encodeName(QFileInfo(*m_filePath).absolutePath()).constData(), W_OK) != 0)
            return {Kind::ReadOnly, detail};
        return {Kind::Failed, detail};
    default:
        return {Kind::Failed, detail};
    }
}

namespace {

constexpr const char *SelectOutput = "SELECT 1 FROM outputs WHERE sha256 = ? AND size = ?";
constexpr const char *SelectOriginals = "SELECT original_path, target_folder, output_path, output_sha256, output_size "
                                        "FROM originals WHERE sha256 = ? AND size = ? AND options = ? ORDER BY rowid DESC";
constexpr const char *InsertOutput = "INSERT OR IGNORE INTO outputs (sha256, size) VALUES (?, ?)";
constexpr const char *InsertOriginal = "INSERT OR REPLACE INTO originals (sha256, size, options, original_path, "
                                       "target_folder, output_path, output_sha256, output_size) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";

// Steps that read or write one thing; SQLITE_OK when done.
int selectOutput(Statement &&query, const QByteArray &sha256, qint64 size, bool *found)
{
    query.bind(sha256).bind(size);
    const int code = query.step();
    *found = code == SQLITE_ROW;
    return code == SQLITE_ROW || code == SQLITE_DONE ? SQLITE_OK : code;
}

int selectOriginals(Statement &&query, const QByteArray &sha256, qint64 size, const QString &options,
                    std::vector<OutputIndex::Original> *found)
{
    found->clear();
    query.bind(sha256).bind(size).bind(options);
    int code = query.step();
    for (; code == SQLITE_ROW; code = query.step())
        found->push_back({query.text(0), query.text(1), {query.text(2), query.blob(3), query.integer(4)}});
    if (code != SQLITE_DONE)
        found->clear();
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

int insertOutput(Statement &&insert, const QByteArray &sha256, qint64 size)
{
    return insert.bind(sha256).bind(size).run();
}

int insertOriginal(Statement &&insert, const OutputIndexFile::Write::Made &made)
{
    const OutputIndex::Original &original = made.original;
    insert.bind(made.sha256).bind(made.size).bind(made.options).bind(original.originalPath);
    insert.bind(original.targetFolder).bind(original.output.path).bind(original.output.sha256);
    insert.bind(original.output.size);
    return insert.run();
}

} // namespace

OutputIndexFile::Statement OutputIndexFile::prepared(const char *sql)
{
    int code = SQLITE_OK;
    sqlite3_stmt *statement = kept(sql, &code);
    return Statement(statement, code);
}

int OutputIndexFile::inTransaction(const char *begin, const Step &step)
{
    static constexpr const char *Commit = "COMMIT";
    static constexpr const char *Rollback = "ROLLBACK";
    int code = prepared(begin).run();
    if (code != SQLITE_OK)
        return code;
    code = step();
    if (code == SQLITE_OK)
        code = prepared(Commit).run();
    if (code != SQLITE_OK && !sqlite3_get_autocommit(m_db))
        prepared(Rollback).run();
    return code;
}

sqlite3_stmt *OutputIndexFile::kept(const char *sql, int *code)
{
    *code = SQLITE_OK;
    if (const auto found = m_kept.find(sql); found != m_kept.end())
        return found->second;
    sqlite3_stmt *statement = nullptr;
    *code = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (*code != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    m_kept.emplace(sql, statement);
    return statement;
}

OutputIndex::Known OutputIndexFile::lookUp(const QByteArray &sha256, qint64 size, const QString &options)
{
    OutputIndex::Known known;
    const bool read = perform(Use::Read, [&] {
        return inTransaction("BEGIN", [&] {
            int code = selectOutput(prepared(SelectOutput), sha256, size, &known.isOutput);
            if (code == SQLITE_OK && !known.isOutput)
                code = selectOriginals(prepared(SelectOriginals), sha256, size, options, &known.originals);
            return code;
        });
    });
    if (!read)
        known = OutputIndex::Known();
    return known;
}

void OutputIndexFile::write(const std::vector<Write> &writes)
{
    if (writes.empty())
        return;
    perform(Use::Write, [&] {
        // IMMEDIATE: the write lock is waited for here, where a busy file can be tried again.
        return inTransaction("BEGIN IMMEDIATE", [&] {
            for (const Write &change : writes) {
                if (change.made)
                    if (const int code = insertOriginal(prepared(InsertOriginal), *change.made); code != SQLITE_OK)
                        return code;
                if (change.output)
                    if (const int code = insertOutput(prepared(InsertOutput), change.output->first, change.output->second);
                        code != SQLITE_OK)
                        return code;
            }
            return int(SQLITE_OK);
        });
    });
}
