// The main window, its start state and its level controls, driven with real input events.
#include "FormHarness.h"
#include "colormodel/TextForms.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QStyleOptionSlider>

class WindowTest : public QObject {
    Q_OBJECT

    FormHarness h;

private slots:
    void init() { h.Start(); }
    void cleanup() { h.Stop(); }

    void startState() {
        TForm1& f = *h.form;
        QCOMPARE(f.windowTitle(), QStringLiteral("QXV Korvena"));
        QCOMPARE(f.size(), QSize(178, 401));
        QCOMPARE(f.minimumSize(), QSize(178, 401));
        QCOMPARE(f.maximumSize(), QSize(178, 401));
        QCOMPARE(f.pos(), QPoint(353, 108));
        const Qt::WindowFlags flags = f.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

        // Nothing has run ChangeColor yet: the swatch is still white, not black.
        QCOMPARE(ChangeColorPasses().calls, 0);
        QCOMPARE(h.SwatchColor(), QColor(Qt::white));
        QCOMPARE(h.SwatchOnScreen(), QColor(Qt::white));
        QCOMPARE(h.Word(), QStringLiteral("0"));
        for (const QLineEdit* edit :
             std::initializer_list<const QLineEdit*>{f.Edit1, f.Edit2, f.Edit3, f.Edit4})
            QCOMPARE(edit->text(), QStringLiteral("0"));
        QCOMPARE(f.StatusBar1->currentMessage(), QStringLiteral("Flexible Color"));
        QVERIFY(!f.CheckBox1->isChecked());
        QVERIFY(!ColorFixed);
        QVERIFY(!f.Memo1->isEnabled());
        QCOMPARE(QApplication::focusWidget(), f.ScrollBar1);
        for (const QScrollBar* bar : {f.ScrollBar1, f.ScrollBar2, f.ScrollBar3}) {
            QCOMPARE(bar->minimum(), 0);
            QCOMPARE(bar->maximum(), 31);
            QCOMPARE(bar->value(), 0);
        }
        for (const UpDown* upDown : {f.UpDown1, f.UpDown2, f.UpDown3}) {
            QCOMPARE(upDown->minimum(), 0);
            QCOMPARE(upDown->maximum(), 31);
            QCOMPARE(upDown->position(), 0);
        }
        QCOMPARE(f.Edit1->maxLength(), 3);
        QCOMPARE(f.Edit4->maxLength(), 5);
    }

    void layoutAndLooks() {
        TForm1& f = *h.form;
        struct Place {
            QWidget* control;
            QRect rect;
        };
        const Place places[] = {{f.Memo1, {8, 8, 65, 25}},        {f.Edit4, {80, 8, 42, 24}},
                                {f.Button2, {130, 8, 44, 25}},    {f.ScrollBar1, {8, 40, 65, 13}},
                                {f.ScrollBar2, {8, 64, 65, 13}},  {f.ScrollBar3, {8, 88, 65, 13}},
                                {f.Label1, {80, 40, 42, 16}},     {f.Label2, {80, 64, 42, 16}},
                                {f.Label3, {80, 88, 42, 16}},     {f.Edit1, {130, 32, 33, 24}},
                                {f.Edit2, {130, 56, 33, 24}},     {f.Edit3, {130, 80, 33, 24}},
                                {f.UpDown1, {160, 32, 13, 23}},   {f.UpDown2, {160, 56, 13, 23}},
                                {f.UpDown3, {160, 80, 13, 23}},   {f.CheckBox1, {8, 112, 49, 17}},
                                {f.StatusBar1, {0, 382, 178, 19}}};
        for (const Place& p : places)
            QCOMPARE(p.control->geometry(), p.rect);

        const QImage shot = f.grab().toImage();
        // Labels filled with their colors; the rest of the top of the window is black.
        QCOMPARE(shot.pixelColor(f.Label1->geometry().bottomRight() - QPoint(1, 1)),
                 QColor(Qt::red));
        QCOMPARE(shot.pixelColor(f.Label2->geometry().bottomRight() - QPoint(1, 1)),
                 QColor(0, 255, 0));
        QCOMPARE(shot.pixelColor(f.Label3->geometry().bottomRight() - QPoint(1, 1)),
                 QColor(Qt::blue));
        QCOMPARE(shot.pixelColor(100, 120), QColor(Qt::black));
        QCOMPARE(shot.pixelColor(160, 200), QColor(Qt::black));
        // The check box sits on the black background.
        QCOMPARE(shot.pixelColor(f.CheckBox1->geometry().bottomRight() - QPoint(1, 1)),
                 QColor(Qt::black));
        QCOMPARE(f.CheckBox1->palette().color(QPalette::WindowText), QColor(192, 192, 192));
        for (const QLineEdit* edit :
             std::initializer_list<const QLineEdit*>{f.Edit1, f.Edit2, f.Edit3, f.Edit4}) {
            QCOMPARE(edit->palette().color(QPalette::Base), QColor(Qt::black));
            QCOMPARE(edit->palette().color(QPalette::Text), QColor(192, 192, 192));
            QCOMPARE(shot.pixelColor(edit->geometry().topLeft() + QPoint(20, 18)),
                     QColor(Qt::black));
        }
        // The status bar is not transparent: the form's black does not show through it.
        QVERIFY(shot.pixelColor(60, 398).lightness() > 200);
        QVERIFY(f.StatusBar1->isSizeGripEnabled());
        QCOMPARE(f.Label1->text(), QStringLiteral("   Red"));
        QCOMPARE(f.Label2->text(), QStringLiteral(" Green"));
        QCOMPARE(f.Label3->text(), QStringLiteral("   Blue"));
        QCOMPARE(f.Button2->text(), QStringLiteral("New "));
    }

    void draggingTheThumbPassesEveryLevel() {
        // A drag a pixel at a time must pass every level: a thumb with less travel than the
        // bar has steps skips some.
        QScrollBar* bar = h.form->ScrollBar1;
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.subControls = QStyle::SC_All;
        const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                         QStyle::SC_ScrollBarSlider, bar);
        QVERIFY2(thumb.width() >= 4, qPrintable(QString::number(thumb.width())));
        QList<int> passed{0};
        QObject::connect(bar, &QScrollBar::valueChanged, [&passed](int v) { passed << v; });
        const QPoint grip = bar->geometry().topLeft() + thumb.center();
        QTest::mousePress(h.Window(), Qt::LeftButton, {}, grip);
        for (int dx = 1; dx <= 35; ++dx)
            QTest::mouseMove(h.Window(), grip + QPoint(dx, 0));
        for (int dx = 34; dx >= 0; --dx)
            QTest::mouseMove(h.Window(), grip + QPoint(dx, 0));
        QTest::mouseRelease(h.Window(), Qt::LeftButton, {}, grip);
        QList<int> expected;
        for (int v = 0; v <= 31; ++v)
            expected << v;
        for (int v = 30; v >= 0; --v)
            expected << v;
        QCOMPARE(passed, expected);
    }

    void captionsFitTheirControls() {
        TForm1& f = *h.form;
        QCOMPARE(f.font().pixelSize(), 13);
        QCOMPARE(f.Button2->font().pixelSize(), 8);
        QCOMPARE(QFontInfo(f.font()).pixelSize(), 13);
        for (const QLabel* label : {f.Label1, f.Label2, f.Label3}) {
            const int width = QFontMetrics(label->font()).horizontalAdvance(label->text());
            QVERIFY2(width <= label->width(),
                     qPrintable(QStringLiteral("%1 needs %2 px in font %3")
                                    .arg(label->text())
                                    .arg(width)
                                    .arg(QFontInfo(label->font()).family())));
        }
        const QFontMetrics button(f.Button2->font());
        QVERIFY(button.horizontalAdvance(f.Button2->text()) + 8 <= f.Button2->width());
        const QFontMetrics box(f.CheckBox1->font());
        QVERIFY(box.horizontalAdvance(f.CheckBox1->text()) + 20 <= f.CheckBox1->width());
    }

    void scrollBarSetsItsLevelAndEveryView() {
        TForm1& f = *h.form;
        h.Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.ScrollBar2);
        h.Key(Qt::Key_Right, 20);
        h.ExpectViews(0, 20, 0);
        QCOMPARE(h.Word(), QStringLiteral("640"));
        QCOMPARE(h.SwatchColor(), QColor(0, 160, 0));
        QCOMPARE(h.SwatchOnScreen(), QColor(0, 160, 0));

        // A click in the trough steps by one level too, with the middle button as well: it
        // never jumps to the pointer.
        h.Click(h.At(f.ScrollBar3, 50, 6));
        h.ExpectViews(0, 20, 1);
        h.Click(h.At(f.ScrollBar3, 50, 6), Qt::MiddleButton);
        h.ExpectViews(0, 20, 2);
    }

    void arrowKeysHomeAndEndMoveRedAtStart() {
        h.Key(Qt::Key_Right);
        h.ExpectViews(1, 0, 0);
        h.Key(Qt::Key_Right, 3);
        h.Key(Qt::Key_Left);
        h.ExpectViews(3, 0, 0);
        h.Key(Qt::Key_End);
        h.ExpectViews(31, 0, 0);
        h.Key(Qt::Key_Right);
        h.ExpectViews(31, 0, 0);
        h.Key(Qt::Key_Home);
        h.ExpectViews(0, 0, 0);
    }

    void fullLevelsShow248NotWhite() {
        h.Key(Qt::Key_End);
        h.Key(Qt::Key_Tab);
        h.Key(Qt::Key_End);
        h.Key(Qt::Key_Tab);
        h.Key(Qt::Key_End);
        h.ExpectViews(31, 31, 31);
        QCOMPARE(h.SwatchColor(), QColor(248, 248, 248));
        QCOMPARE(h.SwatchOnScreen(), QColor(248, 248, 248));
        QCOMPARE(h.Word(), QStringLiteral("32767"));
    }

    void hexShowsEveryTextInTheOtherForm() {
        TForm1& f = *h.form;
        h.Key(Qt::Key_End);       // red 31
        h.Key(Qt::Key_Tab, 2);    // blue
        h.Key(Qt::Key_Right, 16); // blue 16
        h.ExpectViews(31, 0, 16);
        h.Click(h.Centre(f.CheckBox1));
        QVERIFY(f.CheckBox1->isChecked());
        QCOMPARE(f.Edit1->text(), QStringLiteral("$1F"));
        QCOMPARE(f.Edit2->text(), QStringLiteral("$0"));
        QCOMPARE(f.Edit3->text(), QStringLiteral("$10"));
        QCOMPARE(h.Word(), QStringLiteral("$401F"));
        h.ExpectViews(31, 0, 16);

        // The whole rectangle of the box takes the click, its last column too.
        h.Click(h.At(f.CheckBox1, 48, 16));
        QVERIFY(!f.CheckBox1->isChecked());
        QCOMPARE(f.Edit1->text(), QStringLiteral("31"));
        QCOMPARE(f.Edit2->text(), QStringLiteral("0"));
        QCOMPARE(f.Edit3->text(), QStringLiteral("16"));
        QCOMPARE(h.Word(), QStringLiteral("16415"));
    }

    void upDownStepsOnlyWithinRangeAndOnlyForUserPresses() {
        TForm1& f = *h.form;
        QSignalSpy clicks(f.UpDown1, &UpDown::clicked);
        const QPoint upper = h.At(f.UpDown1, 6, 4);
        const QPoint lower = h.At(f.UpDown1, 6, 19);

        h.Click(upper);
        h.ExpectViews(1, 0, 0);
        h.Click(upper);
        h.ExpectViews(2, 0, 0);
        QCOMPARE(clicks.count(), 2);
        h.Click(lower);
        h.Click(lower);
        h.ExpectViews(0, 0, 0);
        QCOMPARE(clicks.count(), 4);

        // At the bottom the press would leave the range: nothing changes, nothing runs.
        int callsBefore = ChangeColorPasses().calls;
        h.Click(lower);
        QCOMPARE(clicks.count(), 4);
        QCOMPARE(ChangeColorPasses().calls, callsBefore);

        // Setting the position from code (here through the scroll bar) raises no click.
        h.Key(Qt::Key_End);
        QCOMPARE(f.UpDown1->position(), 31);
        QCOMPARE(clicks.count(), 4);
        callsBefore = ChangeColorPasses().calls;
        h.Click(upper);
        QCOMPARE(clicks.count(), 4);
        QCOMPARE(ChangeColorPasses().calls, callsBefore);
        h.ExpectViews(31, 0, 0);

        // The other two channels have their own.
        h.Click(h.At(f.UpDown2, 6, 4));
        h.Click(h.At(f.UpDown3, 6, 4));
        h.Click(h.At(f.UpDown3, 6, 4));
        h.ExpectViews(31, 1, 2);
    }

    void upDownPositionIsSixteenBitSigned() {
        UpDown upDown;
        upDown.setMinimum(-40000);
        upDown.setMaximum(40000);
        QCOMPARE(upDown.minimum(), -32768);
        QCOMPARE(upDown.maximum(), 32767);
        upDown.setPosition(-5);
        QCOMPARE(upDown.position(), qint16(-5));
        QCOMPARE(upDown.focusPolicy(), Qt::NoFocus);
    }

    void tabCyclesTheControlsInOrder() {
        TForm1& f = *h.form;
        const QWidget* expected[] = {f.ScrollBar2, f.ScrollBar3, f.Edit1,   f.Edit2,     f.Edit3,
                                     f.CheckBox1,  f.Edit4,      f.Button2, f.ScrollBar1};
        for (const QWidget* next : expected) {
            h.Key(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // An edit entered with the keyboard selects its whole text.
        h.Key(Qt::Key_Tab, 3);
        QCOMPARE(QApplication::focusWidget(), f.Edit1);
        QCOMPARE(f.Edit1->selectedText(), QStringLiteral("0"));
    }

    // The swatch draws its word from the face's glyphs, without the text layout; it must look
    // exactly as the text layout draws it, for every word in both forms.
    void swatchDrawsEveryWordAsTheTextLayoutDoes() {
        Memo& memo = *h.form->Memo1;
        const QRect inside = memo.contentsRect();
        const QRect area = inside.adjusted(2, 1, -2, 0);
        QImage drawn(memo.size(), QImage::Format_RGB32);
        QImage layout(memo.size(), QImage::Format_RGB32);
        int differing = 0;
        QString first;
        for (const bool hex : {false, true}) {
            for (int word = 0; word < 32768; ++word) {
                const QString text = QString::fromStdString(WordText(word, hex));
                memo.setPlainText(text);
                memo.render(&drawn);
                layout.fill(Qt::black);
                QPainter painter(&layout);
                painter.setFont(memo.font());
                painter.fillRect(inside, memo.color());
                painter.setPen(memo.palette().color(QPalette::Text));
                painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
                painter.end();
                if (drawn.copy(inside) != layout.copy(inside) && differing++ == 0)
                    first = text;
            }
        }
        QVERIFY2(
            differing == 0,
            qPrintable(QStringLiteral("%1 words differ, the first %2").arg(differing).arg(first)));
    }

    // Without the focus, a channel field draws its level from the face's glyphs; it must look
    // exactly as a plain field of the same make draws it, for every level in both forms.
    void channelFieldsDrawEveryLevelAsAPlainFieldDoes() {
        for (QLineEdit* field : {h.form->Edit1, h.form->Edit2, h.form->Edit3}) {
            QLineEdit plain;
            plain.setStyle(field->style());
            plain.setFont(field->font());
            plain.setPalette(field->palette());
            plain.setTextMargins(field->textMargins());
            plain.setAlignment(field->alignment());
            plain.resize(field->size());
            // Where a control covers the field, neither draws.
            plain.setMask(field->mask());
            QImage drawn(field->size(), QImage::Format_RGB32);
            QImage reference(field->size(), QImage::Format_RGB32);
            for (const bool hex : {false, true}) {
                // The field's change handler writes its level back in the form Hex gives.
                h.form->CheckBox1->setChecked(hex);
                for (int level = 0; level < 32; ++level) {
                    const QString text = QString::fromStdString(LevelText(level, hex));
                    field->setText(text);
                    QCOMPARE(field->text(), text);
                    plain.setText(text);
                    QVERIFY(!field->hasFocus());
                    drawn.fill(Qt::magenta);
                    reference.fill(Qt::magenta);
                    field->render(&drawn);
                    plain.render(&reference);
                    QVERIFY2(drawn == reference,
                             qPrintable(field->objectName() + QStringLiteral(" shows ") + text +
                                        QStringLiteral(" otherwise than a plain field")));
                }
            }
        }
    }

    // A change of level repaints only what changed: where a thumb was and is, and the swatch,
    // the fields and the bars without the window under them. What the window shows must be what
    // a full repaint draws, after every change.
    void partialRepaintsLeaveNoTrace() {
        TForm1& f = *h.form;
        QScreen* screen = f.screen();
        const auto expectWhole = [&](const QString& after) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            const QImage shown =
                screen->grabWindow(f.winId()).toImage().convertToFormat(QImage::Format_RGB32);
            const QImage full = f.grab().toImage().convertToFormat(QImage::Format_RGB32);
            QVERIFY2(shown == full, qPrintable(after + QStringLiteral(" left a stale picture")));
        };
        for (QScrollBar* bar : {f.ScrollBar1, f.ScrollBar2, f.ScrollBar3}) {
            for (const int level : {1, 2, 5, 17, 30, 31, 29, 8, 0}) {
                bar->setValue(level);
                expectWhole(bar->objectName() + QStringLiteral(" at ") + QString::number(level));
            }
        }
        // Picks across the field change the swatch, the fields and the bars at once.
        QSet<QRgb> picked;
        for (int step = 0; step < 40; ++step) {
            const QPoint at(10 + step * 3, 140 + step * 5);
            QMouseEvent move(QEvent::MouseMove, at, f.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(&f, &move);
            expectWhole(QStringLiteral("a pick at %1, %2").arg(at.x()).arg(at.y()));
            picked.insert(h.SwatchColor().rgb());
        }
        QVERIFY2(picked.size() > 20, "the picks did not change the color");
    }

    void nestedPassesEnd() {
        TForm1& f = *h.form;
        // Every text and position changes at once: the deepest chain there is.
        h.Key(Qt::Key_End);
        h.Key(Qt::Key_Tab);
        h.Key(Qt::Key_End);
        h.Key(Qt::Key_Tab);
        h.Key(Qt::Key_End);
        ChangeColorPasses() = {};
        h.Click(h.Centre(f.CheckBox1));
        // Each of the three fields was rewritten, and each rewrite nested one pass deeper.
        QCOMPARE(ChangeColorPasses().deepest, 4);
        h.Click(h.Centre(f.CheckBox1));
        QVERIFY(ChangeColorPasses().deepest <= 1 + 6);
        QCOMPARE(ChangeColorPasses().depth, 0);
        h.ExpectViews(31, 31, 31);
    }
};

QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
