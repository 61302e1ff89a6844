// The application framework on the headless host: registration, the delegate's routing to the
// application, the end-of-application keys, uncaught game exceptions, the cached device size,
// the display-mode list and the async-event walk. Paths that end the process run in a forked
// child whose output and exit status are checked. Depends on host/app.h, host/display.h,
// host/headless.h, host/glfw_game.h (the fault handlers).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/app.h"
#include "host/display.h"
#include "host/glfw_game.h"
#include "host/headless.h"

namespace {

struct ChildResult {
    int status;  // exit status, or -1 when killed by a signal
    std::string out;
};

// Runs `body` in a child with standard input at end of file; returns its standard output and
// exit status. A body that returns exits with 99.
ChildResult RunInChild(const std::function<void()>& body) {
    int fds[2];
    if (pipe(fds) != 0) abort();
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, STDIN_FILENO);
        dup2(devnull, STDERR_FILENO);
        body();
        fflush(stdout);
        _exit(99);
    }
    close(fds[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// An application that logs its hooks and can be told to throw from its update.
class LoggingApp : public c_App {
   public:
    void p_OnCreate() override { log += "create "; }
    void p_OnSuspend() override { log += "suspend "; }
    void p_OnResume() override { log += "resume "; }
    void p_OnUpdate() override {
        if (throwOnUpdate) throw new ThrowableObject();
        log += "update ";
    }
    void p_OnRender() override { log += "render "; }
    std::string log;
    bool throwOnUpdate = false;
};

// A started framework on a headless host.
struct Framework {
    Framework() {
        koInit(nullptr);
        app = static_cast<LoggingApp*>((new LoggingApp())->m_new());
        game.StartGame();
    }
    KoHeadlessGame game;
    LoggingApp* app = nullptr;
};

TEST(Framework, RegistrationHandsTheDelegateToTheHost) {
    KoHeadlessGame game;
    koInit(nullptr);
    c_App* app = (new c_App())->m_new();
    EXPECT_EQ(ko_app__app, app);
    ASSERT_NE(ko_app__delegate, nullptr);
    EXPECT_EQ(game.Delegate(), ko_app__delegate);
}

// The game's part of the start-up is what the entry point hands over: it runs once, with the
// framework's globals already set.
TEST(Framework, KoInitRunsTheHandedOverGameInitAfterTheFramework) {
    KoHeadlessGame game;
    static int runs = 0;
    static KoGame* hostSeen = nullptr;
    koInit([] {
        ++runs;
        hostSeen = ko_app__game;
    });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(hostSeen, &game);
}

TEST(Framework, SecondRegistrationIsARuntimeError) {
    ChildResult r = RunInChild([] {
        KoHeadlessGame game;
        koInit(nullptr);
        (new c_App())->m_new();
        (new c_App())->m_new();
    });
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out.rfind("Vesper Runtime Error : App has already been created\n", 0), 0u) << r.out;
}

TEST(Framework, UncaughtGameExceptionEndsTheProgram) {
    ChildResult r = RunInChild([] {
        Framework f;
        f.app->throwOnUpdate = true;
        f.game.RunUpdates(1);
    });
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "Vesper Runtime Error : Uncaught Vesper Exception\n");
}

// Processor faults become runtime errors with their own messages.
TEST(Framework, FaultSignalsBecomeRuntimeErrors) {
    const std::pair<int, const char*> cases[] = {
        {SIGFPE, "Floating point exception"},
        {SIGSEGV, "Memory access violation"},
        {SIGILL, "Illegal instruction"},
    };
    for (const auto& c : cases) {
        ChildResult r = RunInChild([&] {
            ko_host_InstallFaultHandlers();
            raise(c.first);
        });
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(r.out.rfind(std::string("Vesper Runtime Error : ") + c.second + "\n", 0), 0u) << r.out;
    }
}

// The close key (the window's close button) and the back key end the program normally, on the
// key-down already; other keys and key-ups do not.
TEST(Framework, CloseAndBackKeysEndTheProgram) {
    const std::pair<std::vector<std::pair<int, int>>, int> cases[] = {
        {{{c_KoGameEvent::KeyDown, 432}}, 0},
        {{{c_KoGameEvent::KeyDown, 416}}, 0},
        {{{c_KoGameEvent::KeyUp, 432}, {c_KoGameEvent::KeyUp, 416}, {c_KoGameEvent::KeyDown, 27}}, 99},
    };
    for (const auto& c : cases) {
        ChildResult r = RunInChild([&] {
            Framework f;
            for (auto& event : c.first) f.game.KeyEvent(event.first, event.second);
        });
        EXPECT_EQ(r.status, c.second);
        EXPECT_EQ(r.out, "");
    }
}

TEST(Framework, DelegateRoutesHostCallsToTheApplication) {
    Framework f;
    EXPECT_EQ(f.app->log, "create ");
    EXPECT_NE(ko_app__delegate->m_graphics, nullptr);
    EXPECT_NE(ko_app__delegate->m_audio, nullptr);
    EXPECT_NE(ko_app__delegate->m_input, nullptr);
    f.app->log.clear();
    f.game.RunUpdates(1);
    f.game.RunRenders(1);
    f.game.SuspendGame();
    f.game.RunUpdates(1);  // no updates while suspended
    f.game.RunRenders(1);  // but rendering goes on
    f.game.ResumeGame();
    f.game.RunUpdates(1);
    EXPECT_EQ(f.app->log, "update render suspend render resume update ");
}

// The framework sees a new window size only when the next update or render validates it.
TEST(Framework, DeviceSizeChangesAtTheNextUpdateOrRender) {
    Framework f;
    EXPECT_EQ(ko_app_DeviceWidth(), 640);
    f.game.SetDeviceSize(800, 600);
    EXPECT_EQ(ko_app_DeviceWidth(), 640);
    f.game.RunUpdates(1);
    EXPECT_EQ(ko_app_DeviceWidth(), 800);
    EXPECT_EQ(ko_app_DeviceHeight(), 600);
    f.game.SetDeviceSize(1024, 768);
    f.game.RunRenders(1);
    EXPECT_EQ(ko_app_DeviceHeight(), 768);
}

// A host that reports scripted screen modes.
class ModesGame : public KoHeadlessGame {
   public:
    Array<KoDisplayMode*> GetDisplayModes() override {
        Array<KoDisplayMode*> modes(static_cast<int>(sizes.size()));
        for (int i = 0; i < modes.Length(); ++i) {
            KoDisplayMode* mode = new KoDisplayMode();
            mode->width = sizes[i].first;
            mode->height = sizes[i].second;
            gc_assign(modes[i], mode);
        }
        return modes;
    }
    KoDisplayMode* GetDesktopMode() override {
        if (desktopWidth == 0) return nullptr;
        KoDisplayMode* mode = new KoDisplayMode();
        mode->width = desktopWidth;
        mode->height = desktopHeight;
        return mode;
    }
    std::vector<std::pair<int, int>> sizes;
    int desktopWidth = 0, desktopHeight = 0;
};

TEST(DisplayModes, EachSizeListedOnceInReportedOrder) {
    struct Case {
        std::vector<std::pair<int, int>> reported;
        std::string listed;
        int desktopWidth, desktopHeight;
        std::string desktop;
    };
    const Case cases[] = {
        {{{800, 600}, {800, 600}}, "800x600 ", 1920, 1080, "1920x1080"},  // two depths, one size
        {{{1024, 768}, {640, 480}, {1024, 768}}, "1024x768 640x480 ", 1024, 768, "1024x768"},
        {{{640, 480}, {480, 640}}, "640x480 480x640 ", 800, 600, "800x600"},
        {{}, "", 0, 0, "640x480"},  // nothing reported: the desktop falls back to the window size
    };
    for (const Case& c : cases) {
        ModesGame game;
        koInit(nullptr);
        ko_app__devWidth = 640;
        ko_app__devHeight = 480;
        game.sizes = c.reported;
        game.desktopWidth = c.desktopWidth;
        game.desktopHeight = c.desktopHeight;
        ko_app_EnumDisplayModes();
        std::string listed;
        for (int i = 0; i < ko_app__displayModes.Length(); ++i) {
            listed += std::to_string(ko_app__displayModes[i]->m_width) + "x" +
                      std::to_string(ko_app__displayModes[i]->m_height) + " ";
        }
        EXPECT_EQ(listed, c.listed);
        ASSERT_NE(ko_app__desktopMode, nullptr);
        EXPECT_EQ(std::to_string(ko_app__desktopMode->m_width) + "x" +
                      std::to_string(ko_app__desktopMode->m_height),
                  c.desktop);
    }
}

// A source that logs its updates and may remove itself or poll again from inside its update.
class LoggingSource : public Object, public c_IAsyncEventSource {
   public:
    LoggingSource(std::string* log, char name) : log(log), name(name) {}
    void p_UpdateAsyncEvents() override {
        *log += name;
        if (removeSelf) ko_asyncevent_RemoveAsyncEventSource(this);
        if (reenter) ko_asyncevent_UpdateAsyncEvents();
    }
    std::string* log;
    char name;
    bool removeSelf = false;
    bool reenter = false;
};

TEST(AsyncEvents, WalkSurvivesSelfRemovalAndIgnoresReentry) {
    KoHeadlessGame game;
    koInit(nullptr);
    std::string log;
    LoggingSource* a = new LoggingSource(&log, 'a');
    LoggingSource* b = new LoggingSource(&log, 'b');
    LoggingSource* c = new LoggingSource(&log, 'c');
    for (LoggingSource* s : {a, b, c}) ko_asyncevent_AddAsyncEventSource(s);
    a->reenter = true;
    b->removeSelf = true;
    ko_asyncevent_UpdateAsyncEvents();
    EXPECT_EQ(log, "abc");  // c moved into b's place and still had its turn
    log.clear();
    ko_asyncevent_UpdateAsyncEvents();
    EXPECT_EQ(log, "ac");
}

}  // namespace
