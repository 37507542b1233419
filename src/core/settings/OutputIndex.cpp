#include "OutputIndex.h"

#include "Console.h"
#include "PreferenceStore.h"

#include <QCryptographicHash>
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
    else if (!QFileInfo::exists(m_filePath))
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
    QStringList layout;
    if (query.exec(QStringLiteral("PRAGMA table_info(outputs)"))) {
        while (query.next())
            layout << QStringLiteral("%1 %2 %3").arg(query.value(1).toString(),
                                                     query.value(2).toString().toUpper(),
                                                     query.value(5).toString());
        // A table of that name from something else would answer wrongly or fail later.
        if (!layout.isEmpty()
            && layout != QStringList{QStringLiteral("sha256 BLOB 1"), QStringLiteral("size INTEGER 2")})
            *why = QStringLiteral("unexpected table layout (%1)").arg(layout.join(QStringLiteral(", ")));
        else if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL"))
                 || !query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS outputs ("
                                               "sha256 BLOB NOT NULL, size INTEGER NOT NULL, "
                                               "PRIMARY KEY (sha256, size)) WITHOUT ROWID")))
            *why = errorOf(query);
    } else {
        *why = errorOf(query);
    }
    query = QSqlQuery();
    if (!why->isEmpty()) {
        db.close();
        return false;
    }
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

bool OutputIndex::contains(const QByteArray &sha256, qint64 size)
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

void OutputIndex::add(const QByteArray &sha256, qint64 size)
{
    run([&](QSqlQuery &query) {
        if (!query.prepare(QStringLiteral("INSERT OR IGNORE INTO outputs (sha256, size) VALUES (?, ?)")))
            return false;
        query.addBindValue(sha256);
        query.addBindValue(size);
        return query.exec();
    });
}

QByteArray OutputIndex::hashOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

std::optional<QByteArray> OutputIndex::hashOfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray piece(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(piece.data(), piece.size());
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        hash.addData(QByteArrayView(piece.constData(), n));
    }
    return hash.result();
}
