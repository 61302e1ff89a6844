# What every Python test driver here shares (the end-to-end desktop harness, the browser driver,
# the web benchmarks): one failure type, so a step that fails in any of them is caught as the same
# thing, waiting on a condition with a deadline, and children that die with the test.
# Depends on: Python 3 standard library (ctypes for prctl, Linux).

import ctypes
import signal
import time


class StepFailed(Exception):
    """A step did not see what it waited for."""


def wait_until(what, check, timeout, interval=0.05):
    """Calls check() until it returns something true and returns that; fails after timeout s."""
    deadline = time.monotonic() + timeout
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() > deadline:
            raise StepFailed("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def die_with_parent():
    """Runs in each child before it starts: if the test is killed outright (a ctest time-out),
    the kernel kills the child too, so no X server, game or browser is ever left behind."""
    ctypes.CDLL(None).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG
