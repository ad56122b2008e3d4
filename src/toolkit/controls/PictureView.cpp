#include "PictureView.h"

#include "colormodel/Levels.h"
#include "platform/DevicePixels.h"
#include "toolkit/surface/DevicePaint.h"
#include "toolkit/surface/ExactPointer.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Checks under what the consoles leave transparent, in squares of this many device pixels, so
// that they read as checks at every zoom and never as one of the palette's colors.
constexpr int kCheck = 4;
constexpr QRgb kCheckLight = 0xFFFFFFFF;
constexpr QRgb kCheckDark = 0xFFC0C0C0;
// A pixel whose index the palette does not reach has no color: it is hatched.
constexpr int kHatch = 2;
constexpr QRgb kHatchOn = 0xFFFF00FF;
constexpr QRgb kHatchOff = 0xFF000000;
// Below this zoom a pixel is too small to outline: the marked slot's pixels show at 3x and up.
constexpr int kMarkZoom = 3;

QRgb CheckAt(int x, int y) {
    return ((x / kCheck + y / kCheck) % 2) ? kCheckDark : kCheckLight;
}

QRgb HatchAt(int x, int y) {
    return (((x + y) / kHatch) % 2) ? kHatchOn : kHatchOff;
}

} // namespace

PictureView::PictureView(QWidget* parent) : QWidget(parent), pointer_(new ExactPointer(*this)) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Picture"));
}

// The view sits in a scroll area, which sizes it to nothing of itself.
void PictureView::Fit() {
    updateGeometry();
    resize(sizeHint());
}

qreal PictureView::Scale() const {
    return DeviceScale(*this);
}

void PictureView::SetPicture(int width, int height, std::vector<std::uint8_t> indices,
                             std::vector<bool> transparent, std::vector<std::uint16_t> words) {
    if (width <= 0 || height <= 0 ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMostPixels ||
        indices.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        ClearPicture();
        return;
    }
    width_ = width;
    height_ = height;
    indices_ = std::move(indices);
    if (!words.empty())
        words_ = std::move(words);
    transparent_.fill(false);
    for (std::size_t i = 0; i < transparent.size() && i < transparent_.size(); ++i)
        transparent_[i] = transparent[i];
    // Counted and boxed once: a slot's change later touches its box alone.
    CountAndBox();
    cursor_ = QPoint(std::clamp(cursor_.x(), 0, width - 1), std::clamp(cursor_.y(), 0, height - 1));
    hovered_.reset();
    zoom_ = std::min(zoom_, MostZoom());
    Redraw();
    Fit();
    update();
    TellCursor();
}

void PictureView::CountAndBox() {
    counts_.fill(0);
    boxes_.fill(QRect());
    std::array<int, 256> left, top, right, bottom;
    left.fill(width_);
    top.fill(height_);
    right.fill(-1);
    bottom.fill(-1);
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* row = indices_.data() + static_cast<std::size_t>(y) * width_;
        for (int x = 0; x < width_; ++x) {
            const int index = row[x];
            ++counts_[index];
            left[index] = std::min(left[index], x);
            right[index] = std::max(right[index], x);
            top[index] = std::min(top[index], y);
            bottom[index] = y;
        }
    }
    for (int i = 0; i < 256; ++i)
        if (counts_[i] > 0)
            boxes_[i] = QRect(QPoint(left[i], top[i]), QPoint(right[i], bottom[i]));
}

PictureView::Look PictureView::LookOf(int index) const {
    Look look;
    look.past = static_cast<std::size_t>(index) >= words_.size();
    look.checks = !look.past && (index == 0 || transparent_[static_cast<std::size_t>(index)]);
    if (!look.past && !look.checks)
        look.color = ColorOf(index);
    return look;
}

void PictureView::Reindex(const std::vector<int>& to, std::vector<std::uint16_t> words,
                          std::vector<bool> transparent) {
    if (!HasPicture() || to.size() < 256) {
        words_ = std::move(words);
        return;
    }
    // How each index looked, and which old index each new one takes its pixels from.
    std::array<Look, 256> was;
    std::array<int, 256> from;
    from.fill(-1);
    std::array<bool, 256> mixed{};
    for (int i = 0; i < 256; ++i) {
        if (counts_[static_cast<std::size_t>(i)] == 0)
            continue;
        was[static_cast<std::size_t>(i)] = LookOf(i);
        const int j = to[static_cast<std::size_t>(i)] < 0 ? i : to[static_cast<std::size_t>(i)];
        int& source = from[static_cast<std::size_t>(j & 0xFF)];
        if (source >= 0 &&
            !(was[static_cast<std::size_t>(source)] == was[static_cast<std::size_t>(i)]))
            mixed[static_cast<std::size_t>(j & 0xFF)] = true;
        source = i;
    }
    std::array<std::uint8_t, 256> table;
    for (int i = 0; i < 256; ++i) {
        const int j = to[static_cast<std::size_t>(i)];
        table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(j < 0 ? i : j);
    }
    for (std::uint8_t& index : indices_)
        index = table[index];
    words_ = std::move(words);
    transparent_.fill(false);
    for (std::size_t i = 0; i < transparent.size() && i < transparent_.size(); ++i)
        transparent_[i] = transparent[i];
    CountAndBox();
    for (int j = 0; j < 256; ++j) {
        const int source = from[static_cast<std::size_t>(j)];
        if (source >= 0 && (mixed[static_cast<std::size_t>(j)] ||
                            !(LookOf(j) == was[static_cast<std::size_t>(source)])))
            RedrawIndex(j);
    }
    // The marks and the cursor's slot are of indices, which now name other pixels.
    if (marked_ >= 0)
        update();
    TellCursor();
}

void PictureView::ClearPicture() {
    width_ = height_ = 0;
    indices_.clear();
    indices_.shrink_to_fit();
    counts_.fill(0);
    boxes_.fill(QRect());
    drawn_ = QImage();
    cursor_ = QPoint();
    hovered_.reset();
    Fit();
    update();
}

int PictureView::UsedBy(int index) const {
    return index >= 0 && index < 256 ? counts_[static_cast<std::size_t>(index)] : 0;
}

QRect PictureView::BoxOf(int index) const {
    return index >= 0 && index < 256 ? boxes_[static_cast<std::size_t>(index)] : QRect();
}

int PictureView::MostUsed() const {
    if (!HasPicture())
        return -1;
    return static_cast<int>(std::max_element(counts_.begin(), counts_.end()) - counts_.begin());
}

int PictureView::PastPalette() const {
    int past = 0;
    for (std::size_t i = words_.size(); i < counts_.size(); ++i)
        past += counts_[i];
    return past;
}

int PictureView::MostZoom() const {
    if (!HasPicture())
        return kMostZoom;
    const double pixels = static_cast<double>(width_) * height_;
    const int fits = static_cast<int>(std::floor(std::sqrt(kMostDrawnPixels / pixels)));
    return std::clamp(fits, 1, kMostZoom);
}

void PictureView::SetZoom(int zoom) {
    zoom = std::clamp(zoom, 1, MostZoom());
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    Redraw();
    Fit();
    update();
    emit ZoomChanged(zoom_);
}

QRgb PictureView::ColorOf(int index) const {
    const Levels l = SplitWord(words_[static_cast<std::size_t>(index)] & 0x7FFF);
    const Rgb8 c = ScreenColor(model_, l);
    return qRgb(c.red, c.green, c.blue);
}

// Pixels `x0` to `x1` (not included) of row `y`, all of `index`, into the drawn copy whose
// first line is at `bits`: a run of one color is a fill of each of its device lines, which the
// compiler writes many pixels a store; the rows of a picture are mostly such runs.
void PictureView::FillRun(int y, int x0, int x1, int index, uchar* bits, qsizetype perLine) {
    const int z = zoom_;
    const bool past = static_cast<std::size_t>(index) >= words_.size();
    const bool checks = !past && (index == 0 || transparent_[static_cast<std::size_t>(index)]);
    const QRgb plain = past || checks ? 0 : ColorOf(index);
    const int from = x0 * z, to = x1 * z;
    for (int j = 0; j < z; ++j) {
        const int dy = y * z + j;
        auto* line = reinterpret_cast<QRgb*>(bits + dy * perLine);
        if (past) {
            for (int dx = from; dx < to; ++dx)
                line[dx] = HatchAt(dx, dy);
        } else if (checks) {
            for (int dx = from; dx < to; ++dx)
                line[dx] = CheckAt(dx, dy);
        } else if (j == 0) {
            std::fill(line + from, line + to, plain);
        } else {
            // The block's other lines are its first again: a copy, which the C library does
            // many pixels a store, where a fill went a pixel at a time.
            const auto* first = reinterpret_cast<const QRgb*>(bits + y * z * perLine);
            std::memcpy(line + from, first + from, static_cast<std::size_t>(to - from) * 4);
        }
    }
}

void PictureView::Redraw() {
    if (!HasPicture()) {
        drawn_ = QImage();
        return;
    }
    if (drawn_.width() != width_ * zoom_ || drawn_.height() != height_ * zoom_)
        drawn_ = QImage(width_ * zoom_, height_ * zoom_, QImage::Format_RGB32);
    // Asked for once: each scanLine() of an image that may be shared asks whether to copy it.
    uchar* bits = drawn_.bits();
    const qsizetype perLine = drawn_.bytesPerLine();
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* row = indices_.data() + static_cast<std::size_t>(y) * width_;
        for (int x = 0; x < width_;) {
            int end = x + 1;
            while (end < width_ && row[end] == row[x])
                ++end;
            FillRun(y, x, end, row[x], bits, perLine);
            x = end;
        }
    }
}

void PictureView::RedrawIndex(int index) {
    const QRect box = BoxOf(index);
    if (box.isEmpty() || drawn_.isNull())
        return;
    uchar* bits = drawn_.bits();
    const qsizetype perLine = drawn_.bytesPerLine();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const std::uint8_t* row = indices_.data() + static_cast<std::size_t>(y) * width_;
        for (int x = box.left(); x <= box.right();) {
            if (row[x] != index) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end <= box.right() && row[end] == index)
                ++end;
            FillRun(y, x, end, index, bits, perLine);
            x = end;
        }
    }
    UpdateDeviceBox(box);
}

// The widget's own pixels that hold the device pixels of `pixels`, a box of the picture.
void PictureView::UpdateDeviceBox(const QRect& pixels) {
    if (pixels.isEmpty())
        return;
    const qreal s = Scale();
    // A pixel more each way for the cursor's ring and rounding.
    const QRectF device((pixels.x() * zoom_ - 3) / s, (pixels.y() * zoom_ - 3) / s,
                        (pixels.width() * zoom_ + 6) / s, (pixels.height() * zoom_ + 6) / s);
    update(device.toAlignedRect());
}

void PictureView::SetWords(const std::vector<std::uint16_t>& words) {
    if (words.size() != words_.size()) {
        words_ = words;
        Redraw();
        update();
        return;
    }
    for (std::size_t i = 0; i < words.size(); ++i)
        if (words[i] != words_[i]) {
            words_[i] = words[i];
            RedrawIndex(static_cast<int>(i));
        }
}

void PictureView::SetScreenModel(ScreenModel model) {
    if (model == model_)
        return;
    model_ = model;
    Redraw();
    update();
}

void PictureView::SetMarked(int slot) {
    if (slot == marked_)
        return;
    const int before = marked_;
    marked_ = slot;
    if (zoom_ < kMarkZoom)
        return;
    UpdateDeviceBox(BoxOf(before));
    UpdateDeviceBox(BoxOf(marked_));
}

void PictureView::SetCursor(QPoint pixel) {
    if (!HasPicture())
        return;
    pixel = QPoint(std::clamp(pixel.x(), 0, width_ - 1), std::clamp(pixel.y(), 0, height_ - 1));
    if (pixel == cursor_)
        return;
    UpdateDeviceBox(QRect(cursor_, QSize(1, 1)));
    cursor_ = pixel;
    UpdateDeviceBox(QRect(cursor_, QSize(1, 1)));
    TellCursor();
    emit CursorMoved(cursor_, keyed_);
}

void PictureView::TellCursor() {
    const QString text = HasPicture() ? CursorText() : QStringLiteral("Picture");
    if (accessibleName() == text)
        return;
    // Qt tells assistive technology of the new name itself.
    setAccessibleName(text);
}

std::optional<QPoint> PictureView::PixelAt(QPointF local) const {
    if (!HasPicture())
        return std::nullopt;
    return PixelAtDevice(DevicePixelAt(local, Scale()));
}

std::optional<QPoint> PictureView::PixelAtDevice(QPoint device) const {
    if (!HasPicture())
        return std::nullopt;
    if (device.x() < 0 || device.y() < 0)
        return std::nullopt;
    const int x = device.x() / zoom_, y = device.y() / zoom_;
    if (x >= width_ || y >= height_)
        return std::nullopt;
    return QPoint(x, y);
}

int PictureView::IndexAt(QPoint pixel) const {
    if (!HasPicture() || pixel.x() < 0 || pixel.y() < 0 || pixel.x() >= width_ ||
        pixel.y() >= height_)
        return -1;
    return indices_[static_cast<std::size_t>(pixel.y()) * width_ + pixel.x()];
}

QRect PictureView::PixelDeviceRect(QPoint pixel) const {
    return {pixel.x() * zoom_, pixel.y() * zoom_, zoom_, zoom_};
}

QRect PictureView::PixelRect(QPoint pixel) const {
    const QRect d = PixelDeviceRect(pixel);
    const qreal s = Scale();
    return QRectF(d.x() / s, d.y() / s, d.width() / s, d.height() / s).toAlignedRect();
}

QString PictureView::DescribePixel(QPoint pixel) const {
    const int index = IndexAt(pixel);
    if (index < 0)
        return {};
    const int used = UsedBy(index);
    const QString uses = used == 1 ? QStringLiteral("used by 1 pixel")
                                   : QStringLiteral("used by %1 pixels").arg(used);
    if (static_cast<std::size_t>(index) >= words_.size())
        return QStringLiteral("pixel %1, %2: index %3, past the palette's %4 slots, %5")
            .arg(pixel.x())
            .arg(pixel.y())
            .arg(index)
            .arg(words_.size())
            .arg(uses);
    return QStringLiteral("pixel %1, %2: slot %3, %4")
        .arg(pixel.x())
        .arg(pixel.y())
        .arg(index)
        .arg(uses);
}

QSize PictureView::sizeHint() const {
    if (!HasPicture())
        return {0, 0};
    const qreal s = Scale();
    return {static_cast<int>(std::ceil(width_ * zoom_ / s)),
            static_cast<int>(std::ceil(height_ * zoom_ / s))};
}

QSize PictureView::minimumSizeHint() const {
    return sizeHint();
}

void PictureView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!HasPicture()) {
        painter.fillRect(event->rect(), palette().window());
        return;
    }
    const qreal s = Scale();
    PaintInDevicePixels(painter, *this);
    const QRect asked = QRectF(event->rect().x() * s - 1, event->rect().y() * s - 1,
                               event->rect().width() * s + 2, event->rect().height() * s + 2)
                            .toAlignedRect();
    const QRect area = asked.intersected(drawn_.rect());
    // Only what the picture leaves of the area is the window's: a level step repaints most of
    // a big slot's box, and filling it before covering it doubled the step's drawing.
    for (const QRect& left : QRegion(asked).subtracted(QRegion(area)))
        painter.fillRect(left, palette().window());
    if (area.isEmpty())
        return;
    painter.drawImage(area.topLeft(), drawn_, area);
    const int z = zoom_;
    // The marked slot's pixels outlined where they meet other pixels: a frame around each
    // block would lay a grid over a background slot and hide the picture.
    if (marked_ >= 0 && z >= kMarkZoom) {
        const QRect box = BoxOf(marked_);
        const QRect pixels =
            QRect(area.left() / z, area.top() / z, area.width() / z + 2, area.height() / z + 2)
                .intersected(box);
        const bool known = static_cast<std::size_t>(marked_) < words_.size();
        const QRgb color = known ? ColorOf(marked_) : kHatchOff;
        const QColor line = qGray(color) < 128 ? Qt::white : Qt::black;
        const auto marked = [this](int x, int y) { return IndexAt(QPoint(x, y)) == marked_; };
        for (int y = pixels.top(); y <= pixels.bottom() && !pixels.isEmpty(); ++y) {
            const std::uint8_t* row = indices_.data() + static_cast<std::size_t>(y) * width_;
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                if (row[x] != marked_)
                    continue;
                const QRect b = PixelDeviceRect(QPoint(x, y));
                if (!marked(x, y - 1))
                    painter.fillRect(QRect(b.left(), b.top(), z, 1), line);
                if (!marked(x, y + 1))
                    painter.fillRect(QRect(b.left(), b.bottom(), z, 1), line);
                if (!marked(x - 1, y))
                    painter.fillRect(QRect(b.left(), b.top(), 1, z), line);
                if (!marked(x + 1, y))
                    painter.fillRect(QRect(b.right(), b.top(), 1, z), line);
            }
        }
    }
    // The keyboard's pixel in a ring outside its block, so that its own color stays seen.
    if (hasFocus()) {
        const QRect block = PixelDeviceRect(cursor_);
        const QRect outer = block.adjusted(-2, -2, 2, 2);
        if (outer.intersects(area)) {
            const QColor highlight = palette().highlight().color();
            const QColor inner = palette().highlightedText().color();
            for (const auto& [r, color] :
                 {std::pair{outer, highlight}, std::pair{outer.adjusted(1, 1, -1, -1), inner}}) {
                painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), color);
                painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), color);
                painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), color);
                painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), color);
            }
            painter.setClipRect(block);
            painter.drawImage(block.topLeft(), drawn_, block);
        }
    }
}

void PictureView::keyPressEvent(QKeyEvent* event) {
    if (!HasPicture()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Shift moves a step of eight, across a sprite's tiles.
    const int step = event->modifiers() & Qt::ShiftModifier ? 8 : 1;
    keyed_ = true;
    const auto moved = qScopeGuard([this] { keyed_ = false; });
    switch (event->key()) {
    case Qt::Key_Left:
        SetCursor(cursor_ - QPoint(step, 0));
        break;
    case Qt::Key_Right:
        SetCursor(cursor_ + QPoint(step, 0));
        break;
    case Qt::Key_Up:
        SetCursor(cursor_ - QPoint(0, step));
        break;
    case Qt::Key_Down:
        SetCursor(cursor_ + QPoint(0, step));
        break;
    case Qt::Key_Home:
        SetCursor(QPoint(0, cursor_.y()));
        break;
    case Qt::Key_End:
        SetCursor(QPoint(width_ - 1, cursor_.y()));
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit Activated(IndexAt(cursor_));
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    const auto pixel = PixelAtDevice(pointer_->DevicePixel(*event));
    if (!pixel || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    SetCursor(*pixel);
    emit Activated(IndexAt(*pixel));
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
    const auto pixel = PixelAtDevice(pointer_->DevicePixel(*event));
    if (pixel == hovered_)
        return;
    hovered_ = pixel;
    emit HoverChanged(hovered_);
}

void PictureView::leaveEvent(QEvent*) {
    if (!hovered_)
        return;
    hovered_.reset();
    emit HoverChanged(hovered_);
}

void PictureView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier) || !HasPicture()) {
        event->ignore();
        return;
    }
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0)
        SetZoom(zoom_ + notches);
    event->accept();
}

void PictureView::focusInEvent(QFocusEvent*) {
    UpdateDeviceBox(QRect(cursor_, QSize(1, 1)));
    emit CursorMoved(cursor_, false);
}

void PictureView::focusOutEvent(QFocusEvent*) {
    UpdateDeviceBox(QRect(cursor_, QSize(1, 1)));
}
