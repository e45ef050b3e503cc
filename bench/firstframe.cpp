// Starts a program on the current X display and prints, once its first top-level window
// shows painted pixels on screen, the program's process id and the milliseconds from
// the exec to that frame, and the CPU time its threads had used by then: "<pid> <ms> <cpu_ms>".
// Then it waits for the program to end (the caller
// measures and stops it) and exits with its status.
//
// A window counts as painted when its area on screen is no longer of one colour: the
// server's own clearing of a freshly mapped window is uniform, a frame drawn by the
// program (fields, borders, pictures) is not.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// Milliseconds on a CPU, summed over the process's threads (from /proc/PID/task/*/schedstat).
double CpuMs(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    double ns = 0;
    if (DIR* dir = opendir(tasks.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            if (FILE* f = std::fopen((tasks + "/" + entry->d_name + "/schedstat").c_str(), "r")) {
                double run = 0;
                if (std::fscanf(f, "%lf", &run) == 1)
                    ns += run;
                std::fclose(f);
            }
        }
        closedir(dir);
    }
    return ns / 1e6;
}

bool IsPainted(Display* display, Window root, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    int x = 0;
    int y = 0;
    Window child;
    XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    const int width = std::min(attributes.width, screenWidth - x);
    const int height = std::min(attributes.height, screenHeight - y);
    if (x < 0 || y < 0 || width <= 0 || height <= 0)
        return false;
    XImage* image =
        XGetImage(display, root, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    const unsigned long first = XGetPixel(image, 0, 0);
    bool uniform = true;
    for (int row = 0; row < height && uniform; ++row)
        for (int column = 0; column < width; ++column)
            if (XGetPixel(image, column, row) != first) {
                uniform = false;
                break;
            }
    XDestroyImage(image);
    return !uniform;
}

} // namespace

int main(int argc, char* argv[]) {
    double timeoutSeconds = 20;
    int first = 1;
    if (first + 1 < argc && std::strcmp(argv[first], "--timeout") == 0) {
        timeoutSeconds = std::atof(argv[first + 1]);
        first += 2;
    }
    if (first < argc && std::strcmp(argv[first], "--") == 0)
        ++first;
    if (first >= argc) {
        std::fprintf(stderr, "usage: %s [--timeout SECONDS] [--] PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: cannot open the X display\n", argv[0]);
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return 2;
    }
    if (pid == 0) {
        close(ConnectionNumber(display));
        execvp(argv[first], argv + first);
        std::perror(argv[first]);
        _exit(127);
    }

    Window window = 0;
    const auto deadline = start + std::chrono::duration<double>(timeoutSeconds);
    while (Clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !window && !event.xmap.override_redirect)
                window = event.xmap.window;
        }
        if (window && IsPainted(display, root, window)) {
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            std::printf("%d %.2f %.2f\n", int(pid), ms, CpuMs(pid));
            std::fflush(stdout);
            XCloseDisplay(display);
            int status = 0;
            waitpid(pid, &status, 0);
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "%s: %s ended before showing a window\n", argv[0], argv[first]);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    std::fprintf(stderr, "%s: no painted window within %.0f s\n", argv[0], timeoutSeconds);
    kill(pid, SIGTERM);
    return 1;
}
