// The golden walk in the browser: the real game on the web host, on the page's canvas through
// WebGL, walked by the desktop golden test's own script and clock (tests/common/golden_walk.h)
// in one go from main, before the browser shows anything. After each of the eight screens the
// frame is read back and handed to the page (Module.goldenFrame), which the browser test
// compares with the desktop references. Two read-backs are handed: the renderer's own
// (ReadPixels, as the desktop test reads) and a plain RGBA read of the WebGL canvas, so that a
// read-back fault cannot pass for a drawing difference or hide one.
// Depends on: host/web/web_game.h (the browser host), tests/common/golden_walk.h,
// scripted_steps.h and game_boot (the game started as the program starts it), Emscripten,
// GLES2 (glReadPixels).
#include <GLES2/gl2.h>
#include <emscripten.h>

#include <vector>

#include "game/myapp.h"
#include "host/web/web_game.h"
#include "tests/common/game_boot.h"
#include "tests/common/golden_walk.h"
#include "tests/common/scripted_steps.h"

namespace {

using WebHost = scripted::ScriptedHost<KoWebGame>;
// The browser shows the canvas when control returns to it, so the script has nothing to swap.
class WebDriver : public scripted::Steps<WebHost> {};

// The canvas as RGBA bytes, rows from the bottom (as GL reads them).
std::vector<unsigned char> ReadCanvasRgba() {
    std::vector<unsigned char> px(size_t(scripted::kWidth) * scripted::kHeight * 4);
    glReadPixels(0, 0, scripted::kWidth, scripted::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

void HandFrame(const char* screen, const std::vector<unsigned>& renderer, const std::vector<unsigned char>& canvas) {
    EM_ASM({ Module["goldenFrame"](UTF8ToString($0), HEAPU8.slice($1, $1 + $2), HEAPU8.slice($3, $3 + $4)); },
           screen, renderer.data(), renderer.size() * sizeof(unsigned), canvas.data(), canvas.size());
}

void Done(const char* problem) {
    EM_ASM({ Module["goldenDone"](UTF8ToString($0)); }, problem);
}

// The walk from the game's start to its last screen; a runtime error of the game is the host's
// to report (its message goes to the page's console), and the walk then stops.
bool Walk(WebDriver& d) {
    try {
        d.app = testgame::CreateGame();  // as the page's program makes it
        if (!d.host->Run()) {  // the context, the page's callbacks and the game's start
            Done("found no WebGL");
            return false;
        }
        for (const auto& screen : scripted::GoldenWalk<WebDriver>()) {
            screen.reach(d);
            d.UpdateAndRender();
            HandFrame(screen.name, d.ReadFrame(), ReadCanvasRgba());
        }
    } catch (ThrowableObject* ex) {
        d.host->Die(ex);
        Done("stopped on a runtime error of the game");
        return false;
    }
    return true;
}

}  // namespace

int main() {
    WebDriver d;
    d.host = new WebHost();
    if (Walk(d)) Done("");
    return 0;
}
