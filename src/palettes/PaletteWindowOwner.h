// What a palette window asks of whoever keeps the open palette windows: to be counted among them,
// to hold the one link across them, and to open a window beside itself. The window knows its
// owner by this alone, so that the owner may know the window whole.
#pragma once

#include "palette/PaletteDocument.h"

#include <string>
#include <vector>

class PaletteWindow;

class PaletteWindowOwner {
public:
    virtual void Add(PaletteWindow& window) = 0;
    virtual void Remove(PaletteWindow& window) = 0;

    // Every palette window open, oldest first.
    virtual const std::vector<PaletteWindow*>& All() const = 0;

    // The window whose slot the main window edits, if any.
    virtual PaletteWindow* Linked() const = 0;
    // `window` takes the link from whichever window held it.
    virtual void TakeLink(PaletteWindow& window) = 0;
    virtual void DropLink(PaletteWindow& window) = 0;

    // A new window with a new palette of 16 black slots, shown.
    virtual PaletteWindow* OpenNew() = 0;
    // A window of its own for a document already read (the second half of a palette memory).
    virtual PaletteWindow* OpenDocument(PaletteDocument document) = 0;
    // Files dropped on a window (local paths, as the system names them): each opens in a window
    // of its own, as on the command line; what cannot be read is said in one box.
    virtual void OpenDropped(const std::vector<std::string>& files) = 0;

protected:
    ~PaletteWindowOwner() = default;
};
