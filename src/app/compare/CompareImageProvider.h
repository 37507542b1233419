// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QQuickAsyncImageProvider>
#include <QSize>
#include <QString>
#include <QUrl>

// The compare view's pictures, decoded off the UI thread in the file-work pool: each at most
// a given size in pixels (for fit), or whole (for 1:1 and closer). Nothing is cached here:
// the view's images hold what they asked for while the view is open, and let go when it
// closes.
class CompareImageProvider : public QQuickAsyncImageProvider
{
public:
    static QString name() { return QStringLiteral("quillbycompare"); }

    // The image URL that asks for `path` shrunk to fit inside `bound`, or whole when bound is
    // invalid or empty. Empty for an empty path.
    static QUrl url(const QString &path, const QSize &bound = QSize());

    // A checkerboard tile for what shows through transparent pixels.
    static QUrl checkerUrl();

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;
};
