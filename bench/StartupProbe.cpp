// startup-probe RUNS TITLE COMMAND [ARGS...]
// Starts COMMAND RUNS + 1 times (the first is a warm-up, left out with STARTUP_PROBE_NO_WARMUP set)
// in the X server of $DISPLAY and measures,
// from exec: the mapping of its window captioned TITLE, and its first full paint (the first
// picture of the window that is not one flat color and stays the same over the next polls).
// One second after mapping it reads resident and private (RssAnon) memory and the number of
// threads. Prints one line:
//   map_ms median min max  paint_ms median min max  rss_kib median  anon_kib median  threads max
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

std::string WindowName(xcb_connection_t* c, xcb_window_t w) {
    const auto cookie =
        xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    std::string name;
    if (reply) {
        name.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
    }
    return name;
}

// The window's picture, or empty when it cannot be read yet.
std::vector<std::uint8_t> Picture(xcb_connection_t* c, xcb_window_t w) {
    const auto geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    if (!geometry)
        return {};
    const auto cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, geometry->width,
                                      geometry->height, ~0u);
    std::free(geometry);
    xcb_get_image_reply_t* image = xcb_get_image_reply(c, cookie, nullptr);
    if (!image)
        return {};
    const std::uint8_t* data = xcb_get_image_data(image);
    std::vector<std::uint8_t> pixels(data, data + xcb_get_image_data_length(image));
    std::free(image);
    return pixels;
}

bool Flat(const std::vector<std::uint8_t>& p) {
    for (std::size_t i = 4; i + 4 <= p.size(); i += 4)
        if (std::memcmp(&p[i], &p[0], 3) != 0)
            return false;
    return true;
}

// A number field of /proc/PID/status: kibibytes for the memory fields, a count for Threads.
long StatusKib(pid_t pid, const char* field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

struct Run {
    double map = -1, paint = -1;
    long rss = -1, anon = -1, threads = -1;
};

Run Measure(xcb_connection_t* c, xcb_window_t root, const std::string& title, char** command) {
    Run run;
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(command[0], command);
        _exit(127);
    }
    xcb_window_t window = 0;
    const auto deadline = start + std::chrono::seconds(20);
    while (!window && Clock::now() < deadline) {
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (!event) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            continue;
        }
        if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (map->event == root && WindowName(c, map->window) == title) {
                run.map = Ms(Clock::now() - start);
                window = map->window;
            }
        }
        std::free(event);
    }
    if (window) {
        std::vector<std::uint8_t> last;
        int same = 0;
        double candidate = -1;
        while (Clock::now() < deadline && run.paint < 0) {
            const double at = Ms(Clock::now() - start);
            std::vector<std::uint8_t> picture = Picture(c, window);
            if (!picture.empty() && !Flat(picture) && picture == last) {
                if (++same == 2)
                    run.paint = candidate;
            } else {
                same = 0;
                candidate = at;
            }
            last = std::move(picture);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        std::this_thread::sleep_until(start + std::chrono::milliseconds(static_cast<int>(run.map)) +
                                      std::chrono::seconds(1));
        run.rss = StatusKib(pid, "VmRSS:");
        run.anon = StatusKib(pid, "RssAnon:");
        run.threads = StatusKib(pid, "Threads:");
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // Drain what the run left, so the next one starts clean.
    while (xcb_generic_event_t* event = xcb_poll_for_event(c))
        std::free(event);
    return run;
}

template <class T> T Median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? T{} : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: startup-probe RUNS TITLE COMMAND [ARGS...]\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const std::string title = argv[2];
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "startup-probe: cannot open the display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    std::vector<double> maps, paints;
    std::vector<long> rss, anon;
    long threads = -1;
    // Rounds that interleave programs warm them up once for all (STARTUP_PROBE_NO_WARMUP).
    const int first = std::getenv("STARTUP_PROBE_NO_WARMUP") ? 1 : 0;
    for (int i = first; i <= runs; ++i) {
        const Run run = Measure(c, root, title, argv + 3);
        if (run.map < 0 || run.paint < 0) {
            std::fprintf(stderr, "startup-probe: run %d of %s showed no window\n", i, argv[3]);
            return 1;
        }
        if (i == 0)
            continue;
        maps.push_back(run.map);
        paints.push_back(run.paint);
        rss.push_back(run.rss);
        anon.push_back(run.anon);
        threads = std::max(threads, run.threads);
    }
    std::printf(
        "%.1f %.1f %.1f  %.1f %.1f %.1f  %ld  %ld  %ld\n", Median(maps),
        *std::min_element(maps.begin(), maps.end()), *std::max_element(maps.begin(), maps.end()),
        Median(paints), *std::min_element(paints.begin(), paints.end()),
        *std::max_element(paints.begin(), paints.end()), Median(rss), Median(anon), threads);
    xcb_disconnect(c);
    return 0;
}
