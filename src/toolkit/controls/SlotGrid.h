// A palette's slots as a grid of square swatches in rows of 16 (or of 4), each row labelled with
// its sub-palette and each column with its index: a current slot and a selected range, moved
// with the keys and the pointer, one linked slot outlined, slots dragged to move or copy them and
// colors dropped on them. The grid is drawn and read in device pixels, so the slot a click picks
// is the one the screen shows under the pointer at any scale.
#pragma once

#include "colormodel/ScreenModel.h"
#include "palette/PaletteEdits.h"

#include <QFont>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class ExactPointer;
class QMimeData;
class QPainter;

class SlotGrid : public QWidget {
    Q_OBJECT

public:
    explicit SlotGrid(QWidget* parent = nullptr);

    void SetWords(std::vector<std::uint16_t> words);
    const std::vector<std::uint16_t>& Words() const { return words_; }
    int Count() const { return static_cast<int>(words_.size()); }

    // How the slots' colors are drawn: a monitor's level * 8, or a handheld's screen.
    void SetScreenModel(ScreenModel model);
    ScreenModel Model() const { return model_; }
    // The slots no pixel of the picture shown beside them uses, marked; empty for none shown.
    void SetUnused(std::vector<bool> unused);
    bool Unused(int slot) const {
        return slot >= 0 && static_cast<std::size_t>(slot) < unused_.size() &&
               unused_[static_cast<std::size_t>(slot)];
    }

    // 16 or 4.
    void SetColumns(int columns);
    int Columns() const { return columns_; }
    int Rows() const;
    // Whether the drag over the grid brings files (a file manager's), which it takes anywhere.
    bool DragHasFiles() const { return dragFiles_; }
    // The side of a slot the grid asks for, in pixels (the slots fill whatever it is given).
    void SetPreferredCell(int side);
    int PreferredCell() const { return preferredCell_; }

    int Current() const { return current_; }
    SlotRange Selection() const;
    // Makes `slot` current and the selection `range` (the slot alone by default).
    void Select(int slot, std::optional<SlotRange> range = std::nullopt);

    // The slot the main window edits, or -1.
    void SetLinked(int slot);
    int Linked() const { return linked_; }

    // The slot whose device pixels hold device pixel `device` of the grid, or -1.
    int SlotAtDevicePixel(QPoint device) const;
    // The device pixels a slot covers, from the grid's first device pixel.
    QRect SlotDeviceRect(int slot) const;
    // The same, in the grid's own (scaled) pixels, for what asks in those.
    QRect SlotRect(int slot) const;
    int Hovered() const { return hovered_; }
    // Slots that a tool points out (a duplicate, a slot another palette holds otherwise), each
    // with a corner of its own; empty for none.
    void SetMarked(std::vector<bool> marked);
    bool Marked(int slot) const {
        return slot >= 0 && static_cast<std::size_t>(slot) < marked_.size() &&
               marked_[static_cast<std::size_t>(slot)];
    }

    // The slot a drag over the grid points at, or -1.
    int DropSlot() const { return dropAt_; }

    // What a slot is called where it is read out: its index, word and levels.
    void SetDescriber(std::function<QString(int slot)> describe) {
        describe_ = std::move(describe);
    }
    QString Describe(int slot) const;
    // Tells assistive technology that the slot's description changed.
    void TellChanged(int slot);

    // The kind of data a drag of slots carries between palette windows.
    static const char* const kSlotsMime;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A click, Enter or Space on a slot: the window links it.
    void Activated(int slot);
    void CurrentChanged(int slot);
    void HoverChanged(int slot);
    // Escape.
    void Released();
    // Slots dragged within the grid: moved before `to`, or copied with Ctrl.
    void MoveRequested(SlotRange range, int to, bool copy);
    // Data from elsewhere dropped on a slot (a color, text, slots of another palette).
    void Dropped(int slot, const QMimeData& data);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Layout {
        qreal scale = 1;
        int labelWidth = 0; // device pixels
        int headerHeight = 0;
        int cell = 1;
    };
    Layout Measure() const;
    // What the labels' font measures: a text measurement costs as much as a slot's paint, and a
    // linked slot's step asks several times. Kept until the font or the number of rows changes.
    struct TextSizes {
        QFont font;
        int rows = -1;
        int rowLabel = 0; // the widest row number's advance
        int columnLabel = 0;
        int height = 0;
    };
    const TextSizes& Sizes() const;
    QRect CellOf(int slot, const Layout& layout) const;
    void PaintLabels(QPainter& painter, const Layout& layout, const QRect& dirty) const;
    // `area` is `clip` and a margin for rounding; slots outside `clip` are left as they are.
    void PaintSlots(QPainter& painter, const Layout& layout, const QRect& area,
                    const QRect& clip) const;
    // One slot whole, its frames and its color: `swatch` is its cell less the gap to its
    // neighbours.
    void PaintSlot(QPainter& painter, int slot, const QRect& swatch, int line,
                   const SlotRange& selected) const;
    void PaintMarks(QPainter& painter, const Layout& layout, const QRect& area) const;
    void PaintDropMark(QPainter& painter, const Layout& layout, const QRect& area) const;
    int SlotAt(const QMouseEvent& event) const;
    int SlotAtDrop(QPointF position) const;
    void MoveCurrent(int slot, bool extend);
    // The current slot, told where it moved.
    void Place(int slot);
    void SetHovered(int slot);
    void StartDrag();
    void TellFocus();

    QColor ShownColor(std::uint16_t word) const;

    std::vector<std::uint16_t> words_;
    ScreenModel model_ = ScreenModel::Monitor;
    std::vector<bool> unused_;
    int columns_ = 16;
    int preferredCell_ = 26;
    bool dragFiles_ = false;
    int current_ = 0;
    int anchor_ = 0;
    int linked_ = -1;
    std::vector<bool> marked_;
    int hovered_ = -1;
    ExactPointer* pointer_;
    // A press that may become a drag of the selection.
    std::optional<QPoint> pressAt_;
    int dropAt_ = -1;
    std::function<QString(int)> describe_;
    mutable TextSizes sizes_;
};
