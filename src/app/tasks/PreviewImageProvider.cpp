// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewImageProvider.h"

#include "MemoryBudget.h"
#include "PooledImageResponse.h"

#include <QCache>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QtConcurrent>

#include <atomic>
#include <cmath>

namespace {

std::atomic<int> g_decodes{0};

QMutex g_cacheMutex;
// Cost in kilobytes: about 64 MB of decoded previews.
QCache<QString, QImage> g_cache(64 * 1024);

// Previews decode on threads of their own: a batch's reads and hashes never keep the rows grey,
// and previews never hold up the batch.
QThreadPool &previewPool()
{
    // Deliberately never destroyed: destroying a pool waits for its threads.
    static QThreadPool *threads = [] {
        auto *created = new QThreadPool;
        created->setMaxThreadCount(2);
        created->setExpiryTimeout(5000);
        return created;
    }();
    return *threads;
}

// What the pictures being decoded for previews may take together: a batch of large PNG or WebP
// photos (which decode whole before they are scaled) decodes one or two at a time, not one per
// thread. One larger than the whole runs alone.
MemoryBudget &decodeBudget()
{
    static MemoryBudget budget(PreviewImageProvider::kDecodeBudgetBytes);
    return budget;
}

QString cacheKey(const QString &path, int pixelHeight)
{
    return QString::number(pixelHeight) + QLatin1Char('/') + path;
}

QImage decode(const QString &path, int pixelHeight)
{
    // A FIFO, device or folder named like an image would block or never end: not opened.
    if (!QFileInfo(path).isFile())
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return {};
    // Only JPEG really scales while decoding (libjpeg's DCT scaling, down to 1/8 per side).
    // PNG claims ScaledSize too but decodes at full size first, and WebP does not scale, so
    // for those the whole picture has to fit the budget.
    const bool scalesWhileDecoding = reader.format() == "jpeg";
    const qint64 pixels = qint64(size.width()) * size.height() / (scalesWhileDecoding ? 64 : 1);
    if (pixels > PreviewImageProvider::kFullDecodePixelBudget)
        return {};
    // The scaled size applies before the EXIF rotation, so a quarter turn swaps the sides.
    const bool quarterTurn = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize shown = quarterTurn ? size.transposed() : size;
    const qint64 width = std::clamp<qint64>(std::llround(double(shown.width()) * pixelHeight / shown.height()), 1,
                                            qint64(pixelHeight) * PreviewImageProvider::kMaxAspect);
    const QSize target(int(width), pixelHeight);
    reader.setScaledSize(quarterTurn ? target.transposed() : target);
    // Four bytes a pixel of what the reader decodes before it scales, and the preview itself.
    const qint64 need = pixels * 4 + qint64(width) * pixelHeight * 4;
    static const CancelToken never;
    decodeBudget().acquire(need, never);
    ++g_decodes;
    QImage image = reader.read();
    decodeBudget().release(need);
    if (image.isNull())
        return {};
    return image;
}

} // namespace

QUrl PreviewImageProvider::url(const QString &path, int pixelHeight)
{
    if (path.isEmpty() || pixelHeight <= 0)
        return {};
    // Base64url keeps any path (spaces, '#', '?', '%') intact through the URL.
    const QByteArray encoded = path.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QUrl(QStringLiteral("image://%1/%2/%3").arg(name()).arg(pixelHeight).arg(QString::fromLatin1(encoded)));
}

QImage PreviewImageProvider::preview(const QString &path, int pixelHeight)
{
    const QString key = cacheKey(path, pixelHeight);
    {
        QMutexLocker lock(&g_cacheMutex);
        if (const QImage *cached = g_cache.object(key))
            return *cached;
    }
    // Failures are kept too (as null images): a broken file is not tried again at each rebuild.
    QImage image = decode(path, pixelHeight);
    QMutexLocker lock(&g_cacheMutex);
    g_cache.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    return image;
}

int PreviewImageProvider::decodeCount()
{
    return g_decodes.load();
}

QQuickImageResponse *PreviewImageProvider::requestImageResponse(const QString &id, const QSize &)
{
    // id is "<pixel height>/<base64url path>"; the height is fixed by the URL, not by sourceSize.
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    const int pixelHeight = slash > 0 ? id.left(slash).toInt() : 0;
    const QString path = slash > 0 ? QString::fromUtf8(QByteArray::fromBase64(
                                         id.mid(slash + 1).toLatin1(), QByteArray::Base64UrlEncoding))
                                   : QString();
    const bool bad = path.isEmpty() || pixelHeight <= 0;
    return new PooledImageResponse([path, pixelHeight, bad] { return bad ? QImage() : preview(path, pixelHeight); },
                                   bad ? QStringLiteral("bad preview request") : QStringLiteral("no preview for ") + path,
                                   previewPool());
}
