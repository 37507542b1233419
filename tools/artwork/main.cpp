// Draws every picture under images/ with QPainter, at 1x, 2x and 3x (Qt picks name@2x.png and
// name@3x.png by itself on high-density screens). Usage: quillby_artwork <images folder>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>
#include <functional>

namespace {

using Drawing = std::function<void(QPainter &)>;

const QColor kErrorRed(0xF4, 0x43, 0x36);
const QColor kSuccessGreen(0x43, 0xA0, 0x47);
// Dark grey reads better than white on the home screen's grey (0x9E9E9E) round buttons.
const QColor kIconInk(0x21, 0x21, 0x21);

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

// 24x24 outline of an open folder: the back with its tab, and the front flap tipped forward.
void drawFolderOpen(QPainter &p)
{
    p.setPen(roundPen(kIconInk, 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath back;
    back.moveTo(5.5, 10.5);
    back.lineTo(3, 10.5);
    back.lineTo(3, 19);
    back.moveTo(3, 10.5);
    back.lineTo(3, 5);
    back.lineTo(9, 5);
    back.lineTo(11, 7);
    back.lineTo(19, 7);
    back.lineTo(19, 10.5);
    p.drawPath(back);
    QPainterPath flap;
    flap.moveTo(3, 19);
    flap.lineTo(6, 10.5);
    flap.lineTo(22, 10.5);
    flap.lineTo(19, 19);
    flap.closeSubpath();
    p.drawPath(flap);
}

// 24x24 gear: eight square-ended teeth around a ring with a round hole.
void drawSettings(QPainter &p)
{
    constexpr int teeth = 8;
    constexpr qreal outer = 10.5, inner = 7.8, hole = 3.2;
    QPainterPath gear;
    gear.setFillRule(Qt::OddEvenFill);
    const QPointF c(12, 12);
    const qreal step = 2 * M_PI / teeth;
    for (int i = 0; i < teeth; ++i) {
        const qreal a = i * step;
        auto at = [&](qreal r, qreal angle) { return c + QPointF(r * std::cos(angle), r * std::sin(angle)); };
        const QPointF points[] = {at(inner, a - step * 0.5), at(inner, a - step * 0.22), at(outer, a - step * 0.16),
                                  at(outer, a + step * 0.16), at(inner, a + step * 0.22)};
        for (const QPointF &point : points) {
            if (i == 0 && &point == &points[0])
                gear.moveTo(point);
            else
                gear.lineTo(point);
        }
    }
    gear.closeSubpath();
    gear.addEllipse(c, hole, hole);
    p.setPen(roundPen(kIconInk, 0.8));
    p.setBrush(kIconInk);
    p.drawPath(gear);
}

// 24x24 plus sign.
void drawAdd(QPainter &p)
{
    p.setPen(roundPen(kIconInk, 2.4));
    p.drawLine(QPointF(12, 5), QPointF(12, 19));
    p.drawLine(QPointF(5, 12), QPointF(19, 12));
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: quillby_artwork <images folder>\n";
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    bool ok = save(out, QStringLiteral("error.png"), 30, drawError)
              && save(out, QStringLiteral("success.png"), 30, drawSuccess)
              && save(out, QStringLiteral("icons/folder_open.png"), 24, drawFolderOpen)
              && save(out, QStringLiteral("icons/settings.png"), 24, drawSettings)
              && save(out, QStringLiteral("icons/add.png"), 24, drawAdd);
    // Two digits, so the file names sort in display order.
    for (int i = 0; ok && i < kFrameCount; ++i)
        ok = save(out, QStringLiteral("loading/%1.png").arg(i, 2, 10, QLatin1Char('0')), 30, loadingFrame(i));
    return ok ? 0 : 1;
}
