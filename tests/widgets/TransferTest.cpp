// Colors in and out of the real window: the swatch menu's copy items, paste of every accepted
// form, the keyboard's way to the menu, and the window's clipboard shortcuts beside the text
// fields' own. What only the platform can show (the clipboard of another program, drag and drop,
// the screen pick) is tested under Xvfb in tests/x11/transfer-test.sh.
#include "ColorTransfer.h"
#include "FormHarness.h"
#include "platform/UriList.h"
#include "transfer/FieldPaste.h"
#include "transfer/PeerOutcome.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QSpinBox>
#include <QUrl>

// Drives the form's ColorTransfer with real clipboard contents, key presses and hand-built mime
// data, then checks what the form shows and which message boxes h.boxes recorded. Text enters
// through TakeText, mime data through TakeMimeData, and menu items and shortcuts go by way of the
// system clipboard. h.ExpectViews then compares the red, green and blue levels, each 0 to 31. A
// 15-bit word holds red in its lowest five bits, then green, then blue. One test leaves the form
// aside and checks LocalFiles and PeerDataOf directly.
class TransferTest : public QObject {
    Q_OBJECT

    FormHarness h;
    // As the program has it, every field's paste goes its way.
    FieldPaste fieldPaste;

    // Asks the current form on each call rather than keeping a reference, because h.Start() runs
    // again before every test and data row.
    ColorTransfer& T() const { return h.form->Transfer(); }

    // Opens the menu for real before reading it: popup() emits aboutToShow, so work tied to that
    // signal has run by then, and unlike exec() it returns at once.
    QStringList MenuTexts() const {
        QStringList texts;
        T().Menu().popup({0, 0});
        // The loop casts plain integers to Item, so the values from CopyShown to Pick must stay
        // contiguous.
        for (int i = ColorTransfer::CopyShown; i <= ColorTransfer::Pick; ++i)
            texts << T().Action(static_cast<ColorTransfer::Item>(i))->text();
        T().Menu().hide();
        return texts;
    }

private slots:
    // Qt Test calls init() before and cleanup() after each test function and each data row. The
    // tests count on h.boxes being empty when they begin.
    void init() { h.Start(); }
    void cleanup() { h.Stop(); }

    // Qt Test pairs this with the slot of the same name without _data and runs that slot once per
    // row.
    void copyItemsGiveEveryForm_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("copies");
        QTest::newRow("white, hex")
            << QStringLiteral("$7FFF")
            << QStringList{"$7FFF", "32767", "0x7FFF", "31, 31, 31", "#F8F8F8", "FF 7F"};
        // 16415 is 16 * 1024 + 0 * 32 + 31, so blue 16, green 0, red 31. The color forms show each
        // level times 8 (31 gives F8, 16 gives 80), and the last form gives the word's two bytes,
        // low byte first: 1F 40.
        QTest::newRow("decimal") << QStringLiteral("16415")
                                 << QStringList{"16415",     "$401F",   "0x401F",
                                                "31, 0, 16", "#F80080", "1F 40"};
    }
    void copyItemsGiveEveryForm() {
        QFETCH(QString, word);
        QFETCH(QStringList, copies);
        T().TakeText(word);
        // The index serves as both Item value and column position, so the copy items must hold the
        // values 0 to 5 in the order of the row's list.
        for (int i = 0; i < copies.size(); ++i) {
            // Checked first because triggering a disabled action does nothing, and the comparison
            // below would then see an older clipboard text.
            QCOMPARE(T().Action(static_cast<ColorTransfer::Item>(i))->isEnabled(), true);
            h.form->Transfer().Action(static_cast<ColorTransfer::Item>(i))->trigger();
            QCOMPARE(QGuiApplication::clipboard()->text(), copies[i]);
        }
        // Only the end is compared, as the item's text carries a caption before the word.
        QVERIFY(MenuTexts().first().endsWith(copies.first()));
    }

    void pasteSetsTheColorAndHexAsTheWordEntryDoes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hexBefore");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::addColumn<bool>("hexAfter");
        QTest::newRow("$ word") << "$7C00" << false << 0 << 0 << 31 << true;
        // 992 is 31 * 32, full green alone. The leading space must not stop the text from being
        // read as a number.
        QTest::newRow("decimal word") << " 992" << true << 0 << 31 << 0 << false;
        QTest::newRow("C literal") << "0x001F" << false << 31 << 0 << 0 << true;
        // Eight-bit parts are divided by 8 and cut off: C8, 64 and 32 are 200, 100 and 50, giving
        // 25, 12 and 6.
        QTest::newRow("#RRGGBB keeps hex on") << "#C86432" << true << 25 << 12 << 6 << true;
        // Each single digit is doubled first: F80 stands for FF, 88, 00, so 136 / 8 gives green
        // 17.
        QTest::newRow("#RGB keeps hex off") << "#F80" << false << 31 << 17 << 0 << false;
        QTest::newRow("rgb()") << "rgb(255, 248, 7)" << false << 31 << 31 << 0 << false;
    }
    void pasteSetsTheColorAndHexAsTheWordEntryDoes() {
        QFETCH(QString, text);
        QFETCH(bool, hexBefore);
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        QFETCH(bool, hexAfter);
        h.form->CheckBox1->setChecked(hexBefore);
        // Cleared after the check box is set, since that can run ChangeColor itself and its passes
        // must not count toward the paste.
        ChangeColorPasses() = {};
        QGuiApplication::clipboard()->setText(text);
        T().Action(ColorTransfer::PasteColor)->trigger();
        QCOMPARE(h.form->CheckBox1->isChecked(), hexAfter);
        h.ExpectViews(red, green, blue);
        QVERIFY(h.boxes.isEmpty());
        // Through ChangeColor: the outer pass plus at most one nested pass per view.
        QVERIFY(ChangeColorPasses().deepest <= 1 + 6);
    }

    void junkBringsTheBoxAndOutOfRangeIsIgnored() {
        T().TakeText(QStringLiteral("$001F"));
        T().TakeText(QStringLiteral("#GGGGGG"));
        QCOMPARE(h.boxes, QStringList{QStringLiteral("Please Input Number!")});
        // All three are 32768, one past the largest word 32767. They are numbers, so they bring no
        // box, yet the color from $001F must stay.
        for (const char* ignored : {"$8000", "0x8000", "32768"})
            T().TakeText(QString::fromLatin1(ignored));
        QCOMPARE(h.boxes.size(), 1);
        h.ExpectViews(31, 0, 0);
    }

    void aDroppedColorIsTakenAsAScreenPixel() {
        QMimeData data;
        data.setColorData(QColor(200, 100, 50));
        // The text would bring the "Please Input Number!" box if it were read, so the empty
        // h.boxes below shows that the color went first.
        data.setText(QStringLiteral("not a color"));
        T().TakeMimeData(data);
        h.ExpectViews(25, 12, 6);
        QVERIFY(h.boxes.isEmpty());
    }

    void dataThatBringsNoTextSaysSoNotThatItIsNoNumber() {
        T().TakeText(QStringLiteral("$001F"));
        QMimeData empty;
        QMimeData image;
        image.setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
        QMimeData blank;
        blank.setText(QString());
        blank.setData(QStringLiteral("text/html"), QByteArray());
        T().TakeMimeData(empty);
        T().TakeMimeData(image);
        T().TakeMimeData(blank);
        // Only data with no format at all counts as empty. An image, or text formats present but
        // blank, gets the other message.
        QCOMPARE(h.boxes,
                 (QStringList{QStringLiteral("The clipboard is empty."),
                              QStringLiteral("The clipboard holds no text and no color."),
                              QStringLiteral("The clipboard holds no text and no color.")}));
        h.ExpectViews(31, 0, 0);
    }

    void aPlatformWithoutAPickSaysSoAndPicksNothing() {
        // The offscreen platform offers no screen pick, as a build without any window system's
        // own pieces offers none anywhere.
        MenuTexts();
        QCOMPARE(T().Action(ColorTransfer::Pick)->isEnabled(), false);
        QCOMPARE(T().Action(ColorTransfer::Pick)->text(),
                 QStringLiteral("Pick from screen (not offered on this platform)"));
        T().TakeText(QStringLiteral("$1234"));
        // The keys are tried as well as the item, and no mouse grabber afterwards means that no
        // pick has begun.
        QTest::keyClick(h.form.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        // $1234 is 4 * 1024 + 17 * 32 + 20, so the color is still the one set before the keys.
        h.ExpectViews(20, 17, 4);
    }

    void shortcutsLeaveTextFieldsTheirOwn() {
        T().TakeText(QStringLiteral("$7FFF"));
        QGuiApplication::clipboard()->setText(QStringLiteral("#000"));
        // In a text field Ctrl+V pastes into the field, and the field takes it as its text.
        h.form->Edit4->setFocus();
        // With everything selected the paste replaces the old text instead of being inserted into
        // it.
        h.form->Edit4->selectAll();
        QTest::keyClick(h.Window(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(h.form->Edit4->text(), QStringLiteral("#000"));
        QCOMPARE(h.Word(), QStringLiteral("$7FFF"));
        // On a scroll bar it pastes a color, and Ctrl+C copies the word as shown.
        h.form->ScrollBar2->setFocus();
        QTest::keyClick(h.Window(), Qt::Key_V, Qt::ControlModifier);
        h.ExpectViews(0, 0, 0);
        QTest::keyClick(h.Window(), Qt::Key_C, Qt::ControlModifier);
        // Hex is still on from $7FFF, as the # form leaves it alone; that is why black is copied
        // as $0000 and not as 0.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("$0000"));
    }

    void fieldsPasteTheTextBesideAColorByKeysAndByTheirMenu() {
        auto* data = new QMimeData;
        data->setText(QStringLiteral("12"));
        data->setColorData(QColor(Qt::green));
        // The clipboard takes ownership of the data, so it is neither deleted here nor used again.
        QGuiApplication::clipboard()->setMimeData(data);
        for (const QKeyCombination keys : {Qt::CTRL | Qt::Key_V, Qt::SHIFT | Qt::Key_Insert}) {
            h.form->Edit1->setFocus();
            h.form->Edit1->selectAll();
            // Inserting nothing over the selection empties the field, so the second key
            // combination can't pass on the 12 left by the first.
            h.form->Edit1->insert(QString());
            QTest::keyClick(h.Window(), keys.key(), keys.keyboardModifiers());
            QCOMPARE(h.form->Edit1->text(), QStringLiteral("12"));
            h.ExpectViews(12, 0, 0);
        }
        // A read-only field takes nothing; a spin box takes it into its line, by the menu too.
        QLineEdit readOnly(QStringLiteral("3"));
        readOnly.setReadOnly(true);
        readOnly.show();
        QTest::keyClick(&readOnly, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(readOnly.text(), QStringLiteral("3"));
        QSpinBox spin;
        spin.setRange(0, 99);
        spin.show();
        spin.selectAll();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, {2, 2}, spin.mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(&spin, &menu);
        // Polls until the popup is up rather than expecting it as soon as the event has been sent.
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(popup);
        QAction* paste = nullptr;
        QStringList items;
        for (QAction* action : popup->actions()) {
            // Qt puts an action's shortcut after a tab; cutting there leaves the caption alone to
            // compare.
            items << action->text().section(QLatin1Char('\t'), 0, 0);
            if (action->text().startsWith(QStringLiteral("&Paste")))
                paste = action;
        }
        // The empty entries are separators. The whole list is pinned so that handling the paste
        // can't drop or reorder the spin box's usual items.
        QCOMPARE(items, (QStringList{"&Undo", "&Redo", "", "Cu&t", "&Copy", "&Paste", "Delete", "",
                                     "Select All", "", "&Step up", "Step &down"}));
        QVERIFY(paste && paste->isEnabled());
        paste->trigger();
        // trigger() runs the action without closing the menu, so the menu is closed by hand.
        popup->close();
        QCOMPARE(spin.value(), 12);
    }

    // A file manager's list: each file URI decoded to the bytes of its path, whatever they are;
    // comments, other schemes, other hosts and escapes that would hide a NUL left out.
    void aListOfFilesGivesTheLocalPaths() {
        const UriFiles files = LocalFiles("# dragged\r\n"
                                          "file:///home/u/a.pal\r\n"
                                          "file://localhost/tmp/my%20file%25.pal\r\n"
                                          "FILE://here/tmp/caf%C3%A9%FF.png\n"
                                          "file://elsewhere/x.pal\r\n"
                                          "https://example.org/p.pal\r\n"
                                          "file:///bad%2\r\n"
                                          "file:///nul%00.pal\r\n"
                                          "\r\n",
                                          "here");
        // %25 becomes a plain percent sign, and %FF stays a single byte although the result isn't
        // valid UTF-8, which is why paths are std::string and not QString.
        QCOMPARE(files.paths, (std::vector<std::string>{"/home/u/a.pal", "/tmp/my file%.pal",
                                                        "/tmp/caf\xC3\xA9\xFF.png"}));
        // The four are the other host, the https address, the cut-off escape %2 and the %00; the
        // comment and the blank line aren't counted.
        QCOMPARE(files.others.size(), std::size_t{4});
        // Through Qt's own delivery (Wayland), the same drop is its files, before its text.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a b.pal"))});
        data.setText(QStringLiteral("/tmp/a b.pal"));
        const PeerData peer = PeerDataOf(&data);
        QCOMPARE(peer.outcome, PeerData::Outcome::Files);
        QCOMPARE(peer.files, (std::vector<std::string>{"/tmp/a b.pal"}));
        // With the second argument true, the same data yields its text although it also lists a
        // file.
        QCOMPARE(PeerDataOf(&data, true).outcome, PeerData::Outcome::Text);
    }

    void theMenuKeyOpensTheMenuOffTextFields() {
        h.form->ScrollBar1->setFocus();
        QTest::keyClick(h.Window(), Qt::Key_Menu);
        QTRY_VERIFY(T().Menu().isVisible());
        // Hidden between the two keys, or the next check would pass on the menu the first key
        // opened.
        T().Menu().hide();
        QTest::keyClick(h.Window(), Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(T().Menu().isVisible());
        T().Menu().hide();
        h.form->Edit4->setFocus();
        QTest::keyClick(h.Window(), Qt::Key_F10, Qt::ShiftModifier);
        // A menu that should stay shut can't be polled for, as the check would pass at once; the
        // wait gives a late popup time to show.
        QTest::qWait(50);
        QVERIFY(!T().Menu().isVisible());
    }
};

// The .moc file is included below because a class with Q_OBJECT is defined in this .cpp and not in
// a header.
QTEST_MAIN(TransferTest)
#include "TransferTest.moc"
