// The local files of a text/uri-list, as file managers drag them: one URI a line, lines of '#'
// comments, each file:// URI percent-decoded to the bytes of its path, which need not be UTF-8.
// Plain C++.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct UriFiles {
    // The paths of the local files, in the list's order.
    std::vector<std::string> paths;
    // The URIs that name no local file (another scheme, another host, a bad escape).
    std::vector<std::string> others;
};

// `host` is this machine's name: a file:// URI of it is local too.
UriFiles LocalFiles(std::string_view list, std::string_view host = {});
