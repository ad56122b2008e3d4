#include "BaseFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

std::string BaseFolder(const char* variable, std::string_view underHome) {
    // A relative value would name another folder in every working folder the program starts
    // in; the rules say to ignore it.
    if (const char* named = std::getenv(variable); named && named[0] == '/')
        return named;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* user = ::getpwuid(::getuid());
        home = user ? user->pw_dir : nullptr;
    }
    if (!home || home[0] != '/')
        return {};
    return std::string(home) + "/" + std::string(underHome);
}
