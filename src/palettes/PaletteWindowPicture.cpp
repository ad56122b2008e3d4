// The palette window's picture: the PNG the palette came from, or one the user chose, drawn
// beside the slots with the palette as it is now, and the screen the colors are drawn as.
#include "PaletteWindow.h"

#include "PaletteSettings.h"
#include "palette/PaletteEdits.h"
#include "palette/formats/PngDecode.h"
#include "toolkit/controls/ErrorBox.h"
#include "toolkit/controls/PictureView.h"
#include "toolkit/controls/SlotGrid.h"
#include "toolkit/controls/StatusLine.h"
#include "toolkit/text/Latin1.h"
#include "toolkit/text/ShownName.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>

namespace {

// The indices of an indexed picture, as its rows come.
struct Indices {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;
};

void TakeRow(void* context, const png_decode::Row& row) {
    auto& into = *static_cast<Indices*>(context);
    if (row.y >= into.height)
        return;
    std::uint8_t* line = into.pixels.data() + static_cast<std::size_t>(row.y) * into.width;
    for (std::uint32_t i = 0; i < row.count; ++i) {
        const std::uint64_t x = row.first + static_cast<std::uint64_t>(i) * row.step;
        if (x < into.width)
            line[x] = row.samples[i];
    }
}

// The zoom a picture first shows at: a sprite large enough to see, a screen-sized picture whole.
int FirstZoom(std::uint32_t width, std::uint32_t height) {
    const std::uint32_t side = std::max({width, height, 1u});
    return static_cast<int>(std::clamp<std::uint32_t>(320 / side, 1, 4));
}

} // namespace

PictureView* PaletteWindow::Picture() const {
    return picture_ && picture_->HasPicture() ? picture_ : nullptr;
}

PictureView& PaletteWindow::EnsurePictureView() {
    if (picture_)
        return *picture_;
    // Until now the grid was the whole window, as it is for every palette without a picture.
    QWidget* grid = takeCentralWidget();
    auto* side = new QWidget(this);
    auto* layout = new QHBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(grid, 0);
    picture_ = new PictureView;
    picture_->SetScreenModel(model_);
    pictureArea_ = new QScrollArea(side);
    pictureArea_->setFocusPolicy(Qt::NoFocus);
    pictureArea_->setWidgetResizable(false);
    pictureArea_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pictureArea_->setWidget(picture_);
    layout->addWidget(pictureArea_, 1);
    setCentralWidget(side);
    // Put in a window already shown, they would stay hidden, and the window would measure
    // without them.
    side->show();
    grid->show();
    setTabOrder(grid_, picture_);
    grid_->setFocus();

    connect(picture_, &PictureView::Activated, this, &PaletteWindow::PictureActivated);
    connect(picture_, &PictureView::CursorMoved, this, [this](QPoint pixel, bool keyed) {
        const QRect r = picture_->PixelRect(pixel);
        pictureArea_->ensureVisible(r.center().x(), r.center().y(), r.width() + 8, r.height() + 8);
        UpdateInfo();
        if (keyed)
            Say(picture_->CursorText());
    });
    connect(picture_, &PictureView::HoverChanged, this, [this](std::optional<QPoint> pixel) {
        pictureHovered_ = pixel;
        UpdateInfo();
    });
    connect(picture_, &PictureView::ZoomChanged, this, [this] {
        FitPictureArea();
        UpdateInfo();
    });
    return *picture_;
}

// Room for the whole picture, up to a size that leaves the screen to other windows; past it the
// area scrolls.
void PaletteWindow::FitPictureArea() {
    const int frame = 2 * pictureArea_->frameWidth();
    const QSize want = picture_->size() + QSize(frame, frame);
    pictureArea_->setMinimumSize(want.boundedTo(QSize(640, 480)));
}

QString PaletteWindow::TakePicture(const PaletteDocument& from) {
    const auto& shape = from.Picture();
    if (!shape || !shape->Indexed())
        return QStringLiteral("is not an indexed picture: only a picture of palette indices can "
                              "be drawn with a palette");
    const std::uint64_t pixels = static_cast<std::uint64_t>(shape->width) * shape->height;
    if (pixels == 0 || pixels > PictureView::kMostPixels)
        return QStringLiteral("is %1 by %2 pixels: the picture shown may have at most %3 pixels")
            .arg(shape->width)
            .arg(shape->height)
            .arg(PictureView::kMostPixels);
    Indices indices{shape->width, shape->height, {}};
    indices.pixels.assign(static_cast<std::size_t>(pixels), 0);
    if (const std::string problem = from.DecodePicture(TakeRow, &indices); !problem.empty())
        return Latin1(problem);
    std::vector<bool> transparent;
    for (const int alpha : from.SourceAlphas())
        transparent.push_back(alpha == 0);
    PictureView& view = EnsurePictureView();
    // The same picture again (its pixels followed their colors) stays at the user's zoom.
    if (!view.HasPicture() || view.PictureWidth() != static_cast<int>(shape->width) ||
        view.PictureHeight() != static_cast<int>(shape->height))
        view.SetZoom(FirstZoom(shape->width, shape->height));
    // The picture's own palette with it: set before, it would redraw the picture it replaces.
    view.SetPicture(static_cast<int>(shape->width), static_cast<int>(shape->height),
                    std::move(indices.pixels), std::move(transparent), Slots().words);
    pictureArea_->show();
    FitPictureArea();
    UpdateMarked();
    UpdatePictureCommands();
    shownInfo_.reset();
    DocumentChanged();
    // Once the new widgets are laid out: measured now, they would ask for nothing yet.
    if (isVisible())
        QTimer::singleShot(0, this, [this] { FitToSlots(); });
    return {};
}

QString PaletteWindow::ShowPicture(const QString& path) {
    return ShowPicture(QFile::encodeName(path).toStdString());
}

QString PaletteWindow::ShowPicture(const std::string& localPath) {
    const QString name = ShownName(localPath);
    PaletteDocument::Opened opened = PaletteDocument::Open(localPath);
    if (!opened.error.empty())
        return QStringLiteral("'%1' %2").arg(name, Latin1(opened.error));
    if (opened.documents.empty())
        return QStringLiteral("'%1' holds no picture").arg(name);
    // Chosen before it is taken: the document's own picture must not take its place on the way.
    const bool before = pictureChosen_;
    pictureChosen_ = true;
    if (const QString problem = TakePicture(opened.documents.front()); !problem.isEmpty()) {
        pictureChosen_ = before;
        return QStringLiteral("'%1' %2").arg(name, problem);
    }
    pictureOf_.reset();
    return {};
}

void PaletteWindow::HidePicture() {
    if (!picture_)
        return;
    picture_->ClearPicture();
    pictureArea_->hide();
    pictureChosen_ = false;
    pictureOf_.reset();
    pictureHovered_.reset();
    grid_->SetUnused({});
    UpdatePictureCommands();
    shownInfo_.reset();
    UpdateInfo();
}

void PaletteWindow::UpdatePicture() {
    if (pictureChosen_)
        return;
    const auto& shape = document_.Picture();
    if (!shape || !shape->Indexed()) {
        if (pictureOf_)
            HidePicture();
        return;
    }
    const auto key = std::make_tuple(document_.Path(), shape->width, shape->height, shape->bitDepth,
                                     shape->highestIndex, document_.PixelsKey());
    if (pictureOf_ == key)
        return;
    // The pixels went with their colors: the view renumbers what it holds, and draws again only
    // what looks otherwise, which is nothing where the colors moved whole.
    if (pictureOf_ && Picture() && std::get<0>(*pictureOf_) == std::get<0>(key) &&
        std::get<1>(*pictureOf_) == std::get<1>(key) &&
        std::get<2>(*pictureOf_) == std::get<2>(key) &&
        std::get<3>(*pictureOf_) == std::get<3>(key))
        if (const auto table = document_.Reindexing(std::get<5>(*pictureOf_))) {
            std::vector<bool> transparent;
            for (const int alpha : document_.SourceAlphas())
                transparent.push_back(alpha == 0);
            picture_->Reindex(*table, Slots().words, std::move(transparent));
            pictureOf_ = key;
            return;
        }
    pictureOf_ = key;
    // A picture the document reads but the view cannot hold leaves the slots as they are.
    if (!TakePicture(document_).isEmpty())
        HidePicture();
}

bool PaletteWindow::EditMoving(const std::function<PaletteSlots(PaletteSlots)>& edit,
                               const QString& label, std::optional<SlotRange> copies) {
    PaletteSlots next = edit(Slots());
    std::vector<int> places;
    bool follow = false;
    // Only the palette's own picture has pixels whose indices it decides.
    if (const auto& shape = document_.Picture(); shape && shape->Indexed()) {
        places = palette_edit::Places(Slots().size(), edit(palette_edit::Tagged(Slots())), copies);
        if (document_.MovesPixels(places)) {
            if (pixelsFollow_) {
                follow = *pixelsFollow_;
            } else {
                QMessageBox box(QMessageBox::Question, QStringLiteral("Korvena"),
                                QStringLiteral("Pixels of the picture show colors that this "
                                               "moves. Should the pixels follow their colors?"),
                                QMessageBox::NoButton, this);
                box.setInformativeText(QStringLiteral(
                    "Following, the picture looks as it did (the pixels of a removed slot take "
                    "the nearest color left), and its pixel data is written anew when it is "
                    "saved. Keeping their indices, the pixels show the colors that come to "
                    "their slots."));
                QPushButton* follows =
                    box.addButton(QStringLiteral("Pixels &follow"), QMessageBox::AcceptRole);
                QPushButton* keeps =
                    box.addButton(QStringLiteral("&Keep indices"), QMessageBox::AcceptRole);
                box.addButton(QMessageBox::Cancel);
                box.setDefaultButton(follows);
                auto* always = new QCheckBox(QStringLiteral("&Ask no more for this window"));
                box.setCheckBox(always);
                box.exec();
                if (box.clickedButton() != follows && box.clickedButton() != keeps)
                    return false;
                follow = box.clickedButton() == follows;
                if (always->isChecked())
                    pixelsFollow_ = follow;
            }
        }
    }
    document_.EditMoving(std::move(next), places, follow, label.toStdString());
    return true;
}

void PaletteWindow::PictureActivated(int index) {
    if (index < 0)
        return;
    if (index >= grid_->Count()) {
        Say(QStringLiteral("Index %1 is past the palette's %2 slots")
                .arg(index)
                .arg(grid_->Count()));
        return;
    }
    grid_->Select(index);
    Link(index);
}

void PaletteWindow::UpdateMarked() {
    if (!Picture())
        return;
    picture_->SetMarked(grid_->Hovered() >= 0 ? grid_->Hovered() : grid_->Current());
}

QString PaletteWindow::PictureInfo() const {
    if (!Picture())
        return {};
    if (pictureHovered_)
        return picture_->DescribePixel(*pictureHovered_);
    if (picture_->hasFocus() && grid_->Hovered() < 0)
        return picture_->CursorText();
    return {};
}

void PaletteWindow::SetScreenModel(ScreenModel model) {
    model_ = model;
    grid_->SetScreenModel(model);
    if (picture_)
        picture_->SetScreenModel(model);
    for (QAction* action : screens_)
        if (action->data().toInt() == static_cast<int>(model) && !action->isChecked())
            action->setChecked(true);
}

void PaletteWindow::ChoosePicture() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Show picture"),
        document_.Path().empty() ? QString() : QFileInfo(Path()).path(),
        QStringLiteral("PNG pictures (*.png *.PNG);;All files (*)"), nullptr,
        QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return;
    if (const QString problem = ShowPicture(path); !problem.isEmpty())
        ShowErrorBox(problem);
}

void PaletteWindow::UpdatePictureCommands() {
    const bool shown = Picture() != nullptr;
    for (const char* name : {"zoomIn", "zoomOut", "noPicture", "sortUse", "unused"})
        if (QAction* action = Command(name); action && action->isEnabled() != shown)
            action->setEnabled(shown);
    // No picture, no unused slots to mark.
    if (!shown && marks_ == Marks::Unused) {
        marks_ = Marks::None;
        Command("unused")->setChecked(false);
        UpdateMarks();
    }
}

void PaletteWindow::BuildPictureMenu(QMenu& view) {
    view.addSeparator();
    AddCommand(view, "picture", QStringLiteral("&Picture..."), {}, [this] { ChoosePicture(); });
    AddCommand(view, "noPicture", QStringLiteral("&Hide picture"), {}, [this] {
        HidePicture();
        // Hidden by the user: the document's own picture does not come back by itself.
        pictureChosen_ = true;
    });
    AddCommand(view, "zoomIn", QStringLiteral("Zoom &in"),
               // Plus is a shifted key on most layouts, and the key without Shift means it too.
               {QKeySequence(Qt::CTRL | Qt::Key_Plus),
                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus),
                QKeySequence(Qt::CTRL | Qt::Key_Equal)},
               [this] {
                   if (Picture())
                       picture_->SetZoom(picture_->Zoom() + 1);
               });
    AddCommand(view, "zoomOut", QStringLiteral("Zoom &out"),
               {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this] {
                   if (Picture())
                       picture_->SetZoom(picture_->Zoom() - 1);
               });
    QMenu* screen = view.addMenu(QStringLiteral("&Screen"));
    screen->menuAction()->setObjectName(QStringLiteral("screen"));
    auto* screens = new QActionGroup(this);
    const std::tuple<ScreenModel, const char*, QString> kinds[] = {
        {ScreenModel::Monitor, "screenMonitor", QStringLiteral("&Monitor (level \u00d7 8)")},
        {ScreenModel::Gba, "screenGba", QStringLiteral("&GBA screen")},
        {ScreenModel::Gbc, "screenGbc", QStringLiteral("G&BC screen")},
    };
    for (const auto& [kind, name, text] : kinds) {
        QAction* action = screen->addAction(text, this, [this, m = kind] {
            SetScreenModel(m);
            TellSettings(palette_settings::KeepScreen(m));
        });
        action->setCheckable(true);
        action->setChecked(kind == model_);
        action->setData(static_cast<int>(kind));
        screens->addAction(action);
        screens_.push_back(action);
        commands_.emplace_back(name, action);
    }
    UpdatePictureCommands();
}
