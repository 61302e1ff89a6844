// The framework's key codes that tests, benchmarks and the soak press. Depends on nothing.
#pragma once

enum TestKey {
    kKeyEnter = 13,
    kKeyEscape = 27,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyO = 'O',  // RB: the credits
    kKeyF2 = 113,
    kKeyF11 = 122,
};
