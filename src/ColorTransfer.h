// Colors in and out of the window, beside its controls: a menu on the swatch to copy the color in
// every form, to paste one and to pick one from anywhere on the screen; the clipboard shortcuts
// where the focus is not in a text field; dragging the color off the swatch and dropping a color
// on the window. Every color that comes in goes to the form's levels and through ChangeColor.
#pragma once

#include "colormodel/ColorText.h"
#include "colormodel/Levels.h"

#include <QObject>
#include <QPoint>

class QAction;
class QKeyEvent;
class QMenu;
class QMimeData;
class ScreenPortal;
class TForm1;

class ColorTransfer : public QObject {
    Q_OBJECT

public:
    explicit ColorTransfer(TForm1& form);

    // The menu's items, in order, for tests and for the menu itself.
    enum Item { CopyShown, CopyOther, CopyLiteral, CopyLevels, CopyScreen, PasteColor, Pick };
    QAction* Action(Item item);
    QMenu& Menu();

    // The color a text, a clipboard or a drop gives, set as a paste sets it.
    void TakeText(const QString& text);
    void TakeMimeData(const QMimeData& data);

    bool Picking() const { return picking_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool TakeKey(QKeyEvent& key);
    bool CanPick();
    void Paste();
    void UpdateItems();
    void ShowMenu(const QPoint& global);
    void Copy(Item item);
    void StartPick();
    void PickAt(const QPoint& global);
    void EndPick(bool keep);
    void StartDrag();
    void SetLevels(Levels levels);

    TForm1& form_;
    QMenu* menu_ = nullptr;
    // A left press on the swatch that may become a drag, in the form's coordinates.
    QPoint pressAt_;
    bool pressed_ = false;
    bool picking_ = false;
    // Under Wayland, the desktop portal that picks instead.
    ScreenPortal* portal_ = nullptr;
    bool portalChecked_ = false;
    bool portalAnswers_ = false;
    Levels beforePick_;
};
