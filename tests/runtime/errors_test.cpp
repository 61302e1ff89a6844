// Tests of runtime errors and debug output. The error path ends the process, so each case runs
// the error helper as a child with scripted standard input and checks its streams and status.
// Depends on: runtime/errors.h, POSIX (fork, exec, pipes), GoogleTest; the helper program.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "runtime/errors.h"

namespace {

// Output and error text of one helper run plus its status: the exit code for a normal exit, -1
// when the child ended any other way or no pipes could be made, and -2 when the scripted input
// could not be written in full.
struct ChildResult {
    std::string out, err;
    int status = -1;
};

// Appends 512-byte reads until read returns 0 or an error. It returns only after every write end
// of the pipe is closed, which is why both parent and child close the ends they do not use.
std::string ReadAll(int fd) {
    std::string s;
    char buf[512];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) s.append(buf, n);
    return s;
}

// Runs the helper with `args`. In "object" mode the helper's first output line (an object
// address) is read first and put in place of "ADDR" in `input`.
ChildResult RunHelper(std::vector<std::string> args, std::string input) {
    // Each pair is one pipe, with index 0 the read end and 1 the write end. The pipes become the
    // child's standard input, output and error.
    int in[2], out[2], err[2];
    // If any pipe call fails, no child is started and the default result, with empty streams and
    // status -1, is returned.
    if (pipe(in) || pipe(out) || pipe(err)) return {};
    pid_t pid = fork();
    // The child puts the pipe ends on descriptors 0, 1 and 2 and closes every original. That way
    // the parent's close of the input write end is the last one, and the child sees end of input.
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        // argv[0] is the helper's own path, followed by the data pointers of this process's copy
        // of `args`.
        std::vector<char*> argv{const_cast<char*>(TT_ERROR_HELPER)};
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(TT_ERROR_HELPER, argv.data());
        // Reached only when execv fails. _exit leaves this forked copy without running the test
        // framework's exit handlers, and the parent sees status 127.
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    ChildResult r;
    // The first output line is taken one byte at a time up to its line feed, before any input is
    // written. The helper must therefore print the address before it reads, or both sides wait.
    // That line never reaches r.out.
    if (args[0] == "object") {
        std::string address;
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n') address += c;
        // Only the first "ADDR" is replaced. For example, a printed line "0x1000" turns
        // "@ADDR\nq\n" into "@0x1000\nq\n".
        size_t at = input.find("ADDR");
        if (at != std::string::npos) input.replace(at, 4, address);
    }
    // The whole script is sent before any output is read. Closing the write end afterwards gives
    // the child end of input, which the cases with no or unfinished input depend on.
    if (write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) r.status = -2;
    close(in[1]);
    r.out += ReadAll(out[0]);
    r.err = ReadAll(err[0]);
    close(out[0]);
    close(err[0]);
    int status = 0;
    // WEXITSTATUS keeps the low 8 bits, so a helper exit of -1 shows up as the 255 expected in the
    // table. A child ended by a signal gives -1, and an earlier -2 is kept.
    waitpid(pid, &status, 0);
    if (r.status != -2) r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Each stop on an error adds one kBoom to standard output and one kMarker to standard error. That
// is why cases that stop three times expect three of each.
const std::string kBoom = "Vesper Runtime Error : Boom\n\n";  // the message and an empty trace line
const std::string kMarker = "{{~~~~}}\n\n";

// From the table: no input or a line without its line feed ends with 255, while "q\n" ends with 0.
// An unknown command is echoed between question-mark runs. Each "r", "s" or "e" leads to another
// stop, and an "@" line prints the object at that address, or an empty entry for an address that
// is not a live object.
TEST(RuntimeError, DebuggerProtocolTable) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string input, out, err;
        int status;
    } cases[] = {
        {"no debugger", {"error", "Boom"}, "", kBoom, kMarker, 255},
        {"quit", {"error", "Boom"}, "q\n", kBoom, kMarker, 0},
        {"unknown command", {"error", "Boom"}, "zap it\n", kBoom + "????? zap it ?????", kMarker, 255},
        {"query then quit", {"error", "Boom"}, "?\nq\n", kBoom, kMarker, 0},
        {"line without line feed", {"error", "Boom"}, "q", kBoom, kMarker, 255},
        {"run goes on and stops again",
         {"error", "Boom"},
         "r\ns\nq\n",
         kBoom + kBoom + kBoom,
         kMarker + kMarker + kMarker,
         0},
        {"step then no more input", {"error", "Boom"}, "e\n", kBoom + kBoom, kMarker + kMarker, 255},
        {"empty message", {"empty"}, "", "", "", 0},
        {"Latin-1 message",
         {"error", "caf\xc3\xa9"},
         "",
         "Vesper Runtime Error : caf\xc3\xa9\n\n",
         kMarker,
         255},
        {"live object by address", {"object", "Boom"}, "@ADDR\nq\n", kBoom, kMarker + "+Object\n\n", 0},
        {"bad address shows nothing", {"object", "Boom"}, "@0x10\n@junk\nq\n", kBoom, kMarker + "\n\n", 0},
    };
    // The case name is streamed onto every expectation so a failing row names itself. All three
    // fields are checked even after one fails.
    for (const Case& c : cases) {
        ChildResult r = RunHelper(c.args, c.input);
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
        EXPECT_EQ(r.status, c.status) << c.name;
    }
}

TEST(DebugOutput, PrintWritesUtf8Lines) {
    ChildResult r = RunHelper({"print"}, "");
    // The explicit length of 10 keeps the embedded zero byte: 2 + 2 + 1 + 1 + 3 + 1 bytes.
    EXPECT_EQ(r.out, std::string("\xc3\xa9\n\na\0\xe2\x82\xac\n", 10));
    EXPECT_EQ(r.status, 3);
}

// Strings are shown quoted, with quote, tab, carriage return and line feed written as ~q, ~t, ~r
// and ~n. Text over 100 units is cut, so the 150-character run shows as 100 x's followed by "...".
TEST(DebugOutput, ValueFormsTable) {
    std::string long_text(150, 'x');
    struct Case {
        String value;
        std::string shown;
    } strings[] = {
        {String("plain"), "\"plain\""},
        {String("say \"hi\"\tnow\r\n"), "\"say ~qhi~q~tnow~r~n\""},
        {String(long_text.c_str()), "\"" + std::string(100, 'x') + "...\""},
        {String(), "\"\""},
    };
    for (const Case& c : strings) EXPECT_EQ(dbg_value(c.value).ToUtf8(), c.shown);
    EXPECT_EQ(dbg_value(true).ToUtf8(), "True");
    EXPECT_EQ(dbg_value(false).ToUtf8(), "False");
    EXPECT_EQ(dbg_value(-7).ToUtf8(), "-7");
    EXPECT_EQ(dbg_value(2.0f).ToUtf8(), "2.0");
    // Only the pointer's type is used, so a null float pointer still gives its type name.
    EXPECT_EQ(dbg_type(static_cast<float*>(nullptr)).ToUtf8(), "Float");
    EXPECT_EQ(dbg_stacktrace().Length(), 0);
}

}  // namespace
