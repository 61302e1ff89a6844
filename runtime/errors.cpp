// Debug output, runtime errors and the debugger protocol.
// Depends on: runtime/errors.h, runtime/gc.h (to find the object the debugger asks about),
// the C standard library.
//
// Sections: printing | runtime errors | debugger loop | value forms
#include "runtime/errors.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/gc.h"

char dbg_step_mode;
int dbg_step_flag;

namespace {
// Describes the current source position; this program never sets it.
const char* dbg_info = "";
}  // namespace

// ==================== printing

namespace {
void PrintLine(String s, FILE* stream) {
    std::string line = s.ToUtf8();
    line += '\n';
    // fwrite, not fputs: a U+0000 unit must not cut the line short.
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}
}  // namespace

void koPrint(String s) {
    PrintLine(s, stdout);
}

void koPrintError(String s) {
    PrintLine(s, stderr);
}

void koDebugLog(String s) {
    koPrint(s);
}

void dbg_print(String s) {
    std::string line = s.ToNarrow();
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

// ==================== runtime errors

void koError(String message) {
    if (message.Length() == 0) std::exit(0);
    std::string narrow = message.ToNarrow();
    dbg_error(narrow.c_str());
}

void dbg_error(const char* message) {
    for (;;) {
        koPrint(String("Vesper Runtime Error : ") + String(message));
        koPrint(dbg_stacktrace());
        dbg_stop();
    }
}

String dbg_stacktrace() {
    if (!dbg_info[0]) return String();
    return String("\n") + String(dbg_info);
}

void dbg_throw(const char* message) {
    throw message;
}

void koDebugStop() {
    dbg_stop();
}

// ==================== debugger loop

namespace {

// Only addresses of objects the collector holds are shown; anything else reads as nothing,
// so a wrong address from the debugger cannot crash the stopped program.
Object* live_object_at(void* address) {
    if (!address) return nullptr;
    gc_object* lists[3] = {gc_new_objs, gc_queued_objs, gc_marked_objs};
    for (gc_object* head : lists) {
        if (!head) continue;
        for (gc_object* p = head->next; p != head; p = p->next)
            if (static_cast<void*>(p) == address) return dynamic_cast<Object*>(p);
    }
    return nullptr;
}

// Reads one command line without its line feed; the process ends when none arrives.
void read_command(char* line, int size) {
    if (!std::fgets(line, size, stdin)) std::exit(-1);
    char* lf = std::strchr(line, '\n');
    if (!lf) std::exit(-1);
    *lf = 0;
}

}  // namespace

void dbg_stop() {
    std::fprintf(stderr, "{{~~%s~~}}\n", dbg_info);
    dbg_print(String());
    char line[256];
    for (;;) {
        read_command(line, sizeof line);
        switch (line[0]) {
            case '?':
                continue;
            case '@': {
                void* address = nullptr;
                if (std::sscanf(line + 1, "%p", &address) != 1) address = nullptr;
                Object* obj = live_object_at(address);
                dbg_print(obj ? obj->debug() : String());
                continue;
            }
            case 'e':
                dbg_step_mode = 'e';
                dbg_step_flag = 1;
                return;
            case 'l':
                dbg_step_mode = 'l';
                dbg_step_flag = 0;
                return;
            case 'r':
                dbg_step_mode = 0;
                dbg_step_flag = 0;
                return;
            case 's':
                dbg_step_mode = 's';
                dbg_step_flag = 1;
                return;
            case 'q':
                std::exit(0);
            default:
                std::printf("????? %s ?????", line);
                std::fflush(stdout);
                std::exit(-1);
        }
    }
}

// ==================== value forms

String dbg_type(bool*) {
    return String("Bool");
}
String dbg_type(int*) {
    return String("Int");
}
String dbg_type(float*) {
    return String("Float");
}
String dbg_type(String*) {
    return String("String");
}

String dbg_value(bool b) {
    return String(b ? "True" : "False");
}
String dbg_value(int n) {
    return String(n);
}
String dbg_value(float f) {
    return String(f);
}

String dbg_value(String s) {
    if (s.Length() > 100) s = s.Slice(0, 100) + String("...");
    // Quotes and control characters get escapes so the debugger sees one line.
    static const char* const escapes[][2] = {{"\"", "~q"}, {"\t", "~t"}, {"\n", "~n"}, {"\r", "~r"}};
    for (const auto& e : escapes) s = s.Replace(String(e[0]), String(e[1]));
    return String("\"") + s + String("\"");
}
