// SPDX-License-Identifier: GPL-3.0-or-later
#include "InputCollector.h"

#include "Console.h"
#include "ImageFormat.h"
#include "NumberText.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// std::filesystem rather than QDir: it reports a folder that cannot be listed, where QDir
// answers with an empty list, and its entries carry their type without a stat each.
fs::path toNative(const QString &path)
{
#ifdef Q_OS_WIN
    return fs::path(path.toStdWString());
#else
    return fs::path(QFile::encodeName(path).toStdString());
#endif
}

QString fromNative(const fs::path &path)
{
#ifdef Q_OS_WIN
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

// The order people number files in: runs of digits compare as numbers (F1, F2, F10), the
// rest by UTF-16 code units, independent of the locale. Numbers equal but for their leading
// zeros ("02", "2") fall back to the plain order, so no two names ever compare equal.
bool naturalLess(const QString &a, const QString &b)
{
    const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (!digit(a[i]) || !digit(b[j])) {
            if (a[i] != b[j])
                return a[i] < b[j];
            ++i;
            ++j;
            continue;
        }
        qsizetype endA = i, endB = j;
        while (endA < a.size() && digit(a[endA]))
            ++endA;
        while (endB < b.size() && digit(b[endB]))
            ++endB;
        qsizetype startA = i, startB = j;
        while (startA + 1 < endA && a[startA] == QLatin1Char('0'))
            ++startA;
        while (startB + 1 < endB && b[startB] == QLatin1Char('0'))
            ++startB;
        // More digits without the leading zeros: the larger number.
        if (endA - startA != endB - startB)
            return endA - startA < endB - startB;
        const int order = QStringView(a).sliced(startA, endA - startA).compare(QStringView(b).sliced(startB, endB - startB));
        if (order != 0)
            return order < 0;
        i = endA;
        j = endB;
    }
    if ((i < a.size()) != (j < b.size()))
        return j < b.size();
    return a < b;
}

struct Entry
{
    QString name;
    // A folder sorts as "name/", so walking each level in key order yields its files in
    // full-path order ("a-b/x", "a.png", "a/x"), the numbers in names in natural order.
    QString key;
    fs::path native; // folders only; kept so names that do not decode cleanly still open
    bool folder = false;
};

// Lists one folder completely before descending, so only one folder is open at a time.
bool walk(const fs::path &dir, const QString &dirPath, const QString &root, InputCollector::Result &result)
{
    std::vector<Entry> entries;
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        const fs::directory_entry &entry = *it;
        const QString name = fromNative(entry.path().filename());
        if (name.startsWith(QLatin1Char('.')))
            continue;
        std::error_code typeError; // an entry that vanished meanwhile is simply not listed
        // Links to folders are never followed: the walk stays a tree walk, so it cannot loop
        // and cannot stray outside the folder given (a link to "/" would pull in the disk).
        const bool link = entry.is_symlink(typeError);
        if (typeError)
            continue;
        if (!link && entry.is_directory(typeError))
            entries.push_back({name, name + QLatin1Char('/'), entry.path(), true});
        else if (InputCollector::hasImageExtension(name) && entry.is_regular_file(typeError))
            entries.push_back({name, name, {}, false});
    }
    if (error) {
        Console::line(QStringLiteral("skipped unreadable folder ") + dirPath);
        return false;
    }

    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return naturalLess(a.key, b.key); });
    const QString prefix = dirPath.endsWith(QLatin1Char('/')) ? dirPath : dirPath + QLatin1Char('/');
    for (const Entry &entry : entries) {
        if (entry.folder) {
            walk(entry.native, prefix + entry.name, root, result);
        } else {
            result.files << prefix + entry.name;
            result.sourceRoots << root;
            ++result.imagesFromFolders;
        }
    }
    return true;
}

} // namespace

InputCollector::Result InputCollector::collect(const QStringList &paths)
{
    Result result;
    for (const QString &path : paths) {
        const fs::path native = toNative(path);
        std::error_code error;
        const fs::file_type type = fs::status(native, error).type();
        if (type == fs::file_type::not_found) {
            result.missing << path;
            continue;
        }
        // Anything else that is not a folder, a status error included, goes to the caller,
        // whose own checks and file reads report it.
        if (type != fs::file_type::directory) {
            result.files << path;
            result.sourceRoots << QString();
            continue;
        }
        QString root = path;
        while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
            root.chop(1);
        if (walk(native, root, root, result))
            ++result.folderCount;
    }
    return result;
}

bool InputCollector::hasImageExtension(const QString &path)
{
    const ImageFormat *format = ImageFormat::byPath(path);
    return format && format->isInput();
}

QString InputCollector::summary(int images, int folders)
{
    // Each count with its own words, so that each language puts its plural there.
    const QString imageCount = (images == 1 ? QCoreApplication::translate("InputCollector", "%1 image", "", images)
                                            : QCoreApplication::translate("InputCollector", "%1 images", "", images))
                                   .arg(NumberText::count(images));
    const QString fromFolders
        = (folders == 1 ? QCoreApplication::translate("InputCollector", "from %1 folder", "", folders)
                        : QCoreApplication::translate("InputCollector", "from %1 folders", "", folders))
              .arg(NumberText::count(folders));
    return QCoreApplication::translate("InputCollector", "Added %1 %2", "images, from folders").arg(imageCount, fromFolders);
}
