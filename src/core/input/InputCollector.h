// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Turns the paths a user gave (picked, dropped or on a command line) into the list of files to
// compress: files pass through, folders are walked for images. Shared by the app and the CLI.
class InputCollector
{
public:
    struct Result
    {
        // Each argument's files in argument order; a folder's images in the natural order of
        // their full paths: runs of digits as numbers (F1, F2, F10), the rest by UTF-16 code
        // units, whatever the locale.
        QStringList files;
        // One entry per file: the folder argument it was found under (trailing "/" removed),
        // or empty for a path given by name. files.at(i) starts with sourceRoots.at(i) + "/".
        QStringList sourceRoots;
        // Folder arguments that could be listed, and the images found in them.
        int folderCount = 0;
        int imagesFromFolders = 0;
        // Arguments that do not exist, a link whose target is missing included.
        QStringList missing;
    };

    InputCollector() = delete;

    // Blocks on the file system (listing and stat only, no file is opened): run it off the UI
    // thread. A path that is not a folder is passed through whatever its name; folders are walked
    // recursively for png/jpg/jpeg/webp files (any case), skipping names that start with "." and
    // never following a link to a folder. A folder that cannot be listed is skipped with the
    // console line "skipped unreadable folder <path>". Each argument is walked on its own: a
    // folder given twice gives its images twice, as a file given twice does.
    static Result collect(const QStringList &paths);

    // Whether a path names an image: the text after the last "." of its last component is
    // png, jpg, jpeg or webp, in any case. The one test, for the walk, the window's files and
    // the terminal's.
    static bool hasImageExtension(const QString &path);

    // The toast after adding folders, e.g. "Added 1,240 images from 3 folders", the numbers
    // as the user's locale writes them (NumberText).
    static QString summary(int images, int folders);
};
