// An independent reading of how a room is generated, written straight from the rules as a
// player-facing description gives them (a plain if-chain, its own generator), so the game's
// table-driven generator can be checked against it cell by cell.
// Depends on nothing.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace room_ref {

struct Lcg {
    uint32_t seed;
    float Next() {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / 16777216.0f;
    }
};

inline int Code(int v, int c, int difficulty) {
    int code = 1;
    if (v == 1) code = 2;
    if ((v == 2 || v == 3) && c > 3) code = 2;
    if ((v >= 4 && v <= 6) || (v >= 20 && v <= 22)) code = 3;
    if (v >= 7 && v <= 9) code = 4;
    if (v >= 10 && v <= 12 && c > 6) code = 5;
    if ((v == 10 || v == 11) && c > 4) code = 5;
    if (difficulty == 3 && (v == 13 || v == 14 || v == 17) && c > 6) code = 5;
    if (difficulty == 3 && (v == 13 || v == 14) && c > 4) code = 5;
    if (v == 10 && c >= 3) code = 5;
    if ((v == 15 || v == 16) && c > 5) code = 7;
    return code;
}

struct Room {
    int codes[16][100] = {};
    int reelPos[16] = {};
};

// The room a game started at clock `ms` holds: 121 warm-up draws, 101 stars of six draws each,
// then the reels.
inline Room Generate(int ms, int difficulty) {
    Lcg g{uint32_t(ms)};
    for (int i = 0; i < 121 + 101 * 6; ++i) g.Next();
    const int range[] = {30, 28, 25};
    int d = range[difficulty - 1];
    Room room;
    for (int c = 2; c <= 10; ++c) {
        for (int r = 0; r < 100; ++r) {
            int code = 1;
            if (g.Next() * 1.5f < 1.0f) {
                int v = int(std::floor(g.Next() * (float(d) + 0.99f)));
                code = Code(v, c, difficulty);
            }
            g.Next();
            room.codes[c][r] = code;
        }
        room.reelPos[c] = int(g.Next() * 99.0f);
    }
    return room;
}

}  // namespace room_ref
