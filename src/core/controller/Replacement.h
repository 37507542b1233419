// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OutputFile.h"
#include "Trash.h"

#include <QHash>
#include <QString>

#include <sys/types.h>

#include <memory>

class FileSystemCalls;

// An original giving way to its output, with no moment at which its name holds neither. A
// journal beside them (".quillby-<id>.replacing", locked while its process lives) names the
// original, the output's name and both files; then the output and the original change places
// in one step (renameat2(RENAME_EXCHANGE); where the file system has no such rename, the
// original is first linked to a second name and the output renamed over the first), or, for a
// converted output, the output takes its own new name; then the original goes to the Trash from
// where it is, recorded under its own name, and the journal goes. A run killed on the way leaves
// the journal: the next sweep of the folder finishes what was done (the output under its name:
// the original goes to the Trash) or undoes it (the original back under its name), and never
// removes the only copy of an original. Blocking; call it from OutputFile::syncPool().
class Replacement
{
public:
    ~Replacement();
    Replacement(const Replacement &) = delete;
    Replacement &operator=(const Replacement &) = delete;

    // Begins replacing the original at the real path original with the temporary file's
    // output: the journal is written and synced. None with *error set.
    static std::unique_ptr<Replacement> begin(OutputFile::Temporary &output, const QString &original,
                                              const FileSystemCalls &calls, QString *error);

    enum class Step {
        Done,
        Taken,  // a converted output's name is taken: try the next one
        Failed, // *error says why; nothing changed places
    };
    // The output takes name, in the original's folder: the original's own name (they change
    // places) or, converted, a name of its own (never replacing anything).
    Step swap(const QString &name, QString *error);
    // The original goes to the Trash from where it is now, recorded under its own path. On a
    // failure the replacement is undone: the original is back under its name and the output
    // under its temporary one.
    Trash::Moved trashOriginal(const TrashCan &trash);
    // Removes the journal: the replacement is complete.
    void finish();

    // Finishes or undoes every replacement that a killed run left in folder. The finished
    // ones, by the original's path: the output that took its place.
    static QHash<QString, QString> recover(const QString &folder, const TrashCan &trash, const FileSystemCalls &calls);

private:
    struct Identity
    {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const Identity &) const = default;
    };
    Replacement(OutputFile::Temporary &output, QString folder, QString id, const FileSystemCalls &calls);
    bool writeJournal(QString *error);
    void undo();
    QString at(const QString &name) const;

    OutputFile::Temporary &m_output;
    const FileSystemCalls &m_calls;
    QString m_folder;
    QString m_id;
    QString m_originalName;
    QString m_outputName;
    Identity m_original;
    Identity m_made;
    int m_journal = -1;
    QString m_originalNow; // where the original is now, after the swap
    bool m_swapped = false;
    bool m_exchanged = false; // the output left its temporary name for the original's
};
