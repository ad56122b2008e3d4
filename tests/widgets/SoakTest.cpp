// A soak of random user actions on the real form: pointer moves, presses and drags anywhere,
// double clicks, keys and pasted text into whatever has the focus, the arrows of every control,
// "Hex" and "New ". After every action every view must show the color, and the error box must
// have come exactly when a taken text was not a number. Seeded and bounded; KORVENA_SOAK_ACTIONS
// and KORVENA_SOAK_SEED make it longer or different. A failure prints the seed and a shortened
// list of actions that reproduces it on a fresh form.
#include "FormHarness.h"
#include "colormodel/ColorForms.h"
#include "colormodel/Levels.h"
#include "colormodel/TextForms.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QMenu>
#include <QStyleHints>
#include <QTimer>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

enum class Kind {
    Move,        // pointer to (x, y) with whatever buttons are held
    Press,       // button down at (x, y)
    Release,     // button up at (x, y)
    Click,       // press and release at (x, y)
    DoubleClick, // at (x, y)
    Key,         // a key to whatever has the focus
    Text,        // a character, ASCII or not, typed into whatever has the focus
    Paste,       // text pasted with Ctrl+V
};

struct Action {
    Kind kind = Kind::Move;
    int x = 0, y = 0;
    Qt::MouseButton button = Qt::LeftButton;
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text = {};

    QString Describe() const {
        const auto at = QStringLiteral("(%1, %2)").arg(x).arg(y);
        const auto buttonName = button == Qt::LeftButton    ? QStringLiteral("left")
                                : button == Qt::RightButton ? QStringLiteral("right")
                                                            : QStringLiteral("middle");
        switch (kind) {
        case Kind::Move:
            return QStringLiteral("move to ") + at;
        case Kind::Press:
            return QStringLiteral("press ") + buttonName + QStringLiteral(" at ") + at;
        case Kind::Release:
            return QStringLiteral("release ") + buttonName + QStringLiteral(" at ") + at;
        case Kind::Click:
            return QStringLiteral("click ") + buttonName + QStringLiteral(" at ") + at;
        case Kind::DoubleClick:
            return QStringLiteral("double click at ") + at;
        case Kind::Key:
            return QStringLiteral("key ") +
                   QKeySequence(QKeyCombination(modifiers, key)).toString();
        case Kind::Text:
            return QStringLiteral("type \"%1\"").arg(text);
        case Kind::Paste:
            return QStringLiteral("paste \"%1\"").arg(text);
        }
        return {};
    }
};

// Places worth aiming at: the arrows and troughs of the scroll bars, the up-down arrows, the
// fields, "Hex", "New ", the field and its edges, the status bar.
const QPoint kTargets[] = {
    {11, 46},   {70, 46},   {40, 46},  {11, 70},  {70, 70},  {40, 70},  {11, 94},  {70, 94},
    {40, 94},   {166, 36},  {166, 50}, {166, 60}, {166, 74}, {166, 84}, {166, 98}, {140, 44},
    {140, 68},  {140, 92},  {100, 20}, {150, 20}, {20, 120}, {30, 20},  {0, 200},  {1, 130},
    {127, 381}, {128, 300}, {64, 129}, {64, 383}, {64, 385}, {20, 395}, {170, 395}};

const char* const kWords[] = {"$7FFF", "32767", "1024", "$8000", "32768", "-1",   "",
                              "1F",    "12 ",   " 5",   "$1f",   "0",     "$",    "+33",
                              "99999", "$0000", "abc",  "$FFFF", " $10",  "00042"};
const char* const kPastes[] = {"7",  "07", "31", "$1F", "$20", "15", "1F", "ab",  "-1",
                               "32", " 5", "5 ", "$",   "100", "+3", "$a", "0x1", "12345"};
const char16_t* const kNonAscii[] = {u"\u00e9", u"\uff15", u"\u0663", u"\u00df", u"\u20ac"};

Action Pointer(Kind kind, int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    Action a;
    a.kind = kind;
    a.x = x;
    a.y = y;
    a.button = button;
    return a;
}

Action KeyPress(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Action a;
    a.kind = Kind::Key;
    a.key = key;
    a.modifiers = modifiers;
    return a;
}

Action Typing(Kind kind, const QString& text) {
    Action a;
    a.kind = kind;
    a.text = text;
    return a;
}

class Generator {
public:
    explicit Generator(std::uint32_t seed) : random_(seed) {}

    // One user gesture, as one or more actions.
    void Next(std::vector<Action>& out) {
        const int roll = Int(0, 99);
        // Every draw has a statement of its own: the order in which a compiler evaluates
        // function arguments differs, and the run must be the same whichever built it.
        if (roll < 22) {
            const QPoint p = Anywhere();
            out.push_back(Pointer(Kind::Move, p.x(), p.y()));
        } else if (roll < 34) {
            const QPoint p = Target();
            out.push_back(Pointer(Kind::Click, p.x(), p.y(), Button()));
        } else if (roll < 40) {
            const QPoint p = Anywhere();
            out.push_back(Pointer(Kind::Click, p.x(), p.y(), Button()));
        } else if (roll < 43) {
            const QPoint p = Anywhere();
            out.push_back(Pointer(Kind::DoubleClick, p.x(), p.y()));
        } else if (roll < 48) {
            // A drag from the form, sometimes ending on the status bar.
            const Qt::MouseButton button = Int(0, 3) == 0 ? Button() : Qt::LeftButton;
            const int x = Int(0, 177);
            const int y = Int(105, 381);
            out.push_back(Pointer(Kind::Press, x, y, button));
            for (int i = 0, n = Int(1, 6); i < n; ++i) {
                QPoint p = Anywhere();
                if (Int(0, 3) == 0)
                    p.setY(Int(382, 400));
                out.push_back(Pointer(Kind::Move, p.x(), p.y()));
            }
            const QPoint end = Anywhere();
            out.push_back(Pointer(Kind::Release, end.x(), end.y(), button));
        } else if (roll < 75) {
            Action key = KeyPress(Qt::Key_unknown);
            static const Qt::Key keys[] = {
                Qt::Key_0,       Qt::Key_1,         Qt::Key_5,        Qt::Key_7,
                Qt::Key_9,       Qt::Key_Dollar,    Qt::Key_A,        Qt::Key_F,
                Qt::Key_G,       Qt::Key_X,         Qt::Key_Space,    Qt::Key_Plus,
                Qt::Key_Minus,   Qt::Key_Backspace, Qt::Key_Delete,   Qt::Key_Left,
                Qt::Key_Right,   Qt::Key_Home,      Qt::Key_End,      Qt::Key_Up,
                Qt::Key_Down,    Qt::Key_PageUp,    Qt::Key_PageDown, Qt::Key_Tab,
                Qt::Key_Backtab, Qt::Key_Return,    Qt::Key_Escape};
            key.key = keys[Int(0, int(std::size(keys)) - 1)];
            const int mod = Int(0, 9);
            key.modifiers = mod == 0 ? Qt::ShiftModifier : Qt::NoModifier;
            if (mod == 1) { // select all
                key.key = Qt::Key_A;
                key.modifiers = Qt::ControlModifier;
            }
            out.push_back(key);
        } else if (roll < 80) {
            out.push_back(Typing(
                Kind::Paste, QString::fromLatin1(kPastes[Int(0, int(std::size(kPastes)) - 1)])));
        } else if (roll < 83) {
            out.push_back(Typing(
                Kind::Text, QString::fromUtf16(kNonAscii[Int(0, int(std::size(kNonAscii)) - 1)])));
        } else if (roll < 90) {
            // A level typed into a channel field: click into it, select all, type.
            const QPoint p = kTargets[15 + Int(0, 2)];
            out.push_back(Pointer(Kind::Click, p.x(), p.y()));
            out.push_back(KeyPress(Qt::Key_A, Qt::ControlModifier));
            const char* const texts[] = {"7", "31", "$1F", "$a", "1F", "g", "-1", "32", "07"};
            for (const char c : std::string(texts[Int(0, int(std::size(texts)) - 1)]))
                out.push_back(Typing(Kind::Text, QString(QLatin1Char(c))));
        } else if (roll < 96) {
            // A word entered and "New " clicked.
            out.push_back(Pointer(Kind::Click, 100, 20));
            out.push_back(KeyPress(Qt::Key_A, Qt::ControlModifier));
            out.push_back(KeyPress(Qt::Key_Delete));
            for (const char c : std::string(kWords[Int(0, int(std::size(kWords)) - 1)]))
                out.push_back(Typing(Kind::Text, QString(QLatin1Char(c))));
            out.push_back(Pointer(Kind::Click, 150, 20));
        } else {
            out.push_back(Pointer(Kind::Click, 20, 120)); // "Hex"
        }
    }

private:
    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    QPoint Anywhere() {
        const int x = Int(0, 177);
        const int y = Int(0, 400);
        return {x, y};
    }
    QPoint Target() { return kTargets[Int(0, int(std::size(kTargets)) - 1)]; }
    Qt::MouseButton Button() {
        const int b = Int(0, 5);
        return b < 4 ? Qt::LeftButton : b == 4 ? Qt::RightButton : Qt::MiddleButton;
    }

    std::mt19937 random_;
};

std::optional<std::int32_t> Parse(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return ParseNumber(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

// Does a channel field convert a text of this length in this mode at all?
bool LengthConverted(const QString& text, bool hex) {
    const qsizetype length = text.toUcs4().size();
    return length == 2 || length == (hex ? 3 : 1);
}

// Would InputColor take this text in this mode? Written from the rule, not from the code.
bool Taken(const QString& text, bool hex) {
    const auto n = LengthConverted(text, hex) ? Parse(text) : std::nullopt;
    return n && *n >= 0 && *n <= 31;
}

// Would this text bring the box: converted by the length rule but not a number?
bool BoxFor(const QString& text, bool hex) {
    return LengthConverted(text, hex) && !Parse(text);
}

// One run of actions on a fresh form, checking after each.
class Run : public QObject {
public:
    FormHarness h;
    int expectedBoxes = 0;

    Run() {
        h.Start();
        TForm1& f = *h.form;
        for (QLineEdit* edit : {f.Edit1, f.Edit2, f.Edit3})
            connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
                if (BoxFor(text, h.form->CheckBox1->isChecked()))
                    ++expectedBoxes;
            });
        // Connected after the form's own handler, so the box, if any, has come already.
        connect(f.Button2, &QPushButton::clicked, this, [this] {
            if (!Parse(h.form->Edit4->text()))
                ++expectedBoxes;
        });
        // A Ctrl+V that no control takes reaches the window, which pastes a color from it: text
        // that is no color brings the box. Watched ahead of the window's own handling.
        f.installEventFilter(this);
        // A context menu runs its own event loop; close it as a user would.
        popupCloser_.setInterval(0);
        connect(&popupCloser_, &QTimer::timeout, this, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        popupCloser_.start();
    }
    ~Run() override { h.Stop(); }

    void Do(const Action& a) {
        QWindow* w = h.Window();
        ChangeColorPasses().deepest = 0;
        switch (a.kind) {
        case Kind::Move:
            QTest::mouseMove(w, {a.x, a.y});
            break;
        case Kind::Press:
            QTest::mousePress(w, a.button, {}, {a.x, a.y});
            break;
        case Kind::Release:
            QTest::mouseRelease(w, a.button, {}, {a.x, a.y});
            break;
        case Kind::Click:
            QTest::mouseClick(w, a.button, {}, {a.x, a.y});
            break;
        case Kind::DoubleClick:
            QTest::mouseDClick(w, Qt::LeftButton, {}, {a.x, a.y});
            break;
        case Kind::Key:
            QTest::keyClick(w, a.key, a.modifiers);
            break;
        case Kind::Text:
            if (QWidget* focus = QApplication::focusWidget())
                QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, a.text, Qt::NoModifier);
            break;
        case Kind::Paste: {
            QApplication::clipboard()->setText(a.text);
            QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
            break;
        }
        }
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
            const QByteArray bytes = QApplication::clipboard()->text().toUtf8();
            if (ParseColorText(std::string_view(bytes.constData(), std::size_t(bytes.size())))
                    .kind == ColorText::Kind::NotAColor)
                ++expectedBoxes;
        }
        return false;
    }

    // Every view against the levels; empty when all is well.
    std::optional<QString> Check() const {
        const TForm1& f = *h.form;
        const auto fail = [](const QString& what) { return std::optional<QString>(what); };
        for (const int level : {RedLevel, GreenLevel, BlueLevel})
            if (level < 0 || level > 31)
                return fail(QStringLiteral("level %1 out of range").arg(level));
        const bool hex = f.CheckBox1->isChecked();
        // Until the first pass the swatch keeps its start state, white with "0".
        if (ChangeColorPasses().calls > 0) {
            const QColor expected(RedLevel * 8, GreenLevel * 8, BlueLevel * 8);
            if (f.Memo1->color() != expected)
                return fail(QStringLiteral("swatch color %1").arg(f.Memo1->color().name()));
            const std::string word = WordText(ColorWord(RedLevel, GreenLevel, BlueLevel), hex);
            if (f.Memo1->toPlainText() != QLatin1StringView(word.data(), qsizetype(word.size())))
                return fail(QStringLiteral("swatch word %1").arg(f.Memo1->toPlainText()));
        }
        const std::pair<const QLineEdit*, int> fields[] = {
            {f.Edit1, RedLevel}, {f.Edit2, GreenLevel}, {f.Edit3, BlueLevel}};
        for (const auto& [edit, level] : fields) {
            const std::string shown = LevelText(level, hex);
            if (edit->text() != QLatin1StringView(shown.data(), qsizetype(shown.size())) &&
                Taken(edit->text(), hex))
                return fail(QStringLiteral("%1 holds \"%2\", a taken text, for level %3")
                                .arg(edit->objectName(), edit->text())
                                .arg(level));
        }
        const std::pair<int, int> positions[] = {
            {f.ScrollBar1->value(), RedLevel},   {f.ScrollBar2->value(), GreenLevel},
            {f.ScrollBar3->value(), BlueLevel},  {f.UpDown1->position(), RedLevel},
            {f.UpDown2->position(), GreenLevel}, {f.UpDown3->position(), BlueLevel}};
        for (const auto& [position, level] : positions)
            if (position != level)
                return fail(
                    QStringLiteral("a control at %1 for level %2").arg(position).arg(level));
        const QString status =
            ColorFixed ? QStringLiteral("Fixed Color") : QStringLiteral("Flexible Color");
        if (f.StatusBar1->currentMessage() != status)
            return fail(QStringLiteral("status \"%1\"").arg(f.StatusBar1->currentMessage()));
        if (ChangeColorPasses().depth != 0 || ChangeColorPasses().deepest > 1 + 6)
            return fail(QStringLiteral("passes nested %1 deep").arg(ChangeColorPasses().deepest));
        if (h.boxes.size() != expectedBoxes)
            return fail(QStringLiteral("%1 error boxes, expected %2")
                            .arg(h.boxes.size())
                            .arg(expectedBoxes));
        return std::nullopt;
    }

    // Runs the actions; answers the index of the first that fails a check, with what failed.
    std::optional<std::pair<std::size_t, QString>> Play(const std::vector<Action>& actions) {
        for (std::size_t i = 0; i < actions.size(); ++i) {
            Do(actions[i]);
            if (i % 64 == 63)
                QCoreApplication::processEvents(); // let the repaints run too
            if (auto failure = Check())
                return std::pair(i, *failure);
        }
        return std::nullopt;
    }

private:
    QTimer popupCloser_;
};

std::vector<Action> Shorten(std::vector<Action> actions) {
    // Drops ever smaller chunks while the failure stays, replaying on a fresh form each time.
    int replays = 0;
    for (std::size_t chunk = actions.size() / 2; chunk >= 1 && replays < 400; chunk /= 2) {
        for (std::size_t start = 0; start + chunk <= actions.size() && replays < 400;) {
            std::vector<Action> candidate(actions.begin(), actions.begin() + std::ptrdiff_t(start));
            candidate.insert(candidate.end(), actions.begin() + std::ptrdiff_t(start + chunk),
                             actions.end());
            ++replays;
            Run run;
            if (auto failure = run.Play(candidate)) {
                candidate.resize(failure->first + 1);
                actions = std::move(candidate);
            } else {
                start += chunk;
            }
        }
    }
    return actions;
}

} // namespace

// The offscreen platform says so each time a focused edit's cursor blinks or a menu opens; the
// soak would drown in it.
QtMessageHandler previousHandler = nullptr;
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    previousHandler(type, context, message);
}

class SoakTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        previousHandler = qInstallMessageHandler(QuietHandler);
        // A line edit takes a click soon after a double click as a triple click, timed by the
        // wall clock; with no interval the run is the same however fast the build runs it.
        // Double clicks themselves are still sent as such.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
    }

    void randomUserActions() {
        const int count = qEnvironmentVariableIsSet("KORVENA_SOAK_ACTIONS")
                              ? qEnvironmentVariableIntValue("KORVENA_SOAK_ACTIONS")
                              : 100000;
        const auto seed = qEnvironmentVariableIsSet("KORVENA_SOAK_SEED")
                              ? std::uint32_t(qEnvironmentVariableIntValue("KORVENA_SOAK_SEED"))
                              : 20261222u;
        Generator generator(seed);
        std::vector<Action> actions;
        while (actions.size() < std::size_t(count))
            generator.Next(actions);

        std::optional<std::pair<std::size_t, QString>> failure;
        int boxes = 0;
        {
            Run run;
            failure = run.Play(actions);
            boxes = int(run.h.boxes.size());
        }
        if (failure) {
            std::vector<Action> replay(actions.begin(),
                                       actions.begin() + std::ptrdiff_t(failure->first + 1));
            const std::vector<Action> shortest = Shorten(replay);
            QString list;
            for (const Action& a : shortest)
                list += QStringLiteral("\n  ") + a.Describe();
            QFAIL(qPrintable(QStringLiteral("seed %1, action %2 of %3: %4\nreproduced by:%5")
                                 .arg(seed)
                                 .arg(failure->first + 1)
                                 .arg(actions.size())
                                 .arg(failure->second, list)));
        }
        // A digest of the actions shows that every build ran the very same run.
        QCryptographicHash digest(QCryptographicHash::Sha1);
        for (const Action& a : actions)
            digest.addData(a.Describe().toUtf8());
        qInfo("soak: %zu actions, %d error boxes, seed %u, actions digest %s", actions.size(),
              boxes, seed, digest.result().toHex().left(12).constData());
    }
};

QTEST_MAIN(SoakTest)
#include "SoakTest.moc"
