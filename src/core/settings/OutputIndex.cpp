// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputIndex.h"

#include "Console.h"
#include "PreferenceStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace {

std::atomic<int> s_connections{0};

QString errorOf(const QSqlQuery &query)
{
    const QString text = query.lastError().text();
    // An empty reason must still count as a failure.
    return text.isEmpty() ? QStringLiteral("a query failed") : text;
}

} // namespace

std::optional<QString> OutputIndex::defaultFilePath()
{
    const std::optional<QString> preferences = PreferenceStore::defaultFilePath();
    if (!preferences)
        return std::nullopt;
    return QFileInfo(*preferences).dir().filePath(QString::fromLatin1(FileName));
}

OutputIndex::OutputIndex()
{
    start(defaultFilePath());
}

OutputIndex::OutputIndex(const QString &filePath)
{
    start(filePath);
}

OutputIndex::~OutputIndex()
{
    close();
    QSqlDatabase::removeDatabase(m_connection);
}

void OutputIndex::start(std::optional<QString> filePath)
{
    m_connection = QStringLiteral("quillby-output-index-%1").arg(s_connections.fetch_add(1));
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    if (!filePath) {
        Console::line(QStringLiteral("output index unavailable: no data folder"));
        return;
    }
    m_filePath = *filePath;
    QString why;
    if (tryOpen(&why))
        m_ready = true;
    else if (m_tooNew || !QFileInfo::exists(m_filePath))
        Console::line(QStringLiteral("output index unavailable: %1").arg(why));
    else
        rebuild(why);
}

bool OutputIndex::tryOpen(QString *why)
{
    if (!QDir().mkpath(QFileInfo(m_filePath).absolutePath())) {
        *why = QStringLiteral("cannot create the folder of %1").arg(m_filePath);
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isValid()) {
        *why = QStringLiteral("the SQLite driver is missing");
        return false;
    }
    db.setDatabaseName(m_filePath);
    // Another instance of the app may hold a write briefly.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    if (!db.open()) {
        *why = db.lastError().text();
        return false;
    }
    QSqlQuery query(db);
    // SQLite opens any file lazily: the first statement is what finds out it is no database.
    // Nothing is written before the layout is known, so a file moved aside keeps its bytes.
    if (!upgrade(query, why) && why->isEmpty())
        *why = errorOf(query);
    query = QSqlQuery();
    if (!why->isEmpty()) {
        db.close();
        return false;
    }
    return true;
}

// Brings the file's layout up to SchemaVersion. Version 1 had the outputs table alone (and
// user_version 0); its rows are kept.
bool OutputIndex::upgrade(QSqlQuery &query, QString *why)
{
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return false;
    const int version = query.value(0).toInt();
    if (version > SchemaVersion) {
        // A newer quillby's index: read nothing from it rather than misread or replace it.
        m_tooNew = true;
        *why = QStringLiteral("written by a newer version (layout %1)").arg(version);
        return false;
    }
    if (!query.exec(QStringLiteral("PRAGMA table_info(outputs)")))
        return false;
    QStringList layout;
    while (query.next())
        layout << QStringLiteral("%1 %2 %3").arg(query.value(1).toString(), query.value(2).toString().toUpper(),
                                                 query.value(5).toString());
    // A table of that name from something else would answer wrongly or fail later.
    if (!layout.isEmpty() && layout != QStringList{QStringLiteral("sha256 BLOB 1"), QStringLiteral("size INTEGER 2")}) {
        *why = QStringLiteral("unexpected table layout (%1)").arg(layout.join(QStringLiteral(", ")));
        return false;
    }
    if (version == SchemaVersion)
        return true;
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    const bool done = query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS outputs ("
                                                "sha256 BLOB NOT NULL, size INTEGER NOT NULL, "
                                                "PRIMARY KEY (sha256, size)) WITHOUT ROWID"))
        && query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS originals ("
                                     "sha256 BLOB NOT NULL, size INTEGER NOT NULL, options TEXT NOT NULL, "
                                     "output_path TEXT NOT NULL, output_sha256 BLOB NOT NULL, "
                                     "output_size INTEGER NOT NULL, "
                                     "PRIMARY KEY (sha256, size, options)) WITHOUT ROWID"))
        && query.exec(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion));
    if (!done) {
        *why = errorOf(query);
        query.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    if (!query.exec(QStringLiteral("COMMIT")))
        return false;
    if (version > 0 || !layout.isEmpty())
        Console::line(QStringLiteral("output index brought up to layout %1").arg(SchemaVersion));
    return true;
}

void OutputIndex::close()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (db.isValid())
        db.close();
    m_ready = false;
}

// Moves the damaged file aside (deletes it if that fails) and opens a new one; one line either way.
void OutputIndex::rebuild(const QString &why)
{
    close();
    const QString aside = m_filePath + QStringLiteral(".damaged");
    QFile::remove(aside);
    if (!QFile::rename(m_filePath, aside))
        QFile::remove(m_filePath);
    for (const char *suffix : {"-wal", "-shm"})
        QFile::remove(m_filePath + QLatin1String(suffix));
    QString again;
    if (tryOpen(&again)) {
        m_ready = true;
        Console::line(QStringLiteral("output index damaged, starting a new one: %1").arg(why));
    } else {
        Console::line(QStringLiteral("output index damaged and could not be rebuilt: %1; %2").arg(why, again));
    }
}

// Runs one statement; a failure means the file went bad under us: rebuild once and try again.
template<typename Run>
bool OutputIndex::run(Run &&statement)
{
    if (!m_ready)
        return false;
    QString why;
    {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        if (statement(query))
            return true;
        why = errorOf(query);
    }
    rebuild(why);
    if (!m_ready)
        return false;
    {
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        if (statement(query))
            return true;
        why = errorOf(query);
    }
    close();
    Console::line(QStringLiteral("output index unavailable: %1").arg(why));
    return false;
}

bool OutputIndex::containsNow(const QByteArray &sha256, qint64 size)
{
    bool found = false;
    run([&](QSqlQuery &query) {
        if (!query.prepare(QStringLiteral("SELECT 1 FROM outputs WHERE sha256 = ? AND size = ?")))
            return false;
        query.addBindValue(sha256);
        query.addBindValue(size);
        if (!query.exec())
            return false;
        found = query.next();
        return query.isActive();
    });
    return found;
}

void OutputIndex::addNow(const QByteArray &sha256, qint64 size)
{
    run([&](QSqlQuery &query) {
        if (!query.prepare(QStringLiteral("INSERT OR IGNORE INTO outputs (sha256, size) VALUES (?, ?)")))
            return false;
        query.addBindValue(sha256);
        query.addBindValue(size);
        return query.exec();
    });
}

std::optional<OutputIndex::Output> OutputIndex::findOriginal(const QByteArray &sha256, qint64 size,
                                                             const QString &options)
{
    std::optional<Output> found;
    run([&](QSqlQuery &query) {
        if (!query.prepare(QStringLiteral("SELECT output_path, output_sha256, output_size FROM originals "
                                          "WHERE sha256 = ? AND size = ? AND options = ?")))
            return false;
        query.addBindValue(sha256);
        query.addBindValue(size);
        query.addBindValue(options);
        if (!query.exec())
            return false;
        if (query.next())
            found = Output{query.value(0).toString(), query.value(1).toByteArray(), query.value(2).toLongLong()};
        return query.isActive();
    });
    return found;
}

void OutputIndex::recordOriginal(const QByteArray &sha256, qint64 size, const QString &options, const Output &output)
{
    run([&](QSqlQuery &query) {
        if (!query.prepare(QStringLiteral("INSERT OR REPLACE INTO originals "
                                          "(sha256, size, options, output_path, output_sha256, output_size) "
                                          "VALUES (?, ?, ?, ?, ?, ?)")))
            return false;
        for (const QVariant &value : {QVariant(sha256), QVariant(size), QVariant(options), QVariant(output.path),
                                      QVariant(output.sha256), QVariant(output.size)})
            query.addBindValue(value);
        return query.exec();
    });
}

QCoro::Task<bool> OutputIndex::contains(QByteArray sha256, qint64 size)
{
    co_return containsNow(sha256, size);
}

QCoro::Task<> OutputIndex::add(QByteArray sha256, qint64 size)
{
    addNow(sha256, size);
    co_return;
}

QCoro::Task<std::vector<OutputIndex::Original>> OutputIndex::findOriginals(QByteArray sha256, qint64 size, QString options)
{
    std::vector<Original> found;
    if (const std::optional<Output> output = findOriginal(sha256, size, options))
        found.push_back(Original{QString(), QString(), *output});
    co_return found;
}

QCoro::Task<> OutputIndex::recordOriginal(QByteArray sha256, qint64 size, QString options, Original original)
{
    recordOriginal(sha256, size, options, original.output);
    co_return;
}
