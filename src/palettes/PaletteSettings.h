// What the palette windows remember between runs, and nothing of the main window's: the files
// last opened or saved in any of them, newest first, and the View choices last made in any of
// them, which a new window starts with. One INI file, $XDG_CONFIG_HOME/korvena/korvena.ini, read
// anew each time it is asked, so that every window and every running program shares it; each
// value read back is checked, and one this program would not have written counts as unset.
#pragma once

#include "colormodel/ScreenModel.h"

#include <QString>

#include <cstddef>
#include <string>
#include <vector>

namespace palette_settings {

// At most this many files are remembered.
inline constexpr std::size_t kRecentFiles = 10;

// The settings file, by the base directory rules (a relative XDG_CONFIG_HOME is ignored); empty
// where no absolute home folder is known.
QString FilePath();

enum class SlotSize { Small, Medium, Large };

struct View {
    // Slots a row: 16 or 4.
    int columns = 16;
    SlotSize slotSize = SlotSize::Medium;
    ScreenModel model = ScreenModel::Monitor;
};
View ReadView();

// Each of these writes the file at once. Where it cannot be written, the first of them to fail
// returns what to tell the user; the rest return empty until a write succeeds again, so that the
// user is told once and not at every choice.
QString KeepColumns(int columns);
QString KeepSlotSize(SlotSize size);
QString KeepScreen(ScreenModel model);

// The files as the system names them (bytes, not always UTF-8), absolute, newest first.
std::vector<std::string> RecentFiles();
// `localPath` first, taken from further down where it was there; relative to the working folder
// where it is relative.
QString KeepRecent(const std::string& localPath);
QString ForgetRecent(const std::string& localPath);
QString ForgetAllRecent();

} // namespace palette_settings
