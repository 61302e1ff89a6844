// Services of the desktop operating system that the host needs beyond GLFW: opening a URL in the
// user's browser and sleeping on a monotonic clock. Depends on runtime/ (String) and POSIX.
#pragma once

#include "runtime/runtime.h"

// Starts "xdg-open URL" without a shell and without waiting for it; its output is discarded.
// An empty URL or one that begins with "-" (it would be read as an option) is refused.
// Returns true when the opener was started.
bool ko_host_OpenUrl(String url);

// Sleeps for the given time on the monotonic clock (nothing for 0 or less).
void ko_host_SleepSeconds(double seconds);
