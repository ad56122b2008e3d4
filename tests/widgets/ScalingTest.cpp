// Under QT_SCALE_FACTOR the window scales as a whole, its layout stays 178 x 401 client pixels,
// and the pointer picks exactly the color the screen shows under it. Run at 2 and at 1.5.
#include "FormHarness.h"
#include "colormodel/Levels.h"
#include "colormodel/PaletteField.h"
#include "toolkit/surface/ColorRef.h"

#include <QMouseEvent>
#include <QtMath>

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
};

QTEST_MAIN(ScalingTest)
#include "ScalingTest.moc"
