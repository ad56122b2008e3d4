#include "CommandLine.h"

#ifndef KORVENA_VERSION
#error "the build gives KORVENA_VERSION"
#endif

namespace {

std::string Refusal(std::string_view what, std::string_view argument) {
    std::string line = "korvena: ";
    line += what;
    line += " '";
    line += argument;
    line += "'; see 'korvena --help'";
    return line;
}

CommandLine Refused(std::string line) {
    CommandLine refused;
    refused.action = CommandLine::Action::Refuse;
    refused.problem = std::move(line);
    return refused;
}

} // namespace

CommandLine ReadCommandLine(const std::vector<std::string_view>& arguments) {
    CommandLine line;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (optionsEnded || argument.empty() || argument.front() != '-' || argument == "-")
            return Refused(Refusal("unexpected argument", argument));
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (argument == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        }
        // Qt spells its options with one dash and takes two as well; a value may follow "=".
        std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
        std::string_view value;
        bool hasValue = false;
        if (const auto equals = name.find('='); equals != std::string_view::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
            hasValue = true;
        }
        std::optional<std::string>* slot = name == "platform"  ? &line.platform
                                           : name == "display" ? &line.display
                                                               : nullptr;
        if (!slot)
            return Refused(Refusal("unknown option", argument));
        if (!hasValue) {
            if (i + 1 == arguments.size())
                return Refused(Refusal("a value is missing after", argument));
            value = arguments[++i];
        }
        *slot = std::string(value);
    }
    return line;
}

std::string UsageText() {
    return "Usage: korvena [OPTION]...\n"
           "Choose a color of the 15-bit format (blue*1024 + green*32 + red) and see it as the\n"
           "word in decimal or \"$\" hexadecimal, as three 5-bit levels and as the 24-bit color\n"
           "a screen shows.\n"
           "\n"
           "  -h, --help        print this help and exit\n"
           "      --version     print the name and version and exit\n"
           "  -platform NAME    show the window through Qt's platform NAME (xcb, wayland)\n"
           "  -display NAME     open the X display NAME\n"
           "\n"
           "Exit status: 0 when the window is closed, 1 when it cannot be shown, 2 when the\n"
           "command line is wrong. The keys, the swatch's menu and the environment are in\n"
           "korvena(1).\n";
}

std::string VersionText() {
    return "korvena " KORVENA_VERSION "\n";
}
