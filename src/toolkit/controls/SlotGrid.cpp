#include "SlotGrid.h"

#include "platform/DevicePixels.h"
#include "toolkit/surface/DevicePaint.h"
#include "toolkit/surface/ExactPointer.h"

#include <QAccessible>
#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

const char* const SlotGrid::kSlotsMime = "application/x-korvena-slots";

namespace {

// The smallest square a slot is drawn in, and the one the window asks for first, in the
// grid's own pixels. 64 rows of 4 at the smallest still fit a screen at a scale of 3.
constexpr int kMinimumCell = 4;

QColor ScreenColorOf(std::uint16_t word) {
    const Levels l = SplitWord(word & 0x7FFF);
    // What the main window's swatch shows: each level times 8.
    return QColor(l.red * 8, l.green * 8, l.blue * 8);
}

// An unused slot's mark: a small square in the lower right corner of what its frames leave, in
// black or white against its color.
void PaintUnused(QPainter& painter, const QRect& inside, const QColor& color) {
    const int side = std::max(2, inside.width() / 5);
    if (inside.width() < 2 * side)
        return;
    painter.fillRect(QRect(inside.right() - side - side / 2 + 1,
                           inside.bottom() - side - side / 2 + 1, side, side),
                     qGray(color.rgb()) < 128 ? Qt::white : Qt::black);
}

// A line one pixel of the window wide, in device pixels.
int LineWidth(qreal scale) {
    return std::max(1, qRound(scale));
}

// What a paint of `dirty` must cover, in device pixels, a pixel wider for rounding: one slot
// changed repaints that slot, not 256 and their labels.
QRect DeviceArea(const QRect& dirty, qreal scale) {
    return QRectF(dirty.x() * scale - 1, dirty.y() * scale - 1, dirty.width() * scale + 2,
                  dirty.height() * scale + 2)
        .toAlignedRect();
}

// Where slots are smaller than their labels, every second (or fourth...) one is labelled.
int LabelStep(int cell, qreal label, qreal scale) {
    int step = 1;
    while (step * cell < label * scale && step < 64)
        step *= 2;
    return step;
}

// Slot 0 of each sub-palette of 16 is the color the consoles leave transparent: a corner of
// checks marks it.
bool HasChecks(int slot, const QRect& swatch) {
    return slot % 16 == 0 && swatch.width() >= 6;
}

void PaintChecks(QPainter& painter, const QRect& swatch) {
    const int corner = std::max(4, swatch.width() / 3);
    const int square = std::max(2, corner / 2);
    for (int y = 0; y < corner; y += square)
        for (int x = 0; x + y < corner; x += square)
            painter.fillRect(QRect(swatch.x() + x, swatch.y() + y, square, square),
                             ((x + y) / square) % 2 ? Qt::white : Qt::gray);
}

// The top right corner, black inside white, seen on any color and apart from slot 0's checks on
// the left.
void PaintMark(QPainter& painter, const QRect& swatch) {
    const int corner = std::max(5, swatch.width() * 2 / 5);
    for (int y = 0; y < corner; ++y) {
        const int width = corner - y;
        painter.fillRect(QRect(swatch.right() - width + 1, swatch.y() + y, width, 1), Qt::white);
        if (y > 0 && width > 2)
            painter.fillRect(QRect(swatch.right() - width + 2, swatch.y() + y, width - 2, 1),
                             Qt::black);
    }
}

// The frame every slot has: a dark line outside a light one, so that a white slot on a light
// window and a black slot on a dark one are both outlined. On a monitor no slot shows either (a
// level times 8 is never 36 or 255), so a slot's frame is never taken for another slot.
const QColor kFrameDark(36, 36, 36);
const QColor kFrameLight(255, 255, 255);

// One line of the frames around a slot, `line` device pixels thick: a color, or black and white
// squares, each side starting black at its first corner.
struct FrameLine {
    QColor color;
    bool dashed = false;
};

// Fills `r` as the outermost of `lines`, each inside the one before, and returns what they leave.
// Each line is its rectangle filled and the next one filled over it: one fill a line, where four
// edges would take four, and a linked slot's frames repaint on every step of its color. The lines
// stop where the next would leave less than `keep` device pixels of the slot's color across.
QRect PaintFrames(QPainter& painter, QRect r, int line, const FrameLine* lines, int count,
                  int keep) {
    const auto fits = [&](int width) {
        return std::min(r.width(), r.height()) - 2 * width >= keep;
    };
    for (int i = 0; i < count; ++i) {
        if (!fits(line))
            break;
        if (!lines[i].dashed) {
            painter.fillRect(r, lines[i].color);
            r.adjust(line, line, -line, -line);
            continue;
        }
        // Dashes: a run of dashed lines is one band of squares as wide as the band.
        int band = 0;
        while (i + band < count && lines[i + band].dashed)
            ++band;
        const int width = band * line;
        if (!fits(width))
            break;
        painter.fillRect(r, Qt::white);
        const int step = 2 * width;
        for (int x = r.left(); x <= r.right(); x += step) {
            const int w = std::min(width, r.right() - x + 1);
            painter.fillRect(QRect(x, r.top(), w, width), Qt::black);
            painter.fillRect(QRect(x, r.bottom() - width + 1, w, width), Qt::black);
        }
        for (int y = r.top(); y <= r.bottom(); y += step) {
            const int h = std::min(width, r.bottom() - y + 1);
            painter.fillRect(QRect(r.left(), y, width, h), Qt::black);
            painter.fillRect(QRect(r.right() - width + 1, y, width, h), Qt::black);
        }
        r.adjust(width, width, -width, -width);
        i += band - 1;
    }
    return r;
}

} // namespace

SlotGrid::SlotGrid(QWidget* parent) : QWidget(parent), pointer_(new ExactPointer(*this)) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(QStringLiteral("Slots"));
    words_.assign(16, 0);
}

QString SlotGrid::Describe(int slot) const {
    if (slot < 0 || slot >= Count())
        return {};
    return describe_ ? describe_(slot) : QStringLiteral("Slot %1").arg(slot);
}

// The slot with the focus is the grid's focused child: a screen reader follows it there.
void SlotGrid::TellFocus() {
    if (!hasFocus() || !QAccessible::isActive())
        return;
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(this);
    if (QAccessibleInterface* child = grid ? grid->child(current_) : nullptr) {
        QAccessibleEvent focus(child, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void SlotGrid::TellChanged(int slot) {
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(this);
    if (QAccessibleInterface* child = grid ? grid->child(slot) : nullptr) {
        QAccessibleEvent name(child, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&name);
    }
}

void SlotGrid::SetWords(std::vector<std::uint16_t> words) {
    if (words.empty())
        words.push_back(0);
    // The same slots with other colors: only those repaint.
    if (words.size() == words_.size()) {
        for (std::size_t i = 0; i < words.size(); ++i)
            if (words[i] != words_[i])
                update(SlotRect(static_cast<int>(i)));
        words_ = std::move(words);
        return;
    }
    words_ = std::move(words);
    const int last = Count() - 1;
    current_ = std::min(current_, last);
    anchor_ = std::min(anchor_, last);
    if (linked_ > last)
        linked_ = -1;
    if (hovered_ > last)
        hovered_ = -1;
    updateGeometry();
    update();
}

QColor SlotGrid::ShownColor(std::uint16_t word) const {
    if (model_ == ScreenModel::Monitor)
        return ScreenColorOf(word);
    const Rgb8 c = ScreenColor(model_, SplitWord(word & 0x7FFF));
    return QColor(c.red, c.green, c.blue);
}

void SlotGrid::SetScreenModel(ScreenModel model) {
    if (model == model_)
        return;
    model_ = model;
    update();
}

void SlotGrid::SetUnused(std::vector<bool> unused) {
    if (unused == unused_)
        return;
    unused_ = std::move(unused);
    update();
}

void SlotGrid::SetPreferredCell(int side) {
    side = std::max(side, kMinimumCell);
    if (side == preferredCell_)
        return;
    preferredCell_ = side;
    updateGeometry();
}

void SlotGrid::SetColumns(int columns) {
    columns_ = columns == 4 ? 4 : 16;
    updateGeometry();
    update();
}

SlotRange SlotGrid::Selection() const {
    const auto a = static_cast<std::size_t>(std::min(anchor_, current_));
    const auto b = static_cast<std::size_t>(std::max(anchor_, current_));
    return {a, b};
}

void SlotGrid::Select(int slot, std::optional<SlotRange> range) {
    slot = std::clamp(slot, 0, Count() - 1);
    if (range) {
        const int first = std::clamp(static_cast<int>(range->first), 0, Count() - 1);
        const int last = std::clamp(static_cast<int>(range->last), 0, Count() - 1);
        anchor_ = slot == first ? last : first;
    } else {
        anchor_ = slot;
    }
    Place(slot);
}

void SlotGrid::Place(int slot) {
    const bool moved = slot != current_;
    current_ = slot;
    update();
    if (moved) {
        TellFocus();
        emit CurrentChanged(current_);
    }
}

void SlotGrid::SetMarked(std::vector<bool> marked) {
    if (marked == marked_)
        return;
    marked_ = std::move(marked);
    update();
}

void SlotGrid::SetLinked(int slot) {
    linked_ = slot >= 0 && slot < Count() ? slot : -1;
    update();
}

int SlotGrid::Rows() const {
    return (Count() + columns_ - 1) / columns_;
}

SlotGrid::Layout SlotGrid::Measure() const {
    Layout layout;
    layout.scale = DeviceScale(*this);
    const TextSizes& sizes = Sizes();
    layout.labelWidth = qCeil((sizes.rowLabel + 10) * layout.scale);
    layout.headerHeight = qCeil((sizes.height + 4) * layout.scale);
    // Qt hands a press to the control under its position rounded to whole scaled pixels, so a
    // device pixel whose position rounds past the grid's right or bottom edge never reaches the
    // grid; no slot is drawn there, and every pixel a slot shows is one a click on it picks.
    const QPoint origin = mapTo(window(), QPoint(0, 0));
    const QPoint device = DeviceOffset(*this);
    const auto reach = [&](int from, int size, int start) {
        return std::min(qFloor(size * layout.scale),
                        qCeil((from + size - 0.5) * layout.scale - start - kDeviceSlack));
    };
    const int width = reach(origin.x(), this->width(), device.x());
    const int height = reach(origin.y(), this->height(), device.y());
    layout.cell = std::max(1, std::min((width - layout.labelWidth) / columns_,
                                       (height - layout.headerHeight) / Rows()));
    return layout;
}

const SlotGrid::TextSizes& SlotGrid::Sizes() const {
    const QFont& now = font();
    if (sizes_.rows != Rows() || sizes_.font != now) {
        const QFontMetrics metrics(now);
        sizes_.font = now;
        sizes_.rows = Rows();
        sizes_.rowLabel = metrics.horizontalAdvance(QString::number(std::max(Rows() - 1, 10)));
        sizes_.columnLabel = metrics.horizontalAdvance(QStringLiteral("15"));
        sizes_.height = metrics.height();
    }
    return sizes_;
}

QRect SlotGrid::SlotDeviceRect(int slot) const {
    return CellOf(slot, Measure());
}

QRect SlotGrid::CellOf(int slot, const Layout& l) const {
    if (slot < 0 || slot >= Count())
        return {};
    return {l.labelWidth + slot % columns_ * l.cell, l.headerHeight + slot / columns_ * l.cell,
            l.cell, l.cell};
}

QRect SlotGrid::SlotRect(int slot) const {
    const QRect device = SlotDeviceRect(slot);
    const qreal scale = DeviceScale(*this);
    return QRectF(device.x() / scale, device.y() / scale, device.width() / scale,
                  device.height() / scale)
        .toAlignedRect();
}

int SlotGrid::SlotAtDevicePixel(QPoint device) const {
    const Layout l = Measure();
    const int x = device.x() - l.labelWidth;
    const int y = device.y() - l.headerHeight;
    if (x < 0 || y < 0)
        return -1;
    const int column = x / l.cell;
    const int row = y / l.cell;
    if (column >= columns_)
        return -1;
    const int slot = row * columns_ + column;
    return slot < Count() ? slot : -1;
}

int SlotGrid::SlotAt(const QMouseEvent& event) const {
    return SlotAtDevicePixel(pointer_->DevicePixel(event));
}

int SlotGrid::SlotAtDrop(QPointF position) const {
    return SlotAtDevicePixel(DevicePixelAt(position, DeviceScale(*this)));
}

QSize SlotGrid::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(QStringLiteral("63")) + 10 + columns_ * preferredCell_,
            metrics.height() + 4 + Rows() * preferredCell_};
}

QSize SlotGrid::minimumSizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(QStringLiteral("63")) + 10 + columns_ * kMinimumCell,
            metrics.height() + 4 + Rows() * kMinimumCell};
}

void SlotGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
    const Layout l = Measure();
    PaintLabels(painter, l, event->rect());
    painter.save();
    PaintInDevicePixels(painter, *this);
    const QRect area = DeviceArea(event->rect(), l.scale);
    // The device pixels the logical rectangle covers, each whole.
    const QRect clip = QRectF(event->rect().x() * l.scale, event->rect().y() * l.scale,
                              event->rect().width() * l.scale, event->rect().height() * l.scale)
                           .toAlignedRect();
    PaintSlots(painter, l, area, clip);
    PaintMarks(painter, l, area);
    PaintDropMark(painter, l, area);
    painter.restore();
}

// In the grid's own pixels: text is laid out there.
void SlotGrid::PaintLabels(QPainter& painter, const Layout& l, const QRect& dirty) const {
    const qreal s = l.scale;
    painter.setPen(palette().windowText().color());
    const TextSizes& sizes = Sizes();
    const int columnStep = LabelStep(l.cell, sizes.columnLabel + 2, s);
    const int rowStep = LabelStep(l.cell, sizes.height, s);
    // A paint of slots alone, the usual one, reaches neither the header nor the row numbers.
    const bool header = dirty.top() < l.headerHeight / s + 1;
    const bool numbers = dirty.left() < l.labelWidth / s + 1;
    for (int column = 0; header && column < columns_; column += columnStep) {
        const QRectF cell((l.labelWidth + column * l.cell) / s, 0, l.cell / s, l.headerHeight / s);
        if (cell.intersects(dirty))
            painter.drawText(cell.adjusted(-l.cell / s, 0, l.cell / s, 0), Qt::AlignCenter,
                             QString::number(column));
    }
    for (int row = 0; numbers && row < Rows(); row += rowStep) {
        const QRectF cell(0, (l.headerHeight + row * l.cell) / s, l.labelWidth / s - 4 / s,
                          l.cell / s);
        if (cell.intersects(dirty))
            painter.drawText(cell.adjusted(0, -l.cell / s, 0, l.cell / s),
                             Qt::AlignRight | Qt::AlignVCenter, QString::number(row));
    }
}

// Only the rows and columns of `area`, in device pixels.
void SlotGrid::PaintSlots(QPainter& painter, const Layout& l, const QRect& area,
                          const QRect& clip) const {
    const int line = LineWidth(l.scale);
    const SlotRange selected = Selection();
    const int firstRow = std::max(0, (area.top() - l.headerHeight) / l.cell);
    const int lastRow = std::min(Rows() - 1, (area.bottom() - l.headerHeight) / l.cell);
    const int firstColumn = std::max(0, (area.left() - l.labelWidth) / l.cell);
    const int lastColumn = std::min(columns_ - 1, (area.right() - l.labelWidth) / l.cell);
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const int slot = row * columns_ + column;
            if (slot >= Count())
                break;
            // One device pixel of the window between neighbours, so that equal colors stay apart.
            const QRect swatch = CellOf(slot, l).adjusted(line, line, 0, 0);
            // A neighbour `area` takes in only for its margin keeps its pixels: the paint's
            // clearing reached no further than `clip`.
            if (!swatch.intersects(clip))
                continue;
            PaintSlot(painter, slot, swatch, line, selected);
        }
}

// From the edge inwards, each line `line` device pixels thick: the linked slot in black and white
// twice; the current slot in black, two lines of the highlight (the text color without the
// focus) and white; any other slot in the thin dark and light frame; then, inside those, a
// slot of a selection of several in black and white squares two lines deep (one on small
// slots). Each shows on any color, the slot's own and the window's, and each is told apart from
// the others by its shape as well as its tones.
void SlotGrid::PaintSlot(QPainter& painter, int slot, const QRect& swatch, int line,
                         const SlotRange& selected) const {
    const auto index = static_cast<std::size_t>(slot);
    const QColor color = ShownColor(words_[index]);
    FrameLine lines[10];
    int count = 0;
    const auto add = [&](std::initializer_list<FrameLine> more) {
        for (const FrameLine& one : more)
            lines[count++] = one;
    };
    // Both on one slot share the black line between them, to leave the color more room.
    const bool both = slot == linked_ && slot == current_;
    if (slot == linked_)
        add(both ? std::initializer_list<FrameLine>{{Qt::black}, {Qt::white}, {Qt::black}}
                 : std::initializer_list<FrameLine>{
                       {Qt::black}, {Qt::white}, {Qt::black}, {Qt::white}});
    if (slot == current_) {
        const QColor mark =
            hasFocus() ? palette().highlight().color() : palette().windowText().color();
        if (!both)
            add({{Qt::black}});
        add({{mark}, {mark}, {Qt::white}});
    }
    // The plain frame only where it leaves the slot's color room: at the smallest cells the
    // color is all a slot can show.
    if (count == 0 && std::min(swatch.width(), swatch.height()) >= 6 * line)
        add({{kFrameDark}, {kFrameLight}});
    // Squares a line deep on small slots, whose color would be lost inside two.
    if (selected.count() > 1 && index >= selected.first && index <= selected.last) {
        add({{Qt::black, true}});
        if (std::min(swatch.width(), swatch.height()) >= 16 * line)
            add({{Qt::black, true}});
    }
    // However many marks a slot carries, a third of it stays its color.
    const int keep = std::max(line, std::min(swatch.width(), swatch.height()) / 3);
    const QRect inside = PaintFrames(painter, swatch, line, lines, count, keep);
    if (inside.isEmpty())
        return;
    painter.fillRect(inside, color);
    if (HasChecks(slot, inside))
        PaintChecks(painter, inside);
    if (Unused(slot))
        PaintUnused(painter, inside, color);
}

// Over the frames: a marked slot is told apart even where it is current.
// Only those in `area`: a mark elsewhere would be clipped away whole, at the cost of drawing it.
void SlotGrid::PaintMarks(QPainter& painter, const Layout& l, const QRect& area) const {
    const int line = LineWidth(l.scale);
    for (std::size_t slot = 0; slot < marked_.size() && slot < words_.size(); ++slot)
        if (marked_[slot] && CellOf(static_cast<int>(slot), l).intersects(area))
            PaintMark(painter, CellOf(static_cast<int>(slot), l).adjusted(line, line, 0, 0));
}

void SlotGrid::PaintDropMark(QPainter& painter, const Layout& l, const QRect& area) const {
    if (dropAt_ < 0 ||
        !CellOf(dropAt_, l).adjusted(-l.cell, -l.cell, l.cell, l.cell).intersects(area))
        return;
    painter.setPen(QPen(palette().highlight().color(), 2 * LineWidth(l.scale)));
    painter.drawRect(CellOf(dropAt_, l));
}

void SlotGrid::MoveCurrent(int slot, bool extend) {
    slot = std::clamp(slot, 0, Count() - 1);
    if (!extend)
        anchor_ = slot;
    Place(slot);
}

void SlotGrid::keyPressEvent(QKeyEvent* event) {
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    const int row = current_ / columns_ * columns_;
    switch (event->key()) {
    case Qt::Key_Left:
        MoveCurrent(current_ - 1, extend);
        break;
    case Qt::Key_Right:
        MoveCurrent(current_ + 1, extend);
        break;
    case Qt::Key_Up:
        MoveCurrent(current_ >= columns_ ? current_ - columns_ : current_, extend);
        break;
    case Qt::Key_Down:
        MoveCurrent(current_ + columns_ < Count() ? current_ + columns_ : current_, extend);
        break;
    case Qt::Key_Home:
        MoveCurrent(control ? 0 : row, extend);
        break;
    case Qt::Key_End:
        MoveCurrent(control ? Count() - 1 : std::min(row + columns_, Count()) - 1, extend);
        break;
    // A page is a sub-palette of 16: in rows of 16 a row, in rows of 4 four of them.
    case Qt::Key_PageUp:
        MoveCurrent(current_ >= 16 ? current_ - 16 : current_ % columns_, extend);
        break;
    case Qt::Key_PageDown:
        MoveCurrent(current_ + 16 < Count() ? current_ + 16 : Count() - 1, extend);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit Activated(current_);
        break;
    case Qt::Key_Escape:
        emit Released();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void SlotGrid::mousePressEvent(QMouseEvent* event) {
    const int slot = SlotAt(*event);
    if (slot < 0 || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const auto index = static_cast<std::size_t>(slot);
    const SlotRange selected = Selection();
    const bool inSelection = index >= selected.first && index <= selected.last;
    if (event->modifiers() & Qt::ShiftModifier) {
        MoveCurrent(slot, true);
        return;
    }
    // A press inside a selection of several may start dragging all of it.
    if (inSelection && selected.count() > 1) {
        pressAt_ = event->position().toPoint();
        return;
    }
    MoveCurrent(slot, false);
    pressAt_ = event->position().toPoint();
    emit Activated(slot);
}

void SlotGrid::mouseMoveEvent(QMouseEvent* event) {
    SetHovered(SlotAt(*event));
    if (pressAt_ && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - *pressAt_).manhattanLength() >=
            QApplication::startDragDistance()) {
        pressAt_.reset();
        StartDrag();
    }
}

void SlotGrid::mouseReleaseEvent(QMouseEvent* event) {
    // A click inside a selection of several, without a drag, picks that slot alone.
    if (pressAt_ && event->button() == Qt::LeftButton) {
        const int slot = SlotAt(*event);
        const SlotRange selected = Selection();
        if (slot >= 0 && selected.count() > 1) {
            MoveCurrent(slot, false);
            emit Activated(slot);
        }
    }
    pressAt_.reset();
}

void SlotGrid::leaveEvent(QEvent*) {
    SetHovered(-1);
}

void SlotGrid::SetHovered(int slot) {
    if (slot == hovered_)
        return;
    hovered_ = slot;
    emit HoverChanged(slot);
}

void SlotGrid::focusInEvent(QFocusEvent*) {
    update();
    // After Qt's own word of the grid's focus.
    QMetaObject::invokeMethod(this, &SlotGrid::TellFocus, Qt::QueuedConnection);
    emit CurrentChanged(current_);
}

void SlotGrid::focusOutEvent(QFocusEvent*) {
    update();
}

void SlotGrid::StartDrag() {
    const SlotRange range = Selection();
    auto* data = new QMimeData;
    // For another palette window of this program: which slots of which window.
    QByteArray payload;
    payload += QByteArray::number(reinterpret_cast<quintptr>(this)) + ' ' +
               QByteArray::number(static_cast<qulonglong>(range.first)) + ' ' +
               QByteArray::number(static_cast<qulonglong>(range.last));
    data->setData(QString::fromLatin1(kSlotsMime), payload);
    // For anything else: the colors as words, and the first as a color.
    QStringList words;
    for (std::size_t i = range.first; i <= range.last; ++i)
        words << QStringLiteral("$%1").arg(words_[i], 4, 16, QLatin1Char('0')).toUpper();
    data->setText(words.join(QLatin1Char('\n')));
    data->setColorData(ScreenColorOf(words_[range.first]));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    dropAt_ = -1;
    update();
}

void SlotGrid::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    dragFiles_ = data->hasUrls();
    if (data->hasFormat(QString::fromLatin1(kSlotsMime)) || data->hasText() || data->hasColor() ||
        dragFiles_)
        event->acceptProposedAction();
}

void SlotGrid::dragMoveEvent(QDragMoveEvent* event) {
    // Files open in windows of their own: no slot is marked for them.
    if (dragFiles_) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    const int slot = SlotAtDrop(event->position());
    if (slot != dropAt_) {
        dropAt_ = slot;
        update();
    }
    if (slot < 0) {
        event->ignore();
        return;
    }
    // Slots of this grid move unless Ctrl asks for a copy; all else is a copy.
    const bool own = event->source() == this;
    if (own) {
        event->setDropAction(event->modifiers() & Qt::ControlModifier ? Qt::CopyAction
                                                                      : Qt::MoveAction);
        event->accept();
    } else {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void SlotGrid::dragLeaveEvent(QDragLeaveEvent*) {
    dragFiles_ = false;
    dropAt_ = -1;
    update();
}

void SlotGrid::dropEvent(QDropEvent* event) {
    const int slot = SlotAtDrop(event->position());
    dropAt_ = -1;
    update();
    // Files open wherever they land, on a slot or not.
    if (std::exchange(dragFiles_, false)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        emit Dropped(slot, *event->mimeData());
        return;
    }
    if (slot < 0) {
        event->ignore();
        return;
    }
    if (event->source() == this && event->mimeData()->hasFormat(QString::fromLatin1(kSlotsMime))) {
        const bool copy = event->modifiers() & Qt::ControlModifier;
        const SlotRange range = Selection();
        // Onto a later slot, the range lands in its place: it goes in after it.
        const int to = static_cast<std::size_t>(slot) > range.last ? slot + 1 : slot;
        event->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
        event->accept();
        emit MoveRequested(range, to, copy);
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit Dropped(slot, *event->mimeData());
}
