// A palette window: a palette's slots beside the main window, one of them linked to it, edited
// with undo, read from and saved to a palette file. Several may be open; one slot in all of them
// is linked at a time. It changes nothing of the main window: it sets the main window's color
// through its one way in and hears the colors it keeps.
#pragma once

#include "ColorPort.h"
#include "colormodel/PaletteEdits.h"
#include "colormodel/PaletteFiles.h"
#include "platform/WindowSystem.h"

#include <QFileSystemWatcher>
#include <QMainWindow>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

class Announcer;
class QAction;
class QLabel;
class QMimeData;
class SlotGrid;
class TForm1;

class PaletteWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit PaletteWindow(ColorPort& port);
    ~PaletteWindow() override;

    // Gives the main window (`top` as it is framed) its command and key for a palette window,
    // opens each of `files` beside it, and has its closing ask first where palettes are unsaved.
    // The reasons files could not be opened are returned, one each.
    static QStringList Attach(TForm1& form, QWidget& top, const QStringList& files);

    // Every palette window open, oldest first.
    static const std::vector<PaletteWindow*>& All();
    // A new window with a new palette of 16 black slots, shown.
    static PaletteWindow* OpenNew(ColorPort& port);
    // Opens the file in a window of its own (two, for a whole palette memory), shown; the reason
    // it cannot, for a box and standard error, else empty.
    static QString OpenFile(ColorPort& port, const QString& path);
    // Asks, for each window with unsaved changes, whether to save them; true when every window
    // may close, and then closes them all.
    static bool CloseAll();

    // Reads the file into this window (asking first where changes would be lost), the second
    // half of a whole palette memory into a window of its own; the reason it cannot, else empty.
    QString Load(const QString& path);
    // Asks Save / Discard / Cancel where there are unsaved changes; true when it may close.
    bool MayClose();
    bool Save();
    bool SaveAs(QString path = {});

    bool Modified() const;
    const PaletteSlots& Slots() const { return history_.Current(); }
    const QString& Path() const { return path_; }
    SlotGrid& Grid() const { return *grid_; }
    int LinkedSlot() const;
    QString Info() const;
    QAction* Command(const char* name) const;

    // The text of a slot as it is shown and read out.
    QString Describe(int slot) const;

    void Link(int slot);
    void Unlink();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildMenus();
    void FitToSlots();
    void TakePalette(Palette palette, const QString& path, const std::string& diskBytes);
    void Edit(PaletteSlots next, const QString& label, const std::string& fold = {});
    void Refresh();
    void UpdateCaption();
    void UpdateInfo();
    void Say(const QString& text);
    void HearMainColor(Levels color, bool hex);
    QString SlotsName(SlotRange range) const;
    QString FileName() const;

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
    void TakeDrop(int slot, const PeerData& data);
    void Move(SlotRange range, int to, bool copy);
    void OpenAnother();
    void DiskChanged();
    void SetWidening(Widening widening);

    ColorPort& port_;
    int listener_ = 0;
    bool hex_ = false;
    SlotGrid* grid_;
    QLabel* info_;
    Announcer* announcer_;
    QString path_;
    // A half of a whole palette memory: saved only under a name of its own, so that the other
    // half is never lost.
    bool half_ = false;
    Palette palette_;
    PaletteHistory history_{PaletteSlots{std::vector<std::uint16_t>(16, 0), {}}};
    // The widening differs from the one the file was read or saved with.
    bool wideningChanged_ = false;
    // What the file held when it was last read or saved, to tell a change by another program.
    std::string diskBytes_;
    QFileSystemWatcher watcher_;
    QTimer diskSettle_;
    bool asking_ = false;
    bool sized_ = false;
    std::unique_ptr<PeerRead> reading_;
    // Other programs' drops, read without waiting on their source, and the slot each was for.
    std::unique_ptr<WindowSystem::Watch> drops_;
    std::unique_ptr<PeerRead> dropReading_;
    int dropSlot_ = -1;
    std::vector<std::pair<const char*, QAction*>> commands_;
    std::vector<QAction*> widenings_;
};
