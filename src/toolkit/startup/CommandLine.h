// What the command line asks for: usage or the version, both answered without a display, or a
// window, with the two of Qt's options that choose where it shows. Every other option of Qt's
// would change the window itself (its style, its direction, its font), so it is refused as
// unknown, as is anything else the program does not take. Plain C++: tested without Qt.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CommandLine {
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Run;
    // Qt's -platform and -display, which mean what QT_QPA_PLATFORM and DISPLAY mean.
    std::optional<std::string> platform;
    std::optional<std::string> display;
    // With Refuse: the one line for standard error.
    std::string problem;
};

// The arguments after the program's name.
CommandLine ReadCommandLine(const std::vector<std::string_view>& arguments);

std::string UsageText();
std::string VersionText();

// The exit status of a refused command line, as for a Linux tool's wrong usage.
inline constexpr int kUsageExit = 2;
