// SPDX-License-Identifier: GPL-3.0-or-later
#include "CompareDecoder.h"

#include "AvifReader.h"
#include "ImageFormat.h"

#include <QFileInfo>
#include <QImageReader>

#include <atomic>

namespace {

std::atomic<int> g_decodes{0};

bool isRegularFile(const QString &path)
{
    // Follows links: a link to /dev/zero or a FIFO is refused before anything opens it.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// `shown` shrunk to fit inside `bound`, or unchanged when it already fits or bound is invalid.
QSize fitted(const QSize &shown, const QSize &bound)
{
    if (!bound.isValid() || bound.isEmpty() || (shown.width() <= bound.width() && shown.height() <= bound.height()))
        return shown;
    return shown.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage decodeWithQt(QImageReader &reader, const QSize &bound)
{
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return {};
    // The scaled size applies before the EXIF rotation, so a quarter turn swaps the sides.
    const bool quarterTurn = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize shown = quarterTurn ? size.transposed() : size;
    const QSize target = fitted(shown, bound);
    // Only JPEG really scales while decoding (libjpeg's DCT scaling, down to 1/8 per side);
    // the others decode whole first, so their whole picture has to fit the budget.
    const bool scalesWhileDecoding = reader.format() == "jpeg" && target != shown;
    const qint64 pixels = qint64(size.width()) * size.height() / (scalesWhileDecoding ? 64 : 1);
    if (pixels > CompareDecoder::kPixelBudget)
        return {};
    if (target != shown)
        reader.setScaledSize(quarterTurn ? target.transposed() : target);
    ++g_decodes;
    return reader.read();
}

} // namespace

CompareDecoder::Info CompareDecoder::probe(const QString &path)
{
    Info info;
    if (!isRegularFile(path))
        return info;
    info.bytes = QFileInfo(path).size();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (reader.canRead()) {
        const QSize size = reader.size();
        if (size.isValid() && !size.isEmpty()) {
            const bool quarterTurn = reader.transformation() & QImageIOHandler::TransformationRotate90;
            info.size = quarterTurn ? size.transposed() : size;
            info.format = reader.format();
        }
        return info;
    }
    info.size = AvifReader::size(path);
    if (info.size.isValid())
        info.format = ImageFormat::of(ImageFormat::Id::Avif).key;
    return info;
}

QImage CompareDecoder::decode(const QString &path, const QSize &bound)
{
    if (!isRegularFile(path))
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (reader.canRead())
        return decodeWithQt(reader, bound);
    const QSize shown = AvifReader::size(path);
    if (!shown.isValid() || qint64(shown.width()) * shown.height() > kPixelBudget)
        return {};
    ++g_decodes;
    const QImage whole = AvifReader::read(path, kPixelBudget);
    const QSize target = fitted(whole.size(), bound);
    if (whole.isNull() || target == whole.size())
        return whole;
    return whole.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

int CompareDecoder::decodeCount()
{
    return g_decodes.load();
}
