// SPDX-License-Identifier: GPL-3.0-or-later
#include "CompareImageProvider.h"

#include "CompareDecoder.h"
#include "PooledImageResponse.h"

#include <QPainter>
#include <QThreadPool>

#include <functional>

namespace {

// Carries a file path and a size bound through an image URL and back into a decode job. url()
// writes the id that requestImageResponse() parses, so both must change together. The checker id
// bypasses that format and draws a fixed tile.
constexpr auto kChecker = "checker";

QImage checkerTile()
{
    // Two dark squares on one diagonal let the pattern continue across edges when the tile
    // repeats.
    QImage tile(16, 16, QImage::Format_RGB32);
    tile.fill(QColor(0x9e, 0x9e, 0x9e));
    QPainter painter(&tile);
    painter.fillRect(0, 0, 8, 8, QColor(0x75, 0x75, 0x75));
    painter.fillRect(8, 8, 8, 8, QColor(0x75, 0x75, 0x75));
    return tile;
}

} // namespace

QUrl CompareImageProvider::url(const QString &path, const QSize &bound)
{
    if (path.isEmpty())
        return {};
    // The default QSize() is -1 by -1; writing 0x0 keeps negative sides out of the id, and
    // decode() treats an empty bound as none.
    const QSize size = bound.isValid() && !bound.isEmpty() ? bound : QSize(0, 0);
    // Base64url keeps any path (spaces, '#', '?', '%') intact through the URL.
    const QByteArray encoded = path.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QUrl(QStringLiteral("image://%1/%2x%3/%4")
                    .arg(name())
                    .arg(size.width())
                    .arg(size.height())
                    .arg(QString::fromLatin1(encoded)));
}

QUrl CompareImageProvider::checkerUrl()
{
    return QUrl(QStringLiteral("image://%1/%2").arg(name(), QLatin1String(kChecker)));
}

QQuickImageResponse *CompareImageProvider::requestImageResponse(const QString &id, const QSize &)
{
    if (id == QLatin1String(kChecker))
        return new PooledImageResponse(checkerTile, QString());
    // id is "<width>x<height>/<base64url path>", "0x0" meaning the whole picture.
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    // Without a slash, indexOf() gives -1 and left(-1) would return the whole id, hence the clamp
    // to 0. "800x600/L3RtcA" gives 800 by 600 and "/tmp".
    const QStringList sides = id.left(std::max<qsizetype>(slash, 0)).split(QLatin1Char('x'));
    const QSize bound = sides.size() == 2 ? QSize(sides[0].toInt(), sides[1].toInt()) : QSize();
    const QString path = slash > 0 ? QString::fromUtf8(QByteArray::fromBase64(id.mid(slash + 1).toLatin1(),
                                                                              QByteArray::Base64UrlEncoding))
                                   : QString();
    // Captured by value because the job can outlive this call.
    return new PooledImageResponse([path, bound] { return path.isEmpty() ? QImage() : CompareDecoder::decode(path, bound); },
                               QStringLiteral("cannot show ") + (path.isEmpty() ? id : path));
}
