// SPDX-License-Identifier: GPL-3.0-or-later
#include "AssetManifest.h"

#include "Console.h"

#include <QFile>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include <nlohmann/json.hpp>

// Reads a manifest's text through a hash of futures and turns it into the list of keys under a
// prefix. imageList() takes the text handed to it or awaits text(), then passes it to keysUnder(),
// which parses it without touching shared state. An unreadable file and a text that is not a JSON
// object both end as an empty list with a console line that names the path.
AssetManifest &AssetManifest::instance()
{
    static AssetManifest manifest;
    return manifest;
}

QString AssetManifest::bundledPath()
{
    return QStringLiteral(":/AssetManifest.json");
}

std::optional<QStringList> AssetManifest::keysUnder(const QString &manifestText, const QString &prefix,
                                                    QString *decoded)
{
    // The false turns parse exceptions off, so bad JSON comes back as a discarded value.
    // ordered_json keeps the keys in manifest order, where plain json would sort them.
    const auto json = nlohmann::ordered_json::parse(manifestText.toStdString(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    if (decoded)
        *decoded = QString::fromStdString(json.dump());
    QStringList keys;
    for (const auto &item : json.items()) {
        const QString key = QString::fromStdString(item.key());
        if (key.startsWith(prefix) && !key.contains(QLatin1String(".DS_Store")))
            keys.append(key);
    }
    return keys;
}

namespace {

std::optional<QString> readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

} // namespace

QCoro::Task<std::optional<QString>> AssetManifest::text(const QString &path)
{
    auto read = m_reads.constFind(path);
    if (read == m_reads.constEnd()) {
        // The bundled manifest is already in memory: read at once, so the first animations
        // do not queue behind picked files being read and previews being decoded.
        const bool bundled = path.startsWith(QLatin1Char(':'));
        read = m_reads.insert(path, bundled ? QtFuture::makeReadyFuture(readText(path))
                                            : QtConcurrent::run(readText, path));
    }
    // Copied out before the wait: another request may insert into m_reads meanwhile and invalidate
    // the iterator. A failed read stays in the hash as well, so its path is not tried again.
    QFuture<std::optional<QString>> future = *read;
    co_return co_await future;
}

QCoro::Task<QStringList> AssetManifest::imageList(QString prefix, QString path, std::optional<QString> manifestText)
{
    if (!manifestText)
        manifestText = co_await text(path);
    if (!manifestText) {
        Console::line(QStringLiteral("asset manifest cannot be read: ") + path);
        co_return QStringList();
    }
    QString decoded;
    const auto keys = keysUnder(*manifestText, prefix, &decoded);
    if (!keys) {
        Console::line(QStringLiteral("asset manifest is not a JSON object: ") + path);
        co_return QStringList();
    }
    Console::line(QStringLiteral("all images files ") + decoded);
    co_return *keys;
}
