// An indexed picture drawn with a palette's slots as they are now: each pixel a whole block of
// `zoom` device pixels, index 0 and fully transparent indices over checks, indices past the
// palette hatched rather than colored. The indices are kept once, a byte a pixel, beside the
// picture as drawn at the current zoom; a slot's new color redraws only the pixels of that slot,
// within the box they fill, so that a linked slot's level step costs about what the slot's own
// pixels cost, however large the picture.
#pragma once

#include "colormodel/ScreenModel.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class ExactPointer;

class PictureView : public QWidget {
    Q_OBJECT

public:
    explicit PictureView(QWidget* parent = nullptr);

    // The most pixels a picture shown may have, and the most device pixels its drawn copy may
    // take: each zoom is kept within that.
    static constexpr std::uint64_t kMostPixels = 4096ull * 4096;
    static constexpr std::uint64_t kMostDrawnPixels = 4096ull * 4096;
    static constexpr int kMostZoom = 16;

    // The picture: `indices` holds width * height palette indices, row by row; `transparent`
    // the indices whose tRNS alpha is 0; `words`, where given, the palette it is drawn with,
    // taken with it so that it is drawn once.
    void SetPicture(int width, int height, std::vector<std::uint8_t> indices,
                    std::vector<bool> transparent = {}, std::vector<std::uint16_t> words = {});
    void ClearPicture();
    // The same picture with its indices renumbered, as a palette's colors moved and their
    // pixels with them: index i becomes `to[i]` (where it is not -1), drawn with `words` and
    // `transparent`. Only pixels that then look otherwise are drawn again.
    void Reindex(const std::vector<int>& to, std::vector<std::uint16_t> words,
                 std::vector<bool> transparent);
    bool HasPicture() const { return width_ > 0; }
    int PictureWidth() const { return width_; }
    int PictureHeight() const { return height_; }
    const std::vector<std::uint8_t>& Indices() const { return indices_; }

    // The palette the picture is drawn with; only the slots whose word changed are redrawn.
    void SetWords(const std::vector<std::uint16_t>& words);
    void SetScreenModel(ScreenModel model);
    ScreenModel Model() const { return model_; }

    // How many pixels use each index, and the box they fill (empty for an unused index).
    int UsedBy(int index) const;
    QRect BoxOf(int index) const;
    // The index most pixels use, or -1 without a picture.
    int MostUsed() const;
    // Pixels whose index is past the palette's last slot.
    int PastPalette() const;

    // 1 to 16, and at most what keeps the drawn copy within its bound.
    void SetZoom(int zoom);
    int Zoom() const { return zoom_; }
    int MostZoom() const;

    // The slot whose pixels are marked (the one under the pointer in the grid, or the current
    // one), or -1.
    void SetMarked(int slot);
    int Marked() const { return marked_; }

    // The keyboard's pixel cursor.
    QPoint Cursor() const { return cursor_; }
    void SetCursor(QPoint pixel);
    // The picture's pixel under `local`, a point of the widget, or nothing.
    std::optional<QPoint> PixelAt(QPointF local) const;
    // The same for a device pixel of the widget, from its first.
    std::optional<QPoint> PixelAtDevice(QPoint device) const;
    int IndexAt(QPoint pixel) const;
    // The device pixels of the widget a picture pixel covers.
    QRect PixelDeviceRect(QPoint pixel) const;
    // The same, in the widget's own (scaled) pixels.
    QRect PixelRect(QPoint pixel) const;

    // What the cursor's pixel is, as shown and read out ("pixel 12, 40: slot 3, used by 212
    // pixels").
    QString DescribePixel(QPoint pixel) const;
    QString CursorText() const { return DescribePixel(cursor_); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A click on a pixel, or Enter: the window links that pixel's slot.
    void Activated(int slot);
    // `keyed` where an arrow moved it: a screen reader hears of no change of the focused
    // object's name alone, so the window says it.
    void CursorMoved(QPoint pixel, bool keyed);
    // The pixel under the pointer, or nothing as it leaves.
    void HoverChanged(std::optional<QPoint> pixel);
    void ZoomChanged(int zoom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    qreal Scale() const;
    // How each index looks: hatched past the palette, checks, or its color.
    struct Look {
        bool past = false;
        bool checks = false;
        QRgb color = 0;
        friend bool operator==(const Look&, const Look&) = default;
    };
    Look LookOf(int index) const;
    void CountAndBox();
    void Fit();
    QRgb ColorOf(int index) const;
    // The drawn copy made anew at the current zoom and model.
    void Redraw();
    // Only `index`'s pixels drawn again in the copy, and their box repainted.
    void RedrawIndex(int index);
    void FillRun(int y, int x0, int x1, int index, uchar* bits, qsizetype perLine);
    void UpdateDeviceBox(const QRect& pixels);
    void TellCursor();

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> indices_;
    std::array<bool, 256> transparent_{};
    std::array<int, 256> counts_{};
    std::array<QRect, 256> boxes_{};
    std::vector<std::uint16_t> words_;
    ScreenModel model_ = ScreenModel::Monitor;
    int zoom_ = 1;
    int marked_ = -1;
    QPoint cursor_;
    std::optional<QPoint> hovered_;
    bool keyed_ = false;
    QImage drawn_;
    ExactPointer* pointer_;
};
