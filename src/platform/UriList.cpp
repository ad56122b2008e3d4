/*
 * Walks a dragged URI list line by line: LocalFiles cuts out and trims a line, PathOf decodes it,
 * and the result decides which list the line joins. An empty path is PathOf's one sign of refusal,
 * so a refused URI is kept, undecoded, among the others rather than dropped. Nothing is kept
 * between calls.
 */
#include "UriList.h"

#include "colormodel/TextForms.h"

#include <cctype>

namespace {

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

// The path of one file URI, or empty where it names no local file. A decoded NUL would cut
// the path short as the system reads it: such a URI is refused.
std::string PathOf(std::string_view uri, std::string_view host) {
    if (!StartsWithNoCase(uri, "file:"))
        return {};
    uri.remove_prefix(5);
    if (uri.starts_with("//")) {
        uri.remove_prefix(2);
        const std::size_t slash = uri.find('/');
        if (slash == std::string_view::npos)
            return {};
        const std::string_view authority = uri.substr(0, slash);
        if (!authority.empty() && authority != "localhost" && authority != host)
            return {};
        uri.remove_prefix(slash);
    }
    if (!uri.starts_with('/'))
        return {};
    std::string path;
    for (std::size_t i = 0; i < uri.size(); ++i) {
        if (uri[i] != '%') {
            path += uri[i];
            continue;
        }
        // Both digits must lie inside the text: a URI ending in %4 is refused whole. For %41, high
        // is 4 and low is 1, which gives byte 65.
        const int high = i + 2 < uri.size() ? HexDigit(uri[i + 1]) : -1;
        const int low = i + 2 < uri.size() ? HexDigit(uri[i + 2]) : -1;
        if (high < 0 || low < 0 || (high == 0 && low == 0))
            return {};
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return path;
}

} // namespace

UriFiles LocalFiles(std::string_view list, std::string_view host) {
    UriFiles files;
    while (!list.empty()) {
        const std::size_t end = list.find('\n');
        std::string_view line = list.substr(0, end);
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.remove_suffix(1);
        while (!line.empty() && line.front() == ' ')
            line.remove_prefix(1);
        if (line.empty() || line.front() == '#')
            continue;
        if (std::string path = PathOf(line, host); !path.empty())
            files.paths.push_back(std::move(path));
        else
            files.others.emplace_back(line);
    }
    return files;
}
