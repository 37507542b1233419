// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewImages.h"

#include "PreviewImageProvider.h"

#include <QQmlEngine>

#include <cmath>

// Adds the preview provider to an engine that lacks it and turns a path and display height into
// that provider's URL.
PreviewImages::PreviewImages(QObject *parent)
    : QObject(parent)
{
}

PreviewImages *PreviewImages::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    if (!qmlEngine->imageProvider(PreviewImageProvider::name()))
        qmlEngine->addImageProvider(PreviewImageProvider::name(), new PreviewImageProvider);
    return new PreviewImages;
}

QUrl PreviewImages::source(const QString &path, qreal height, qreal devicePixelRatio) const
{
    // Rounded up to whole pixels, with ratios below 1 taken as 1: 33 units at 1.25 give 41.25, so
    // 42.
    const int pixelHeight = int(std::ceil(height * std::max<qreal>(devicePixelRatio, 1.0)));
    return PreviewImageProvider::url(path, pixelHeight);
}
