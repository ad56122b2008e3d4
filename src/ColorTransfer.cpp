#include "ColorTransfer.h"

#include "ScreenPortal.h"
#include "Unit1.h"
#include "colormodel/TextForms.h"
#include "toolkit/ColorRef.h"
#include "toolkit/ErrorBox.h"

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
#include <QScreen>
#include <QTimer>

namespace {

QString Latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

int CurrentWord() {
    return ColorWord(RedLevel, GreenLevel, BlueLevel);
}

std::uint32_t CurrentScreenColor() {
    return DisplayColor(RedLevel, GreenLevel, BlueLevel);
}

QString ItemText(ColorTransfer::Item item, bool hex) {
    const int word = CurrentWord();
    const std::uint32_t screen = CurrentScreenColor();
    switch (item) {
    case ColorTransfer::CopyShown:
        return Latin1(WordText(word, hex));
    case ColorTransfer::CopyOther:
        return Latin1(WordText(word, !hex));
    case ColorTransfer::CopyLiteral:
        return QStringLiteral("0x%1")
            .arg(word, 4, 16, QLatin1Char('0'))
            .toUpper()
            .replace(QLatin1String("0X"), QLatin1String("0x"));
    case ColorTransfer::CopyLevels:
        return QStringLiteral("%1, %2, %3").arg(RedLevel).arg(GreenLevel).arg(BlueLevel);
    case ColorTransfer::CopyScreen:
        return QStringLiteral("#%1")
            .arg(ToQRgb(screen) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
            .toUpper();
    case ColorTransfer::PasteColor:
    case ColorTransfer::Pick:
        break;
    }
    return {};
}

const QKeySequence kPickKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_P);

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

ColorTransfer::ColorTransfer(TForm1& form) : QObject(&form), form_(form) {
    if (OnWayland()) {
        // No Wayland client may read the screen; the desktop portal may pick for it.
        // Whether one runs is asked the first time it could be used, not while the window opens.
        portal_ = new ScreenPortal(this);
    }
    form.setAcceptDrops(true);
    form.installEventFilter(this);
}

QAction* ColorTransfer::Action(Item item) {
    return Menu().actions().value(item < PasteColor ? item : item + 1);
}

// Made the first time it is needed: most sessions never open it.
QMenu& ColorTransfer::Menu() {
    if (menu_)
        return *menu_;
    menu_ = new QMenu(&form_);
    menu_->setAccessibleName(QStringLiteral("Color"));
    for (int i = CopyShown; i <= CopyScreen; ++i) {
        const auto item = static_cast<Item>(i);
        menu_->addAction(QString(), this, [this, item] { Copy(item); });
    }
    menu_->addSeparator();
    QAction* paste = menu_->addAction(QStringLiteral("Paste color"), this, [this] { Paste(); });
    QAction* pick = menu_->addAction(QStringLiteral("Pick from screen"), this, [this] {
        // After the menu has closed and given the pointer back.
        QTimer::singleShot(0, this, [this] { StartPick(); });
    });
    // Shown in the menu; the keys themselves come through the window (see eventFilter), so that
    // they work wherever they reach it, and a text field with the focus keeps its own.
    menu_->actions().first()->setShortcut(QKeySequence::Copy);
    paste->setShortcut(QKeySequence::Paste);
    pick->setShortcut(kPickKeys);
    connect(menu_, &QMenu::aboutToShow, this, &ColorTransfer::UpdateItems);
    return *menu_;
}

void ColorTransfer::Paste() {
    if (const QMimeData* data = QGuiApplication::clipboard()->mimeData())
        TakeMimeData(*data);
}

// Whether a pick can be had: always on X11; on Wayland when a portal answers.
bool ColorTransfer::CanPick() {
    if (!portal_)
        return true;
    if (!portalChecked_) {
        portalChecked_ = true;
        portalAnswers_ = ScreenPortal::Available();
    }
    return portalAnswers_;
}

void ColorTransfer::UpdateItems() {
    const bool hex = form_.CheckBox1->isChecked();
    for (int i = CopyShown; i <= CopyScreen; ++i)
        Action(static_cast<Item>(i))
            ->setText(QStringLiteral("Copy %1").arg(ItemText(static_cast<Item>(i), hex)));
    QAction* pick = Action(Pick);
    pick->setEnabled(CanPick());
    pick->setText(pick->isEnabled() ? QStringLiteral("Pick from screen")
                                    : QStringLiteral("Pick from screen (needs a desktop portal)"));
}

bool ColorTransfer::TakeKey(QKeyEvent& key) {
    if (key.matches(QKeySequence::Copy)) {
        Copy(CopyShown);
    } else if (key.matches(QKeySequence::Paste)) {
        Paste();
    } else if (QKeySequence(key.keyCombination()) == kPickKeys) {
        StartPick();
    } else if (key.key() == Qt::Key_Menu ||
               (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier)) {
        QWidget* focus = QApplication::focusWidget();
        if (auto* field = qobject_cast<QLineEdit*>(focus)) {
            // A text field has a menu of its own.
            const QPoint at = field->rect().center();
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, field->mapToGlobal(at));
            QCoreApplication::sendEvent(field, &menu);
        } else {
            ShowMenu(form_.mapToGlobal(form_.Memo1->geometry().center()));
        }
    } else {
        return false;
    }
    key.accept();
    return true;
}

void ColorTransfer::ShowMenu(const QPoint& global) {
    Menu().popup(global);
}

void ColorTransfer::Copy(Item item) {
    QGuiApplication::clipboard()->setText(ItemText(item, form_.CheckBox1->isChecked()));
}

void ColorTransfer::SetLevels(Levels levels) {
    RedLevel = levels.red;
    GreenLevel = levels.green;
    BlueLevel = levels.blue;
    form_.ChangeColor();
}

void ColorTransfer::TakeText(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const ColorText color =
        ParseColorText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    switch (color.kind) {
    case ColorText::Kind::Word: {
        const Levels l = SplitWord(color.word);
        RedLevel = l.red;
        GreenLevel = l.green;
        BlueLevel = l.blue;
        // As "New " does: a change of state runs CheckBox1Click, and so ChangeColor, at once.
        form_.CheckBox1->setChecked(color.hex);
        form_.ChangeColor();
        break;
    }
    case ColorText::Kind::Screen:
        SetLevels(color.levels);
        break;
    case ColorText::Kind::OutOfRange:
        break;
    case ColorText::Kind::NotAColor:
        ShowErrorBox(kNotANumber);
        break;
    }
}

void ColorTransfer::TakeMimeData(const QMimeData& data) {
    if (data.hasColor()) {
        const QColor color = qvariant_cast<QColor>(data.colorData());
        if (color.isValid()) {
            SetLevels(LevelsFromPixel(FromQRgb(color.rgb())));
            return;
        }
    }
    TakeText(data.text());
}

void ColorTransfer::StartDrag() {
    auto* data = new QMimeData;
    data->setText(ItemText(CopyShown, form_.CheckBox1->isChecked()));
    data->setColorData(ToQColor(CurrentScreenColor()));
    auto* drag = new QDrag(&form_);
    drag->setMimeData(data);
    QPixmap face(16, 16);
    face.fill(ToQColor(CurrentScreenColor()));
    drag->setPixmap(face);
    drag->exec(Qt::CopyAction);
}

void ColorTransfer::StartPick() {
    if (picking_)
        return;
    if (!CanPick())
        return;
    if (portal_) {
        portal_->Pick(
            [this](const QColor& color) { SetLevels(LevelsFromPixel(FromQRgb(color.rgb()))); });
        return;
    }
    picking_ = true;
    beforePick_ = {RedLevel, GreenLevel, BlueLevel};
    // The whole screen's pointer and keys come to the window until the pick ends.
    form_.grabMouse(Qt::CrossCursor);
    form_.grabKeyboard();
    PickAt(QCursor::pos());
}

void ColorTransfer::PickAt(const QPoint& global) {
    QScreen* screen = QGuiApplication::screenAt(global);
    if (!screen)
        return;
    const QPoint at = global - screen->geometry().topLeft();
    const QImage pixel = screen->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
    if (pixel.isNull())
        return;
    SetLevels(LevelsFromPixel(FromQRgb(pixel.pixel(0, 0))));
}

void ColorTransfer::EndPick(bool keep) {
    picking_ = false;
    form_.releaseKeyboard();
    form_.releaseMouse();
    if (!keep)
        SetLevels(beforePick_);
}

bool ColorTransfer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &form_)
        return false;
    const auto type = event->type();
    if (picking_) {
        switch (type) {
        case QEvent::MouseMove:
            PickAt(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        case QEvent::MouseButtonPress:
            PickAt(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            EndPick(true);
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                EndPick(false);
            return true;
        default:
            return false;
        }
    }
    switch (type) {
    case QEvent::KeyPress:
        // Keys no control took: a text field takes its own clipboard keys before they get here.
        return TakeKey(*static_cast<QKeyEvent*>(event));
    case QEvent::ContextMenu: {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        if (menu->reason() == QContextMenuEvent::Mouse &&
            !form_.Memo1->geometry().contains(menu->pos()))
            return false;
        ShowMenu(menu->reason() == QContextMenuEvent::Mouse
                     ? menu->globalPos()
                     : form_.mapToGlobal(form_.Memo1->geometry().center()));
        return true;
    }
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        pressed_ = mouse->button() == Qt::LeftButton &&
                   form_.Memo1->geometry().contains(mouse->position().toPoint());
        pressAt_ = mouse->position().toPoint();
        return false;
    }
    case QEvent::MouseButtonRelease:
        pressed_ = false;
        return false;
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (pressed_ && (mouse->buttons() & Qt::LeftButton) &&
            (mouse->position().toPoint() - pressAt_).manhattanLength() >=
                QApplication::startDragDistance()) {
            pressed_ = false;
            StartDrag();
            return true;
        }
        return false;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (drag->mimeData()->hasColor() || drag->mimeData()->hasText()) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Taken once the drop has been answered: a refused text brings a modal box.
        const QMimeData* data = drop->mimeData();
        const QColor color = data->hasColor() ? qvariant_cast<QColor>(data->colorData()) : QColor();
        const QString text = data->text();
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        QTimer::singleShot(0, this, [this, color, text] {
            if (color.isValid())
                SetLevels(LevelsFromPixel(FromQRgb(color.rgb())));
            else
                TakeText(text);
        });
        return true;
    }
    default:
        return false;
    }
}
