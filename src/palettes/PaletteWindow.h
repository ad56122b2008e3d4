// A palette window: one palette document's slots beside the main window, one of them perhaps
// linked to it, edited with undo, read from and saved to its file. It changes nothing of the main
// window: it sets the main window's color through its one way in and hears the colors it keeps.
#pragma once

#include "ColorPort.h"
#include "colormodel/Adjust.h"
#include "colormodel/ScreenModel.h"
#include "palette/PaletteDocument.h"
#include "palette/Recovery.h"
#include "platform/WindowSystem.h"
#include "transfer/PeerReader.h"

#include <QFileSystemWatcher>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

class Announcer;
class PaletteWindowOwner;
class QAction;
class QMenu;
class QMimeData;
class PictureView;
class QScrollArea;
class SlotEditor;
class SlotGrid;
class StatusLine;

class PaletteWindow : public QMainWindow {
    Q_OBJECT

public:
    PaletteWindow(PaletteWindowOwner& owner, ColorPort& port, PaletteDocument document = {});
    ~PaletteWindow() override;

    PaletteDocument& Document() { return document_; }
    const PaletteSlots& Slots() const { return document_.Slots(); }
    bool Modified() const { return document_.Modified(); }
    // The file as the user named it; empty for a new palette.
    QString Path() const;

    // Reads the file into this window (asking first where changes would be lost), the second
    // half of a whole palette memory into a window of its own; the reason it cannot, else empty.
    // `as` is the format the user chose to read it as, where not its content and name.
    QString Load(const QString& path, const FileFormat* as = nullptr);
    // The same for the file's name as the bytes the system knows it by, which may be no UTF-8.
    QString Load(const std::string& localPath, const FileFormat* as = nullptr);
    // Asks Save / Discard / Cancel where there are unsaved changes; true when it may close.
    bool MayClose();
    bool Save();
    bool SaveAs(QString path = {});

    SlotGrid& Grid() const { return *grid_; }
    // Shows the indexed PNG picture at `localPath` beside the slots, drawn with this window's
    // palette, until another is chosen; the file is only read. The reason it cannot, else empty.
    QString ShowPicture(const std::string& localPath);
    QString ShowPicture(const QString& path);
    // The picture shown beside the slots, or null while there is none.
    PictureView* Picture() const;
    void SetScreenModel(ScreenModel model);
    ScreenModel Model() const { return model_; }
    SlotEditor& Editor() const { return *editor_; }
    int LinkedSlot() const;
    QString Info() const;
    QAction* Command(const char* name) const;
    // The text of a slot as it is shown and read out.
    QString Describe(int slot) const;

    void Link(int slot);
    void Unlink();

    // The window's unsaved work goes to `file` from now on: a recovery file left by another
    // program, whose work this window took.
    void KeepRecoveryIn(RecoveryFile file);

    // The window whose slots these are compared with, or none; the marks and the status follow
    // both palettes' changes.
    void CompareWith(PaletteWindow* other);
    PaletteWindow* ComparedWith() const { return compared_; }
    // What the status line says of the comparison; empty while there is none.
    QString ComparisonText() const;
    // The palette's name as its caption and the comparison name it.
    QString FileName() const;
    // The recovery file that holds the unsaved work; empty while there is none.
    QString RecoveryPath() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Files dragged from a file manager, anywhere on the window.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildMenus();
    void BuildFileMenu(QMenu& menu);
    void BuildEditMenu(QMenu& menu);
    void BuildViewMenu(QMenu& menu);
    void BuildSelectMenu(QMenu& menu);
    void BuildWindowMenu(QMenu& menu);
    void BuildEditorBar();
    QAction* AddCommand(QMenu& menu, const char* name, const QString& text,
                        const QList<QKeySequence>& keys, std::function<void()> run);
    void ConnectGrid();
    void BuildPictureMenu(QMenu& menu);
    // The view made and put beside the grid, the first time a picture is shown.
    PictureView& EnsurePictureView();
    // The document's own picture, where it is one, shown (again where its file changed); a
    // picture the user chose stays.
    void UpdatePicture();
    // The picture of `from` decoded into the view; the reason it cannot, else empty.
    QString TakePicture(const PaletteDocument& from);
    void HidePicture();
    void FitPictureArea();
    void ChoosePicture();
    void PictureActivated(int index);
    void UpdateMarked();
    void UpdatePictureCommands();
    QString PictureInfo() const;
    void FitToSlots();
    // The side of a slot in pixels that View > Slot size sets; the window fits the slots anew.
    static constexpr int kSmallSlot = 16;
    static constexpr int kMediumSlot = 26;
    static constexpr int kLargeSlot = 40;
    void SetSlotSize(int side);
    void Watch();
    bool SaveTo(const std::string& localPath);
    void DocumentChanged();
    // Every change of the colors the slots show comes here: the document's slots after an
    // edit, or a tool's preview while its dialog is open. Whatever else shows the slots'
    // colors follows from here.
    void ShowColors(const std::vector<std::uint16_t>& words);
    void Edit(PaletteSlots next, const QString& label, const std::string& fold = {});
    // An edit that moves, adds or removes slots, `edit` of the slots as they are. Where pixels
    // of the palette's picture show a color it moves, the user says whether they follow it;
    // false where the user took the edit back instead. `copies` are the slots it copied.
    bool EditMoving(const std::function<PaletteSlots(PaletteSlots)>& edit, const QString& label,
                    std::optional<SlotRange> copies = std::nullopt);
    void UpdateCommands();
    void UpdateCaption();
    void UpdateInfo();
    void Say(const QString& text);
    void HearMainColor(Levels color, bool hex);
    QString SlotsName(SlotRange range) const;
    // Asks whether to save in spite of what the format cannot keep, and over another program's
    // changes; true to go on.
    bool MaySave(const PaletteDocument::Plan& plan, const QString& name);

    void Undo();
    void Redo();
    void CopyAs(int form);
    void Cut();
    void Paste();
    void PasteText(const QString& text, int at, const QString& what);
    void Delete();
    void InsertSlot();
    void Duplicate();
    void Ramp();
    void SetCount();
    void SelectAll();
    void Adjust();
    void Sort(SortKey key);
    void SortByUse();
    void SortBy(const std::vector<std::int64_t>& keys, const QString& name);
    void SelectUnused();
    void SelectDuplicates();
    void MergeDuplicates();
    void UpdateMarks();
    // The editor's fields: the current slot becomes the color typed, one step of the history
    // (a held arrow folding into one).
    void EditCurrent(std::uint16_t word, const std::string& fold = {});
    void ShowCurrent();
    void TakeDrop(int slot, const PeerData& data);
    void Move(SlotRange range, int to, bool copy);
    void OpenAnother(const FileFormat* as = nullptr);
    // Reads the file into this window, or says in a box why it cannot: File > Open's and File >
    // Open recent's one way.
    void OpenHere(const std::string& localPath, const FileFormat* as = nullptr);
    // A file of File > Open recent: gone since, it is said so and taken off the list.
    void OpenRecent(const std::string& localPath);
    // File > Open recent as the settings have it now: another window or program may have
    // changed the list since.
    void UpdateRecent();
    // The View choices last made in any window, which a new window starts with.
    void TakeRememberedView();
    // Where the settings could not be written, says so in the status line, where it stays until
    // the next slot is shown; nothing where `problem` is empty.
    void TellSettings(const QString& problem);
    void DiskChanged();
    // Unsaved work is written to the recovery file soon after each change; none left, the file
    // goes.
    void RecoveryChanged();
    void WriteRecovery();
    void DropRecovery();

    PaletteWindowOwner& owner_;
    ColorPort& port_;
    PaletteDocument document_;
    int documentListener_ = 0;
    int listener_ = 0;
    bool hex_ = false;
    SlotGrid* grid_;
    SlotEditor* editor_ = nullptr;
    // What the grid's marks point out.
    enum class Marks { None, Duplicates, Unused, Comparison };
    Marks marks_ = Marks::None;
    QPointer<PaletteWindow> compared_;
    int comparedListener_ = 0;
    StatusLine* comparison_ = nullptr;
    QAction* descending_ = nullptr;
    StatusLine* info_;
    ScreenModel model_ = ScreenModel::Monitor;
    PictureView* picture_ = nullptr;
    QScrollArea* pictureArea_ = nullptr;
    // What the picture shown is: the document's own (its file and shape, to tell a new one), or
    // one the user chose, which no change of the document replaces.
    bool pictureChosen_ = false;
    // The user's answer for every edit that moves a color the pixels show, once told to ask
    // no more for this window.
    std::optional<bool> pixelsFollow_;
    std::optional<std::tuple<std::string, std::uint32_t, std::uint32_t, int, int, std::uint64_t>>
        pictureOf_;
    std::optional<QPoint> pictureHovered_;
    std::vector<QAction*> screens_;
    QMenu* recent_ = nullptr;
    Announcer* announcer_;
    QFileSystemWatcher watcher_;
    QTimer diskSettle_;
    QTimer recoveryDue_;
    std::optional<RecoveryFile> recovery_;
    // Said once, until a write succeeds: the status line is not to repeat it at every change.
    bool recoveryFailed_ = false;
    bool asking_ = false;
    bool sized_ = false;
    // A drag of files is over the window, outside the slots.
    bool fileDrag_ = false;
    // The rows of slots the window was last fitted to: a palette read, pasted into or resized
    // to more or fewer rows fits them anew.
    int fittedRows_ = -1;
    // A paste and other programs' drops wait apart: Escape gives up only the paste.
    PeerReader paste_;
    PeerReader drops_;
    std::vector<std::pair<const char*, QAction*>> commands_;
    std::vector<QAction*> widenings_;

    // What the status line's text, the caption and the Undo and Redo items were last made of: a
    // linked slot's level step changes none of them as a rule, and making the texts anew costs
    // more than the step's own work.
    struct InfoKey {
        int slot = -1;
        int word = -1;
        int columns = 0;
        std::ptrdiff_t same = -1;
        std::size_t count = 0;
        int used = -1;
        bool hex = false;
        bool linked = false;
        // The compared palette's word at the slot, -2 where it has none, -1 where none is.
        int compared = -1;
        friend bool operator==(const InfoKey&, const InfoKey&) = default;
    };
    InfoKey KeyOfInfo(int slot) const;
    std::optional<InfoKey> shownInfo_;
    std::optional<std::tuple<std::string, std::string, bool>> shownCaption_;
    std::optional<std::pair<std::string, std::string>> shownCommands_;
};
