// SPDX-License-Identifier: GPL-3.0-or-later
// Draws every picture under images/ with QPainter, at 1x, 2x and 3x (Qt picks name@2x.png and
// name@3x.png by itself on high-density screens), and, given a second folder, the application
// icon: one geometry written both as SVG text and as hicolor PNGs.
// Usage: quillby_artwork <images folder> [<app icon folder>]

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QTextStream>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace {

using Drawing = std::function<void(QPainter &)>;

const QColor kErrorRed(0xF4, 0x43, 0x36);
const QColor kSuccessGreen(0x43, 0xA0, 0x47);

constexpr int kFrameCount = 12;

bool save(const QString &folder, const QString &name, int logicalSize, const Drawing &draw)
{
    const QFileInfo base(QDir(folder).filePath(name));
    QDir().mkpath(base.path());
    for (int scale = 1; scale <= 3; ++scale) {
        QImage image(logicalSize * scale, logicalSize * scale, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(scale, scale);
            draw(painter);
        }
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
        const QString path = QStringLiteral("%1/%2%3.png").arg(base.path(), base.completeBaseName(), suffix);
        if (!image.save(path, "PNG")) {
            QTextStream(stderr) << "cannot write " << path << '\n';
            return false;
        }
    }
    return true;
}

QPen roundPen(const QColor &color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// 30x30: a red disc with a white cross.
void drawError(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kErrorRed);
    p.drawEllipse(QRectF(1, 1, 28, 28));
    p.setPen(roundPen(Qt::white, 3.2));
    p.drawLine(QPointF(10.5, 10.5), QPointF(19.5, 19.5));
    p.drawLine(QPointF(19.5, 10.5), QPointF(10.5, 19.5));
}

// 30x30: a green disc with a white tick.
void drawSuccess(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kSuccessGreen);
    p.drawEllipse(QRectF(1, 1, 28, 28));
    p.setPen(roundPen(Qt::white, 3.2));
    QPainterPath tick;
    tick.moveTo(8.5, 15.5);
    tick.lineTo(13, 20);
    tick.lineTo(21.5, 10.5);
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

// 30x30: a faint ring with a bright quarter arc; each frame turns the arc by 360/frames degrees.
Drawing loadingFrame(int index)
{
    return [index](QPainter &p) {
        const QRectF ring(4, 4, 22, 22);
        p.setBrush(Qt::NoBrush);
        p.setPen(roundPen(QColor(255, 255, 255, 70), 3));
        p.drawEllipse(ring);
        // Qt angles run counter-clockwise in 1/16 degree; the arc turns clockwise.
        const int start = 90 - index * (360 / kFrameCount);
        p.setPen(roundPen(Qt::white, 3));
        p.drawArc(ring, start * 16, -100 * 16);
    };
}

// The application icon, on a 256x256 canvas: a rounded teal tile, a white picture card in the
// middle, and four arrows from the corners pressing it smaller. Plain shapes only, so that the
// same list paints the PNGs and writes the SVG. At 16 pixels the arrows blur into specks, so the
// small variant leaves them out and shows a larger card instead.
constexpr qreal kIconCanvas = 256;

struct IconShape {
    QPainterPath path;
    QColor fill;                       // invalid: no fill
    std::optional<QColor> fillBottom;  // set: a top-to-bottom gradient over the shape's bounds
    QColor stroke;                     // invalid: no stroke
    qreal strokeWidth = 0;
};

std::vector<IconShape> appIconShapes(bool small = false)
{
    std::vector<IconShape> shapes;
    const qreal cardScale = small ? 1.45 : 1;
    const QTransform cardZoom = QTransform::fromTranslate(128, 128).scale(cardScale, cardScale).translate(-128, -128);

    QPainterPath tile;
    tile.addRoundedRect(QRectF(16, 16, 224, 224), 52, 52);
    shapes.push_back({tile, QColor(0x26, 0xA6, 0x9A), QColor(0x00, 0x69, 0x5C), {}, 0});

    QPainterPath card;
    card.addRoundedRect(QRectF(78, 78, 100, 100), 14, 14);
    shapes.push_back({cardZoom.map(card), Qt::white, std::nullopt, {}, 0});

    QPainterPath hills;
    hills.moveTo(90, 164);
    hills.lineTo(117, 122);
    hills.lineTo(135, 148);
    hills.lineTo(146, 134);
    hills.lineTo(166, 164);
    hills.closeSubpath();
    shapes.push_back({cardZoom.map(hills), QColor(0x00, 0x89, 0x7B), std::nullopt, QColor(0x00, 0x89, 0x7B), 6 * cardScale});

    QPainterPath sun;
    sun.addEllipse(QPointF(150, 106), 11, 11);
    shapes.push_back({cardZoom.map(sun), QColor(0xFF, 0xB3, 0x00), std::nullopt, {}, 0});
    if (small)
        return shapes;

    // One arrow per corner, each pointing at the card along the diagonal.
    QPainterPath arrows;
    for (const QPointF dir : {QPointF(1, 1), QPointF(-1, 1), QPointF(1, -1), QPointF(-1, -1)}) {
        auto at = [&](qreal x, qreal y) { return QPointF(128 - dir.x() * x, 128 - dir.y() * y); };
        arrows.moveTo(at(84, 84));
        arrows.lineTo(at(62, 62));
        arrows.moveTo(at(62, 82));
        arrows.lineTo(at(62, 62));
        arrows.lineTo(at(82, 62));
    }
    shapes.push_back({arrows, {}, std::nullopt, Qt::white, 12});
    return shapes;
}

QBrush iconBrush(const IconShape &shape)
{
    if (!shape.fillBottom)
        return shape.fill;
    const QRectF box = shape.path.boundingRect();
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    gradient.setColorAt(0, shape.fill);
    gradient.setColorAt(1, *shape.fillBottom);
    return gradient;
}

void drawAppIcon(QPainter &p, bool small)
{
    for (const IconShape &shape : appIconShapes(small)) {
        p.setBrush(shape.fill.isValid() ? iconBrush(shape) : QBrush(Qt::NoBrush));
        p.setPen(shape.stroke.isValid() ? roundPen(shape.stroke, shape.strokeWidth) : QPen(Qt::NoPen));
        p.drawPath(shape.path);
    }
}

QString svgNumber(qreal v)
{
    return QString::number(std::round(v * 100) / 100, 'g', 8);
}

QString svgPathData(const QPainterPath &path)
{
    QStringList parts;
    QPointF subpathStart;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QString point = svgNumber(e.x) + QLatin1Char(' ') + svgNumber(e.y);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            subpathStart = e;
            parts << QStringLiteral("M") + point;
            break;
        case QPainterPath::LineToElement: parts << QStringLiteral("L") + point; break;
        case QPainterPath::CurveToElement: parts << QStringLiteral("C") + point; break;
        case QPainterPath::CurveToDataElement: parts << point; break;
        }
        // A subpath that ends where it began is closed, as QPainter strokes it (a join, no caps).
        const bool subpathEnds = i + 1 == path.elementCount()
                                 || path.elementAt(i + 1).type == QPainterPath::MoveToElement;
        if (subpathEnds && e.type != QPainterPath::MoveToElement && QPointF(e) == subpathStart)
            parts << QStringLiteral("Z");
    }
    return parts.join(QLatin1Char(' '));
}

bool writeAppIconSvg(const QString &path)
{
    QString svg;
    QTextStream out(&svg);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kIconCanvas << "\" height=\"" << kIconCanvas
        << "\" viewBox=\"0 0 " << kIconCanvas << ' ' << kIconCanvas << "\">\n";
    const std::vector<IconShape> shapes = appIconShapes();
    int gradients = 0;
    for (const IconShape &shape : shapes) {
        QString fill = QStringLiteral("none");
        if (shape.fill.isValid() && shape.fillBottom) {
            const QString id = QStringLiteral("fill%1").arg(++gradients);
            const QRectF box = shape.path.boundingRect();
            out << "  <linearGradient id=\"" << id << "\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\""
                << svgNumber(box.top()) << "\" x2=\"0\" y2=\"" << svgNumber(box.bottom()) << "\">\n"
                << "    <stop offset=\"0\" stop-color=\"" << shape.fill.name() << "\"/>\n"
                << "    <stop offset=\"1\" stop-color=\"" << shape.fillBottom->name() << "\"/>\n"
                << "  </linearGradient>\n";
            fill = QStringLiteral("url(#%1)").arg(id);
        } else if (shape.fill.isValid()) {
            fill = shape.fill.name();
        }
        out << "  <path fill=\"" << fill << '"';
        if (shape.stroke.isValid())
            out << " stroke=\"" << shape.stroke.name() << "\" stroke-width=\"" << svgNumber(shape.strokeWidth)
                << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
        out << " d=\"" << svgPathData(shape.path) << "\"/>\n";
    }
    out << "</svg>\n";
    out.flush();

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(svg.toUtf8()) < 0 || !file.commit()) {
        QTextStream(stderr) << "cannot write " << path << '\n';
        return false;
    }
    return true;
}

// The application icon under the application id: io.github.quillby.Quillby.svg, and
// hicolor/<N>x<N>/apps/io.github.quillby.Quillby.png for the sizes desktops look up.
bool saveAppIcon(const QString &folder)
{
    QDir().mkpath(folder);
    if (!writeAppIconSvg(QDir(folder).filePath(QStringLiteral("io.github.quillby.Quillby.svg"))))
        return false;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString dir = QDir(folder).filePath(QStringLiteral("hicolor/%1x%1/apps").arg(size));
        QDir().mkpath(dir);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(size / kIconCanvas, size / kIconCanvas);
            drawAppIcon(painter, size <= 16);
        }
        const QString path = QDir(dir).filePath(QStringLiteral("io.github.quillby.Quillby.png"));
        if (!image.save(path, "PNG")) {
            QTextStream(stderr) << "cannot write " << path << '\n';
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        QTextStream(stderr) << "usage: quillby_artwork <images folder> [<app icon folder>]\n";
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    bool ok = save(out, QStringLiteral("error.png"), 30, drawError)
              && save(out, QStringLiteral("success.png"), 30, drawSuccess);
    // Two digits, so the file names sort in display order.
    for (int i = 0; ok && i < kFrameCount; ++i)
        ok = save(out, QStringLiteral("loading/%1.png").arg(i, 2, 10, QLatin1Char('0')), 30, loadingFrame(i));
    if (ok && argc == 3)
        ok = saveAppIcon(QString::fromLocal8Bit(argv[2]));
    return ok ? 0 : 1;
}
