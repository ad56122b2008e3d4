// Under QT_SCALE_FACTOR the window scales as a whole, its layout stays 178 x 401 client pixels,
// and the pointer picks exactly the color the screen shows under it. Run at 2 and at 1.5.
#include "FormHarness.h"
#include "colormodel/Levels.h"
#include "colormodel/PaletteField.h"
#include "palette/formats/FileFormats.h"
#include "palettes/PaletteWindow.h"
#include "palettes/PaletteWindows.h"
#include "toolkit/controls/SlotGrid.h"
#include "toolkit/surface/ColorRef.h"

#include <QBackingStore>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

#include <fstream>

class ScalingTest : public QObject {
    Q_OBJECT

    FormHarness h;
    qreal scale = 1;

    // The pointer at a screen (device) pixel: Qt hands the form that position divided by the
    // scale, fractional where the scale is.
    void PointAtDevicePixel(int dx, int dy) const {
        const QPointF local(dx / scale, dy / scale);
        QMouseEvent move(QEvent::MouseMove, local, h.form->mapToGlobal(local), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(h.form.get(), &move);
    }

private slots:
    void initTestCase() { scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(); }
    void init() { h.Start(); }
    void cleanup() { h.Stop(); }

    void windowScalesAsAWhole() {
        QVERIFY(scale > 1);
        QCOMPARE(h.form->devicePixelRatioF(), scale);
        QCOMPARE(h.form->size(), QSize(178, 401));
        QCOMPARE(h.form->StatusBar1->geometry(), QRect(0, 382, 178, 19));
        const QImage shot = h.form->grab().toImage();
        QCOMPARE(shot.width(), qRound(178 * scale));
        QCOMPARE(shot.height(), qRound(401 * scale));
        // The field's first row, column 32, scaled: red 31, blue 1.
        QCOMPARE(FromQRgb(shot.pixel(qCeil(32 * scale), qCeil(130 * scale))),
                 DisplayColor(31, 0, 1));
    }

    void pickReadsTheColorOnScreenUnderThePointer() {
        const QImage shot = h.form->grab().toImage();
        int checked = 0;
        for (int dy = qCeil(130 * scale); dy < qFloor(382 * scale); dy += 7)
            for (int dx = qCeil(1 * scale); dx < qFloor(128 * scale); ++dx) {
                PointAtDevicePixel(dx, dy);
                const Levels shown = LevelsFromPixel(FromQRgb(shot.pixel(dx, dy)));
                QVERIFY2(RedLevel == shown.red && GreenLevel == shown.green &&
                             BlueLevel == shown.blue,
                         qPrintable(QStringLiteral("device pixel (%1, %2)").arg(dx).arg(dy)));
                ++checked;
            }
        QVERIFY(checked > 1000);
        // And what is shown there is the field itself.
        const Levels l = PaletteLevels(100, 170);
        PointAtDevicePixel(qCeil(100 * scale), qCeil(300 * scale));
        QCOMPARE(RedLevel, l.red);
        QCOMPARE(GreenLevel, l.green);
        QCOMPARE(BlueLevel, l.blue);
    }

    // At a whole scale, a linked slot on its own: rings of `line` device pixels of black, white,
    // black and white, from its edge inwards, and inside them the slot's color, each level times 8.
    void VerifyRing(const QImage& shot, const PaletteWindow& window, int slot) const {
        const int line = qRound(scale);
        const QPoint grid = window.Grid().mapTo(&window, QPoint(0, 0)) * line;
        const QRect swatch =
            window.Grid().SlotDeviceRect(slot).translated(grid).adjusted(line, line, 0, 0);
        const Levels l = SplitWord(window.Slots().words[static_cast<std::size_t>(slot)]);
        const QRgb inside = qRgb(l.red * 8, l.green * 8, l.blue * 8);
        for (int y = swatch.top(); y <= swatch.bottom(); ++y)
            for (int x = swatch.left(); x <= swatch.right(); ++x) {
                const int depth = std::min(
                    {x - swatch.left(), swatch.right() - x, y - swatch.top(), swatch.bottom() - y});
                const QRgb want = depth >= 4 * line       ? inside
                                  : depth / line % 2 == 0 ? qRgb(0, 0, 0)
                                                          : qRgb(255, 255, 255);
                QVERIFY2(shot.pixel(x, y) == want,
                         qPrintable(QStringLiteral("slot %1 at device (%2, %3): %4, not %5")
                                        .arg(slot)
                                        .arg(x)
                                        .arg(y)
                                        .arg(shot.pixel(x, y), 0, 16)
                                        .arg(want, 0, 16)));
            }
    }

    // What a linked slot's step leaves on the screen, where only that slot repaints, is what a
    // paint of the whole grid draws: at a fractional scale a slot's edges fall inside device
    // pixels its neighbours share. The slot is linked beside the current slot, under the current
    // slot's ring, inside a selection's band and at a sub-palette's first slot with its checks.
    // The window's backing store holds the pixels as the repaints left them.
    void linkedStepsRepaintAsTheWholeGridPaints() {
        QTemporaryDir dir;
        Palette palette;
        for (int k = 0; k < 48; ++k)
            palette.words.push_back(static_cast<std::uint16_t>((k * 4111 + 1234) % 32768));
        const std::string path = dir.filePath(QStringLiteral("grid.pal")).toStdString();
        std::ofstream(path, std::ios::binary) << WritePalette(palette);
        PaletteWindows palettes(*h.form);
        QVERIFY(palettes.OpenFile(QString::fromStdString(path)).isEmpty());
        PaletteWindow& window = *palettes.All().back();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto shown = [&] {
            QCoreApplication::processEvents();
            const auto* pixels = dynamic_cast<const QImage*>(window.backingStore()->paintDevice());
            return pixels ? pixels->copy() : QImage();
        };

        struct Case {
            int linked;
            int current;
            std::optional<SlotRange> selection;
        };
        for (const Case c : {Case{17, 18, {}}, Case{20, 20, {}}, Case{22, 23, SlotRange{21, 24}},
                             Case{32, 5, {}}}) {
            window.Grid().Select(c.current, c.selection);
            window.Link(c.linked);
            QImage before = shown();
            QVERIFY(before.width() >= qFloor(window.width() * scale));
            for (int step = 0; step < 4; ++step) {
                h.form->SetColor({(step * 9 + 3) % 32, (step * 5 + 20) % 32, step * 7 % 32},
                                 ColorPort::Hex::Keep);
                const QImage partial = shown();
                QVERIFY2(partial != before, "the linked slot's step changed nothing on the screen");
                window.Grid().repaint();
                const QImage whole = shown();
                QVERIFY2(partial == whole,
                         qPrintable(QStringLiteral("slot %1, step %2").arg(c.linked).arg(step)));
                if (scale == qRound(scale) && c.current != c.linked && c.linked % 16 != 0 &&
                    !c.selection)
                    VerifyRing(whole, window, c.linked);
                before = whole;
            }
        }
    }
};

QTEST_MAIN(ScalingTest)
#include "ScalingTest.moc"
