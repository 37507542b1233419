// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The freedesktop Trash (trash-spec 1.0): a file moved there can be put back from any file
// manager. A file goes to the Trash of its own file system only (the home Trash, or
// $topdir/.Trash/$uid, or $topdir/.Trash-$uid), always by a rename, never by a copy; when no
// such Trash can be used the file stays where it is. Blocking.
class Trash
{
public:
    struct Moved
    {
        bool done = false;
        QString inTrash;   // <trash>/files/<name>
        QString infoFile;  // <trash>/info/<name>.trashinfo
        QString error;     // why it stayed where it was
    };

    // The file at path's real, link-resolved location goes to the Trash of its real file
    // system; a link named by path is itself the file moved. It is recorded as having been at
    // recordedAs (a file moved aside under a temporary name is put back where it belongs), by
    // default where it is.
    static Moved moveToTrash(const QString &path, const QString &recordedAs = QString());
    // Why a file at path could not go to a Trash (the Trash is made if it is missing); empty
    // when it could.
    static QString unusableReason(const QString &path);
};

// The Trash as the pipeline uses it: the system's, or one a test gives.
class TrashCan
{
public:
    virtual ~TrashCan() = default;
    virtual QString unusableReason(const QString &path) const { return Trash::unusableReason(path); }
    virtual Trash::Moved moveToTrash(const QString &path, const QString &recordedAs) const
    {
        return Trash::moveToTrash(path, recordedAs);
    }
    static const TrashCan &system();
};
