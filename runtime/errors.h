// Debug output, runtime errors and the debugger protocol on the standard streams.
// Depends on: runtime/strings.h, runtime/gc.h.
//
// koPrint writes UTF-8 lines to standard output, koPrintError to standard error (what the
// player who started the game from a terminal should read). koError with a message prints
// "Vesper Runtime Error : " + message and stops in the debugger loop, which ends the process
// with status -1 when no debugger answers; koError("") is the normal end of the application.
#pragma once

#include "runtime/strings.h"

void koPrint(String s);
void koPrintError(String s);
void koDebugLog(String s);
void koError(String message);
void koDebugStop();

[[noreturn]] void dbg_error(const char* message);
String dbg_stacktrace();
void dbg_stop();
void dbg_print(String s);
[[noreturn]] void dbg_throw(const char* message);

// Text forms the debugger shows for values and their types.
String dbg_type(bool*);
String dbg_type(int*);
String dbg_type(float*);
String dbg_type(String*);
String dbg_value(bool b);
String dbg_value(int n);
String dbg_value(float f);
String dbg_value(String s);

// The stepping mode the debugger's last command chose ('e', 'l', 's', or 0) and its flag.
extern char dbg_step_mode;
extern int dbg_step_flag;
