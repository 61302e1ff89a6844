// Small program the runtime error tests run as a child process: it raises a runtime error,
// ends the application or prints, as its first argument says.
// Depends on: runtime/runtime.h.
#include <cstdio>
#include <cstring>

#include "runtime/runtime.h"

namespace {
Object* g_shown;  // an object the debugger may ask about by address
void MarkShown() {
    gc_mark_q(g_shown);
}
}  // namespace

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "";
    const char* text = argc > 2 ? argv[2] : "";
    if (!std::strcmp(mode, "error")) koError(String::FromUtf8(text));
    if (!std::strcmp(mode, "object")) {
        gc_add_roots(MarkShown);
        gc_assign(g_shown, new Object);
        std::printf("%p\n", static_cast<void*>(g_shown));
        std::fflush(stdout);
        koError(String::FromUtf8(text));
    }
    if (!std::strcmp(mode, "print")) {
        koPrint(String::FromUtf8("\xc3\xa9"));
        koPrint(String());
        Char units[] = {'a', 0, 0x20AC};
        koPrint(String(units, 3));
        return 3;
    }
    koError(String());  // the normal end of the application
    return 1;
}
