// SPDX-License-Identifier: GPL-3.0-or-later
#include "Replacement.h"

#include "Console.h"
#include "FileSystemCalls.h"
#include "Posix.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <QUrl>

#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Swaps an original file for its output in steps that a later run can finish or undo. The order is
// begin, which writes a locked journal, then swap, repeated with another name while it reports the
// name taken, then trashOriginal and finish. Each step is journaled or synced before the next
// relies on it, and files are recognised by device and inode, not by name. The members track where
// the original is now and whether anything changed places, which undo and the destructor go by.
// After a killed run, recover has only the journal and the files in the folder to decide from.
const QLatin1String Prefix(".quillby-");
const QLatin1String JournalSuffix(".replacing");
const QLatin1String SwapSuffix(".swap");         // the output on its way to the original's name
const QLatin1String SecondNameSuffix(".original"); // the original's second name, without an exchange
const QByteArray Heading("quillby replacement 1");
// A journal that cannot be read is left alone this long: its writer may be writing it still.
constexpr time_t UnreadableJournalSeconds = 60;

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Device and inode together identify a file whatever its name, so they still match after a rename
// or through a second hard link.
struct Named
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
};

// Uses lstat, so a symbolic link is not followed. A link, a folder or a missing path all come back
// with exists false and zero numbers.
Named named(const QString &path)
{
    struct stat info {};
    Named found;
    if (::lstat(native(path).constData(), &info) == 0 && S_ISREG(info.st_mode)) {
        found.exists = true;
        found.device = info.st_dev;
        found.inode = info.st_ino;
    }
    return found;
}

// Makes renames and removals in the folder durable, as far as it can: a folder that cannot be
// opened is passed over, and the caller is not told.
void syncFolder(const QString &folder, const FileSystemCalls &calls)
{
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    calls.sync(fd);
    ::close(fd);
}

// The errors taken to mean that exchanging is not supported here, so swap goes on to its fallback.
// Other errors end the swap.
bool isExchangeRefusal(int error)
{
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

// The errors after which swap moves the original aside instead of linking it. EMLINK belongs here
// because a file with too many links can still be renamed.
bool isLinkRefusal(int error)
{
    return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS;
}

// What a journal says.
struct Journal
{
    QString originalName;
    QString outputName;
    dev_t originalDevice = 0;
    ino_t originalInode = 0;
    dev_t outputDevice = 0;
    ino_t outputInode = 0;
};

// One field to a line, in the fixed order that readJournal expects. Percent-encoding keeps spaces
// and line breaks out of the names, so "a b.png" is written as a%20b.png and cannot break the
// layout.
QByteArray journalText(const Journal &journal)
{
    return Heading + "\noriginal " + QUrl::toPercentEncoding(journal.originalName) + "\noutput "
        + QUrl::toPercentEncoding(journal.outputName) + "\noriginal-file " + QByteArray::number(quint64(journal.originalDevice))
        + ' ' + QByteArray::number(quint64(journal.originalInode)) + "\noutput-file "
        + QByteArray::number(quint64(journal.outputDevice)) + ' ' + QByteArray::number(quint64(journal.outputInode))
        + '\n';
}

// Reads from offset 0 with pread, so the descriptor's position does not matter. An empty file,
// another heading or a missing field gives none.
std::optional<Journal> readJournal(int fd)
{
    QByteArray text(4096, Qt::Uninitialized);
    const ssize_t got = ::pread(fd, text.data(), size_t(text.size()), 0);
    if (got <= 0)
        return std::nullopt;
    text.truncate(int(got));
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 5 || lines[0] != Heading)
        return std::nullopt;
    Journal journal;
    bool ok = true;
    // Returns what follows the key and a space on that line. A wrong key only clears ok, so the
    // fields can be read in a row and checked together below.
    const auto value = [&lines, &ok](int line, const char *key) {
        const QByteArray start = QByteArray(key) + ' ';
        if (!lines[line].startsWith(start)) {
            ok = false;
            return QByteArray();
        }
        return lines[line].mid(start.size());
    };
    journal.originalName = QUrl::fromPercentEncoding(value(1, "original"));
    journal.outputName = QUrl::fromPercentEncoding(value(2, "output"));
    const QList<QByteArray> original = value(3, "original-file").split(' ');
    const QList<QByteArray> output = value(4, "output-file").split(' ');
    // Names with a slash are refused because recover joins them to the folder's path: both files
    // must lie directly in the folder.
    if (!ok || original.size() != 2 || output.size() != 2 || journal.originalName.isEmpty()
        || journal.outputName.isEmpty() || journal.originalName.contains(QLatin1Char('/'))
        || journal.outputName.contains(QLatin1Char('/')))
        return std::nullopt;
    journal.originalDevice = dev_t(original[0].toULongLong(&ok));
    journal.originalInode = ino_t(original[1].toULongLong(&ok));
    journal.outputDevice = dev_t(output[0].toULongLong(&ok));
    journal.outputInode = ino_t(output[1].toULongLong(&ok));
    if (!ok)
        return std::nullopt;
    return journal;
}

} // namespace

// Keeps references to output and calls, so both must outlive the replacement.
Replacement::Replacement(OutputFile::Temporary &output, QString folder, QString id, const FileSystemCalls &calls)
    : m_output(output)
    , m_calls(calls)
    , m_folder(std::move(folder))
    , m_id(std::move(id))
{
}

// Closing the descriptor drops the lock, so a journal that stays behind becomes available to a
// sweep. After finish there is no journal left to handle.
Replacement::~Replacement()
{
    if (m_journal < 0)
        return;
    // Nothing changed places: the journal has nothing to tell. Otherwise it stays for the
    // next sweep (this process can no longer finish or undo what it began).
    if (!m_swapped)
        m_calls.unlink(native(at(m_id + JournalSuffix)).constData());
    ::close(m_journal);
}

QString Replacement::at(const QString &name) const
{
    return m_folder + QLatin1Char('/') + name;
}

std::unique_ptr<Replacement> Replacement::begin(OutputFile::Temporary &output, const QString &original,
                                                const FileSystemCalls &calls, QString *error)
{
    const QFileInfo info(original);
    const Named originalFile = named(original);
    // Taken from the open descriptor, so it describes the output itself. The numbers stay right
    // when the file is renamed later.
    struct stat made {};
    if (!originalFile.exists || ::fstat(output.descriptor(), &made) != 0) {
        *error = QStringLiteral("the original is no longer there");
        return nullptr;
    }
    // Only a journal name that already exists leads to another try with a new random id. Any other
    // error ends the search at once.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString id = Prefix + QString::number(QRandomGenerator::global()->generate64(), 36);
        std::unique_ptr<Replacement> replacement(new Replacement(output, info.absolutePath(), id, calls));
        replacement->m_originalName = info.fileName();
        // The output is first expected under the original's own name. swap rewrites the journal if
        // it gets another.
        replacement->m_outputName = info.fileName();
        replacement->m_original = Identity{originalFile.device, originalFile.inode};
        replacement->m_made = Identity{made.st_dev, made.st_ino};
        const QByteArray journal = native(replacement->at(id + JournalSuffix));
        const int fd = calls.create(journal.constData(), 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            *error = Posix::errnoText(errno);
            return nullptr;
        }
        // Locked while this process lives: a sweep leaves a live replacement alone.
        ::flock(fd, LOCK_EX);
        replacement->m_journal = fd;
        // On a failure the returning unique_ptr destroys the replacement, and the destructor
        // removes the half-written journal, as nothing was swapped.
        if (!replacement->writeJournal(error))
            return nullptr;
        return replacement;
    }
    *error = QStringLiteral("no free journal name");
    return nullptr;
}

// Also called again by swap for a converted output. It rewrites the same open file, so the lock is
// kept throughout.
bool Replacement::writeJournal(QString *error)
{
    Journal journal;
    journal.originalName = m_originalName;
    journal.outputName = m_outputName;
    journal.originalDevice = m_original.device;
    journal.originalInode = m_original.inode;
    journal.outputDevice = m_made.device;
    journal.outputInode = m_made.inode;
    const QByteArray text = journalText(journal);
    // The text is written from the start and then cut to its length: when a shorter output name
    // replaces a longer one, the old tail must not remain.
    if (::pwrite(m_journal, text.constData(), size_t(text.size()), 0) != text.size()
        || ::ftruncate(m_journal, text.size()) != 0 || m_calls.sync(m_journal) != 0) {
        *error = Posix::errnoText(errno);
        return false;
    }
    // The journal's name is durable before anything changes places.
    syncFolder(m_folder, m_calls);
    return true;
}

// Has three ways to succeed: a new name for a converted output, an exchange in one step, or a
// second name for the original followed by a rename. m_originalNow is set in each of them, for
// trashOriginal to use.
Replacement::Step Replacement::swap(const QString &name, QString *error)
{
    if (name != m_originalName) {
        // Converted: the output takes a name of its own; the original stays until the Trash.
        m_outputName = name;
        // The new name must be in the journal before the output takes it, or a sweep after a kill
        // would look for the output under the wrong name.
        if (!writeJournal(error))
            return Step::Failed;
        const OutputFile::Claim claimed = OutputFile::claim(m_output, at(name), error, m_calls);
        // m_swapped is still false here, so the caller can call swap again with another name.
        if (claimed == OutputFile::Claim::Taken)
            return Step::Taken;
        if (claimed == OutputFile::Claim::Failed)
            return Step::Failed;
        m_swapped = true;
        m_originalNow = at(m_originalName);
        syncFolder(m_folder, m_calls);
        return Step::Done;
    }

    // The output leaves its ".part" name first: only an output is ever under a name the sweep
    // removes.
    const QString swapName = at(m_id + SwapSuffix);
    if (const int failure = OutputFile::renameNoReplace(m_output.path(), swapName, m_calls)) {
        *error = Posix::errnoText(failure);
        return Step::Failed;
    }
    OutputFile::renamed(m_output, swapName);
    const QString original = at(m_originalName);
    // After this the original's name holds the output and the swap name holds whatever was at the
    // original's name.
    if (m_calls.rename(native(swapName).constData(), native(original).constData(), RENAME_EXCHANGE) == 0) {
        m_swapped = true;
        m_exchanged = true;
        m_originalNow = swapName;
        // Someone put another file at the name meanwhile: it goes back, and nothing is replaced.
        const Named now = named(swapName);
        // Compared with the identity taken in begin. The check comes after the exchange, since a
        // check before it would leave a gap in which the file could still change.
        if (Identity{now.device, now.inode} != m_original) {
            m_calls.rename(native(swapName).constData(), native(original).constData(), RENAME_EXCHANGE);
            m_swapped = false;
            m_exchanged = false;
            *error = QStringLiteral("the original changed while it was being replaced");
            return Step::Failed;
        }
        OutputFile::claimed(m_output);
        syncFolder(m_folder, m_calls);
        return Step::Done;
    }
    // Any other error ends here with the original still under its name. m_swapped stays false, so
    // the destructor removes the journal.
    if (!isExchangeRefusal(errno)) {
        *error = Posix::errnoText(errno);
        return Step::Failed;
    }
    // No exchange here: the original keeps a second name, then the output is renamed over the
    // first, so the name always holds one of them.
    const QString second = at(m_id + SecondNameSuffix);
    bool linked = m_calls.link(native(original).constData(), native(second).constData()) == 0;
    if (!linked && !isLinkRefusal(errno)) {
        *error = Posix::errnoText(errno);
        return Step::Failed;
    }
    if (!linked) {
        // No hard links either: the original moves aside first. A kill in between leaves it
        // there, and the next sweep puts it back.
        if (const int failure = OutputFile::renameNoReplace(original, second, m_calls)) {
            *error = Posix::errnoText(failure);
            return Step::Failed;
        }
    }
    // Set before the check below, so that undo knows there is a second name to bring back.
    m_swapped = true;
    m_originalNow = second;
    const Named aside = named(second);
    // With a link, the original's name is still in use and must be replaced. Without one, the name
    // is empty, and a file that appeared there meanwhile must not be overwritten.
    const unsigned flags = linked ? 0 : RENAME_NOREPLACE;
    if (Identity{aside.device, aside.inode} != m_original
        || m_calls.rename(native(swapName).constData(), native(original).constData(), flags) != 0) {
        *error = Identity{aside.device, aside.inode} != m_original
            ? QStringLiteral("the original changed while it was being replaced")
            : Posix::errnoText(errno);
        undo();
        return Step::Failed;
    }
    OutputFile::claimed(m_output);
    syncFolder(m_folder, m_calls);
    return Step::Done;
}

// The Trash is given both where the original lies now, which may be a swap name, and its own path
// to record. If the move fails, undo runs before the result is returned.
Trash::Moved Replacement::trashOriginal(const TrashCan &trash)
{
    const Trash::Moved moved = trash.moveToTrash(m_originalNow, at(m_originalName));
    if (!moved.done)
        undo();
    return moved;
}

// Reverses whichever way swap took, judged by the names and the two flags.
void Replacement::undo()
{
    const QString original = at(m_originalName);
    if (m_outputName != m_originalName) {
        // The converted output's name goes; the original never left its own.
        if (m_swapped) {
            const Named output = named(at(m_outputName));
            // Removed only if the name still holds the file made here; another file put there
            // meanwhile stays.
            if (Identity{output.device, output.inode} == m_made)
                m_calls.unlink(native(at(m_outputName)).constData());
        }
    } else if (m_exchanged) {
        // A second exchange puts both files back in one step, so the original's name is not empty
        // in between.
        m_calls.rename(native(m_originalNow).constData(), native(original).constData(), RENAME_EXCHANGE);
    } else if (m_swapped) {
        // The original's second name takes the first back; the output is only a temporary file.
        m_calls.rename(native(m_originalNow).constData(), native(original).constData(), 0);
    }
    // With the flags cleared, the destructor treats the journal as having nothing to tell and
    // removes it.
    m_swapped = false;
    m_exchanged = false;
    OutputFile::unclaimed(m_output);
    syncFolder(m_folder, m_calls);
}

// The journal's name is removed while the lock is still held. A second call does nothing, since
// m_journal is then -1.
void Replacement::finish()
{
    if (m_journal < 0)
        return;
    m_calls.unlink(native(at(m_id + JournalSuffix)).constData());
    ::close(m_journal);
    m_journal = -1;
    syncFolder(m_folder, m_calls);
}

// Decides each journal by one question: is the output under its final name? If so, the original
// goes to the Trash; if not, the original is put back. A journal whose work fails stays for a
// later sweep.
QHash<QString, QString> Replacement::recover(const QString &folder, const TrashCan &trash,
                                             const FileSystemCalls &calls)
{
    QStringList journals;
    // The names begin with a dot, so they are listed only with QDir::Hidden.
    for (const QString &name : QDir(folder).entryList({Prefix + QLatin1Char('*') + JournalSuffix}, QDir::Files | QDir::Hidden))
        journals << name;
    QHash<QString, QString> finished;
    for (const QString &name : journals) {
        const QString path = folder + QLatin1Char('/') + name;
        // A symbolic link under a journal's name is not followed; opening it fails and it is
        // passed over.
        const int fd = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Held by a live process: its replacement is under way.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        const std::optional<Journal> journal = readJournal(fd);
        struct stat info {};
        ::fstat(fd, &info);
        ::close(fd);
        // A journal without readable contents goes by its age: one changed 59 seconds ago stays,
        // one changed 60 seconds ago is removed.
        if (!journal) {
            // Nothing changes places before the journal is whole and synced.
            if (::time(nullptr) - info.st_mtime >= UnreadableJournalSeconds)
                calls.unlink(native(path).constData());
            continue;
        }
        // The id keeps its prefix: ".quillby-abc.replacing" gives ".quillby-abc", from which the
        // swap and second names are built as in swap.
        const QString id = name.chopped(JournalSuffix.size());
        const QString original = folder + QLatin1Char('/') + journal->originalName;
        const QString output = folder + QLatin1Char('/') + journal->outputName;
        const QString swapName = folder + QLatin1Char('/') + id + SwapSuffix;
        const QString second = folder + QLatin1Char('/') + id + SecondNameSuffix;
        // Checks the file and not just the name, so a different file now lying at one of these
        // paths is neither moved nor removed.
        const auto isOriginal = [&journal](const QString &at) {
            const Named file = named(at);
            return file.exists && file.device == journal->originalDevice && file.inode == journal->originalInode;
        };
        const auto isOutput = [&journal](const QString &at) {
            const Named file = named(at);
            return file.exists && file.device == journal->outputDevice && file.inode == journal->outputInode;
        };
        bool done = true;
        const bool outputNamed = isOutput(output);
        if (outputNamed) {
            // The output is under its name: what is left is to put the original in the Trash.
            for (const QString &at : {swapName, second, original}) {
                // When both names are the same, the last candidate is the output itself and is
                // skipped. For a converted output, the original is still found there, under its
                // own name.
                if (at == output || !isOriginal(at))
                    continue;
                const Trash::Moved moved = trash.moveToTrash(at, original);
                if (!moved.done) {
                    Console::line(QStringLiteral("cannot finish replacing %1: %2").arg(original, moved.error));
                    // The journal is kept, so the next sweep tries the Trash again.
                    done = false;
                }
                break;
            }
        } else {
            // Undone: the original back under its name, the output's names gone.
            if (!isOriginal(original)) {
                for (const QString &at : {swapName, second}) {
                    if (isOriginal(at)) {
                        // Never replaces a file that has since taken the original's name. In that
                        // case the rename fails and the journal stays, still telling where the
                        // original is.
                        done = OutputFile::renameNoReplace(at, original, calls) == 0;
                        break;
                    }
                }
            } else if (isOriginal(second)) {
                calls.unlink(native(second).constData()); // a second name of the original, which is back
            }
            // Reached also when putting the original back failed: the file removed here is the
            // output, known by its identity.
            if (isOutput(swapName))
                calls.unlink(native(swapName).constData());
        }
        if (!done)
            continue;
        calls.unlink(native(path).constData());
        syncFolder(folder, calls);
        // Also true when no original was found in the loop, as after a kill between the move to
        // the Trash and finish. Undone replacements are not reported.
        if (outputNamed)
            finished.insert(original, output);
    }
    return finished;
}
