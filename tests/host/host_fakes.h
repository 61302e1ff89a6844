// Test doubles for the host: a delegate and a game that log what reaches them, and a scripted
// window + clock for the main loop. Depends on host/main_loop.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/main_loop.h"

// Records every delegate call as one word ("start", "update", "key1:65", ...).
class LoggingDelegate : public KoGameDelegate {
   public:
    explicit LoggingDelegate(std::vector<std::string>* log) : log(log) {}
    void StartGame() override { Note("start"); }
    void SuspendGame() override { Note("suspend"); }
    void ResumeGame() override { Note("resume"); }
    void UpdateGame() override {
        Note("update");
        if (onUpdate) onUpdate();
    }
    void RenderGame() override {
        Note("render");
        if (onRender) onRender();
    }
    void KeyEvent(int event, int data) override {
        Note("key" + std::to_string(event) + ":" + std::to_string(data));
    }
    void MouseEvent(int event, int, float, float) override { Note("mouse" + std::to_string(event)); }
    void TouchEvent(int event, int, float, float) override { Note("touch" + std::to_string(event)); }
    void MotionEvent(int event, int, float, float, float) override { Note("motion" + std::to_string(event)); }
    void DiscardGraphics() override { Note("discard"); }

    std::function<void()> onUpdate;
    std::function<void()> onRender;

   private:
    void Note(const std::string& word) { log->push_back(word); }
    std::vector<std::string>* log;
};

// A paced game that logs its collection steps.
class LoggingGame : public KoPacedGame {
   public:
    explicit LoggingGame(std::vector<std::string>* log) : log(log) {}
    void gc_collect() override {
        log->push_back("gc");
        KoPacedGame::gc_collect();
    }

   private:
    std::vector<std::string>* log;
};

// Window and clock under the test's control. Sleeping moves the clock; the window's focus can be
// changed by the test between passes.
class FakePlatform : public KoLoopPlatform {
   public:
    explicit FakePlatform(std::vector<std::string>* log) : log(log) {}
    bool WindowOpen() override { return open; }
    bool WindowActive() override { return active; }
    void SwapBuffers() override { log->push_back("swap"); }
    double Time() override { return now; }
    void Sleep(double seconds) override {
        log->push_back("sleep");
        now += seconds;
    }
    void PollEvents() override { log->push_back("poll"); }
    void WaitEvents() override { log->push_back("wait"); }

    double now = 100.0;
    bool open = true;
    bool active = true;

   private:
    std::vector<std::string>* log;
};

// A platform that cannot wait, like the browser's animation frames: the test moves the clock
// from frame to frame.
class FrameOnlyPlatform : public FakePlatform {
   public:
    using FakePlatform::FakePlatform;
    bool WaitForUpdate(double) override { return false; }
};
