// The desktop host's window under Xvfb: the real tumbletop binary opens a centred 640 x 480
// window titled "Tumbletop" and ends with status 0 on the window manager's close request, starts
// with one picture missing, and without its data says where it looked and ends with status 1
// before opening a window; and KoGlfwGame in this process re-creates windows (fullscreen by bit 0,
// a new graphics sequence number each time, held keys released first) and turns the close request
// into the close key.
// Depends on host/glfw_game.h, host/glfw_input.h, Xlib, xdotool; runs under xvfb-run.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/glfw_game.h"
#include "host/glfw_input.h"
#include "tests/host/host_fakes.h"
#include "tests/common/files.h"

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

namespace {

std::string WindowName(Display* display, Window w) {
    char* name = nullptr;
    std::string text;
    if (XFetchName(display, w, &name) && name) text = name;
    if (name) XFree(name);
    return text;
}

// The first viewable window with the given name, searched from the root down; 0 if none.
Window FindWindow(Display* display, Window under, const std::string& name) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attrs;
        if (WindowName(display, children[i]) == name && XGetWindowAttributes(display, children[i], &attrs) &&
            attrs.map_state == IsViewable) {
            found = children[i];
        } else {
            found = FindWindow(display, children[i], name);
        }
    }
    if (children) XFree(children);
    return found;
}

// What a window manager sends when the user clicks the close button.
void SendDeleteWindow(Display* display, Window w) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, w, False, NoEventMask, &event);
    XFlush(display);
}

// Waits for the child to end (generous deadline, not a timing check); -1 if it had to be killed.
int WaitForExit(pid_t pid) {
    int status = 0;
    for (int i = 0; i < 3000; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

// Starts the real program in the current folder (its data linked in beforehand), with silent
// sound; call inside ASSERT_NO_FATAL_FAILURE.
void StartGame(pid_t* pid) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
    char program[] = TUMBLETOP_BINARY;
    char* args[] = {program, nullptr};
    ASSERT_EQ(posix_spawn(pid, program, nullptr, nullptr, args, environ), 0);
}

// The game's window once it appears, within about 30 seconds; 0 if none did.
Window WaitForGameWindow(Display* display) {
    Window w = 0;
    for (int i = 0; i < 3000 && !w; ++i) {
        w = FindWindow(display, DefaultRootWindow(display), "Tumbletop");
        if (!w) usleep(10000);
    }
    return w;
}

TEST(GameBinary, OpensCentredWindowAndEndsOnCloseRequest) {
    testfs::ScratchDir dir;
    std::string data = std::string(TUMBLETOP_BUILD_DIR) + "/data";
    ASSERT_EQ(symlink(data.c_str(), "data"), 0) << "cannot link the data folder";

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no X display (run under xvfb-run)";
    pid_t pid = 0;
    ASSERT_NO_FATAL_FAILURE(StartGame(&pid));

    Window w = WaitForGameWindow(display);
    ASSERT_NE(w, 0u) << "no window titled Tumbletop appeared";

    XWindowAttributes attrs;
    ASSERT_TRUE(XGetWindowAttributes(display, w, &attrs));
    EXPECT_EQ(attrs.width, 640);
    EXPECT_EQ(attrs.height, 480);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display, w, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    EXPECT_EQ(x, (DisplayWidth(display, DefaultScreen(display)) - 640) / 2);
    EXPECT_EQ(y, (DisplayHeight(display, DefaultScreen(display)) - 480) / 2);

    SendDeleteWindow(display, w);
    EXPECT_EQ(WaitForExit(pid), 0);
    XCloseDisplay(display);
}

TEST(GameBinary, WithoutADisplayReportsGlfwInitFailure) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> env = {"PATH=/usr/bin:/bin", "ASAN_OPTIONS=detect_leaks=0"};
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    char program[] = TUMBLETOP_BINARY;
    char* args[] = {program, nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program, &actions, nullptr, args, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, n);
    close(fds[0]);
    EXPECT_EQ(WaitForExit(pid), 255);
    EXPECT_EQ(out, "glfwInit failed\n");
}

// Runs the game binary in the current folder with its standard error caught; the exit status, or
// -1 when it had to be killed (a game that opened its window and waited fails the checks here).
int RunGameCatchingErrors(std::string* err) {
    int fds[2];
    if (pipe(fds) != 0) return -2;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
    char program[] = TUMBLETOP_BINARY;
    char* args[] = {program, nullptr};
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, program, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    int status = spawned == 0 ? WaitForExit(pid) : -2;
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) err->append(buf, n);
    close(fds[0]);
    return status;
}

std::string RealPath(const std::string& path) {
    char real[PATH_MAX];
    return realpath(path.c_str(), real) ? real : path;
}

struct MissingDataCase {
    const char* name;
    void (*make)();  // lays out ./data (or not)
};

const MissingDataCase kMissingData[] = {
    {"no data folder", [] {}},
    {"a link to data that is gone", [] { ASSERT_EQ(symlink("/nonexistent/tumbletop/data", "data"), 0); }},
    {"a data folder without pictures",
     [] {
         testfs::MakeParentFolders("data/sfx/001.wav");
         ASSERT_TRUE(testfs::WriteFile("data/sfx/001.wav", "RIFF"));
         ASSERT_TRUE(testfs::WriteFile("data/notes.txt", "not a picture"));
     }},
};

TEST(GameBinary, WithoutItsDataSaysWhereItLookedAndEndsBeforeAWindow) {
    for (const MissingDataCase& c : kMissingData) {
        testfs::ScratchDir dir;
        ASSERT_NO_FATAL_FAILURE(c.make()) << c.name;
        std::string err;
        EXPECT_EQ(RunGameCatchingErrors(&err), 1) << c.name;
        std::string folder = RealPath(dir.path) + "/data";
        EXPECT_EQ(err, "tumbletop: the game data is missing: no pictures in " + folder + "\n") << c.name;
    }
}

// One picture gone from a present data folder: its slot stays empty and the game starts.
TEST(GameBinary, OneMissingPictureStillStarts) {
    testfs::ScratchDir dir;
    std::string data = std::string(TUMBLETOP_BUILD_DIR) + "/data";
    ASSERT_TRUE(testfs::FileExists(data + "/hopkin.png"));
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        std::string name = entry.path().filename().string();
        if (name == "hopkin.png") continue;
        std::filesystem::create_directories("data");
        std::filesystem::create_symlink(entry.path(), "data/" + name);
    }
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no X display (run under xvfb-run)";
    pid_t pid = 0;
    ASSERT_NO_FATAL_FAILURE(StartGame(&pid));
    Window w = WaitForGameWindow(display);
    EXPECT_NE(w, 0u) << "no window titled Tumbletop appeared";
    if (w) SendDeleteWindow(display, w);
    EXPECT_EQ(WaitForExit(pid), 0);
    XCloseDisplay(display);
}

// KoGlfwGame in this process, with a delegate that logs what reaches it.
class DesktopHost : public ::testing::Test {
   protected:
    static void SetUpTestSuite() {
        ko_input_GlfwInitHints();
        ASSERT_TRUE(glfwInit());
    }
    static void TearDownTestSuite() { glfwTerminate(); }

    void SetUp() override {
        game.SetDelegate(new LoggingDelegate(&log));
        game.StartGame();
    }

    // Pumps events until the log holds `words` (or a generous deadline passes).
    bool PumpUntil(const std::string& words) {
        for (int i = 0; i < 500; ++i) {
            glfwPollEvents();
            if (Log().find(words) != std::string::npos) return true;
            usleep(10000);
        }
        return false;
    }

    std::string Log() {
        std::string text;
        for (auto& word : log)
            if (word != "gc") text += word + " ";
        return text;
    }

    static int Xdotool(const std::string& args) { return system(("xdotool " + args).c_str()); }

    std::vector<std::string> log;
    KoGlfwGame game;
};

TEST_F(DesktopHost, WindowsAreCentredTitledAndNewlyNumbered) {
    int seq = ko_graphics_seq;
    game.SetGlfwWindow(640, 480, 8, 8, 8, 0, 0, 0, false);
    ASSERT_NE(game.Window(), nullptr);
    EXPECT_EQ(ko_graphics_seq, seq + 1);
    EXPECT_EQ(game.GetDeviceWidth(), 640);
    EXPECT_EQ(game.GetDeviceHeight(), 480);
    const GLFWvidmode* desktop = glfwGetVideoMode(glfwGetPrimaryMonitor());
    int x = 0, y = 0;
    glfwGetWindowPos(game.Window(), &x, &y);
    EXPECT_EQ(x, (desktop->width - 640) / 2);
    EXPECT_EQ(y, (desktop->height - 480) / 2);
    EXPECT_EQ(WindowName(glfwGetX11Display(), glfwGetX11Window(game.Window())), "Tumbletop");

    // Only bit 0 of the flags selects fullscreen.
    const std::pair<int, bool> flags[] = {{3, true}, {2, false}, {1, true}, {0, false}};
    for (auto& f : flags) {
        game.SetDeviceWindow(800, 600, f.first);
        ASSERT_NE(game.Window(), nullptr);
        EXPECT_EQ(glfwGetWindowMonitor(game.Window()) != nullptr, f.second) << "flags " << f.first;
        EXPECT_EQ(ko_graphics_seq, ++seq + 1);
    }
}

// The device size is kept from the window's size events rather than asked of the X server
// every time: a window resized from outside must still report its new size once events are in.
TEST_F(DesktopHost, DeviceSizeFollowsAResizedWindow) {
    game.SetGlfwWindow(640, 480, 8, 8, 8, 0, 0, 0, false);
    glfwSetWindowSize(game.Window(), 720, 400);
    for (int i = 0; i < 500 && game.GetDeviceWidth() != 720; ++i) {
        glfwPollEvents();
        usleep(10000);
    }
    EXPECT_EQ(game.GetDeviceWidth(), 720);
    EXPECT_EQ(game.GetDeviceHeight(), 400);
}

TEST_F(DesktopHost, HiddenCursorSurvivesANewWindow) {
    game.SetGlfwWindow(640, 480, 8, 8, 8, 0, 0, 0, false);
    game.SetMouseVisible(false);
    game.SetDeviceWindow(640, 480, 0);
    EXPECT_EQ(glfwGetInputMode(game.Window(), GLFW_CURSOR), GLFW_CURSOR_HIDDEN);
    game.SetMouseVisible(true);
    EXPECT_EQ(glfwGetInputMode(game.Window(), GLFW_CURSOR), GLFW_CURSOR_NORMAL);
}

// The close button sends the close key down and up and leaves the window open.
TEST_F(DesktopHost, CloseRequestBecomesTheCloseKey) {
    game.SetGlfwWindow(640, 480, 8, 8, 8, 0, 0, 0, false);
    log.clear();
    SendDeleteWindow(glfwGetX11Display(), glfwGetX11Window(game.Window()));
    ASSERT_TRUE(PumpUntil("key1:432 key2:432")) << Log();
    EXPECT_FALSE(glfwWindowShouldClose(game.Window()));
    EXPECT_NE(game.Window(), nullptr);
}

TEST_F(DesktopHost, HeldKeyIsReleasedBeforeANewWindow) {
    game.SetGlfwWindow(640, 480, 8, 8, 8, 0, 0, 0, false);
    std::string id = std::to_string(glfwGetX11Window(game.Window()));
    ASSERT_EQ(Xdotool("windowfocus --sync " + id), 0);
    ASSERT_EQ(Xdotool("keydown a"), 0);
    ASSERT_TRUE(PumpUntil("key1:65")) << Log();
    log.clear();
    int seq = ko_graphics_seq;
    game.SetDeviceWindow(640, 480, 0);
    EXPECT_EQ(Log(), "key2:65 ");
    EXPECT_EQ(ko_graphics_seq, seq + 1);
    Xdotool("keyup a");
}

// A desktop host whose window system refuses the windows the test names (a fullscreen mode the
// driver turns down, a driver that fails).
class RefusingHost : public KoGlfwGame {
   public:
    ~RefusingHost() override { CloseWindow(); }
    bool refuseFullscreen = false;
    bool refuseAll = false;

   protected:
    GLFWwindow* CreateGlfwWindow(int width, int height, GLFWmonitor* fullscreenOn) override {
        if (refuseAll || (refuseFullscreen && fullscreenOn)) return nullptr;
        return KoGlfwGame::CreateGlfwWindow(width, height, fullscreenOn);
    }
};

// A refused window never leaves the game without one: the open window stays (same window, same
// context, same size), else a 640 x 480 window opens; one line says what failed.
TEST_F(DesktopHost, RefusedWindowKeepsTheGameInAWindow) {
    RefusingHost host;
    host.SetDelegate(new LoggingDelegate(&log));
    host.StartGame();
    host.SetGlfwWindow(640, 480, 8, 8, 8, 0, 0, 0, false);
    GLFWwindow* first = host.Window();
    ASSERT_NE(first, nullptr);
    int seq = ko_graphics_seq;

    host.refuseFullscreen = true;
    testing::internal::CaptureStdout();
    host.SetDeviceWindow(1024, 768, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Tumbletop could not open a 1024 x 768 fullscreen window; it keeps the window it has\n");
    EXPECT_EQ(host.Window(), first);
    EXPECT_FALSE(host.Fullscreen());
    EXPECT_EQ(ko_graphics_seq, seq) << "the context is the old one";
    EXPECT_EQ(host.GetDeviceWidth(), 640);
    EXPECT_EQ(glfwGetCurrentContext(), first);

    // Nothing at all: still the old window.
    host.refuseAll = true;
    testing::internal::CaptureStdout();
    host.SetDeviceWindow(800, 600, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Tumbletop could not open a 800 x 600 windowed window; it keeps the window it has\n");
    EXPECT_EQ(host.Window(), first);

    // Allowed again, the switch works as before.
    host.refuseAll = host.refuseFullscreen = false;
    host.SetDeviceWindow(1024, 768, 1);
    EXPECT_TRUE(host.Fullscreen());
    EXPECT_EQ(ko_graphics_seq, seq + 1);
}

// The game's switch learns from the answer what the window is afterwards: a refused fullscreen
// window answers false, so the options entry goes on offering the switch.
TEST_F(DesktopHost, SwitchFullscreenAnswersWhatTheWindowIsAfterwards) {
    RefusingHost host;
    host.SetGlfwWindow(640, 480, 8, 8, 8, 0, 0, 0, false);
    host.refuseFullscreen = true;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(host.SwitchFullscreen(1024, 768, true));
    testing::internal::GetCapturedStdout();
    host.refuseFullscreen = false;
    EXPECT_TRUE(host.SwitchFullscreen(1024, 768, true));
    EXPECT_FALSE(host.SwitchFullscreen(640, 480, false));
    EXPECT_EQ(host.GetDeviceWidth(), 640);
}

TEST_F(DesktopHost, RefusedFirstFullscreenWindowFallsBackTo640By480) {
    RefusingHost host;
    host.refuseFullscreen = true;
    testing::internal::CaptureStdout();
    host.SetGlfwWindow(1024, 768, 8, 8, 8, 0, 0, 0, true);
    EXPECT_EQ(
        testing::internal::GetCapturedStdout(),
        "Tumbletop could not open a 1024 x 768 fullscreen window; it opened a 640 x 480 window instead\n");
    ASSERT_NE(host.Window(), nullptr);
    EXPECT_FALSE(host.Fullscreen());
    EXPECT_EQ(host.GetDeviceWidth(), 640);
    EXPECT_EQ(host.GetDeviceHeight(), 480);
}

}  // namespace
