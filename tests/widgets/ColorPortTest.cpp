// The window's one way out: a listener hears the color once for each user action that set it,
// after all the nested passes, whatever the source, and never for the flexible field's hover.
#include "ColorTransfer.h"
#include "FormHarness.h"

#include <QClipboard>
#include <QMimeData>

class ColorPortTest : public QObject {
    Q_OBJECT

    FormHarness h;
    struct Heard {
        Levels color;
        bool hex;
    };
    QList<Heard> heard;
    int listener = 0;

    // What the listener heard since the last look, which must be exactly one color.
    void ExpectHeardOnce(Levels color, bool hex) {
        QCOMPARE(heard.size(), 1);
        QVERIFY(heard.first().color == color);
        QCOMPARE(heard.first().hex, hex);
        // The window had settled: every view shows the color heard.
        h.ExpectViews(color.red, color.green, color.blue);
        heard.clear();
    }

private slots:
    void init() {
        h.Start();
        heard.clear();
        listener = h.form->Listen([this](Levels color, bool hex) { heard << Heard{color, hex}; });
    }
    void cleanup() {
        h.form->Unlisten(listener);
        h.Stop();
    }

    void eachLevelControlIsHeardOncePerAction() {
        h.Key(Qt::Key_Right); // the red bar has the focus
        ExpectHeardOnce({1, 0, 0}, false);
        h.Key(Qt::Key_End);
        ExpectHeardOnce({31, 0, 0}, false);
        h.Click(FormHarness::At(h.form->UpDown2, 6, 4));
        ExpectHeardOnce({31, 1, 0}, false);
        h.Click(FormHarness::Centre(h.form->CheckBox1));
        ExpectHeardOnce({31, 1, 0}, true);
        // A channel field: each text taken is one action; text not taken is none.
        h.form->Edit3->setFocus();
        h.form->Edit3->selectAll();
        QTest::keyClicks(h.form->Edit3, QStringLiteral("$1"));
        ExpectHeardOnce({31, 1, 1}, true);
        QTest::keyClick(h.Window(), Qt::Key_Backspace);
        QVERIFY(heard.isEmpty());
    }

    void aWholeColorIsHeardOnceWithItsMode() {
        // "New " sets the levels and Hex, each with its nested passes: one action.
        h.form->Edit4->setText(QStringLiteral("$7C1F"));
        h.form->Button2->click();
        ExpectHeardOnce({31, 0, 31}, true);
        h.form->Edit4->setText(QStringLiteral("12 "));
        h.form->Button2->click();
        QVERIFY(heard.isEmpty());
        QCOMPARE(h.boxes.size(), 1);

        QGuiApplication::clipboard()->setText(QStringLiteral("992"));
        h.form->Transfer().Action(ColorTransfer::PasteColor)->trigger();
        ExpectHeardOnce({0, 31, 0}, false);
        QMimeData drop;
        drop.setColorData(QColor(8, 16, 24));
        h.form->Transfer().TakeMimeData(drop);
        ExpectHeardOnce({1, 2, 3}, false);
        // Out of range: ignored, and nothing heard.
        h.form->Transfer().TakeText(QStringLiteral("$8000"));
        QVERIFY(heard.isEmpty());
    }

    void theFieldIsHeardOnlyWhenAClickFixesIt() {
        QTest::mouseMove(h.Window(), QPoint(127, 130));
        QTest::mouseMove(h.Window(), QPoint(32, 130));
        QVERIFY(heard.isEmpty());
        h.ExpectViews(31, 0, 1);
        h.Click(QPoint(32, 130));
        ExpectHeardOnce({31, 0, 1}, false);
        // Freed again, the field is a preview once more.
        h.Click(QPoint(32, 130));
        QVERIFY(heard.isEmpty());
        QTest::mouseMove(h.Window(), QPoint(127, 130));
        QVERIFY(heard.isEmpty());
        h.ExpectViews(0, 0, 3);
    }

    void aListenerThatLeavesWhileHearingIsHeardNoMore() {
        int once = 0;
        int self = 0;
        self = h.form->Listen([&](Levels, bool) {
            ++once;
            h.form->Unlisten(self);
        });
        h.Key(Qt::Key_Right);
        h.Key(Qt::Key_Right);
        QCOMPARE(once, 1);
        QCOMPARE(heard.size(), 2);
    }
};

QTEST_MAIN(ColorPortTest)
#include "ColorPortTest.moc"
