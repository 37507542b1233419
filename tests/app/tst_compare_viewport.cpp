// SPDX-License-Identifier: GPL-3.0-or-later
#include "CompareViewport.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Points go through the scale and back, so rounding leaves tiny differences that an exact
// comparison would reject.
bool samePoint(QPointF a, QPointF b)
{
    return qAbs(a.x() - b.x()) < 1e-6 && qAbs(a.y() - b.y()) < 1e-6;
}

// The picture keeps covering the view's centre.
bool coversCentre(const CompareViewport &viewport)
{
    // The rectangle grows by a hair because a picture panned to its limit has its edge exactly on
    // the centre, where rounding could put it just outside.
    const QPointF centre(viewport.viewSize().width() / 2, viewport.viewSize().height() / 2);
    return viewport.imageRect().adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(centre);
}

} // namespace

// Drives the geometry of the viewport without showing anything: view size, picture size and pixel
// ratio go in, then zooms, pans and resizes, and the resulting rectangle, zoom and offset are
// compared with values worked out by hand. Each test starts from a fresh, fitted viewport made by
// make().
class TestCompareViewport : public QObject
{
    Q_OBJECT

private:
    // Owns the viewport that make() returns by reference; the next make() destroys it, so keep no
    // reference across calls.
    std::unique_ptr<CompareViewport> m_viewport;

    // The picture is set last because setting it fits it, and by then the view and the screen are
    // known.
    CompareViewport &make(QSizeF view, QSizeF image, qreal dpr = 1)
    {
        m_viewport = std::make_unique<CompareViewport>();
        m_viewport->setDevicePixelRatio(dpr);
        m_viewport->setViewSize(view);
        m_viewport->setImageSize(image);
        return *m_viewport;
    }

private slots:
    // The whole picture, centred, never enlarged past 1:1.
    void fit_data()
    {
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<QSizeF>("image");
        QTest::addColumn<qreal>("dpr");
        QTest::addColumn<QRectF>("rect");

        // The scale is the smaller of 800/2000 = 0.4 and 600/1000 = 0.6. That makes 800x400, with
        // (600 - 400) / 2 = 100 left above.
        QTest::newRow("wide picture") << QSizeF(800, 600) << QSizeF(2000, 1000) << 1.0 << QRectF(0, 100, 800, 400);
        QTest::newRow("tall picture") << QSizeF(800, 600) << QSizeF(1000, 3000) << 1.0 << QRectF(300, 0, 200, 600);
        QTest::newRow("small picture stays 1:1") << QSizeF(800, 600) << QSizeF(200, 100) << 1.0
                                                 << QRectF(300, 250, 200, 100);
        // 1:1 counts device pixels, so on a 2x screen 200x100 pixels cover 100x50 units, centred
        // at (350, 275).
        QTest::newRow("small picture, 2x screen") << QSizeF(800, 600) << QSizeF(200, 100) << 2.0
                                                  << QRectF(350, 275, 100, 50);
    }

    void fit()
    {
        QFETCH(QSizeF, view);
        QFETCH(QSizeF, image);
        QFETCH(qreal, dpr);
        QFETCH(QRectF, rect);

        CompareViewport &viewport = make(view, image, dpr);
        QVERIFY(viewport.fitted());
        QCOMPARE(viewport.imageRect(), rect);
        // Away and back again.
        viewport.zoomAt(QPointF(400, 300), 3);
        QVERIFY(!viewport.fitted());
        viewport.fit();
        QVERIFY(viewport.fitted());
        QCOMPARE(viewport.imageRect(), rect);
    }

    // One image pixel per device pixel, around the view's centre.
    void actualSize_data()
    {
        QTest::addColumn<qreal>("dpr");
        QTest::newRow("1x") << 1.0;
        QTest::newRow("2x") << 2.0;
    }

    void actualSize()
    {
        QFETCH(qreal, dpr);
        CompareViewport &viewport = make(QSizeF(800, 600), QSizeF(4000, 3000), dpr);
        const QPointF centre(400, 300);
        const QPointF before = viewport.toImage(centre);
        viewport.showActualSize();
        QVERIFY(viewport.actualSize());
        // Zoom is measured in device pixels and stays 1 on any screen, while the size in view
        // units shrinks with the ratio: 2000x1500 at 2x.
        QCOMPARE(viewport.zoom(), 1.0);
        QCOMPARE(viewport.imageRect().size(), QSizeF(4000, 3000) / dpr);
        QVERIFY(samePoint(viewport.toImage(centre), before));
    }

    // The image point under the pointer stays under it, whichever way and from wherever.
    void zoomKeepsPointerPoint_data()
    {
        QTest::addColumn<bool>("fromActualSize");
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<qreal>("factor");

        // The factors must stay clear of both zoom limits, since the test expects the scale to
        // change by exactly that factor. Zooming out starts from 1:1 because a fitted picture
        // cannot get smaller.
        QTest::newRow("from fit, in, centre") << false << QPointF(400, 300) << 1.5;
        QTest::newRow("from fit, in, near a corner") << false << QPointF(30, 110) << 2.0;
        QTest::newRow("from fit, in, far") << false << QPointF(770, 480) << 8.0;
        QTest::newRow("from 1:1, in") << true << QPointF(120, 520) << 1.25;
        QTest::newRow("from 1:1, out") << true << QPointF(500, 200) << 0.8;
    }

    void zoomKeepsPointerPoint()
    {
        QFETCH(bool, fromActualSize);
        QFETCH(QPointF, pointer);
        QFETCH(qreal, factor);

        // Fit: 800x400 at (0, 100).
        CompareViewport &viewport = make(QSizeF(800, 600), QSizeF(2000, 1000));
        if (fromActualSize)
            viewport.showActualSize();
        const qreal scale = viewport.scale();
        const QPointF before = viewport.toImage(pointer);
        viewport.zoomAt(pointer, factor);
        // From fit the scale is 0.4, so a factor of 1.5 gives 0.6.
        QCOMPARE(viewport.scale(), scale * factor);
        QVERIFY(!viewport.fitted());
        QVERIFY(samePoint(viewport.toImage(pointer), before));
    }

    // Between fit and the closest zoom; zooming out to fit fits (centred) again.
    void zoomLimits()
    {
        CompareViewport &viewport = make(QSizeF(800, 600), QSizeF(2000, 1000));
        viewport.zoomAt(QPointF(100, 200), 1000);
        QCOMPARE(viewport.zoom(), CompareViewport::kMaxZoom);
        QVERIFY(coversCentre(viewport));
        // The pointer is off the centre on purpose: at the lower limit the centred fit wins over
        // keeping the point under the pointer.
        viewport.zoomAt(QPointF(700, 450), 1e-6);
        QVERIFY(viewport.fitted());
        QCOMPARE(viewport.imageRect(), QRectF(0, 100, 800, 400));
        QSignalSpy changed(&viewport, &CompareViewport::changed);
        // A factor of zero or NaN must be ignored altogether, without even a change signal.
        viewport.zoomAt(QPointF(400, 300), 0);
        viewport.zoomAt(QPointF(400, 300), qQNaN());
        QCOMPARE(changed.count(), 0);
    }

    // Only along a side that overflows the view, never so far the picture leaves its centre.
    void pan_data()
    {
        QTest::addColumn<bool>("zoomed");
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<QPointF>("moved");

        QTest::newRow("fitted picture stays") << false << QPointF(50, -40) << QPointF(0, 0);
        QTest::newRow("zoomed, a little") << true << QPointF(50, -40) << QPointF(50, -40);
        // Each side stops when the picture's edge reaches the view's centre (400, 300). The right
        // edge gets there at x = 400 - 2000 = -1600, which is 1000 left of -600; the top edge at y
        // = 300, which is 500 below -200.
        QTest::newRow("zoomed, past the edge") << true << QPointF(-100000, 100000) << QPointF(-1000, 500);
    }

    void pan()
    {
        QFETCH(bool, zoomed);
        QFETCH(QPointF, delta);
        QFETCH(QPointF, moved);

        CompareViewport &viewport = make(QSizeF(800, 600), QSizeF(2000, 1000));
        if (zoomed)
            viewport.showActualSize(); // 2000x1000 at (-600, -200)
        const QPointF before = viewport.offset();
        viewport.panBy(delta);
        QVERIFY(samePoint(viewport.offset() - before, moved));
        QVERIFY(coversCentre(viewport));
    }

    // A fitted picture follows the view's size; a zoomed one keeps what is at the centre.
    void resize()
    {
        CompareViewport &viewport = make(QSizeF(800, 600), QSizeF(2000, 1000));
        viewport.setViewSize(QSizeF(1000, 1000));
        // Still fitted, so the scale is worked out anew: 1000/2000 = 0.5 gives 1000x500, 250 from
        // the top.
        QCOMPARE(viewport.imageRect(), QRectF(0, 250, 1000, 500));

        viewport.showActualSize();
        const QPointF centre = viewport.toImage(QPointF(500, 500));
        viewport.setViewSize(QSizeF(600, 400));
        // (300, 200) is the centre of the new view, as (500, 500) was of the old one; the same
        // image point must lie under both.
        QVERIFY(samePoint(viewport.toImage(QPointF(300, 200)), centre));
        QVERIFY(viewport.actualSize());
    }

    // A new picture is fitted; a new screen keeps 1:1 meaning one device pixel.
    void newPictureAndScreen()
    {
        CompareViewport &viewport = make(QSizeF(800, 600), QSizeF(2000, 1000));
        viewport.showActualSize();
        viewport.setImageSize(QSizeF(400, 1200));
        QVERIFY(viewport.fitted());
        // The 1:1 view of the previous picture is dropped: 600/1200 = 0.5 gives 200x600.
        QCOMPARE(viewport.imageRect(), QRectF(300, 0, 200, 600));

        viewport.setDevicePixelRatio(2);
        // At 2x, 1:1 is 0.5 units per image pixel, just the scale that fits this picture. So the
        // rectangle stays, and showing the actual size below gives the same 200x600.
        QCOMPARE(viewport.imageRect(), QRectF(300, 0, 200, 600));
        viewport.showActualSize();
        QCOMPARE(viewport.imageRect().size(), QSizeF(200, 600));
        QCOMPARE(viewport.zoom(), 1.0);
    }
};

QTEST_MAIN(TestCompareViewport)
#include "tst_compare_viewport.moc"
