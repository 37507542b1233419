// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileSystemCalls.h"
#include "InputFile.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QThreadPool;

// Writing an output so that it appears whole or not at all: the bytes go to a hidden
// temporary file in the output's own folder, which is synced and then given its final name
// without ever replacing a file. A temporary file is locked while its process lives, so a
// later run can tell the ones a killed process left behind from the ones being written.
// Everything here blocks; call it from InputFile::pool(), except claim(), which is one
// rename and runs where the output index is.
class OutputFile
{
public:
    // ".quillby-<random>.part" (".new" for a moment while it is made): hidden, and ours by its
    // name alone.
    static bool isTemporaryName(const QString &fileName);

    // A temporary file, removed when this goes away unless it was given a final name.
    class Temporary
    {
    public:
        ~Temporary();
        Temporary(const Temporary &) = delete;
        Temporary &operator=(const Temporary &) = delete;

        QString path() const { return m_path; }
        QString folder() const;
        // The descriptor the file was made with (O_EXCL|O_NOFOLLOW), open for reading and
        // writing until the file is claimed or discarded: write through this, never the path.
        int descriptor() const { return m_lockFd; }
        // Flushes the file's bytes to the disk.
        bool sync(QString *error) const;
        // The file's owner and group (where this process may give them), mode bits, ACLs and
        // extended attributes (where the file system keeps them) become those of another
        // file: an original it replaces.
        bool copyOwnership(const QString &from, QString *error) const;
        // Its access and modified times become those of another file (its original).
        bool copyDates(const QString &from, QString *error) const;
        // Removes it now (a failed or stopped task).
        void discard();
        // Fills it with the bytes of another file (read with the guards of a picked file),
        // written through its own descriptor; what was copied, or the error.
        InputFile::Digest copyFrom(const QString &path) const;

    private:
        friend class OutputFile;
        Temporary(QString path, int lockFd, const FileSystemCalls &calls);
        QString m_path;
        int m_lockFd = -1;
        bool m_claimed = false;
        const FileSystemCalls *m_calls;
    };

    // A new, empty, locked temporary file in folder; none with *error set when it cannot be made.
    static std::unique_ptr<Temporary> createTemporary(const QString &folder, QString *error,
                                                      const FileSystemCalls &calls = FileSystemCalls::system());

    enum class Claim {
        Done,   // the temporary file is now the output under that name
        Taken,  // something is at that name: try the next one
        Failed, // the folder refuses: *error says why
    };
    // Gives the temporary file the name path unless anything is there already; never replaces.
    static Claim claim(Temporary &temporary, const QString &path, QString *error,
                       const FileSystemCalls &calls = FileSystemCalls::system());
    // What a replacement did with the temporary file: it took another temporary name, or the
    // original's (it is no longer removed when it goes away), or it is back to being temporary.
    static void renamed(Temporary &temporary, const QString &path) { temporary.m_path = path; }
    static void claimed(Temporary &temporary) { temporary.m_claimed = true; }
    static void unclaimed(Temporary &temporary) { temporary.m_claimed = false; }

    // rename(2) that never replaces: 0, or the errno (EEXIST when something is at to).
    static int renameNoReplace(const QString &from, const QString &to,
                               const FileSystemCalls &calls = FileSystemCalls::system());

    // Threads for the steps that mostly wait for the disk (syncs, renames, the Trash): more
    // than there are cores, so that many outputs wait at once. Never destroyed.
    static QThreadPool &syncPool();

    // Makes the folder's entries (a new name) durable.
    static void syncFolder(const QString &folder);

    // Removes the temporary files in folder that no live process holds; returns how many.
    static int sweep(const QString &folder);

    // The candidate paths of an output in folder, in the order they are tried: the names of
    // OutputName::numbered.
    static QString candidate(const QString &folder, const QString &fileName, int counter, bool keepStem);
};
