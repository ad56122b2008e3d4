// The palette window with the real TForm1: the link through the main window's one way in, the
// undo steps of what the main window keeps, the edits, the files it reads and saves.
#include "palettes/PaletteWindow.h"
#include "../LockHolder.h"
#include "ColorTransfer.h"
#include "FormHarness.h"
#include "palette/Recovery.h"
#include "palette/formats/FileFormats.h"
#include "palettes/AdjustDialog.h"
#include "palettes/PaletteWindows.h"
#include "palettes/SlotEditor.h"
#include "toolkit/accessibility/Announcer.h"
#include "toolkit/controls/ErrorBox.h"
#include "toolkit/controls/SlotGrid.h"
#include "toolkit/controls/StatusLine.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

// Sixteen colors in the decompilation projects' layout: CRLF, level*255/31.
const QByteArray kSixteen = "JASC-PAL\r\n0100\r\n16\r\n"
                            "255 255 255\r\n0 0 0\r\n255 0 0\r\n0 255 0\r\n"
                            "0 0 255\r\n255 255 0\r\n0 255 255\r\n255 0 255\r\n"
                            "131 131 131\r\n65 65 65\r\n197 106 0\r\n0 106 197\r\n"
                            "98 49 24\r\n255 189 156\r\n16 16 16\r\n255 255 255\r\n";

std::vector<std::uint16_t> WordsOf(std::initializer_list<int> words) {
    std::vector<std::uint16_t> out;
    for (const int w : words)
        out.push_back(static_cast<std::uint16_t>(w));
    return out;
}

} // namespace

class PaletteWindowTest : public QObject {
    Q_OBJECT

    FormHarness h;
    std::unique_ptr<PaletteWindows> palettes;
    std::unique_ptr<QTemporaryDir> dir;
    // The recovery files' state folder of each test, none of another's.
    std::unique_ptr<QTemporaryDir> state;

    QString StateFolder() const { return state->filePath(QStringLiteral("korvena")); }
    QStringList RecoveryFiles() const {
        return QDir(StateFolder()).entryList({QStringLiteral("*.recovery")}, QDir::Files);
    }

    // A recovery file as a program that was killed leaves it: written, and held by no one.
    QString LeaveRecovery(const PaletteDocument& document) const {
        std::string error;
        std::optional<RecoveryFile> file = RecoveryFile::Create(StateFolder().toStdString(), error);
        if (!file || !file->Write(document).empty())
            qFatal("cannot leave a recovery file: %s", error.c_str());
        return QString::fromStdString(file->Path());
    }

    // Answers the recovery box with the button of `text`, once it shows; `said` hears its title
    // and text.
    // The poll ends itself once it has answered; one whose box never came is the caller's to end.
    static QTimer* AnswerRecovery(const QString& text, QString* said) {
        auto* poll = new QTimer(qApp);
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [poll, text, said] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            *said = box->windowTitle() + QLatin1Char('|') + box->text();
            poll->deleteLater();
            poll->stop();
            for (QAbstractButton* button : box->buttons())
                if (button->text().remove(QLatin1Char('&')) == text)
                    button->click();
        });
        poll->start();
        return poll;
    }

    QString Write(const QString& name, const QByteArray& bytes) const {
        const QString path = dir->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }

    PaletteWindow* Open(const QString& path) {
        const QString problem = palettes->OpenFile(path);
        if (!problem.isEmpty())
            qWarning("%s", qPrintable(problem));
        return palettes->All().empty() ? nullptr : palettes->All().back();
    }

    // A left click on a slot where the screen shows it, as the platform delivers one.
    static void ClickSlot(PaletteWindow& window, int slot, Qt::KeyboardModifiers keys = {}) {
        const QRect r = window.Grid().SlotRect(slot);
        QTest::mouseClick(&window.Grid(), Qt::LeftButton, keys, r.center());
    }

    // A key on a widget, held down (auto-repeated) or not.
    static void Key(QWidget* to, Qt::Key key, bool repeat = false) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(to, &release);
    }

    // The word entry and "New ", as a user gives a whole color.
    void NewWord(const QString& word) const {
        h.form->Edit4->setText(word);
        QTest::mouseClick(h.form->Button2, Qt::LeftButton);
    }

    // Answers the next question box with `button`, once it shows: looked for from the event loop,
    // which runs inside the box's own.
    static void AnswerNextBox(QMessageBox::StandardButton button, QString* said = nullptr) {
        auto* poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [poll, button, said] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (said)
                *said = box->text();
            poll->deleteLater();
            poll->stop();
            box->button(button)->click();
        });
        poll->start();
    }

    // Answers the next file dialog with `path`, once it shows: the name typed into its field in
    // the file's folder, as a user would, again until the dialog takes it.
    static void AnswerNextFileDialog(const QString& path, QString* title = nullptr) {
        auto* poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [poll, path, title] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (title)
                *title = dialog->windowTitle();
            dialog->setDirectory(QFileInfo(path).path());
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name)
                return;
            name->setText(QFileInfo(path).fileName());
            static_cast<QDialog*>(dialog)->accept();
            if (dialog->isVisible())
                return;
            poll->deleteLater();
            poll->stop();
        });
        poll->start();
    }

    // File > Open recent's items as a user sees them, the menu opened and closed again.
    static QMenu* RecentMenu(PaletteWindow& window) {
        for (QAction* item : window.findChildren<QAction*>())
            if (item->objectName() == QLatin1String("openRecent") && item->menu()) {
                item->menu()->popup(window.mapToGlobal(QPoint(10, 10)));
                item->menu()->hide();
                return item->menu();
            }
        return nullptr;
    }
    static QStringList RecentItems(PaletteWindow& window) {
        QStringList items;
        for (const QAction* action : RecentMenu(window)->actions())
            if (!action->isSeparator())
                items << action->text() + (action->isEnabled() ? "" : " (disabled)");
        return items;
    }
    static QAction* RecentItem(PaletteWindow& window, int index) {
        return RecentMenu(window)->actions().value(index);
    }

    // The item of File > Open as for the format of that name.
    static QAction* OpenAs(PaletteWindow& window, const QString& format) {
        for (QAction* item : window.findChildren<QAction*>())
            if (item->objectName() == QLatin1String("openAs") && item->menu())
                for (QAction* action : item->menu()->actions())
                    if (action->data().toString() == format)
                        return action;
        return nullptr;
    }

    // What the window said last, once the announcer has said it.
    static QString Said(PaletteWindow& window) {
        Announcer* announcer = window.findChild<Announcer*>();
        QTest::qWait(Announcer::kSettleMs + 50);
        return announcer ? announcer->Said() : QString();
    }

    // Runs `answer` on the Adjust dialog once it shows, from the event loop inside its own.
    static void OnAdjustDialog(std::function<void(AdjustDialog&)> answer) {
        auto* poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [poll, answer] {
            auto* dialog = qobject_cast<AdjustDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll->deleteLater();
            poll->stop();
            answer(*dialog);
        });
        poll->start();
    }

    // Text typed into a field as a user types it: the field's text selected, then the keys.
    static void TypeInto(QWidget& field, const QString& text) {
        field.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&field, text);
    }

private slots:
    void init() {
        h.Start();
        state = std::make_unique<QTemporaryDir>();
        qputenv("XDG_STATE_HOME", state->path().toLocal8Bit());
        palettes = std::make_unique<PaletteWindows>(*h.form);
        dir = std::make_unique<QTemporaryDir>();
    }
    void cleanup() {
        palettes.reset();
        h.Stop();
        dir.reset();
        state.reset();
    }

    // A click links a slot: the main window takes its color; what the main window keeps goes to
    // the slot, one undo step an action, a held key's repeats folded into its first.
    void linkedSlotTakesWhatTheMainWindowKeeps() {
        PaletteWindow* window = Open(Write("a.pal", kSixteen));
        QVERIFY(window);
        ClickSlot(*window, 3);
        QCOMPARE(window->LinkedSlot(), 3);
        QCOMPARE(h.form->Color(), (Levels{0, 31, 0}));
        QVERIFY(!window->Modified());

        QScrollBar* red = h.form->ScrollBar1;
        red->setFocus();
        Key(red, Qt::Key_Right);
        for (int i = 0; i < 5; ++i)
            Key(red, Qt::Key_Right, true);
        QCOMPARE(window->Slots().words[3], ColorWord(6, 31, 0));
        Key(red, Qt::Key_Right);
        QCOMPARE(window->Slots().words[3], ColorWord(7, 31, 0));
        QVERIFY(window->Modified());

        window->Command("undo")->trigger();
        QCOMPARE(window->Slots().words[3], ColorWord(6, 31, 0));
        // The main window shows what the linked slot holds after the undo.
        QCOMPARE(h.form->Color(), (Levels{6, 31, 0}));
        window->Command("undo")->trigger();
        QCOMPARE(window->Slots().words[3], ColorWord(0, 31, 0));
        QVERIFY(!window->Modified());
        QVERIFY(!window->Command("undo")->isEnabled());
        window->Command("redo")->trigger();
        QCOMPARE(window->Slots().words[3], ColorWord(6, 31, 0));

        // A held button repeats: one press, one step.
        const int level = h.form->Color().red;
        // The arrow repeats while the pointer stays on it.
        QCursor::setPos(h.form->UpDown1->mapToGlobal(QPoint(6, 4)));
        QTest::mousePress(h.Window(), Qt::LeftButton, {}, FormHarness::At(h.form->UpDown1, 6, 4));
        QTest::qWait(900);
        QTest::mouseRelease(h.Window(), Qt::LeftButton, {}, FormHarness::At(h.form->UpDown1, 6, 4));
        QVERIFY2(h.form->Color().red > level + 2, "the held button did not repeat");
        QCOMPARE(window->Slots().words[3], ColorWord(h.form->Color().red, 31, 0));
        window->Command("undo")->trigger();
        QCOMPARE(window->Slots().words[3], ColorWord(level, 31, 0));
        window->Command("redo")->trigger();

        // The word entry and "New " keep a color too.
        NewWord(QStringLiteral("$7C00"));
        QCOMPARE(window->Slots().words[3], 0x7C00);

        // Escape in the palette window ends the link: the main window explores freely.
        window->Grid().setFocus();
        QTest::keyClick(&window->Grid(), Qt::Key_Escape);
        QCOMPARE(window->LinkedSlot(), -1);
        NewWord(QStringLiteral("$001F"));
        QCOMPARE(window->Slots().words[3], 0x7C00);
    }

    void oneSlotIsLinkedInAllWindows() {
        PaletteWindow* first = Open(Write("a.pal", kSixteen));
        PaletteWindow* second = Open(Write("b.pal", kSixteen));
        QVERIFY(first && second && first != second);
        ClickSlot(*first, 2);
        ClickSlot(*second, 5);
        QCOMPARE(first->LinkedSlot(), -1);
        QCOMPARE(second->LinkedSlot(), 5);
        NewWord(QStringLiteral("1"));
        QCOMPARE(first->Slots().words[2], ColorWord(31, 0, 0));
        QCOMPARE(second->Slots().words[5], 1);
    }

    // The keys select and edit; each edit is one step and undo brings every slot back.
    void keysEditAndUndoBringsBack() {
        PaletteWindow* window = Open(Write("a.pal", kSixteen));
        QVERIFY(window);
        const auto before = window->Slots();
        SlotGrid& grid = window->Grid();
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_Right);
        QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(grid.Selection().first, 1u);
        QCOMPARE(grid.Selection().last, 3u);
        window->Command("duplicate")->trigger();
        QCOMPARE(window->Slots().size(), 19u);
        QCOMPARE(window->Slots().words[4], before.words[1]);
        window->Command("delete")->trigger();
        QCOMPARE(window->Slots().words, before.words);
        window->Command("undo")->trigger();
        QCOMPARE(window->Slots().size(), 19u);
        window->Command("undo")->trigger();
        QCOMPARE(window->Slots().words, before.words);
        QVERIFY(!window->Modified());

        // The ramp between slot 0 (white) and slot 2 (red) across three slots.
        QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
        window->Command("ramp")->trigger();
        QCOMPARE(window->Slots().words[1], ColorWord(31, 15, 15));
        // The number of slots, from its dialog.
        QTimer::singleShot(0, [] {
            QTRY_VERIFY(qobject_cast<QInputDialog*>(QApplication::activeModalWidget()));
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            dialog->setIntValue(20);
            dialog->accept();
        });
        window->Command("count")->trigger();
        QCOMPARE(window->Slots().size(), 20u);
        QCOMPARE(window->Slots().words[19], 0);
        window->Command("undo")->trigger();
        QCOMPARE(window->Slots().size(), 16u);
        // Page keys go by sub-palettes of 16, End to the row's last slot.
        QTest::keyClick(&grid, Qt::Key_End);
        QCOMPARE(grid.Current(), 15);
        QTest::keyClick(&grid, Qt::Key_PageUp);
        QCOMPARE(grid.Current(), 15);
    }

    // Pasted text overwrites from the first selected slot; what it could not read is named.
    void pasteReadsPaletteTextAndNamesWhatItCouldNot() {
        PaletteWindow* window = Open(Write("a.pal", kSixteen));
        QVERIFY(window);
        window->Grid().Select(14);
        QGuiApplication::clipboard()->setText(
            QStringLiteral("dw $7fff, $001F\nnot a color\nRGB 0, 0, 31 ; blue\n"));
        window->Command("paste")->trigger();
        QCOMPARE(window->Slots().size(), 17u);
        QCOMPARE(window->Slots().words[14], 0x7FFF);
        QCOMPARE(window->Slots().words[15], 0x001F);
        QCOMPARE(window->Slots().words[16], 0x7C00);
        QCOMPARE(h.boxes.size(), 1);
        QVERIFY2(h.boxes.front().contains(QStringLiteral("not read: line 2: not a color")),
                 qPrintable(h.boxes.front()));
        // Text with no palette in it changes nothing.
        const auto before = window->Slots();
        QGuiApplication::clipboard()->setText(QStringLiteral("hello"));
        window->Command("paste")->trigger();
        QCOMPARE(window->Slots(), before);
        QCOMPARE(h.boxes.last(), QStringLiteral("The clipboard holds no palette (line 1: hello)."));
        // Copied slots paste back as they were, into another window.
        window->Grid().Select(0, SlotRange{0, 16});
        window->Command("copy")->trigger();
        palettes->OpenNew();
        PaletteWindow* other = palettes->All().back();
        other->Command("paste")->trigger();
        QCOMPARE(other->Slots().words, before.words);
    }

    // Megabytes of junk are answered with one short box: the first 20 lines it could not read
    // named, the rest counted; the colors among them pasted all the same.
    void aPasteOfJunkNamesTwentyLinesAndCountsTheRest() {
        palettes->OpenNew();
        PaletteWindow* window = palettes->All().back();
        QString text = QStringLiteral("dw $7FFF\n");
        for (int i = 0; i < 200000; ++i)
            text += QStringLiteral("junk %1\n").arg(i);
        text += QStringLiteral("dw $001F\n");
        QGuiApplication::clipboard()->setText(text);
        window->Command("paste")->trigger();
        QCOMPARE(window->Slots().words[0], 0x7FFF);
        QCOMPARE(window->Slots().words[1], 0x001F);
        QCOMPARE(h.boxes.size(), 1);
        const QString& box = h.boxes.front();
        QVERIFY2(box.contains(QStringLiteral("not read: line 2: junk 0; line 3: junk 1; ")),
                 qPrintable(box.left(200)));
        QVERIFY2(box.contains(QStringLiteral("; line 21: junk 19 ... and 199,980 more lines.")),
                 qPrintable(box.right(200)));
        QVERIFY2(!box.contains(QStringLiteral("junk 20")), qPrintable(box.left(2000)));
    }

    // A JASC file's body lines, cut from the file and pasted, are its colors, one a line.
    void pastedJascLinesAreOneColorEach() {
        PaletteWindow* file = Open(Write("a.pal", kSixteen));
        QVERIFY(file);
        palettes->OpenNew();
        PaletteWindow* window = palettes->All().back();
        QVERIFY(window != file);
        const QByteArray body = kSixteen.mid(kSixteen.indexOf("255 255 255"));
        QGuiApplication::clipboard()->setText(QString::fromLatin1(body));
        window->Command("paste")->trigger();
        QCOMPARE(window->Slots().words, file->Slots().words);
        QVERIFY2(h.boxes.isEmpty(), qPrintable(h.boxes.join(QLatin1Char('\n'))));
    }

    // Names are the user's: a paste over named slots keeps their names, GIMP text's names alone
    // rename them, and the save writes the names the slots hold.
    void pasteKeepsNamesAndGimpTextBringsThem() {
        const QString path = Write("a.gpl", "GIMP Palette\nName: mix\n#\n255   0   0\tRed\n"
                                            "  0 255   0\n  0   0 255\tBlue\n");
        PaletteWindow* window = Open(path);
        QVERIFY(window);
        window->Grid().Select(0, SlotRange{0, 1});
        QGuiApplication::clipboard()->setText(QStringLiteral("dw $7FFF, $0000"));
        window->Command("paste")->trigger();
        QCOMPARE(window->Slots().words, WordsOf({0x7FFF, 0, 31 << 10}));
        QCOMPARE(window->Slots().names, (std::vector<std::string>{"Red", "", "Blue"}));
        window->Grid().Select(1, SlotRange{1, 2});
        QGuiApplication::clipboard()->setText(
            QStringLiteral("GIMP Palette\n0 0 248\tNavy\n248 248 0\n"));
        window->Command("paste")->trigger();
        QCOMPARE(window->Slots().words, WordsOf({0x7FFF, 31 << 10, 0x3FF}));
        QCOMPARE(window->Slots().names, (std::vector<std::string>{"Red", "Navy", "Blue"}));
        QVERIFY(window->Save());
        QCOMPARE(Read(path), QByteArray("GIMP Palette\nName: mix\n#\n255 255 255\tRed\n"
                                        "  0   0 255\tNavy\n255 255   0\tBlue\n"));
        QVERIFY2(h.boxes.isEmpty(), qPrintable(h.boxes.join(QLatin1Char('\n'))));
    }

    // An unchanged file saves to its own bytes; an edit changes its one line; the permissions
    // stay; a failed save leaves the file and the window as they were.
    void saveChangesOnlyTheEditedLineAndFailsCleanly() {
        const QString path = Write("a.pal", kSixteen);
        ::chmod(QFile::encodeName(path).constData(), 0640);
        PaletteWindow* window = Open(path);
        QVERIFY(window);
        QVERIFY(window->Save());
        QCOMPARE(Read(path), kSixteen);
        ClickSlot(*window, 1);
        NewWord(QStringLiteral("$001F"));
        QVERIFY(window->Modified());
        QVERIFY(window->windowTitle().startsWith(QStringLiteral("a.pal[*]")));
        QVERIFY(window->Save());
        QByteArray expected = kSixteen;
        expected.replace("255 255 255\r\n0 0 0\r\n", "255 255 255\r\n255 0 0\r\n");
        QCOMPARE(Read(path), expected);
        QVERIFY(!window->Modified());
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
        QCOMPARE(status.st_mode & 07777, 0640u);

        NewWord(QStringLiteral("$03E0"));
        QVERIFY(!window->SaveAs(dir->filePath(QStringLiteral("missing/b.pal"))));
        QCOMPARE(h.boxes.last(),
                 QStringLiteral("'b.pal' was not saved: it cannot be saved in its folder: No such "
                                "file or directory."));
        QVERIFY(window->Modified());
        QCOMPARE(window->Path(), path);
        QCOMPARE(Read(path), expected);
    }

    // A file with another hard link is written in place, so that both names see the save, and
    // the status line says so; the next slot shown takes the line back.
    void aSaveInPlaceIsShownOnTheStatusLine() {
        const QString path = Write("linked.pal", kSixteen);
        const QString other = dir->filePath(QStringLiteral("other.pal"));
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()),
                 0);
        PaletteWindow* window = Open(path);
        QVERIFY(window);
        ClickSlot(*window, 1);
        NewWord(QStringLiteral("$001F"));
        QVERIFY(window->Save());
        QCOMPARE(Read(other), Read(path));
        QVERIFY(Read(path) != kSixteen);
        QCOMPARE(window->Info(),
                 QStringLiteral("Saved 'linked.pal', written in place: it has another hard link"));
        window->Grid().Select(2);
        QCOMPARE(window->Info(), window->Describe(2));
    }

    // A line longer than the window is wide ends in "…" and no glyph is cut; the whole text is
    // the tooltip and the name a screen reader reads, and a wider window shows it whole again.
    // A new text repaints the line and lays out nothing; the same text again does nothing.
    void aLongStatusLineIsElidedAndReadWhole() {
        PaletteWindow* window = Open(Write("long.pal", kSixteen));
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* line = window->findChild<StatusLine*>();
        QVERIFY(line);
        // Slot 15 is white as slot 0 is: its line names the other one.
        window->Grid().Select(15);
        const QString whole = window->Describe(15);
        QCOMPARE(line->Text(), whole);
        const QFontMetrics metrics = line->fontMetrics();
        window->resize(window->minimumSizeHint().width(), window->height());
        QTRY_VERIFY(line->width() < metrics.horizontalAdvance(whole));
        QVERIFY(line->ShownText().endsWith(QChar(0x2026)));
        QVERIFY(whole.startsWith(line->ShownText().chopped(1)));
        QVERIFY(metrics.horizontalAdvance(line->ShownText()) < line->contentsRect().width());
        QCOMPARE(line->toolTip(), whole);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(line);
        QVERIFY(read);
        QCOMPARE(read->text(QAccessible::Name), whole);

        window->resize(metrics.horizontalAdvance(whole) * 2, window->height());
        QTRY_COMPARE(line->ShownText(), whole);

        // Counts what reaches the line and the bar it sits in.
        struct Counter : QObject {
            QObject* line = nullptr;
            int paints = 0;
            int layouts = 0;
            bool eventFilter(QObject* watched, QEvent* event) override {
                paints += watched == line && event->type() == QEvent::Paint;
                layouts += event->type() == QEvent::LayoutRequest;
                return false;
            }
        } counter;
        counter.line = line;
        line->installEventFilter(&counter);
        line->parentWidget()->installEventFilter(&counter);
        window->installEventFilter(&counter);
        QCoreApplication::processEvents();
        counter.paints = counter.layouts = 0;
        line->SetText(whole);
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 0);
        // Three times what the window was made wide for twice.
        line->SetText(whole + QStringLiteral("; ") + whole + QStringLiteral("; ") + whole);
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 1);
        QCOMPARE(counter.layouts, 0);
        QVERIFY(line->ShownText().endsWith(QChar(0x2026)));
    }

    void filesThatCannotBeReadAreNamedAndOpenNothing() {
        QDir(dir->path()).mkdir(QStringLiteral("folder.pal"));
        const std::pair<QString, QString> cases[] = {
            {dir->filePath(QStringLiteral("missing.pal")),
             QStringLiteral("cannot be read: No such file or directory.")},
            {Write("empty.pal", {}), QStringLiteral("is empty.")},
            {Write("noise.pal", QByteArray(3000, '\xFF')),
             QStringLiteral("is 3000 bytes that are no palette format this program reads (raw "
                            "15-bit words are 1,024 bytes at most).")},
            {Write("picture.pal", QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(24, '\0')),
             QStringLiteral("is a PNG picture with a damaged chunk at byte 8 (its type is no four "
                            "letters).")},
            {Write("text.pal", "red and green, as words\n"),
             QStringLiteral("is text in no palette format this program reads.")},
            {Write("cut.pal", "JASC-PAL\r\n0100\r\n2\r\n255 255 255\r\n25"),
             QStringLiteral("line 5 is not a color of three values from 0 to 255.")},
            {dir->filePath(QStringLiteral("folder.pal")),
             QStringLiteral("is a folder, not a file.")},
        };
        for (const auto& [path, reason] : cases) {
            const QString problem = palettes->OpenFile(path);
            QCOMPARE(problem, QStringLiteral("'%1' %2").arg(path, reason));
            QTRY_VERIFY(palettes->All().empty());
        }
        // A whole palette memory opens as its two halves, each named.
        QByteArray memory;
        for (int i = 0; i < 512; ++i)
            memory += QByteArray::fromRawData(reinterpret_cast<const char*>(&i), 2);
        QCOMPARE(palettes->OpenFile(Write("memory.bin", memory)), QString());
        QCOMPARE(palettes->All().size(), 2u);
        QVERIFY(palettes->All()[0]->windowTitle().startsWith(
            QStringLiteral("memory.bin (backgrounds)")));
        QCOMPARE(palettes->All()[1]->Slots().words[0], 256);
    }

    // A name's line end, escape sequence, backslash and bytes that are no UTF-8 are shown escaped
    // in the reason it is not opened, the title, what a screen reader says and the boxes; the file
    // read and saved is still the one of those bytes.
    void namesAreShownEscaped() {
        const std::pair<std::string, QString> cases[] = {
            {"a\nb.pal", QStringLiteral("a\\nb.pal")},
            {"esc\x1b[31mred.pal", QStringLiteral("esc\\033[31mred.pal")},
            {"back\\slash.pal", QStringLiteral("back\\\\slash.pal")},
            {"bad\xff.pal", QStringLiteral("bad\\xff.pal")},
            {"palette \u00e9t\u00e9.pal", QStringLiteral("palette \u00e9t\u00e9.pal")},
        };
        const std::string folder = QFile::encodeName(dir->path()).toStdString() + '/';
        for (const auto& [name, shown] : cases) {
            QCOMPARE(palettes->OpenBeside(*h.form, {folder + "missing-" + name}),
                     QStringList{QStringLiteral("'%1/missing-%2' cannot be read: No such file or "
                                                "directory.")
                                     .arg(dir->path(), shown)});
            QTRY_VERIFY(palettes->All().empty());
            const std::string path = folder + name;
            std::FILE* file = std::fopen(path.c_str(), "wb");
            QVERIFY(file);
            QCOMPARE(std::fwrite(kSixteen.data(), 1, kSixteen.size(), file), kSixteen.size());
            QCOMPARE(std::fclose(file), 0);
            QCOMPARE(palettes->OpenBeside(*h.form, {path}), QStringList());
            QCOMPARE(palettes->All().size(), 1u);
            PaletteWindow* window = palettes->All().front();
            QCOMPARE(window->windowTitle(), shown + QStringLiteral("[*] - Korvena palette"));
            QCOMPARE(QAccessible::queryAccessibleInterface(window)->text(QAccessible::Name),
                     shown + QStringLiteral(" - Korvena palette"));
            ClickSlot(*window, 1);
            NewWord(QStringLiteral("$001F"));
            QString asked;
            AnswerNextBox(QMessageBox::Save, &asked);
            QVERIFY(window->MayClose());
            QCOMPARE(asked,
                     QStringLiteral("Save the changes to '%1' before closing it?").arg(shown));
            const PaletteDocument::Opened saved = PaletteDocument::Open(path);
            QCOMPARE(QString::fromStdString(saved.error), QString());
            QCOMPARE(saved.documents.front().Slots().words[1], 0x001F);
            window->close();
            QTRY_VERIFY(palettes->All().empty());
        }
        // Nothing was saved beside them under a name Qt made of theirs.
        const auto files = std::filesystem::directory_iterator(folder);
        QCOMPARE(std::distance(begin(files), end(files)), std::ssize(cases));
    }

    // A file another program rewrites is read again while nothing here is unsaved.
    void aFileRewrittenOnDiskIsReadAgain() {
        const QString path = Write("a.pal", kSixteen);
        PaletteWindow* window = Open(path);
        QVERIFY(window);
        QFile::remove(path);
        Write("a.pal", "JASC-PAL\r\n0100\r\n2\r\n0 0 0\r\n255 255 255\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(window->Slots().words, WordsOf({0, 0x7FFF}), 5000);
        QVERIFY(!window->Modified());
        // What the new version holds beyond 15 bits is said as on opening, not in passing.
        QString told;
        AnswerNextBox(QMessageBox::Ok, &told);
        QFile::remove(path);
        Write("a.pal", "JASC-PAL\r\n0100\r\n2\r\n100 100 100\r\n255 255 255\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(!told.isEmpty(), 5000);
        QCOMPARE(told, QStringLiteral("'a.pal' holds what a 15-bit palette cannot keep exactly: "
                                      "slot 0: 8-bit values on no widening's grid, read as the "
                                      "level below."));
        QCOMPARE(window->Slots().words[0], ColorWord(12, 12, 12));
    }

    // Changed on disk while something here is unsaved: asked, and kept; a save over it asks first.
    void aFileChangedUnderUnsavedWorkIsAskedAbout() {
        const QString path = Write("a.pal", kSixteen);
        PaletteWindow* window = Open(path);
        QVERIFY(window);
        ClickSlot(*window, 1);
        NewWord(QStringLiteral("$001F"));
        QVERIFY(window->Modified());
        QString asked;
        AnswerNextBox(QMessageBox::No, &asked);
        const QByteArray theirs = "JASC-PAL\r\n0100\r\n1\r\n0 0 0\r\n";
        QFile::remove(path);
        Write("a.pal", theirs);
        QTRY_VERIFY_WITH_TIMEOUT(!asked.isEmpty(), 5000);
        QCOMPARE(asked, QStringLiteral("'a.pal' has changed on disk. Read it again and lose the "
                                       "changes made here?"));
        QCOMPARE(window->Slots().words[1], 0x001F);
        // Saving over their version asks; Cancel leaves their file as it is.
        AnswerNextBox(QMessageBox::Cancel, &asked);
        QVERIFY(!window->Save());
        QCOMPARE(asked,
                 QStringLiteral("'a.pal' has changed on disk since it was read. Save over it?"));
        QCOMPARE(Read(path), theirs);
        QVERIFY(window->Modified());
        // Opening another file into the window asks about the unsaved changes; Cancel keeps them.
        AnswerNextBox(QMessageBox::Cancel, &asked);
        QCOMPARE(window->Load(Write("b.pal", kSixteen)), QString());
        QCOMPARE(asked, QStringLiteral("Save the changes to 'a.pal' before closing it?"));
        QCOMPARE(window->Path(), path);
    }

    // A file of two readings opens as the likelier, the box saying what the other makes of it;
    // File > Open as takes the other, through the file dialog, and a format the file does not
    // fit is refused with what a file of it is.
    void openAsReadsAFileAsTheChosenFormat() {
        const QString other = Write("sixteen.pal", kSixteen);
        const QString path = Write("two.pal", QByteArray("\xFF\x00\x00\x00\x00\x00\xFF\x00", 8));
        QString said;
        AnswerNextBox(QMessageBox::Ok, &said);
        PaletteWindow* window = Open(path);
        QVERIFY(window);
        QCOMPARE(window->Slots().words, WordsOf({31, 31 << 10}));
        QCOMPARE(said, QStringLiteral("'%1' was read as Advance Map palette, 2 colors; as raw "
                                      "15-bit words it is 4; File > Open as > Raw 15-bit words "
                                      "reads it so.")
                           .arg(path));

        QAction* raw = OpenAs(*window, QStringLiteral("raw"));
        QVERIFY(raw);
        QString title;
        AnswerNextFileDialog(path, &title);
        raw->trigger();
        QCOMPARE(title, QStringLiteral("Open palette as raw 15-bit words"));
        QCOMPARE(window->Slots().words, WordsOf({0x00FF, 0, 0, 0x00FF}));
        QCOMPARE(&window->Document().Format(), FormatNamed("raw"));
        QVERIFY(!window->Modified());

        said.clear();
        const ErrorBoxHandler before =
            SetErrorBoxHandler([&said](const QString& message) { said = message; });
        AnswerNextFileDialog(other);
        OpenAs(*window, QStringLiteral("tpl"))->trigger();
        SetErrorBoxHandler(before);
        QVERIFY2(said.contains(QStringLiteral("is not of the format tpl (Tile Layer Pro palette")),
                 qPrintable(said));
        QCOMPARE(window->Path(), path);
    }

    // File > Open recent: the files opened and saved in any window, newest first, each once,
    // named with its folder and its '&' shown as one; an item opens its file in that window as
    // File > Open does, asking first about unsaved work; Clear empties it.
    void openRecentOpensAsFileOpenDoes() {
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("b & c")));
        const QString a = Write("a.pal", kSixteen);
        const QString b = Write("b & c/x&y.pal", kSixteen);
        const QString saved = dir->filePath(QStringLiteral("saved.pal"));
        PaletteWindow* window = Open(a);
        QVERIFY(window);
        QCOMPARE(RecentItems(*window),
                 (QStringList{QStringLiteral("&1 a.pal (%1)").arg(dir->path()),
                              QStringLiteral("&Clear")}));
        AnswerNextFileDialog(b);
        window->Command("open")->trigger();
        QCOMPARE(window->Path(), b);
        PaletteWindow* other = palettes->OpenNew();
        QVERIFY(other->SaveAs(saved));
        const QStringList three = {QStringLiteral("&1 saved.pal (%1)").arg(dir->path()),
                                   QStringLiteral("&2 x&&y.pal (%1/b && c)").arg(dir->path()),
                                   QStringLiteral("&3 a.pal (%1)").arg(dir->path()),
                                   QStringLiteral("&Clear")};
        // Another window's save is in this window's list too.
        QCOMPARE(RecentItems(*window), three);
        QCOMPARE(RecentMenu(*window)->actions().value(1)->statusTip(), b);

        ClickSlot(*window, 1);
        NewWord(QStringLiteral("$001F"));
        QString asked;
        AnswerNextBox(QMessageBox::Cancel, &asked);
        RecentItem(*window, 2)->trigger();
        QCOMPARE(asked, QStringLiteral("Save the changes to 'x&y.pal' before closing it?"));
        QCOMPARE(window->Path(), b);
        QVERIFY(window->Modified());
        AnswerNextBox(QMessageBox::Discard);
        RecentItem(*window, 2)->trigger();
        QCOMPARE(window->Path(), a);
        QVERIFY(!window->Modified());
        QCOMPARE(RecentItems(*other)[0], QStringLiteral("&1 a.pal (%1)").arg(dir->path()));
        QCOMPARE(RecentItems(*other).size(), 4);
        QVERIFY(h.boxes.isEmpty());

        RecentMenu(*window)->findChild<QAction*>(QStringLiteral("clearRecent"))->trigger();
        QCOMPARE(RecentItems(*other), (QStringList{QStringLiteral("No files opened yet (disabled)"),
                                                   QStringLiteral("&Clear (disabled)")}));
    }

    // A file gone since is said in a box and taken off the list; the window keeps what it
    // shows. One that is there but cannot be read says why and stays.
    void aRecentFileGoneIsSaidAndTakenOff() {
        const QString a = Write("a.pal", kSixteen);
        const QString gone = Write("gone.pal", kSixteen);
        const QString folder = dir->filePath(QStringLiteral("now a folder.pal"));
        Write("now a folder.pal", kSixteen);
        QVERIFY(Open(gone) && Open(folder));
        PaletteWindow* window = Open(a);
        QVERIFY(window);
        QVERIFY(QFile::remove(gone) && QFile::remove(folder) && QDir().mkdir(folder));
        QCOMPARE(RecentItems(*window).size(), 4);
        RecentItem(*window, 2)->trigger();
        QCOMPARE(h.boxes, QStringList{QStringLiteral(
                              "'gone.pal' is no longer there: it was moved, renamed or deleted "
                              "since it was opened. It is taken off File > Open recent.")});
        QCOMPARE(window->Path(), a);
        QCOMPARE(RecentItems(*window),
                 (QStringList{QStringLiteral("&1 a.pal (%1)").arg(dir->path()),
                              QStringLiteral("&2 now a folder.pal (%1)").arg(dir->path()),
                              QStringLiteral("&Clear")}));
        RecentItem(*window, 1)->trigger();
        QCOMPARE(h.boxes.last(), QStringLiteral("'%1' is a folder, not a file.").arg(folder));
        QCOMPARE(window->Path(), a);
        QCOMPARE(RecentItems(*window).size(), 3);
    }

    // A new window starts with the View choices last made in any window; the windows already
    // open keep their own.
    void aNewWindowStartsWithTheLastViewChoices() {
        PaletteWindow* first = palettes->OpenNew();
        PaletteWindow* second = palettes->OpenNew();
        first->Command("rows4")->trigger();
        second->Command("slotLarge")->trigger();
        first->Command("screenGba")->trigger();
        QCOMPARE(second->Grid().Columns(), 16);
        QCOMPARE(second->Model(), ScreenModel::Monitor);
        PaletteWindow* third = palettes->OpenNew();
        QCOMPARE(third->Grid().Columns(), 4);
        QCOMPARE(third->Grid().PreferredCell(), 40);
        QCOMPARE(third->Model(), ScreenModel::Gba);
        for (const char* checked : {"rows4", "slotLarge", "screenGba"})
            QVERIFY2(third->Command(checked)->isChecked(), checked);
        QVERIFY(!third->Command("rows16")->isChecked());
        QTRY_VERIFY(third->Grid().rect().contains(third->Grid().SlotRect(15)));
        QCOMPARE(third->Grid().SlotRect(0).width(), 40);
        third->Command("rows16")->trigger();
        third->Command("slotSmall")->trigger();
        third->Command("screenGbc")->trigger();
        PaletteWindow* fourth = palettes->OpenNew();
        QCOMPARE(fourth->Grid().Columns(), 16);
        QCOMPARE(fourth->Grid().PreferredCell(), 16);
        QCOMPARE(fourth->Model(), ScreenModel::Gbc);
    }

    // Settings that cannot be written are said once on the status line, not at every choice;
    // the window goes on as chosen.
    void settingsThatCannotBeWrittenAreSaidOnce() {
        const QString file = h.config->filePath(QStringLiteral("korvena/korvena.ini"));
        QVERIFY(QDir().mkpath(file));
        PaletteWindow* window = palettes->OpenNew();
        window->Command("rows4")->trigger();
        QCOMPARE(window->Grid().Columns(), 4);
        const QString said =
            QStringLiteral("Recent files and View choices are not remembered: %1 cannot be "
                           "written")
                .arg(file);
        QCOMPARE(window->Info(), said);
        QCOMPARE(Said(*window), said);
        window->Grid().Select(2);
        QCOMPARE(window->Info(), window->Describe(2));
        window->Command("slotLarge")->trigger();
        QCOMPARE(window->Info(), window->Describe(2));
        QVERIFY(window->SaveAs(dir->filePath(QStringLiteral("saved.pal"))));
        QCOMPARE(Said(*window), QStringLiteral("Saved 'saved.pal'"));
        QCOMPARE(window->Info(), window->Describe(2));
        QVERIFY(h.boxes.isEmpty());
        QVERIFY(QDir(file).removeRecursively());
        window->Command("screenGba")->trigger();
        QCOMPARE(window->Info(), window->Describe(2));
        QVERIFY(QFileInfo(file).isFile());
    }

    // The main window's key and swatch menu show the palette window; its closing asks first.
    void theMainWindowOpensThePaletteWindowAndAsksBeforeClosing() {
        palettes->Attach(*h.form, *h.form);
        QTest::keyClick(h.Window(), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(palettes->All().size(), 1u);
        QTest::keyClick(h.Window(), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(palettes->All().size(), 1u);
        QStringList items;
        for (const QAction* action : h.form->Transfer().Menu().actions())
            items << action->text();
        QVERIFY2(items.contains(QStringLiteral("Palette window")), qPrintable(items.join('|')));
        PaletteWindow* window = palettes->All().front();
        window->Link(0);
        NewWord(QStringLiteral("$7FFF"));
        QVERIFY(window->Modified());
        AnswerNextBox(QMessageBox::Cancel);
        QVERIFY(!h.form->close());
        QCOMPARE(palettes->All().size(), 1u);
        AnswerNextBox(QMessageBox::Discard);
        QVERIFY(h.form->close());
        QTRY_VERIFY(palettes->All().empty());
    }

    // The information line and a slot's accessible name say its index, its word in the main
    // window's mode and its levels, and where it repeats another slot.
    void slotsAreDescribedInTheMainWindowsMode() {
        PaletteWindow* window = Open(Write("a.pal", kSixteen));
        QVERIFY(window);
        QCOMPARE(window->Describe(15), QStringLiteral("Slot 15 (row 0, index 15): 32767, levels "
                                                      "31, 31, 31; the same as slot 0"));
        h.form->CheckBox1->click();
        QCOMPARE(window->Describe(2),
                 QStringLiteral("Slot 2 (row 0, index 2): $001F, levels $1F, $0, $0"));
        QVERIFY(window->Describe(0).contains(QStringLiteral(", transparent")));
        window->Grid().Select(2);
        QCOMPARE(window->Info(), window->Describe(2));
        // In rows of 4, rows and indices count by four, and the window takes the new shape:
        // every slot inside the grid, as square as before.
        const int cell = window->Grid().SlotRect(0).width();
        window->Command("rows4")->trigger();
        QCOMPARE(window->Grid().Columns(), 4);
        QVERIFY(window->Describe(5).startsWith(QStringLiteral("Slot 5 (row 1, index 1): ")));
        QTRY_VERIFY(window->Grid().rect().contains(window->Grid().SlotRect(15)));
        QCOMPARE(window->Grid().SlotRect(15).width(), window->Grid().SlotRect(15).height());
        QVERIFY2(window->Grid().SlotRect(0).width() >= cell,
                 qPrintable(
                     QStringLiteral("%1 < %2").arg(window->Grid().SlotRect(0).width()).arg(cell)));
    }

    // Unsaved work is in a recovery file of the window's own within two seconds of a change,
    // held while the window is open; a save, an undo back to the file, a discard or a close
    // without unsaved work removes it.
    void unsavedWorkIsKeptForRecoveryUntilItIsNotUnsaved() {
        PaletteWindow* window = Open(Write("a.pal", kSixteen));
        QVERIFY(window);
        window->Link(2);
        NewWord(QStringLiteral("$1234"));
        QVERIFY(window->Modified());
        QTRY_COMPARE_WITH_TIMEOUT(RecoveryFiles().size(), 1, 2000);
        const QString path = window->RecoveryPath();
        QCOMPARE(QFileInfo(path).fileName(), RecoveryFiles().front());
        QVERIFY(!RecoveryFile::Claim(path.toStdString()));
        RecoveryRead kept = ReadRecovery(Read(path).toStdString());
        QVERIFY2(kept.document, kept.error.c_str());
        QCOMPARE(kept.document->Slots(), window->Slots());
        QCOMPARE(QString::fromStdString(kept.document->Path()), window->Path());
        // A later change reaches it too.
        NewWord(QStringLiteral("$4321"));
        QTRY_VERIFY_WITH_TIMEOUT(
            ReadRecovery(Read(path).toStdString()).document->Slots() == window->Slots(), 2000);

        QVERIFY(window->Save());
        QVERIFY(QDir(StateFolder()).isEmpty());
        NewWord(QStringLiteral("$0001"));
        QTRY_COMPARE_WITH_TIMEOUT(RecoveryFiles().size(), 1, 2000);
        window->Command("undo")->trigger();
        QVERIFY(!window->Modified());
        QVERIFY(QDir(StateFolder()).isEmpty());
        NewWord(QStringLiteral("$0002"));
        QTRY_COMPARE_WITH_TIMEOUT(RecoveryFiles().size(), 1, 2000);
        AnswerNextBox(QMessageBox::Discard);
        QVERIFY(window->close());
        QTRY_VERIFY(palettes->All().empty());
        QVERIFY(QDir(StateFolder()).isEmpty());
    }

    // The start offers, in one box, the recovery files of programs that ended, and none that a
    // running program holds. Later leaves them for the next start; Discard removes them; Open
    // gives a window each, unsaved, with the lost slots and of the lost window's file, so that
    // Save writes there what the lost one would have.
    void theStartOffersWhatAProgramLeftAndNothingHeld() {
        const QString file = Write("a.pal", kSixteen);
        PaletteDocument lost = PaletteDocument::Open(file.toStdString()).documents.front();
        lost.Edit(palette_edit::SetWord(lost.Slots(), 4, 0x1234), "Change slot 4");
        const QByteArray expected = QByteArray::fromStdString(lost.PlanSave(lost.Path()).bytes);
        PaletteDocument untitled;
        untitled.Edit(palette_edit::SetWord(untitled.Slots(), 0, 0x7FFF), "Change slot 0");

        // Another program's: a child holds its lock as a running program holds its own.
        const QString held = LeaveRecovery(untitled);
        LockHolder holder(RecoveryFile::LockPath(held.toStdString()));
        QVERIFY(holder.Holds());
        const auto offered = [this](const QString& answer) {
            QString said;
            AnswerRecovery(answer, &said);
            palettes->OfferRecovery(*h.form);
            return said;
        };
        const QString both =
            QStringLiteral("Unsaved palettes - Korvena|Korvena ended without saving these "
                           "palettes:\n\n'%1'\nan untitled palette\n\n")
                .arg(file);

        LeaveRecovery(lost);
        LeaveRecovery(untitled);
        QString said = offered(QStringLiteral("Later"));
        QVERIFY2(said.startsWith(both), qPrintable(said));
        QCOMPARE(RecoveryFiles().size(), 3);
        QVERIFY(palettes->All().empty());
        said = offered(QStringLiteral("Discard"));
        QVERIFY2(said.startsWith(both), qPrintable(said));
        QCOMPARE(RecoveryFiles(), QStringList{QFileInfo(held).fileName()});
        QVERIFY(palettes->All().empty());

        const QString again = LeaveRecovery(lost);
        LeaveRecovery(untitled);
        said = offered(QStringLiteral("Open"));
        QVERIFY2(said.startsWith(both), qPrintable(said));
        QCOMPARE(palettes->All().size(), 2u);
        PaletteWindow* window = palettes->All().front();
        QVERIFY(window->isVisible());
        QVERIFY(window->Modified());
        QVERIFY(window->isWindowModified());
        QCOMPARE(window->Path(), file);
        QCOMPARE(window->Slots(), lost.Slots());
        QCOMPARE(window->RecoveryPath(), again);
        QCOMPARE(palettes->All().back()->Slots(), untitled.Slots());
        QVERIFY(palettes->All().back()->Path().isEmpty());
        QVERIFY(window->Save());
        QCOMPARE(Read(file), expected);
        QVERIFY(!QFileInfo::exists(again));
        QCOMPARE(RecoveryFiles().size(), 2);

        // Its program gone, the held one is offered too.
        holder.Stop();
        palettes->All().back()->Document().Abandon();
        palettes->All().back()->close();
        QTRY_COMPARE(palettes->All().size(), 1u);
        QCOMPARE(RecoveryFiles(), QStringList{QFileInfo(held).fileName()});
        said = offered(QStringLiteral("Discard"));
        QVERIFY2(said.contains(QStringLiteral("saving this palette:\n\nan untitled palette\n\n")),
                 qPrintable(said));
        QVERIFY(QDir(StateFolder()).isEmpty());
    }

    // The editor's fields show the current slot in the main window's mode; Enter in any of them
    // recolors it, one step; the linked slot's new color reaches the main window; a level's
    // arrow colors it at once; Escape goes back to the slots; what is no word or color is said.
    void theEditorRecolorsTheCurrentSlotInOneStep() {
        PaletteWindow* window = Open(Write("a.pal", kSixteen));
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        SlotEditor& editor = window->Editor();
        window->Link(2);
        window->Grid().Select(2);
        QCOMPARE(editor.WordField().text(), QStringLiteral("31"));
        QCOMPARE(editor.ScreenField().text(), QStringLiteral("#F80000"));
        QCOMPARE(editor.LevelField(0).value(), 31);

        TypeInto(editor.WordField(), QStringLiteral("$7C00"));
        QTest::keyClick(&editor.WordField(), Qt::Key_Return);
        QCOMPARE(window->Slots().words[2], 0x7C00);
        QCOMPARE(h.form->Color(), (Levels{0, 0, 31}));
        QCOMPARE(window->Document().UndoLabel(), "Change slot 2");
        QVERIFY2(Said(*window).startsWith(QStringLiteral("Slot 2 (row 0, index 2): 31744")),
                 qPrintable(Said(*window)));

        // A level typed, then Enter: the three levels as the fields show them.
        TypeInto(editor.LevelField(1), QStringLiteral("7"));
        QTest::keyClick(&editor.LevelField(1), Qt::Key_Enter);
        QCOMPARE(window->Slots().words[2], ColorWord(0, 7, 31));
        // An arrow colors the slot at once; the steps of one held key are one step.
        QTest::keyClick(&editor.LevelField(0), Qt::Key_Up);
        QCOMPARE(window->Slots().words[2], ColorWord(1, 7, 31));
        Key(&editor.LevelField(0), Qt::Key_Up);
        QCOMPARE(window->Slots().words[2], ColorWord(2, 7, 31));
        Key(&editor.LevelField(0), Qt::Key_Up, true);
        QVERIFY(SplitWord(window->Slots().words[2]).red > 2);
        window->Command("undo")->trigger();
        QCOMPARE(window->Slots().words[2], ColorWord(1, 7, 31));

        // The screen color as a screen pixel reads: 255 and 248 both 31; the file keeps the
        // very values typed.
        TypeInto(editor.ScreenField(), QStringLiteral("#FF10F8"));
        QTest::keyClick(&editor.ScreenField(), Qt::Key_Return);
        QCOMPARE(window->Slots().words[2], ColorWord(31, 2, 31));
        QCOMPARE(h.form->Color(), (Levels{31, 2, 31}));
        QVERIFY(window->Save());
        QByteArray expected = kSixteen;
        expected.replace("\r\n255 0 0\r\n", "\r\n255 16 248\r\n");
        QCOMPARE(Read(window->Path()), expected);

        // In hexadecimal, as the main window shows it.
        h.form->CheckBox1->click();
        QCOMPARE(editor.WordField().text(), QStringLiteral("$7C5F"));
        QCOMPARE(editor.LevelField(0).text(), QStringLiteral("$1F"));

        for (const char* junk : {"zz", "40000", "$8000"}) {
            h.boxes.clear();
            TypeInto(editor.WordField(), QString::fromLatin1(junk));
            QTest::keyClick(&editor.WordField(), Qt::Key_Return);
            QCOMPARE(h.boxes, QStringList{QStringLiteral(
                                  "A word is a number from 0 to 32767, or $0000 to $7FFF.")});
        }
        h.boxes.clear();
        TypeInto(editor.ScreenField(), QStringLiteral("#12345"));
        QTest::keyClick(&editor.ScreenField(), Qt::Key_Return);
        QCOMPARE(h.boxes.size(), 1);
        QCOMPARE(window->Slots().words[2], ColorWord(31, 2, 31));
        QTest::keyClick(&editor.ScreenField(), Qt::Key_Escape);
        QVERIFY(window->Grid().hasFocus());
        // Escape in a field does not end the link, as Escape on the slots does.
        QCOMPARE(window->LinkedSlot(), 2);
    }

    // In a field the keys act on its text: Delete, Insert, the arrows, Ctrl+Z, Ctrl+C, Ctrl+V,
    // Ctrl+A never reach the window's commands while it has the focus.
    void theFieldsKeepTheirOwnKeys() {
        PaletteWindow* window = Open(Write("a.pal", kSixteen));
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        SlotEditor& editor = window->Editor();
        window->Grid().Select(1);
        TypeInto(editor.WordField(), QStringLiteral("5"));
        QTest::keyClick(&editor.WordField(), Qt::Key_Return);
        const PaletteSlots edited = window->Slots();
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        } keys[] = {
            {Qt::Key_Delete, {}},
            {Qt::Key_Insert, {}},
            {Qt::Key_Left, {}},
            {Qt::Key_Home, Qt::ShiftModifier},
            {Qt::Key_Z, Qt::ControlModifier},
            {Qt::Key_C, Qt::ControlModifier},
            {Qt::Key_V, Qt::ControlModifier},
            {Qt::Key_A, Qt::ControlModifier},
            {Qt::Key_Up, {}},
        };
        for (QWidget* field : {static_cast<QWidget*>(&editor.WordField()),
                               static_cast<QWidget*>(&editor.ScreenField())}) {
            field->setFocus();
            for (const auto& k : keys)
                QTest::keyClick(field, k.key, k.modifiers);
            QCOMPARE(window->Slots(), edited);
            QVERIFY(window->Document().CanUndo());
        }
        // Ctrl+C copied what Shift+Home selected of the field's text, not the slot's word.
        QCOMPARE(QGuiApplication::clipboard()->text(), editor.ScreenField().text().chopped(1));
        // The word field's own paste puts the text in; the field's undo takes it back.
        QGuiApplication::clipboard()->setText(QStringLiteral("$0123"));
        editor.WordField().setFocus();
        QTest::keyClick(&editor.WordField(), Qt::Key_A, Qt::ControlModifier);
        const QString typed = editor.WordField().text();
        QTest::keyClick(&editor.WordField(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(editor.WordField().text(), QStringLiteral("$0123"));
        QTest::keyClick(&editor.WordField(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor.WordField().text(), typed);
        QCOMPARE(window->Slots(), edited);
        // Out of the fields the same keys are the window's again.
        QTest::keyClick(&editor.WordField(), Qt::Key_Escape);
        QTest::keyClick(&window->Grid(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window->Slots().words[1], 0);
    }

    // Adjust shows its result on the slots while open; Cancel puts back the very slots, OK is
    // one step; a row's slot 0 is left alone unless asked; what changed is said.
    void adjustPreviewsAndIsOneStepOrNothing() {
        PaletteWindow* window = Open(Write("a.pal", kSixteen));
        QVERIFY(window);
        const PaletteSlots before = window->Slots();
        window->Command("selectAll")->trigger();
        std::vector<std::uint16_t> shown;
        OnAdjustDialog([&](AdjustDialog& dialog) {
            dialog.Box("invert").setChecked(true);
            shown = window->Grid().Words();
            dialog.reject();
        });
        window->Command("adjust")->trigger();
        // Slot 0, white, stays; black (slot 1) shows white and red (slot 2) cyan.
        QCOMPARE(shown.size(), 16u);
        QCOMPARE(shown[0], 0x7FFF);
        QCOMPARE(shown[1], 0x7FFF);
        QCOMPARE(shown[2], ColorWord(0, 31, 31));
        QCOMPARE(window->Slots(), before);
        QCOMPARE(window->Grid().Words(), before.words);
        QVERIFY(!window->Document().CanUndo());

        OnAdjustDialog([](AdjustDialog& dialog) {
            dialog.Field("red").setValue(-31);
            dialog.Box("transparentToo").setChecked(true);
            dialog.accept();
        });
        window->Command("adjust")->trigger();
        QCOMPARE(window->Slots().words[0], ColorWord(0, 31, 31));
        QCOMPARE(window->Slots().words[2], 0);
        QCOMPARE(window->Slots().words[3], ColorWord(0, 31, 0));
        QCOMPARE(window->Document().UndoLabel(), "Adjust slots 0-15");
        // Slots without red (black, green, blue, cyan, the dark blue) stay as they were.
        QCOMPARE(Said(*window), QStringLiteral("Adjusted slots 0-15: 11 of them changed"));
        window->Command("undo")->trigger();
        QCOMPARE(window->Slots(), before);
    }

    // Each key sorts the selection, ascending and stable, in one step; Descending turns it.
    void sortByEachKeyIsOneStep() {
        PaletteWindow* window = Open(Write("a.pal", kSixteen));
        QVERIFY(window);
        const PaletteSlots before = window->Slots();
        // Slots 1-4: black, red, green, blue.
        window->Grid().Select(4, SlotRange{1, 4});
        const auto words = [window] {
            return std::vector<std::uint16_t>(window->Slots().words.begin() + 1,
                                              window->Slots().words.begin() + 5);
        };
        const struct {
            const char* command;
            bool descending;
            std::vector<std::uint16_t> expected;
        } cases[] = {
            {"sortLuminance", false, WordsOf({0, 0x7C00, 0x001F, 0x03E0})},
            {"sortLuminance", true, WordsOf({0x03E0, 0x001F, 0x7C00, 0})},
            {"sortWord", true, WordsOf({0x7C00, 0x03E0, 0x001F, 0})},
            {"sortHue", false, WordsOf({0, 0x001F, 0x03E0, 0x7C00})},
            // Equal brightness keeps the order the slots had.
            {"sortBrightness", false, WordsOf({0, 0x001F, 0x03E0, 0x7C00})},
        };
        for (const auto& c : cases) {
            window->Command("sortDescending")->setChecked(c.descending);
            window->Command(c.command)->trigger();
            QCOMPARE(words(), c.expected);
            QCOMPARE(window->Slots().words[5], before.words[5]);
        }
        window->Command("undo")->trigger();
        QCOMPARE(words(), WordsOf({0x7C00, 0x03E0, 0x001F, 0}));
        h.boxes.clear();
        window->Grid().Select(3);
        window->Command("sortHue")->trigger();
        QCOMPARE(h.boxes, QStringList{QStringLiteral("Select two slots or more to sort them.")});
    }

    // Select > Duplicates marks each later copy of a color and says which; Merge removes them,
    // one step, and the marks follow.
    void duplicatesAreMarkedAndMerged() {
        // Slot 16, a second row's slot 0, is white as slot 15 is, and is no duplicate.
        QByteArray bytes = "JASC-PAL\r\n0100\r\n18\r\n";
        for (const char* line :
             {"255 255 255", "0 0 0", "255 0 0", "0 0 0", "8 8 8", "255 0 0", "16 16 16",
              "24 24 24", "32 32 32", "41 41 41", "49 49 49", "57 57 57", "65 65 65", "74 74 74",
              "82 82 82", "255 255 255", "255 255 255", "0 0 0"})
            bytes += QByteArray(line) + "\r\n";
        PaletteWindow* window = Open(Write("d.pal", bytes));
        QVERIFY(window);
        window->Command("duplicates")->trigger();
        std::vector<int> marked;
        for (int slot = 0; slot < window->Grid().Count(); ++slot)
            if (window->Grid().Marked(slot))
                marked.push_back(slot);
        // 8 8 8 is level 1 as 0 0 0 is not: no duplicate; slot 15 repeats no slot but 0.
        QCOMPARE(marked, (std::vector<int>{3, 5, 17}));
        QCOMPARE(window->Grid().Current(), 3);
        QCOMPARE(Said(*window), QStringLiteral("3 duplicates: slots 3, 5, 17"));
        window->Command("merge")->trigger();
        QCOMPARE(window->Slots().size(), 15u);
        QCOMPARE(window->Slots().words[3], ColorWord(1, 1, 1));
        QCOMPARE(Said(*window), QStringLiteral("Merged 3 duplicates; 15 slots"));
        // The marks follow: the second row's white moved up into the first row, where it is
        // slot 14 and repeats slot 13.
        marked.clear();
        for (int slot = 0; slot < window->Grid().Count(); ++slot)
            if (window->Grid().Marked(slot))
                marked.push_back(slot);
        QCOMPARE(marked, (std::vector<int>{14}));
        window->Command("undo")->trigger();
        QCOMPARE(window->Slots().size(), 18u);
        QVERIFY(window->Grid().Marked(17));
        window->Command("duplicates")->trigger();
        QVERIFY(!window->Grid().Marked(17));
    }

    // Compare with marks the slots that differ from the other window's, counts them and says
    // by how many levels, following both palettes' edits, until the other one closes.
    void comparisonMarksAndCountsWhatDiffers() {
        PaletteWindow* normal = Open(Write("normal.pal", kSixteen));
        QByteArray shinyBytes = kSixteen;
        // Slot 2 red 31 -> 22 (9 levels); slot 9 65 -> 82 (8 -> 10).
        shinyBytes.replace("\r\n255 0 0\r\n", "\r\n180 0 0\r\n");
        shinyBytes.replace("\r\n65 65 65\r\n", "\r\n82 82 82\r\n");
        PaletteWindow* shiny = Open(Write("shiny.pal", shinyBytes));
        QVERIFY(normal && shiny && normal != shiny);
        // Through the menu, as it lists the other windows when it opens.
        QAction* compare = nullptr;
        for (QAction* item : normal->findChildren<QAction*>())
            if (item->objectName() == QLatin1String("compareWith"))
                compare = item;
        QVERIFY(compare && compare->menu());
        emit compare->menu()->aboutToShow();
        QStringList listed;
        for (QAction* item : compare->menu()->actions())
            listed << item->text();
        QCOMPARE(listed, (QStringList{QStringLiteral("&None"), QStringLiteral("shiny.pal")}));
        compare->menu()->actions().back()->trigger();
        QCOMPARE(normal->ComparedWith(), shiny);
        QCOMPARE(normal->ComparisonText(),
                 QStringLiteral("2 slots differ from shiny.pal, by up to 9 levels"));
        QCOMPARE(Said(*normal), normal->ComparisonText());
        QVERIFY(normal->Grid().Marked(2) && normal->Grid().Marked(9) && !normal->Grid().Marked(3));
        QVERIFY2(normal->Describe(2).contains(QStringLiteral(", 9 levels from shiny.pal")),
                 qPrintable(normal->Describe(2)));
        // The other palette's edit is followed.
        shiny->Document().Edit(palette_edit::SetWord(shiny->Slots(), 2, normal->Slots().words[2]),
                               "Change slot 2");
        QCOMPARE(normal->ComparisonText(),
                 QStringLiteral("1 slot differs from shiny.pal, by up to 2 levels"));
        QVERIFY(!normal->Grid().Marked(2));
        shiny->Document().Abandon();
        shiny->close();
        QTRY_COMPARE(palettes->All().size(), 1u);
        QCOMPARE(normal->ComparedWith(), nullptr);
        QCOMPARE(normal->ComparisonText(), QString());
        QVERIFY(!normal->Grid().Marked(9));
    }

    // Where nothing was left, the start shows no box.
    void nothingLeftShowsNoBox() {
        PaletteWindow* window = Open(Write("a.pal", kSixteen));
        window->Link(2);
        NewWord(QStringLiteral("$1234"));
        QTRY_COMPARE_WITH_TIMEOUT(RecoveryFiles().size(), 1, 2000);
        QString said;
        // Left running, the poll would answer a later test's box.
        const std::unique_ptr<QTimer> poll(AnswerRecovery(QStringLiteral("Later"), &said));
        palettes->OfferRecovery(*h.form);
        QTest::qWait(50);
        QCOMPARE(said, QString());
    }
};

QTEST_MAIN(PaletteWindowTest)
#include "PaletteWindowTest.moc"
