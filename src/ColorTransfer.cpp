#include "ColorTransfer.h"

#include "platform/CurrentWindowSystem.h"
#include "toolkit/controls/ErrorBox.h"
#include "toolkit/surface/ColorRef.h"
#include "toolkit/text/Latin1.h"
#include "transfer/PeerOutcome.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>

namespace {

ColorForm FormOf(ColorTransfer::Item item) {
    static_assert(static_cast<int>(ColorForm::ShownWord) == ColorTransfer::CopyShown &&
                  static_cast<int>(ColorForm::StoredBytes) == ColorTransfer::CopyBytes);
    return static_cast<ColorForm>(item);
}

const QKeySequence kPickKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_P);

} // namespace

ColorTransfer::ColorTransfer(QWidget& window, QWidget& swatch, ColorPort& port)
    : QObject(&window), window_(window), swatch_(swatch), port_(port), pick_(window, port) {
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

QAction* ColorTransfer::Action(Item item) {
    return Menu().actions().value(item < PasteColor ? item : item + 1);
}

// Made the first time it is needed: most sessions never open it.
QMenu& ColorTransfer::Menu() {
    if (menu_)
        return *menu_;
    menu_ = new QMenu(&window_);
    menu_->setAccessibleName(QStringLiteral("Color"));
    for (int i = CopyShown; i <= CopyBytes; ++i) {
        const auto item = static_cast<Item>(i);
        menu_->addAction(QString(), this, [this, item] { Copy(item); });
    }
    menu_->addSeparator();
    QAction* paste = menu_->addAction(QStringLiteral("Paste color"), this, [this] { Paste(); });
    QAction* pick = menu_->addAction(QStringLiteral("Pick from screen"), this, [this] {
        // After the menu has closed and given the pointer back.
        QTimer::singleShot(0, this, [this] { pick_.Start(); });
    });
    // Shown in the menu; the keys themselves come through the window and the open menu (see
    // eventFilter), so that they work wherever they reach it, and a text field with the focus
    // keeps its own.
    menu_->actions().first()->setShortcut(QKeySequence::Copy);
    paste->setShortcut(QKeySequence::Paste);
    pick->setShortcut(kPickKeys);
    for (Command& command : commands_) {
        command.action = menu_->addAction(command.text, this, command.run);
        command.action->setShortcut(command.keys);
    }
    connect(menu_, &QMenu::aboutToShow, this, &ColorTransfer::UpdateItems);
    menu_->installEventFilter(this);
    return *menu_;
}

void ColorTransfer::Paste() {
    reads_.ReadClipboard([this](const PeerData& data) { Take(data, From::Clipboard); });
}

void ColorTransfer::Take(const PeerData& data, From from) {
    switch (data.outcome) {
    case PeerData::Outcome::Color:
        TakeScreenColor(data.color);
        break;
    case PeerData::Outcome::Text:
        TakeText(data.text);
        break;
    case PeerData::Outcome::Files:
        if (filesDropped_) {
            filesDropped_(data.files);
            break;
        }
        ShowErrorBox(TransferProblem(PeerData::Outcome::NoText, from == From::Clipboard));
        break;
    default:
        ShowErrorBox(TransferProblem(data.outcome, from == From::Clipboard));
        break;
    }
}

void ColorTransfer::WatchDrops() {
    reads_.WatchDrops(window_, [this]() -> PeerReadDone {
        // The pick holds the pointer; the swatch's own drag is Qt's to deliver.
        if (pick_.Active() || dragging_)
            return nullptr;
        return [this](const PeerData& data) { Take(data, From::Drop); };
    });
}

bool ColorTransfer::CanPick() {
    return CurrentWindowSystem().Pick().Offered() != ScreenPick::Way::None;
}

QString ColorTransfer::ItemText(Item item) const {
    return Latin1(FormatColor(FormOf(item), port_.Color(), port_.HexShown()));
}

void ColorTransfer::UpdateItems() {
    for (int i = CopyShown; i <= CopyBytes; ++i)
        Action(static_cast<Item>(i))
            ->setText(
                Latin1(MenuLabel(FormOf(static_cast<Item>(i)), port_.Color(), port_.HexShown())));
    QAction* pick = Action(Pick);
    pick->setEnabled(CanPick());
    pick->setText(
        pick->isEnabled()
            ? QStringLiteral("Pick from screen")
            : QStringLiteral("Pick from screen (%1)").arg(CurrentWindowSystem().Pick().Missing()));
}

QAction* ColorTransfer::AddCommand(const QString& text, const QKeySequence& keys,
                                   std::function<void()> run) {
    commands_.push_back({text, keys, std::move(run), nullptr});
    if (menu_) {
        Command& command = commands_.back();
        command.action = menu_->addAction(command.text, this, command.run);
        command.action->setShortcut(command.keys);
    }
    return commands_.back().action;
}

bool ColorTransfer::TakeKey(QKeyEvent& key) {
    for (const Command& command : commands_) {
        if (QKeySequence(key.keyCombination()) == command.keys) {
            key.accept();
            command.run();
            return true;
        }
    }
    if (key.matches(QKeySequence::Copy)) {
        Copy(CopyShown);
    } else if (key.matches(QKeySequence::Paste)) {
        Paste();
    } else if (QKeySequence(key.keyCombination()) == kPickKeys) {
        pick_.Start();
    } else if (key.key() == Qt::Key_Menu ||
               (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier)) {
        QWidget* focus = QApplication::focusWidget();
        if (auto* field = qobject_cast<QLineEdit*>(focus)) {
            // A text field has a menu of its own.
            const QPoint at = field->rect().center();
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, field->mapToGlobal(at));
            QCoreApplication::sendEvent(field, &menu);
        } else {
            ShowMenu(window_.mapToGlobal(swatch_.geometry().center()));
        }
    } else {
        return false;
    }
    key.accept();
    return true;
}

// An open menu has the keyboard; the keys its items show act there as they do on the window.
bool ColorTransfer::TakeMenuKey(QKeyEvent& key) {
    QAction* item = nullptr;
    for (const Command& command : commands_)
        if (QKeySequence(key.keyCombination()) == command.keys)
            item = command.action;
    if (key.matches(QKeySequence::Copy))
        item = Action(CopyShown);
    else if (key.matches(QKeySequence::Paste))
        item = Action(PasteColor);
    else if (QKeySequence(key.keyCombination()) == kPickKeys)
        item = Action(Pick);
    if (!item)
        return false;
    key.accept();
    if (item->isEnabled()) {
        menu_->close();
        item->trigger();
    }
    return true;
}

void ColorTransfer::ShowMenu(const QPoint& global) {
    Menu().popup(global);
}

void ColorTransfer::Copy(Item item) {
    QGuiApplication::clipboard()->setText(ItemText(item));
}

void ColorTransfer::TakeScreenColor(const QColor& color) {
    port_.SetColor(LevelsFromPixel(FromQRgb(color.rgb())), ColorPort::Hex::Keep);
}

void ColorTransfer::TakeText(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const ColorText color =
        ParseColorText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    switch (color.kind) {
    case ColorText::Kind::Word:
        // As "New " sets it, Hex with it.
        port_.SetColor(SplitWord(color.word), color.hex ? ColorPort::Hex::On : ColorPort::Hex::Off);
        break;
    case ColorText::Kind::Screen:
        port_.SetColor(color.levels, ColorPort::Hex::Keep);
        break;
    case ColorText::Kind::OutOfRange:
        break;
    case ColorText::Kind::NotAColor:
        ShowErrorBox(kNotANumber);
        break;
    }
}

void ColorTransfer::TakeMimeData(const QMimeData& data) {
    // As a read's outcome does, it ends the wait for any other.
    reads_.GiveUp();
    Take(PeerDataOf(&data), From::Clipboard);
}

void ColorTransfer::StartDrag() {
    auto* data = new QMimeData;
    const Levels color = port_.Color();
    const QColor screen = ToQColor(DisplayColor(color.red, color.green, color.blue));
    data->setText(ItemText(CopyShown));
    data->setColorData(screen);
    auto* drag = new QDrag(&window_);
    drag->setMimeData(data);
    QPixmap face(16, 16);
    face.fill(screen);
    drag->setPixmap(face);
    dragging_ = true;
    drag->exec(Qt::CopyAction);
    dragging_ = false;
}

bool ColorTransfer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == menu_ && event->type() == QEvent::KeyPress)
        return TakeMenuKey(*static_cast<QKeyEvent*>(event));
    if (watched != &window_)
        return false;
    if (event->type() == QEvent::Show)
        WatchDrops();
    // Escape gives up a read still waiting before anything else, even a pick; the color stays.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && reads_.GiveUp())
        return true;
    if (pick_.Active())
        return pick_.TakeEvent(*event);
    return TakeWindowEvent(*event);
}

bool ColorTransfer::TakeWindowEvent(QEvent& event) {
    switch (event.type()) {
    case QEvent::KeyPress:
        // Keys no control took: a text field takes its own clipboard keys before they get here.
        return TakeKey(static_cast<QKeyEvent&>(event));
    case QEvent::ContextMenu:
        return TakeContextMenu(static_cast<const QContextMenuEvent&>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        return FollowSwatchPress(static_cast<const QMouseEvent&>(event));
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return reads_.TakeDragEvent(event,
                                    [this](const PeerData& data) { Take(data, From::Drop); });
    default:
        return false;
    }
}

bool ColorTransfer::TakeContextMenu(const QContextMenuEvent& menu) {
    if (menu.reason() == QContextMenuEvent::Mouse && !swatch_.geometry().contains(menu.pos()))
        return false;
    ShowMenu(menu.reason() == QContextMenuEvent::Mouse
                 ? menu.globalPos()
                 : window_.mapToGlobal(swatch_.geometry().center()));
    return true;
}

// A left press on the swatch becomes a drag of its color once the pointer has moved far enough.
bool ColorTransfer::FollowSwatchPress(const QMouseEvent& mouse) {
    switch (mouse.type()) {
    case QEvent::MouseButtonPress:
        pressed_ = mouse.button() == Qt::LeftButton &&
                   swatch_.geometry().contains(mouse.position().toPoint());
        pressAt_ = mouse.position().toPoint();
        return false;
    case QEvent::MouseButtonRelease:
        pressed_ = false;
        return false;
    default:
        break;
    }
    if (pressed_ && (mouse.buttons() & Qt::LeftButton) &&
        (mouse.position().toPoint() - pressAt_).manhattanLength() >=
            QApplication::startDragDistance()) {
        pressed_ = false;
        StartDrag();
        return true;
    }
    return false;
}
