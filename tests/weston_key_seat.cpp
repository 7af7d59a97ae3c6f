// A weston module for the real-window test under Wayland. Weston's headless backend has no input
// device at all, so it offers no wl_seat: no client can be given the keyboard, and without a seat
// there is no clipboard either. This module adds one seat ("default") with a keyboard, types what a
// test writes into a FIFO, and reports what a test waits for before it types on.
//
//   KEY_SEAT_INPUT   a FIFO; each line is key codes from <linux/input-event-codes.h> separated by
//                    spaces: "+42" presses a key, "-42" releases it, "42" presses and releases it.
//   KEY_SEAT_EVENTS  a file; "focus PID" is appended whenever the keyboard focus moves to a surface
//                    of the client with that process id ("focus 0": to no surface), "surface PID"
//                    whenever that client makes a surface (a window, a menu) and "gone PID" when one
//                    of its surfaces is destroyed.
//
// Loaded with `weston --backend=headless-backend.so --modules=/path/to/weston-key-seat.so`. It uses
// libweston functions that are exported but declared only in weston's private headers; their
// prototypes below are those of libweston 10, the version pkg-config found for this build.
extern "C" {
#include <libweston/libweston.h>
}

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

extern "C" {
void weston_seat_init(struct weston_seat *seat, struct weston_compositor *compositor, const char *seat_name);
int weston_seat_init_keyboard(struct weston_seat *seat, struct xkb_keymap *keymap);
void weston_seat_release(struct weston_seat *seat);
void notify_key(struct weston_seat *seat, const struct timespec *time, uint32_t key,
                enum wl_keyboard_key_state state, enum weston_key_state_update update_state);
WL_EXPORT int wet_module_init(struct weston_compositor *compositor, int *argc, char *argv[]);
}

namespace sig {
namespace {

struct KeySeat
{
    weston_compositor *compositor = nullptr;
    weston_seat seat{};
    wl_event_source *input = nullptr;
    int fifo = -1;
    std::string pending; // a line read only in part
    std::string eventFile;
    wl_listener focusListener{};
    wl_listener surfaceListener{};
    wl_listener destroyListener{};
};

void sendKey(KeySeat &keys, uint32_t code, wl_keyboard_key_state state)
{
    timespec now{};
    weston_compositor_get_time(&now);
    notify_key(&keys.seat, &now, code, state, STATE_UPDATE_AUTOMATIC);
}

// One word of a line: "+N" presses key N, "-N" releases it, "N" does both.
void typeWord(KeySeat &keys, const std::string &word)
{
    const char sign = word.empty() ? '\0' : word.front();
    const std::string digits = sign == '+' || sign == '-' ? word.substr(1) : word;
    char *end = nullptr;
    const unsigned long code = std::strtoul(digits.c_str(), &end, 10);
    if (digits.empty() || *end != '\0' || code == 0 || code > 0x2ff) {
        weston_log("weston-key-seat: not a key: \"%s\"\n", word.c_str());
        return;
    }
    if (sign != '-')
        sendKey(keys, static_cast<uint32_t>(code), WL_KEYBOARD_KEY_STATE_PRESSED);
    if (sign != '+')
        sendKey(keys, static_cast<uint32_t>(code), WL_KEYBOARD_KEY_STATE_RELEASED);
}

void typeLine(KeySeat &keys, const std::string &line)
{
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t space = line.find(' ', start);
        const std::size_t stop = space == std::string::npos ? line.size() : space;
        if (stop > start)
            typeWord(keys, line.substr(start, stop - start));
        start = stop + 1;
    }
}

int onInput(int fd, uint32_t, void *data)
{
    auto &keys = *static_cast<KeySeat *>(data);
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
        keys.pending.append(buffer, static_cast<std::size_t>(got));
    std::size_t newline = 0;
    while ((newline = keys.pending.find('\n')) != std::string::npos) {
        typeLine(keys, keys.pending.substr(0, newline));
        keys.pending.erase(0, newline + 1);
    }
    return 0;
}

pid_t clientPid(wl_resource *resource)
{
    pid_t pid = 0;
    if (resource != nullptr)
        wl_client_get_credentials(wl_resource_get_client(resource), &pid, nullptr, nullptr);
    return pid;
}

void report(const std::string &eventFile, const char *what, pid_t pid)
{
    if (FILE *file = std::fopen(eventFile.c_str(), "a")) {
        std::fprintf(file, "%s %d\n", what, static_cast<int>(pid));
        std::fclose(file);
    }
}

// Follows one surface to its end, which is reported with the process id it was made by. It keeps
// its own copy of the file name: clients' surfaces may outlive the module when weston shuts down.
struct SurfaceWatch
{
    std::string eventFile;
    pid_t pid = 0;
    wl_listener destroyListener{};
};

void onSurfaceGone(wl_listener *listener, void *)
{
    SurfaceWatch *watch = wl_container_of(listener, watch, destroyListener);
    report(watch->eventFile, "gone", watch->pid);
    wl_list_remove(&watch->destroyListener.link);
    delete watch;
}

void onFocus(wl_listener *listener, void *data)
{
    KeySeat *keys = wl_container_of(listener, keys, focusListener);
    const auto *keyboard = static_cast<weston_keyboard *>(data);
    report(keys->eventFile, "focus", keyboard->focus != nullptr ? clientPid(keyboard->focus->resource) : 0);
}

void onSurface(wl_listener *listener, void *data)
{
    KeySeat *keys = wl_container_of(listener, keys, surfaceListener);
    auto *surface = static_cast<weston_surface *>(data);
    auto *watch = new SurfaceWatch{keys->eventFile, clientPid(surface->resource), {}};
    watch->destroyListener.notify = onSurfaceGone;
    wl_signal_add(&surface->destroy_signal, &watch->destroyListener);
    report(keys->eventFile, "surface", watch->pid);
}

void onDestroy(wl_listener *listener, void *)
{
    KeySeat *keys = wl_container_of(listener, keys, destroyListener);
    wl_list_remove(&keys->focusListener.link);
    wl_list_remove(&keys->surfaceListener.link);
    if (keys->input != nullptr)
        wl_event_source_remove(keys->input);
    if (keys->fifo >= 0)
        close(keys->fifo);
    weston_seat_release(&keys->seat);
    delete keys;
}

} // namespace
} // namespace sig

WL_EXPORT int wet_module_init(struct weston_compositor *compositor, int *, char *[])
{
    using namespace sig;
    const char *input = std::getenv("KEY_SEAT_INPUT");
    const char *events = std::getenv("KEY_SEAT_EVENTS");
    if (input == nullptr || events == nullptr) {
        weston_log("weston-key-seat: KEY_SEAT_INPUT and KEY_SEAT_EVENTS must name a FIFO and a file\n");
        return -1;
    }
    auto *keys = new KeySeat;
    keys->compositor = compositor;
    keys->eventFile = events;
    // Read and write: the FIFO then never reads as ended between two writers.
    keys->fifo = open(input, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (keys->fifo < 0) {
        weston_log("weston-key-seat: cannot open %s: %s\n", input, std::strerror(errno));
        delete keys;
        return -1;
    }
    weston_seat_init(&keys->seat, compositor, "default");
    if (weston_seat_init_keyboard(&keys->seat, nullptr) < 0) {
        weston_log("weston-key-seat: no keyboard\n");
        weston_seat_release(&keys->seat);
        close(keys->fifo);
        delete keys;
        return -1;
    }
    keys->focusListener.notify = onFocus;
    wl_signal_add(&weston_seat_get_keyboard(&keys->seat)->focus_signal, &keys->focusListener);
    keys->surfaceListener.notify = onSurface;
    wl_signal_add(&compositor->create_surface_signal, &keys->surfaceListener);
    keys->input = wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), keys->fifo,
                                       WL_EVENT_READABLE, onInput, keys);
    keys->destroyListener.notify = onDestroy;
    wl_signal_add(&compositor->destroy_signal, &keys->destroyListener);
    return 0;
}
