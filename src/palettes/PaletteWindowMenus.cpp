// The palette window's menus: its commands, their keys, and the names tests and the menus find
// them by.
#include "PaletteWindow.h"

#include "PaletteSettings.h"
#include "PaletteWindowOwner.h"
#include "palette/PaletteText.h"
#include "palette/formats/FileFormats.h"
#include "toolkit/controls/SlotGrid.h"
#include "toolkit/text/Latin1.h"
#include "toolkit/text/ShownName.h"

#include <QAction>
#include <QActionGroup>
#include <QFontMetrics>
#include <QMenuBar>

#include <tuple>

// The names are compared by their characters, not their addresses, so a caller may pass a literal
// of its own. A name that was not added gives null.
QAction* PaletteWindow::Command(const char* name) const {
    for (const auto& [n, action] : commands_)
        if (qstrcmp(n, name) == 0)
            return action;
    return nullptr;
}

// An empty key list leaves the command without a shortcut. The window is the connection's context,
// so run is not called once the window is gone. The action is returned for callers that make it
// checkable or give it data.
QAction* PaletteWindow::AddCommand(QMenu& menu, const char* name, const QString& text,
                                   const QList<QKeySequence>& keys, std::function<void()> run) {
    QAction* action = menu.addAction(text, this, std::move(run));
    action->setShortcuts(keys);
    // The grid has the focus; the window's keys work from anywhere in it.
    action->setShortcutContext(Qt::WindowShortcut);
    commands_.emplace_back(name, action);
    return action;
}

// The menu bar shows the menus in the order of these calls. The grid has to exist before, since
// the View menu reads its slot size, and UpdateCommands comes last, when the actions are all in
// place.
void PaletteWindow::BuildMenus() {
    BuildFileMenu(*menuBar()->addMenu(QStringLiteral("&File")));
    BuildEditMenu(*menuBar()->addMenu(QStringLiteral("&Edit")));
    BuildSelectMenu(*menuBar()->addMenu(QStringLiteral("&Select")));
    BuildViewMenu(*menuBar()->addMenu(QStringLiteral("&View")));
    BuildWindowMenu(*menuBar()->addMenu(QStringLiteral("&Window")));
    UpdateCommands();
}

void PaletteWindow::BuildFileMenu(QMenu& file) {
    // The new window is set 30 pixels right of and below this one, so that it does not cover it
    // exactly. OpenNew has to return a window, as the pointer is used at once.
    AddCommand(file, "new", QStringLiteral("&New palette window"), {QKeySequence::New},
               [this] { owner_.OpenNew()->move(pos() + QPoint(30, 30)); });
    AddCommand(file, "open", QStringLiteral("&Open..."), {QKeySequence::Open},
               [this] { OpenAnother(); });
    recent_ = file.addMenu(QStringLiteral("Open &recent"));
    recent_->menuAction()->setObjectName(QStringLiteral("openRecent"));
    connect(recent_, &QMenu::aboutToShow, this, &PaletteWindow::UpdateRecent);
    // Read again before the File menu shows too, so that a screen reader walking it reads the
    // list as it is.
    connect(&file, &QMenu::aboutToShow, this, &PaletteWindow::UpdateRecent);
    // Filled once now, so the submenu has its entries before any menu is first shown. It needs
    // recent_, set above.
    UpdateRecent();
    // For a file that fits two formats, or that looks like one it is not.
    QMenu* openAs = file.addMenu(QStringLiteral("Op&en as"));
    openAs->menuAction()->setObjectName(QStringLiteral("openAs"));
    // Each command keeps the pointer to its format, so the formats have to outlive the menu.
    for (const FileFormat* format : FileFormats()) {
        QString title = Latin1(format->title);
        // Needs a title of at least one character.
        title[0] = title[0].toUpper();
        QAction* action = openAs->addAction(title + QStringLiteral("..."), this,
                                            [this, format] { OpenAnother(format); });
        // The text was given a capital and dots, so the format's own name is kept beside it as the
        // data.
        action->setData(Latin1(format->name));
    }
    AddCommand(file, "save", QStringLiteral("&Save"), {QKeySequence::Save}, [this] { Save(); });
    AddCommand(file, "saveAs", QStringLiteral("Save &as..."),
               {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, [this] { SaveAs(); });
    QMenu* widen = file.addMenu(QStringLiteral("&Widening when saving"));
    // An action group is exclusive unless told otherwise: checking one widening clears the others.
    auto* widenings = new QActionGroup(this);
    // The texts give what white, level 31, becomes: 31 * 8 is 248, and the top three bits of 31,
    // which are 7, bring it to 255.
    const std::tuple<Widening, const char*, QString> kinds[] = {
        {Widening::Scaled, "widenScaled", QStringLiteral("level * 255 / 31 (white is 255)")},
        {Widening::Times8, "widenTimes8", QStringLiteral("level * 8 (white is 248)")},
        {Widening::Times8Top, "widenTop",
         QStringLiteral("level * 8 plus its top bits (white is 255)")},
    };
    for (const auto& [kind, name, text] : kinds) {
        // The lambda takes a copy of the kind, because the loop's name refers into a local array
        // that is gone when the command runs.
        QAction* action =
            widen->addAction(text, this, [this, w = kind] { document_.SetWidening(w); });
        action->setCheckable(true);
        action->setData(static_cast<int>(kind));
        widenings->addAction(action);
        widenings_.push_back(action);
        // These actions are not made by AddCommand, so they are entered here by hand for Command
        // to find them.
        commands_.emplace_back(name, action);
    }
    file.addSeparator();
    AddCommand(file, "close", QStringLiteral("&Close"), {QKeySequence::Close}, [this] { close(); });
}

void PaletteWindow::BuildEditMenu(QMenu& edit) {
    AddCommand(edit, "undo", QStringLiteral("&Undo"), {QKeySequence::Undo}, [this] { Undo(); });
    // Both usual keys for redo work; the first in the list is the one the menu shows.
    AddCommand(edit, "redo", QStringLiteral("&Redo"),
               {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
               [this] { Redo(); });
    edit.addSeparator();
    AddCommand(edit, "cut", QStringLiteral("Cu&t"), {QKeySequence::Cut}, [this] { Cut(); });
    AddCommand(edit, "copy", QStringLiteral("&Copy"), {QKeySequence::Copy}, [this] { CopyAs(-1); });
    QMenu* copyAs = edit.addMenu(QStringLiteral("Copy &as"));
    // The form's number has to be zero or more, since CopyAs reads a negative one as the plain
    // word list. These actions are not entered in commands_, so Command does not find them.
    for (const ColorForm form : PaletteForms())
        copyAs->addAction(Latin1(Row(form).paletteLabel), this,
                          [this, form] { CopyAs(static_cast<int>(form)); });
    AddCommand(edit, "paste", QStringLiteral("&Paste"), {QKeySequence::Paste}, [this] { Paste(); });
    AddCommand(edit, "delete", QStringLiteral("&Delete slots"), {QKeySequence::Delete},
               [this] { Delete(); });
    AddCommand(edit, "insert", QStringLiteral("&Insert the main window's color"),
               {QKeySequence(Qt::Key_Insert)}, [this] { InsertSlot(); });
    AddCommand(edit, "duplicate", QStringLiteral("D&uplicate"),
               {QKeySequence(Qt::CTRL | Qt::Key_D)}, [this] { Duplicate(); });
    edit.addSeparator();
    AddCommand(edit, "selectAll", QStringLiteral("Select &all"), {QKeySequence::SelectAll},
               [this] { SelectAll(); });
    AddCommand(edit, "ramp", QStringLiteral("&Fill with a ramp"),
               {QKeySequence(Qt::CTRL | Qt::Key_R)}, [this] { Ramp(); });
    AddCommand(edit, "count", QStringLiteral("&Number of slots..."),
               {QKeySequence(Qt::CTRL | Qt::Key_K)}, [this] { SetCount(); });
    edit.addSeparator();
    AddCommand(edit, "adjust", QStringLiteral("Ad&just..."), {QKeySequence(Qt::CTRL | Qt::Key_U)},
               [this] { Adjust(); });
    QMenu* sort = edit.addMenu(QStringLiteral("&Sort by"));
    sort->menuAction()->setObjectName(QStringLiteral("sortBy"));
    const std::pair<SortKey, const char*> keys[] = {
        {SortKey::Hue, "&Hue"},
        {SortKey::Saturation, "&Saturation"},
        {SortKey::Brightness, "&Brightness"},
        {SortKey::Luminance, "&Luminance"},
        {SortKey::Word, "&Word"},
    };
    // Looked up by the number of the SortKey, not by the position in the loop, so the names have
    // to stand in the order of the enum. A key put in its middle without a name here would shift
    // the names behind it.
    static const char* const kSortNames[] = {"sortHue", "sortSaturation", "sortBrightness",
                                             "sortLuminance", "sortWord"};
    for (const auto& [key, text] : keys)
        AddCommand(*sort, kSortNames[static_cast<int>(key)], QString::fromLatin1(text), {},
                   [this, k = key] { Sort(k); });
    // Use is no SortKey, so it stands outside the loop and has a method of its own.
    AddCommand(*sort, "sortUse", QStringLiteral("&Use"), {}, [this] { SortByUse(); });
    sort->addSeparator();
    // For the keyboard, where Shift on an item is no easy chord; Shift still turns it round.
    descending_ = AddCommand(*sort, "sortDescending", QStringLiteral("&Descending"), {}, [] {});
    // Qt turns the tick over at each choice, and that state is all the command does: its own
    // function is empty.
    descending_->setCheckable(true);
    AddCommand(edit, "merge", QStringLiteral("&Merge duplicates"), {},
               [this] { MergeDuplicates(); });
    edit.addSeparator();
    AddCommand(edit, "unlink", QStringLiteral("Un&link from the main window"), {},
               [this] { Unlink(); });
}

void PaletteWindow::BuildViewMenu(QMenu& view) {
    auto* rows = new QActionGroup(this);
    for (const int columns : {16, 4}) {
        QAction* action =
            AddCommand(view, columns == 16 ? "rows16" : "rows4",
                       columns == 16 ? QStringLiteral("Rows of &16") : QStringLiteral("Rows of &4"),
                       {}, [this, columns] {
                           // The columns change first, so that the fitting and the info line work
                           // with the new rows; the choice is then kept in the settings.
                           grid_->SetColumns(columns);
                           FitToSlots();
                           UpdateInfo();
                           TellSettings(palette_settings::KeepColumns(columns));
                       });
        action->setCheckable(true);
        // Setting the tick emits toggled but not triggered, so building the menu neither runs the
        // command nor writes a setting.
        action->setChecked(columns == 16);
        rows->addAction(action);
    }
    QMenu* size = view.addMenu(QStringLiteral("Slot si&ze"));
    size->menuAction()->setObjectName(QStringLiteral("slotSize"));
    auto* sizes = new QActionGroup(this);
    using palette_settings::SlotSize;
    // Two values go with each size: the side is what the grid is given, the SlotSize is what the
    // settings keep.
    const std::tuple<const char*, QString, int, SlotSize> kinds[] = {
        {"slotSmall", QStringLiteral("&Small"), kSmallSlot, SlotSize::Small},
        {"slotMedium", QStringLiteral("&Medium"), kMediumSlot, SlotSize::Medium},
        {"slotLarge", QStringLiteral("&Large"), kLargeSlot, SlotSize::Large},
    };
    for (const auto& [name, text, side, kept] : kinds) {
        QAction* action = AddCommand(*size, name, text, {}, [this, s = side, k = kept] {
            SetSlotSize(s);
            TellSettings(palette_settings::KeepSlotSize(k));
        });
        action->setCheckable(true);
        // The tick follows the size the grid has at this moment, so that size has to be set before
        // the menus are built. A side that is none of the three leaves them all without a tick.
        action->setChecked(side == grid_->PreferredCell());
        action->setData(side);
        sizes->addAction(action);
    }
    BuildPictureMenu(view);
}

// The list is built anew at each call. Clearing the menu deletes the actions it owns, so no
// pointer to an entry may be kept between calls.
void PaletteWindow::UpdateRecent() {
    recent_->clear();
    const std::vector<std::string> files = palette_settings::RecentFiles();
    const QFontMetrics metrics(recent_->font());
    // In a menu text a single & marks the key letter, so those in file names are doubled: R&D.pal
    // is written R&&D.pal and shows as R&D.pal.
    const auto escaped = [](QString text) { return text.replace(QLatin1Char('&'), "&&"); };
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string& path = files[i];
        const std::size_t slash = path.rfind('/');
        // For /art/sky.pal the slash is at 4, which gives sky.pal and the folder /art. Without a
        // slash rfind gives npos, and adding 1 wraps to 0, so the name is the whole path.
        const QString name = ShownName(std::string_view(path).substr(slash + 1));
        // The folder's two ends tell folders apart best: its top and the folder the file is in.
        const QString folder = metrics.elidedText(
            slash == 0 ? QStringLiteral("/") : ShownName(std::string_view(path).substr(0, slash)),
            Qt::ElideMiddle, metrics.averageCharWidth() * 50);
        // The keys 1 to 9, then 0 for the tenth.
        const QString key = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QStringLiteral("1&0");
        // One call of arg with all three texts fills the places in a single pass, so a file name
        // that contains %2 or %3 stays as it is. The path is copied into the lambda because files
        // ends with this function.
        QAction* action = recent_->addAction(
            QStringLiteral("%1 %2 (%3)").arg(key, escaped(name), escaped(folder)), this,
            [this, path] { OpenRecent(path); });
        // The entry may show a shortened folder, so the tips carry the whole path.
        action->setStatusTip(ShownName(path));
        action->setToolTip(ShownName(path));
    }
    if (files.empty())
        recent_->addAction(QStringLiteral("No files opened yet"))->setEnabled(false);
    recent_->addSeparator();
    // Only the settings are cleared here; the entries go when the list is next built, before the
    // menu shows again.
    QAction* clear = recent_->addAction(QStringLiteral("&Clear"), this, [this] {
        TellSettings(palette_settings::ForgetAllRecent());
    });
    clear->setObjectName(QStringLiteral("clearRecent"));
    clear->setEnabled(!files.empty());
}
