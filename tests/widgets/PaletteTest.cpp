// The palette field: what is painted, what the pointer picks, and the freeze, with real mouse
// events delivered through the window.
#include "FormHarness.h"
#include "colormodel/PaletteField.h"
#include "toolkit/surface/ColorRef.h"

#include <QSignalSpy>

class PaletteTest : public QObject {
    Q_OBJECT

    FormHarness h;

    void Move(int x, int y) const { QTest::mouseMove(h.Window(), QPoint(x, y)); }
    QString Status() const { return h.form->StatusBar1->currentMessage(); }

private slots:
    void init() { h.Start(); }
    void cleanup() { h.Stop(); }

    void fieldIsPaintedFromTheWalk() {
        const PixelSurface& surface = h.form->Surface();
        const QImage shown = h.form->grab().toImage();
        for (int row = 0; row < 252; ++row)
            for (int column = 0; column < kPaletteColumns; ++column) {
                const Levels l = PaletteLevels(column, row);
                const std::uint32_t expected = DisplayColor(l.red, l.green, l.blue);
                QCOMPARE(surface.Pixel(column, row + 130), expected);
                QCOMPARE(FromQRgb(shown.pixel(column, row + 130)), expected);
            }
        // Beside the field and above it the window stays black.
        for (int y = 130; y < 382; y += 7)
            for (int x = 128; x < 178; x += 5)
                QCOMPARE(shown.pixel(x, y), qRgb(0, 0, 0));
    }

    void surfaceGivesBackEveryScreenColorItWasGiven() {
        QWidget owner;
        PixelSurface surface(owner, 32, 1024);
        for (int r = 0; r < 32; ++r)
            for (int g = 0; g < 32; ++g)
                for (int b = 0; b < 32; ++b)
                    surface.SetPixel(r, g * 32 + b, DisplayColor(r, g, b));
        for (int r = 0; r < 32; ++r)
            for (int g = 0; g < 32; ++g)
                for (int b = 0; b < 32; ++b) {
                    const std::uint32_t pixel = surface.Pixel(r, g * 32 + b);
                    QCOMPARE(pixel, DisplayColor(r, g, b));
                    QVERIFY(LevelsFromPixel(pixel) == (Levels{r, g, b}));
                }
        // A write outside the surface is dropped, not a fault.
        surface.SetPixel(32, 0, 0);
        surface.SetPixel(-1, -1, 0);
        QCOMPARE(surface.Pixel(32, 0), PixelSurface::kNoPixel);
    }

    void surfaceAnswersNoPixelWhereItCannotBeRead() {
        const PixelSurface& surface = h.form->Surface();
        QCOMPARE(surface.Pixel(50, 382), PixelSurface::kNoPixel); // under the status bar
        QCOMPARE(surface.Pixel(20, 20), PixelSurface::kNoPixel);  // under the swatch
        QCOMPARE(surface.Pixel(-1, 200), PixelSurface::kNoPixel);
        QCOMPARE(surface.Pixel(178, 200), PixelSurface::kNoPixel);
        QCOMPARE(surface.Pixel(50, 401), PixelSurface::kNoPixel);
        QCOMPARE(surface.Pixel(150, 200), 0u);
    }

    void pointerPicksTheColorUnderIt() {
        Move(0, 200); // column 0 is painted but outside the pick area
        QCOMPARE(ChangeColorPasses().calls, 0);
        Move(128, 200);
        Move(64, 129);
        QCOMPARE(ChangeColorPasses().calls, 0);

        Move(127, 130);
        h.ExpectViews(0, 0, 3);
        Move(32, 130);
        h.ExpectViews(31, 0, 1);
        QCOMPARE(h.Word(), QStringLiteral("1055"));
        QCOMPARE(h.SwatchOnScreen(), QColor(248, 0, 8));

        // Every point of the visible field picks the levels painted there.
        for (int y = 130; y < 382; y += 3)
            for (int x = 1; x <= 127; x += 9) {
                Move(x, y);
                const Levels l = PaletteLevels(x, y - 130);
                QVERIFY2(RedLevel == l.red && GreenLevel == l.green && BlueLevel == l.blue,
                         qPrintable(QStringLiteral("at (%1, %2)").arg(x).arg(y)));
            }
    }

    void anyButtonFreezesAndAnotherClickReleases() {
        // The pointer reaches the click point before the press, so that move picks the color
        // the click then holds.
        const Levels held = PaletteLevels(64, 70);
        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            h.Click({64, 200}, button);
            QCOMPARE(Status(), QStringLiteral("Fixed Color"));
            QVERIFY(ColorFixed);
            h.ExpectViews(held.red, held.green, held.blue);
            Move(127, 130);
            h.ExpectViews(held.red, held.green, held.blue); // frozen: the move picked nothing

            h.Click({10, 300}, button);
            QCOMPARE(Status(), QStringLiteral("Flexible Color"));
            QVERIFY(!ColorFixed);
            Move(127, 130);
            h.ExpectViews(0, 0, 3);
        }
    }

    void clicksOutsideThePickAreaChangeNothing() {
        for (const QPoint at :
             {QPoint(64, 129), QPoint(128, 200), QPoint(0, 200), QPoint(150, 390)})
            h.Click(at);
        // A press on the status bar is the status bar's, not the field's beneath it.
        h.Click({50, 384});
        QCOMPARE(Status(), QStringLiteral("Flexible Color"));
        QVERIFY(!ColorFixed);
        // Rows 382 to 385 are in the pick area, reached through the form while a press holds.
        QTest::mousePress(h.Window(), Qt::LeftButton, {}, {150, 200});
        QTest::mouseMove(h.Window(), {50, 385});
        QTest::mouseRelease(h.Window(), Qt::LeftButton, {}, {50, 385});
        QVERIFY(!ColorFixed);
    }

    void doubleClickTogglesTwice() {
        QSignalSpy changes(h.form->StatusBar1, &QStatusBar::messageChanged);
        QTest::mouseDClick(h.Window(), Qt::LeftButton, {}, {64, 200});
        QCOMPARE(changes.count(), 2);
        QCOMPARE(Status(), QStringLiteral("Flexible Color"));
        QVERIFY(!ColorFixed);
    }

    void levelControlsStillWorkWhileFrozen() {
        h.Click({32, 130});
        QVERIFY(ColorFixed);
        h.ExpectViews(31, 0, 1);
        h.Key(Qt::Key_Left, 5);
        h.ExpectViews(26, 0, 1);
        Move(127, 130);
        h.ExpectViews(26, 0, 1);
        QVERIFY(ColorFixed);
        QCOMPARE(Status(), QStringLiteral("Fixed Color"));
    }

    void dragOntoTheStatusBarKeepsTheLastColor() {
        // Pressed beside the field, the form holds the pointer while the button is down.
        QTest::mousePress(h.Window(), Qt::LeftButton, {}, {150, 200});
        QTest::mouseMove(h.Window(), {32, 130});
        h.ExpectViews(31, 0, 1);
        // Over the swatch, a control: outside the pick area, nothing happens.
        QTest::mouseMove(h.Window(), {20, 20});
        h.ExpectViews(31, 0, 1);
        QTest::mouseMove(h.Window(), {64, 300});
        const Levels last = PaletteLevels(64, 170);
        h.ExpectViews(last.red, last.green, last.blue);
        const int calls = ChangeColorPasses().calls;
        for (int y = 382; y <= 385; ++y)
            QTest::mouseMove(h.Window(), {64, y});
        h.ExpectViews(last.red, last.green, last.blue);
        QCOMPARE(ChangeColorPasses().calls, calls);
        QTest::mouseRelease(h.Window(), Qt::LeftButton, {}, {64, 385});
    }

    void moveOverAControlPicksNothing() {
        Move(32, 130);
        const int calls = ChangeColorPasses().calls;
        // The status bar covers pick-area rows; without a held press the form never hears of it.
        Move(50, 384);
        Move(20, 20);
        Move(140, 40);
        QCOMPARE(ChangeColorPasses().calls, calls);
        h.ExpectViews(31, 0, 1);
    }
};

QTEST_MAIN(PaletteTest)
#include "PaletteTest.moc"
