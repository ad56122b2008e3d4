#include "SlotEditor.h"

#include "colormodel/TextForms.h"
#include "toolkit/text/Latin1.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// A level field whose arrows (buttons, keys, wheel) are told apart from typing: a step colors
// the slot at once, typing waits for Enter.
class LevelSpin : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    std::function<void()> stepped;

    // Upper-case hex, "$1F", as the main window's channel fields write it.
    QString textFromValue(int value) const override {
        return QString::number(value, displayIntegerBase()).toUpper();
    }

    void stepBy(int steps) override {
        const int before = value();
        QSpinBox::stepBy(steps);
        if (value() != before && stepped)
            stepped();
    }
};

const char* const kChannels[] = {"Red", "Green", "Blue"};

// "#RRGGBB" or "RRGGBB", either case; the bytes, or nothing.
std::optional<SlotEditor::Screen> ScreenOf(const QString& typed) {
    QString text = typed.trimmed();
    if (text.startsWith(QLatin1Char('#')))
        text.remove(0, 1);
    if (text.size() != 6)
        return std::nullopt;
    int bytes[3] = {};
    for (int i = 0; i < 3; ++i) {
        const int high = HexDigit(static_cast<char>(text[2 * i].unicode() & 0x7F));
        const int low = HexDigit(static_cast<char>(text[2 * i + 1].unicode() & 0x7F));
        if (high < 0 || low < 0 || text[2 * i].unicode() > 0x7F || text[2 * i + 1].unicode() > 0x7F)
            return std::nullopt;
        bytes[i] = high * 16 + low;
    }
    return SlotEditor::Screen{bytes[0], bytes[1], bytes[2]};
}

} // namespace

SlotEditor::SlotEditor(QWidget* parent) : QWidget(parent), word_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("SlotEditor"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);
    const auto label = [this, row](const QString& text, QWidget* field) {
        auto* name = new QLabel(text, this);
        name->setBuddy(field);
        row->addWidget(name);
        row->addWidget(field);
    };
    word_->setObjectName(QStringLiteral("slotWord"));
    word_->setAccessibleName(QStringLiteral("Word"));
    // "$7FFF" and "32767" both fit, with room for the cursor.
    word_->setMaximumWidth(word_->fontMetrics().horizontalAdvance(QStringLiteral("$7FFF00")) + 8);
    label(QStringLiteral("W&ord"), word_);
    for (int channel = 0; channel < 3; ++channel) {
        auto* spin = new LevelSpin(this);
        spin->setRange(0, 31);
        spin->setObjectName(QString::fromLatin1(kChannels[channel]).toLower() +
                            QStringLiteral("Level"));
        spin->setAccessibleName(QString::fromLatin1(kChannels[channel]) + QStringLiteral(" level"));
        spin->stepped = [this] {
            if (!showing_)
                emit LevelsEntered(LevelsShown(), true);
        };
        spin->installEventFilter(this);
        levels_[static_cast<std::size_t>(channel)] = spin;
        label(QString::fromLatin1(kChannels[channel]).left(1).prepend(QLatin1Char('&')), spin);
    }
    // Made after the levels: Tab goes through the fields in the order they show.
    screen_ = new QLineEdit(this);
    screen_->setObjectName(QStringLiteral("slotScreen"));
    screen_->setAccessibleName(QStringLiteral("Screen color"));
    screen_->setMaximumWidth(screen_->fontMetrics().horizontalAdvance(QStringLiteral("#F8F8F800")) +
                             8);
    label(QStringLiteral("Scree&n"), screen_);
    row->addStretch(1);
    word_->installEventFilter(this);
    screen_->installEventFilter(this);
}

Levels SlotEditor::LevelsShown() const {
    return {levels_[0]->value(), levels_[1]->value(), levels_[2]->value()};
}

void SlotEditor::Show(int slot, std::uint16_t word, bool hex) {
    const bool other = slot != slot_;
    if (!other && word == shown_ && hex == hex_)
        return;
    slot_ = slot;
    shown_ = word;
    hex_ = hex;
    showing_ = true;
    const Levels l = SplitWord(word);
    const QString wordText = Latin1(WordText(word, hex));
    // What the user is typing stays, unless it is another slot's now.
    const auto give = [other](QLineEdit& field, const QString& text) {
        if (field.text() != text && (other || !field.hasFocus() || !field.isModified()))
            field.setText(text);
    };
    give(*word_, wordText);
    const int values[] = {l.red, l.green, l.blue};
    for (int channel = 0; channel < 3; ++channel) {
        QSpinBox& spin = *levels_[static_cast<std::size_t>(channel)];
        // In hexadecimal as the main window's channel fields show it, "$1F".
        // Set only when they change: a new prefix lays the field out anew, on every linked step.
        if (spin.displayIntegerBase() != (hex ? 16 : 10))
            spin.setDisplayIntegerBase(hex ? 16 : 10);
        if (const QString prefix = hex ? QStringLiteral("$") : QString(); spin.prefix() != prefix)
            spin.setPrefix(prefix);
        if (spin.value() != values[channel])
            spin.setValue(values[channel]);
    }
    give(*screen_, QStringLiteral("#%1%2%3")
                       .arg(l.red * 8, 2, 16, QLatin1Char('0'))
                       .arg(l.green * 8, 2, 16, QLatin1Char('0'))
                       .arg(l.blue * 8, 2, 16, QLatin1Char('0'))
                       .toUpper());
    showing_ = false;
}

bool SlotEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // Typing is the field's: a key without Ctrl or Alt (Delete, Insert, the arrows, Home)
        // never reaches the window's commands while a field has the focus. Qt's field claims
        // its own Ctrl keys (copy, paste, undo) itself.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
            key->key() != Qt::Key_Escape) {
            event->accept();
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        emit Left();
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        Enter(watched);
        return true;
    }
    return false;
}

void SlotEditor::Enter(QObject* field) {
    if (field == word_) {
        const QByteArray typed = word_->text().toLatin1();
        const std::optional<std::int32_t> number =
            word_->text().isEmpty() || typed.size() != word_->text().size()
                ? std::nullopt
                : ParseNumber(
                      std::string_view(typed.constData(), static_cast<std::size_t>(typed.size())));
        if (!number || *number < 0 || *number > 0x7FFF) {
            emit Refused(QStringLiteral("A word is a number from 0 to 32767, or $0000 to $7FFF."));
            return;
        }
        word_->setModified(false);
        emit WordEntered(static_cast<std::uint16_t>(*number));
        return;
    }
    if (field == screen_) {
        const std::optional<Screen> screen = ScreenOf(screen_->text());
        if (!screen) {
            emit Refused(QStringLiteral("A screen color is # and six hex digits, #000000 to "
                                        "#FFFFFF."));
            return;
        }
        screen_->setModified(false);
        emit ScreenEntered(*screen);
        return;
    }
    for (QSpinBox* spin : levels_)
        if (field == spin) {
            // The typed text first: Enter keeps what the field shows, a level 0 to 31.
            spin->interpretText();
            emit LevelsEntered(LevelsShown(), false);
        }
}
