// Colors in and out of the window as text, beside its controls: a menu on the swatch to copy the
// color in every form, to paste one and to start a screen pick; the clipboard shortcuts where the
// focus is not in a text field; dragging the color off the swatch and taking one dropped on the
// window. Every color that comes in goes to the window's one way in.
#pragma once

#include "ColorPort.h"
#include "colormodel/ColorForms.h"
#include "platform/WindowSystem.h"
#include "transfer/PeerReader.h"
#include "transfer/ScreenPickSession.h"

#include <QKeySequence>
#include <QObject>
#include <QPoint>

#include <functional>
#include <vector>

class QAction;
class QContextMenuEvent;
class QKeyEvent;
class QMenu;
class QMimeData;
class QMouseEvent;
class QWidget;

class ColorTransfer : public QObject {
    Q_OBJECT

public:
    // `window` is the one whose keys, drags and drops are taken; `swatch` the control of it that
    // the menu and the drag belong to.
    ColorTransfer(QWidget& window, QWidget& swatch, ColorPort& port);

    // The menu's items, in order, for tests and for the menu itself; the copies are the first
    // rows of the table of color forms.
    enum Item {
        CopyShown,
        CopyOther,
        CopyLiteral,
        CopyLevels,
        CopyScreen,
        CopyBytes,
        PasteColor,
        Pick,
    };
    QAction* Action(Item item);
    QMenu& Menu();

    // The color a text, a clipboard or a drop gives, set as a paste sets it.
    void TakeText(const QString& text);
    void TakeMimeData(const QMimeData& data);

    bool Picking() const { return pick_.Active(); }

    // A command of the program's beside the color's own, last in the menu, with keys that work
    // wherever they reach the window as the menu's others do.
    QAction* AddCommand(const QString& text, const QKeySequence& keys, std::function<void()> run);
    // Where files dropped on the window go (a file manager's drag); without it such a drop is
    // refused as one that holds no color.
    void SetFilesDropped(std::function<void(const std::vector<std::string>&)> open) {
        filesDropped_ = std::move(open);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const std::vector<std::string>&)> filesDropped_;
    bool TakeWindowEvent(QEvent& event);
    bool TakeKey(QKeyEvent& key);
    bool TakeMenuKey(QKeyEvent& key);
    bool TakeContextMenu(const QContextMenuEvent& menu);
    bool FollowSwatchPress(const QMouseEvent& mouse);
    bool CanPick();
    void Paste();
    void UpdateItems();
    void ShowMenu(const QPoint& global);
    QString ItemText(Item item) const;
    void Copy(Item item);
    void StartDrag();
    void TakeScreenColor(const QColor& color);
    enum class From { Clipboard, Drop };
    void Take(const PeerData& data, From from);
    void WatchDrops();

    QWidget& window_;
    QWidget& swatch_;
    ColorPort& port_;
    QMenu* menu_ = nullptr;
    // A left press on the swatch that may become a drag, in the window's coordinates.
    QPoint pressAt_;
    bool pressed_ = false;
    ScreenPickSession pick_;
    // One paste or drop waits on another program at a time, whichever came last.
    PeerReader reads_;
    bool dragging_ = false;
    struct Command {
        QString text;
        QKeySequence keys;
        std::function<void()> run;
        QAction* action = nullptr;
    };
    std::vector<Command> commands_;
};
