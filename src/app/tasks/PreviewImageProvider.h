// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QQuickAsyncImageProvider>
#include <QString>
#include <QUrl>

// Previews of picked files, decoded off the UI thread at the height they are shown, on two
// threads of their own within a memory budget, and kept in a process-wide memory cache keyed by
// path and pixel height, so a row that is rebuilt never reads its file again.
class PreviewImageProvider : public QQuickAsyncImageProvider
{
public:
    static QString name() { return QStringLiteral("quillbypreview"); }

    // Images whose reader cannot scale while decoding are refused above this many pixels,
    // instead of being decoded at full size just to be shrunk.
    static constexpr qint64 kFullDecodePixelBudget = 32'000'000;
    // What the pictures being decoded for previews may take together.
    static constexpr qint64 kDecodeBudgetBytes = 96 * 1024 * 1024;
    // Widest preview, as a multiple of its height: wider pictures are squeezed to it.
    static constexpr int kMaxAspect = 20;

    // The image URL that asks this provider for `path` decoded `pixelHeight` pixels high.
    static QUrl url(const QString &path, int pixelHeight);

    // Decodes `path` to exactly `pixelHeight` pixels high, keeping its aspect ratio, or takes
    // it from the cache. A null image when the file cannot be read, is not an image, or is
    // too large to decode safely. Each path and height is decoded at most once per process,
    // whatever the outcome. Thread-safe.
    static QImage preview(const QString &path, int pixelHeight);

    // How many times image data was actually decoded in this process: not counting cache
    // hits, nor files refused from their header alone.
    static int decodeCount();

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;
};
