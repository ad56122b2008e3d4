// The user's folders as the XDG base directory rules name them, one rule for all of them: the
// state folder the recovery files go to, the configuration folder the palette windows' settings
// go to. Plain C++ on POSIX.
#pragma once

#include <string>
#include <string_view>

// The folder the base directory variable `variable` (XDG_STATE_HOME, XDG_CONFIG_HOME) names when
// it is absolute; else `underHome` inside the user's home ($HOME, else the password database's),
// as the rules ask of an unset, empty or relative value. Empty where no absolute home is known.
std::string BaseFolder(const char* variable, std::string_view underHome);
