// pointer-probe MOVES TITLE move|drag X0 Y0 X1 Y1 SX SY SW SH -- COMMAND [ARGS...]
// Starts COMMAND in the X server of $DISPLAY, waits for its window captioned TITLE, then sends
// MOVES pointer motions through XTest across the rectangle (X0, Y0)-(X1, Y1) of the window (with
// the first button held for "drag", as a user drags in a color plane), and times each from the
// motion to the first damage (XDAMAGE) of the window's swatch, the rectangle SX, SY, SW x SH that
// shows the chosen color: the moment the user sees the new color.
// CPU per move is read from the scheduler's figures of every thread of the program and, with
// XVFB_PID set, of the X server. Prints one line:
//   latency_ms median p10 p90  cpu_ms_per_move program server  moves_seen
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Nanoseconds on a CPU of every thread of the process.
long long CpuNs(pid_t pid) {
    long long total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        return -1;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
        long long ns = 0;
        if (stat >> ns)
            total += ns;
    }
    closedir(dir);
    return total;
}

std::string Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t atom) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    std::string value;
    if (reply) {
        value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
    }
    return value;
}

// The caption in UTF-8 where the window gives one, as captions beyond Latin-1 need.
std::string WindowName(xcb_connection_t* c, xcb_window_t w) {
    static xcb_atom_t netName = [c] {
        const char name[] = "_NET_WM_NAME";
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
        const xcb_atom_t atom = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(r);
        return atom;
    }();
    std::string name = Property(c, w, netName);
    return name.empty() ? Property(c, w, XCB_ATOM_WM_NAME) : name;
}

xcb_window_t FindWindow(xcb_connection_t* c, xcb_window_t root, const std::string& title) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree)
        return 0;
    xcb_window_t found = 0;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
        const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        if (viewable && WindowName(c, children[i]) == title)
            found = children[i];
    }
    std::free(tree);
    return found;
}

void Fake(xcb_connection_t* c, std::uint8_t type, std::uint8_t detail, xcb_window_t root, int x,
          int y) {
    xcb_test_fake_input(c, type, detail, XCB_CURRENT_TIME, root, static_cast<std::int16_t>(x),
                        static_cast<std::int16_t>(y), 0);
    xcb_flush(c);
}

struct Rect {
    int x, y, w, h;
};

// Waits up to `ms` for damage that touches `swatch`; true when some came.
bool WaitForDamage(xcb_connection_t* c, std::uint8_t damageEvent, const Rect& swatch, int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            bool hit = false;
            if ((e->response_type & 0x7f) == damageEvent) {
                const auto* d = reinterpret_cast<const xcb_damage_notify_event_t*>(e);
                hit = d->area.x < swatch.x + swatch.w && swatch.x < d->area.x + d->area.width &&
                      d->area.y < swatch.y + swatch.h && swatch.y < d->area.y + d->area.height;
            }
            std::free(e);
            if (hit)
                return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 14 || std::strcmp(argv[12], "--") != 0) {
        std::fprintf(stderr, "usage: pointer-probe MOVES TITLE move|drag X0 Y0 X1 Y1 SX SY SW SH "
                             "-- COMMAND...\n");
        return 2;
    }
    const Rect swatch{std::atoi(argv[8]), std::atoi(argv[9]), std::atoi(argv[10]),
                      std::atoi(argv[11])};
    const int moves = std::atoi(argv[1]);
    const std::string title = argv[2];
    const bool drag = std::strcmp(argv[3], "drag") == 0;
    const int x0 = std::atoi(argv[4]), y0 = std::atoi(argv[5]);
    const int x1 = std::atoi(argv[6]), y1 = std::atoi(argv[7]);
    const char* xvfb = std::getenv("XVFB_PID");
    const pid_t server = xvfb ? static_cast<pid_t>(std::atoi(xvfb)) : 0;

    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "pointer-probe: cannot open the display\n");
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;
    const xcb_query_extension_reply_t* damageExt = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damageExt || !damageExt->present) {
        std::fprintf(stderr, "pointer-probe: no DAMAGE extension\n");
        return 1;
    }
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const std::uint8_t damageEvent = damageExt->first_event + XCB_DAMAGE_NOTIFY;

    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[13], argv + 13);
        _exit(127);
    }
    xcb_window_t window = 0;
    for (int i = 0; i < 400 && !window; ++i) {
        window = FindWindow(c, root, title);
        if (!window)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    if (!window) {
        std::fprintf(stderr, "pointer-probe: no window '%s'\n", title.c_str());
        kill(pid, SIGKILL);
        return 1;
    }
    // Settled: the first paints and whatever the program does once it shows are over.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr);
    const int wx = at ? at->dst_x : 0, wy = at ? at->dst_y : 0;
    std::free(at);
    const xcb_damage_damage_t damage = xcb_generate_id(c);
    xcb_damage_create(c, damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);

    const auto point = [&](int i) {
        // A walk that moves a few pixels each time, so every move reaches a new color.
        const int w = std::max(1, x1 - x0), h = std::max(1, y1 - y0);
        return std::pair(wx + x0 + (i * 7) % w, wy + y0 + (i * 3 + i / (w / 7 + 1)) % h);
    };
    Fake(c, XCB_MOTION_NOTIFY, 0, root, point(0).first, point(0).second);
    if (drag)
        Fake(c, XCB_BUTTON_PRESS, 1, root, point(0).first, point(0).second);
    WaitForDamage(c, damageEvent, swatch, 300);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    while (xcb_generic_event_t* e = xcb_poll_for_event(c))
        std::free(e);

    std::vector<double> latencies;
    const long long programBefore = CpuNs(pid);
    const long long serverBefore = server ? CpuNs(server) : 0;
    for (int i = 1; i <= moves; ++i) {
        const auto [x, y] = point(i);
        const auto sent = Clock::now();
        Fake(c, XCB_MOTION_NOTIFY, 0, root, x, y);
        if (WaitForDamage(c, damageEvent, swatch, 200))
            latencies.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        // The rest of the frame lands before the next move, and counts towards this one's CPU.
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        xcb_flush(c);
        while (xcb_generic_event_t* e = xcb_poll_for_event(c))
            std::free(e);
    }
    const double programMs = (CpuNs(pid) - programBefore) / 1e6 / moves;
    const double serverMs = server ? (CpuNs(server) - serverBefore) / 1e6 / moves : 0;
    if (drag)
        Fake(c, XCB_BUTTON_RELEASE, 1, root, point(moves).first, point(moves).second);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(c);
    if (latencies.empty()) {
        std::printf("none\n");
        return 1;
    }
    std::sort(latencies.begin(), latencies.end());
    const auto at_share = [&](double share) {
        return latencies[static_cast<std::size_t>(share * (latencies.size() - 1))];
    };
    std::printf("%.3f %.3f %.3f %.3f %.3f %zu\n", at_share(0.5), at_share(0.1), at_share(0.9),
                programMs, serverMs, latencies.size());
    return 0;
}
