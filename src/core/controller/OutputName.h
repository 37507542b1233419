// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The name an output takes, from the picked file's name. A name's ending is what follows its
// last dot, when that dot is not the first character (".png" alone is a name, not an ending).
class OutputName
{
public:
    // Beside the original: "photo.png" with ".min" becomes "photo.min.png"; a name without an
    // ending gets the suffix at its end.
    static QString withSuffix(const QString &name, const QString &suffix);

    // The ending of the media type: "photo.png" for image/webp becomes "photo.webp". A name
    // that already ends as that type keeps its own spelling (".jpeg", ".PNG"); an unknown
    // type leaves the name as it is.
    static QString withEndingOf(const QString &name, const QString &mediaType);

    // The names tried in turn when one is taken: counter 0 is the name itself, then "_" and
    // the counter before the ending. By default everything after the first dot is cut
    // ("a.b.png" gives "a_1.png"); keepStem cuts only the ending ("a.min.png" gives
    // "a.min_1.png"). A name without a dot is its own ending: "README_1.README".
    static QString numbered(const QString &name, int counter, bool keepStem);

private:
    // Where the ending's dot is, or -1.
    static qsizetype endingDot(const QString &name);
};
