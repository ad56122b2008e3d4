// The palette windows open beside the main window, and the one slot of all of them that the main
// window edits: whichever window links a slot takes the link from any other. Owns the windows;
// they close with it.
#pragma once

#include "PaletteWindowOwner.h"

#include <QObject>
#include <QStringList>

#include <vector>

class ColorPort;
class PaletteWindow;
class QWidget;
class TForm1;

class PaletteWindows : public QObject, public PaletteWindowOwner {
    Q_OBJECT

public:
    explicit PaletteWindows(ColorPort& port);
    ~PaletteWindows() override;

    // Gives the main window (`top` as it is framed) its command and key for a palette window,
    // and has its closing ask first where palettes are unsaved.
    void Attach(TForm1& form, QWidget& top);
    // Opens each file beside the main window; the reasons files could not be opened, one each.
    // The names are the bytes the command line gave: not every one of them is UTF-8.
    QStringList OpenBeside(QWidget& top, const std::vector<std::string>& files);
    // Where a program ended with palettes unsaved and no running one holds them, one box names
    // them all: Open opens each in a window of its own, unsaved, of its own file; Discard
    // removes them; Later leaves them for the next start. Nothing shows where none was left.
    void OfferRecovery(QWidget& top);

    // Every palette window open, oldest first.
    const std::vector<PaletteWindow*>& All() const override { return windows_; }
    PaletteWindow* OpenNew() override;
    PaletteWindow* OpenDocument(PaletteDocument document) override;
    void OpenDropped(const std::vector<std::string>& files) override;
    // Opens the file in a window of its own (two, for a whole palette memory), shown; the reason
    // it cannot, for a box and standard error, else empty.
    QString OpenFile(const QString& path);
    QString OpenFile(const std::string& localPath);
    // Asks, for each window with unsaved changes, whether to save them; true when every window
    // may close, and then closes them all.
    bool CloseAll();

    PaletteWindow* Linked() const override { return linked_; }
    void TakeLink(PaletteWindow& window) override;
    void DropLink(PaletteWindow& window) override;
    void Add(PaletteWindow& window) override;
    void Remove(PaletteWindow& window) override;

private:
    // Windows just opened, placed beside the main window and the palette windows already open.
    void PlaceNew(const std::vector<QWidget*>& fresh, const QWidget& top);

    ColorPort& port_;
    // The main window as it is framed, which windows open beside.
    QWidget* top_ = nullptr;
    std::vector<PaletteWindow*> windows_;
    PaletteWindow* linked_ = nullptr;
};
