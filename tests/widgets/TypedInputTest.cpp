// Typed input: the channel fields, the word entry with "New ", and the error box, with real key
// and mouse events into the real form.
#include "FormHarness.h"
#include "colormodel/Levels.h"

#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

// Feeds text to the channel fields and the word entry as a user would and checks the resulting
// color, the text left in the field, the Hex check box and the error boxes. A typical case calls
// StartWithRed() for a known color, then Enter(), then ExpectViews(); the word entry also needs a
// click on its button before its text is taken. Most cases compare the messages collected in
// h.boxes. The two real-box tests clear the error box handler instead, and there AnswerTheBox()
// must be armed before the step that opens the box.
const QString kMessage = QStringLiteral("Please Input Number!");

// Typed text reaches the field one character at a time, so each partial text is judged on its own;
// pasted text arrives as one change. The same string can therefore end differently, as "100" does
// in the channel field rows.
enum class Entry { Typed, Pasted };

} // namespace

// Lets Entry travel through a test data column and QFETCH. The macro has to stand at global scope,
// after the enum and before the first use as a column type.
Q_DECLARE_METATYPE(Entry)

class TypedInputTest : public QObject {
    Q_OBJECT

    FormHarness h;

    // Takes n from 1 to 4, matching the field column of the test data; 4 is the word entry.
    QLineEdit* Field(int n) const {
        QLineEdit* fields[] = {h.form->Edit1, h.form->Edit2, h.form->Edit3, h.form->Edit4};
        return fields[n - 1];
    }

    // Clicks into the field, selects all and deletes it, then types or pastes the text.
    void Enter(QLineEdit* field, const QString& text, Entry how) const {
        h.Click(h.Centre(field));
        QCOMPARE(QApplication::focusWidget(), field);
        // Emptying the field is an edit too. The "emptied field" row shows that it brings no box
        // and keeps the level, so the box counts come from the new text alone.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        if (how == Entry::Typed) {
            // QTest knows keys for ASCII only; other characters come as the text of a key event,
            // as an input method delivers them.
            for (const uint c : text.toUcs4()) {
                // The loop runs over code points, not UTF-16 units, so an emoji arrives as one
                // event and not as two halves.
                if (c < 128)
                    QTest::keyClick(field, static_cast<char>(c));
                else
                    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown,
                                        QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1),
                                        Qt::NoModifier);
            }
        } else {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        }
    }

    // Red starts at the given level, set with the scroll bar's keys so every view shows it.
    void StartWithRed(int red, bool hex) const {
        // One step too far and one back, so the bar moves even for red 0. For red 5, six presses
        // reach 6 and the last returns to 5. Red must stay below 31, as the extra step needs room
        // at the top.
        h.Key(Qt::Key_Right, red + 1);
        h.Key(Qt::Key_Left);
        // A click toggles, so this relies on Hex being off beforehand; the comparison below
        // catches it if not.
        if (hex)
            h.Click(h.Centre(h.form->CheckBox1));
        QCOMPARE(h.form->CheckBox1->isChecked(), hex);
        h.ExpectViews(red, 0, 0);
    }

    // What the real modal box showed, taken while it was up.
    struct BoxSeen {
        bool shown = false;
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        Qt::WindowModality modality = Qt::NonModal;
        // Stays at -1 when no box was seen, which would pass the limit in ExpectTheBox(), so shown
        // is checked first there.
        int offCentre = -1;
    };

    // Waits for the real modal box, notes what it shows and answers it with the key. It always
    // answers, so a box that looks wrong fails the test instead of blocking it.
    void AnswerTheBox(Qt::Key key, BoxSeen& seen) {
        // Returns at once. The step that opens the modal box does not return until the box is
        // closed, so the timer has to be running already and fires inside the box's own event
        // loop. The caller's seen is held by reference and must live until then.
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [timer, key, &seen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Until the box is up, each tick leaves the timer running and the next one looks
            // again.
            if (!box || !box->isVisible())
                return;
            // Stopped before the key is sent, so the box is answered once. The timer is deleted
            // later because this code runs from its own signal.
            timer->stop();
            timer->deleteLater();
            seen.shown = true;
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            // The ampersand marks a button's shortcut letter and is not part of the visible text.
            for (const QAbstractButton* button : box->buttons())
                seen.buttons << button->text().remove(QLatin1Char('&'));
            seen.modality = box->windowModality();
            seen.offCentre =
                (box->frameGeometry().center() - box->screen()->availableGeometry().center())
                    .manhattanLength();
            // Sent last, since the key closes the box and everything about it must be noted by
            // then.
            QTest::keyClick(box, key);
        });
        timer->start(10);
    }

    static void ExpectTheBox(const BoxSeen& seen) {
        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("Error"));
        QCOMPARE(seen.text, kMessage);
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(seen.modality, Qt::ApplicationModal);
        // The distance is the sum of both directions, so a frame centre one pixel off each way, as
        // rounding can give, still passes.
        QVERIFY2(seen.offCentre <= 2, qPrintable(QString::number(seen.offCentre)));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

private slots:
    void init() { h.Start(); }
    void cleanup() { h.Stop(); }

    void channelField_data() {
        QTest::addColumn<bool>("hex");
        QTest::addColumn<int>("field");
        QTest::addColumn<Entry>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("startRed");
        QTest::addColumn<int>("level");     // the field's level afterwards
        QTest::addColumn<QString>("shown"); // the field's text afterwards
        QTest::addColumn<int>("boxes");

        // The parameter types turn each argument into exactly the type of its column, which the
        // stream operator into a row requires.
        const auto add = [](const char* name, bool hex, int field, Entry how, const QString& text,
                            int startRed, int level, const QString& shown, int boxes) {
            QTest::newRow(name) << hex << field << how << text << startRed << level << shown
                                << boxes;
        };
        const Entry T = Entry::Typed;
        const Entry P = Entry::Pasted;
        const auto S = [](const char* s) { return QString::fromUtf8(s); };
        // Decimal: one or two characters are taken.
        add("7", false, 1, T, S("7"), 0, 7, S("7"), 0);
        // The "0" is taken first as level 0; "07" is then read as 7 and the text rewritten.
        add("07 rewritten as 7", false, 1, T, S("07"), 0, 7, S("7"), 0);
        add("green 25", false, 2, T, S("25"), 0, 25, S("25"), 0);
        add("blue 31", false, 3, P, S("31"), 0, 31, S("31"), 0);
        add("100 pasted is ignored", false, 1, P, S("100"), 5, 5, S("100"), 0);
        // "1" and "10" are taken in turn. "100" is too long and ignored, so the level stays 10
        // while the text keeps all three characters.
        add("100 typed keeps its 10", false, 1, T, S("100"), 5, 10, S("100"), 0);
        add("emptied field", false, 1, T, S(""), 5, 5, S(""), 0);
        add("letter in the emptied field", false, 1, T, S("a"), 5, 5, S("a"), 1);
        add("ab pasted", false, 1, P, S("ab"), 5, 5, S("ab"), 1);
        add("ab typed: a box per keystroke", false, 1, T, S("ab"), 5, 5, S("ab"), 2);
        // A number outside 0 to 31 is ignored without a box; a box is for text that is no number.
        // Typed, the "-" stands alone for one keystroke and so brings one.
        add("-1 pasted", false, 1, P, S("-1"), 5, 5, S("-1"), 0);
        add("-1 typed: the lone sign is no number", false, 1, T, S("-1"), 5, 5, S("-1"), 1);
        add("32 pasted", false, 1, P, S("32"), 5, 5, S("32"), 0);
        // A leading space is accepted and dropped from the text, whereas a trailing one, in the
        // next row, makes it no number.
        add("space 5", false, 1, P, S(" 5"), 0, 5, S("5"), 0);
        add("5 space", false, 1, P, S("5 "), 0, 0, S("5 "), 1);
        add("+7", false, 1, P, S("+7"), 0, 7, S("7"), 0);
        // Three characters are too many in decimal mode, so the level stays 0. The shorter $F in
        // the next row is read as hex and shown as 15.
        add("$1F in decimal mode is still hex", false, 1, P, S("$1F"), 0, 0, S("$1F"), 0);
        add("$F in decimal mode", false, 1, P, S("$F"), 0, 15, S("15"), 0);
        add("too long is cut to three", false, 1, P, S("12345"), 5, 5, S("123"), 0);
        add("e-acute", false, 1, T, S("\u00e9"), 5, 5, S("\u00e9"), 1);
        add("full-width digit", false, 1, P, S("\uff15"), 5, 5, S("\uff15"), 1);
        add("one emoji is one character", false, 1, P, S("\U0001F600"), 5, 5, S("\U0001F600"), 1);
        // Hex: two or three characters are taken.
        add("hex $1F", true, 1, T, S("$1F"), 0, 31, S("$1F"), 0);
        add("hex $1f", true, 1, T, S("$1f"), 0, 31, S("$1F"), 0);
        add("hex $20 pasted", true, 1, P, S("$20"), 5, 5, S("$20"), 0);
        // "$2" is taken as level 2; "$20" is 32, above the range, and leaves it there.
        add("hex $20 typed keeps its $2", true, 1, T, S("$20"), 5, 2, S("$20"), 0);
        add("hex lone $", true, 1, T, S("$"), 5, 5, S("$"), 0);
        add("hex lone digit", true, 1, T, S("7"), 5, 5, S("7"), 0);
        add("hex 15 is decimal, shown as $F", true, 1, T, S("15"), 0, 15, S("$F"), 0);
        // The lone "1" is too short to be looked at, so the box comes with the second character.
        add("hex 1F", true, 1, T, S("1F"), 5, 5, S("1F"), 1);
        add("hex single letter", true, 1, T, S("g"), 5, 5, S("g"), 0);
        // This row proves that characters are counted, not UTF-16 units: counted as two, the emoji
        // would be long enough to be read and would bring a box.
        add("hex one emoji", true, 1, P, S("\U0001F600"), 5, 5, S("\U0001F600"), 0);
        add("hex blue $A", true, 3, T, S("$A"), 0, 10, S("$A"), 0);
    }

    void channelField() {
        QFETCH(bool, hex);
        QFETCH(int, field);
        QFETCH(Entry, how);
        QFETCH(QString, text);
        QFETCH(int, startRed);
        QFETCH(int, level);
        QFETCH(QString, shown);
        QFETCH(int, boxes);

        StartWithRed(startRed, hex);
        QLineEdit* edit = Field(field);
        Enter(edit, text, how);

        QCOMPARE(edit->text(), shown);
        // Compares the number of boxes and the text of each one at once.
        QCOMPARE(h.boxes, QStringList(QList<QString>(boxes, kMessage)));
        const int red = field == 1 ? level : startRed;
        // The edited field is named because its text need not match its level: "ab" stays in place
        // while red is still 5. Its text was compared with shown above.
        h.ExpectViews(red, field == 2 ? level : 0, field == 3 ? level : 0, edit);
        QCOMPARE(h.form->CheckBox1->isChecked(), hex);
        // Every pass that was entered must have been left again, also after the field's text was
        // rewritten.
        QCOMPARE(ChangeColorPasses().depth, 0);
        QVERIFY(ChangeColorPasses().deepest <= 1 + 6);
    }

    // The word column counts in the rows with taken set; in the others the color must stay at the
    // starting red 9.
    void wordEntry_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("startHex");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("word");
        QTest::addColumn<bool>("hexAfter");
        QTest::addColumn<int>("boxes");

        QTest::newRow("$7FFF checks Hex") << "$7FFF" << false << true << 32767 << true << 0;
        QTest::newRow("32767 unchecks Hex") << "32767" << true << true << 32767 << false << 0;
        QTest::newRow("1024 is blue 1") << "1024" << false << true << 1024 << false << 0;
        QTest::newRow("$401f") << "$401f" << false << true << 16415 << true << 0;
        QTest::newRow("0") << "0" << true << true << 0 << false << 0;
        QTest::newRow("32768") << "32768" << false << false << 0 << false << 0;
        QTest::newRow("$8000") << "$8000" << false << false << 0 << false << 0;
        // Out of range, so nothing happens: no box, and Hex stays checked although the text has no
        // "$".
        QTest::newRow("-1") << "-1" << true << false << 0 << true << 0;
        // Unlike an emptied channel field, an empty word entry brings a box, because the click
        // asks for it to be read.
        QTest::newRow("empty") << "" << false << false << 0 << false << 1;
        QTest::newRow("1F") << "1F" << false << false << 0 << false << 1;
        QTest::newRow("12 space") << "12 " << false << false << 0 << false << 1;
        QTest::newRow("space 5 unchecks Hex") << " 5" << true << true << 5 << false << 0;
        // The number is still read as hex, 31, yet Hex goes off because the text starts with a
        // space and not with "$".
        QTest::newRow("space $5 unchecks Hex") << " $1F" << true << true << 31 << false << 0;
        QTest::newRow("cut to five characters") << "123456" << false << true << 12345 << false << 0;
        QTest::newRow("non-ASCII")
            << QString::fromUtf8("1\u00e9") << false << false << 0 << false << 1;
    }

    void wordEntry() {
        QFETCH(QString, text);
        QFETCH(bool, startHex);
        QFETCH(bool, taken);
        QFETCH(int, word);
        QFETCH(bool, hexAfter);
        QFETCH(int, boxes);

        // Start from a color of our own so that a change, or none, shows.
        StartWithRed(9, startHex);
        Enter(h.form->Edit4, text, Entry::Typed);
        // Read back before the click, since the field may have cut the input: "123456" leaves
        // "12345".
        const QString typed = h.form->Edit4->text();
        h.Click(h.Centre(h.form->Button2));

        QCOMPARE(h.boxes, QStringList(QList<QString>(boxes, kMessage)));
        QCOMPARE(h.form->CheckBox1->isChecked(), hexAfter);
        if (taken) {
            const Levels l = SplitWord(word);
            h.ExpectViews(l.red, l.green, l.blue);
        } else {
            h.ExpectViews(9, 0, 0);
        }
        // The word entry keeps what the user typed.
        QCOMPARE(h.form->Edit4->text(), typed);
        QVERIFY(ChangeColorPasses().deepest <= 1 + 6);
    }

    void spaceAndEnterOnTheButtonClickIt() {
        StartWithRed(0, false);
        Enter(h.form->Edit4, QStringLiteral("33"), Entry::Typed);
        // Enter in an edit does nothing: there is no default button.
        h.Key(Qt::Key_Return);
        h.ExpectViews(0, 0, 0);
        h.Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), h.form->Button2);
        h.Key(Qt::Key_Space);
        // 33 is 1 + 1 * 32, so red and green both become 1, which the untouched black could not
        // show.
        h.ExpectViews(1, 1, 0);
        Enter(h.form->Edit4, QStringLiteral("5"), Entry::Typed);
        h.Key(Qt::Key_Tab);
        h.Key(Qt::Key_Return);
        h.ExpectViews(5, 0, 0);
    }

    void realBoxClosesWithEnterAndLeavesTheColor() {
        // With the handler emptied, the error opens the real modal box.
        SetErrorBoxHandler({});
        StartWithRed(6, false);
        BoxSeen seen;
        // Armed before the typing, because the keystroke "x" itself opens the box.
        AnswerTheBox(Qt::Key_Return, seen);
        Enter(h.form->Edit1, QStringLiteral("x"), Entry::Typed);
        ExpectTheBox(seen);
        h.ExpectViews(6, 0, 0, h.form->Edit1);
        QCOMPARE(h.form->Edit1->text(), QStringLiteral("x"));
    }

    void realBoxClosesWithEscapeFromTheWordEntry() {
        SetErrorBoxHandler({});
        StartWithRed(6, false);
        Enter(h.form->Edit4, QStringLiteral("zz"), Entry::Typed);
        BoxSeen seen;
        // The letters could be typed before this, as the word entry is not read until the button
        // is clicked.
        AnswerTheBox(Qt::Key_Escape, seen);
        h.Click(h.Centre(h.form->Button2));
        ExpectTheBox(seen);
        h.ExpectViews(6, 0, 0);
    }
};

QTEST_MAIN(TypedInputTest)
#include "TypedInputTest.moc"
