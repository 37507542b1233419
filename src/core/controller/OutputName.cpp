// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputName.h"

#include "ImageFormat.h"

// The test is above 0, not 0 or more, so a dot at the front is no ending: ".png" gives -1, and
// withSuffix then adds ".min" at the very end, ".png.min".
qsizetype OutputName::endingDot(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? dot : -1;
}

QString OutputName::withSuffix(const QString &name, const QString &suffix)
{
    const qsizetype dot = endingDot(name);
    if (dot < 0)
        return name + suffix;
    return name.left(dot) + suffix + name.mid(dot);
}

QString OutputName::withEndingOf(const QString &name, const QString &mediaType)
{
    const ImageFormat *format = ImageFormat::byMediaType(mediaType);
    if (!format)
        return name;
    const qsizetype dot = endingDot(name);
    if (dot >= 0 && format->hasEnding(QStringView(name).mid(dot + 1)))
        return name;
    // Only the last ending is swapped: "a.b.png" for image/webp gives "a.b.webp".
    return (dot < 0 ? name : name.left(dot)) + QLatin1Char('.') + format->outputEnding();
}

QString OutputName::numbered(const QString &name, int counter, bool keepStem)
{
    if (counter == 0)
        return name;
    // Unlike the other two, a leading dot counts here: ".png" gives "_1.png".
    const qsizetype lastDot = name.lastIndexOf(QLatin1Char('.'));
    // The cut only shortens the base; the ending comes from the last dot either way. With counter
    // 1, "a.b.png" gives "a_1.png", or "a.b_1.png" with keepStem.
    const qsizetype cut = keepStem ? lastDot : name.indexOf(QLatin1Char('.'));
    const QString base = cut < 0 ? name : name.left(cut);
    const QString ending = lastDot < 0 ? name : name.mid(lastDot + 1);
    return base + QLatin1Char('_') + QString::number(counter) + QLatin1Char('.') + ending;
}
