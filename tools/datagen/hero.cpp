// hero.cpp: Hopkin, the hero: a small round blue creature with a sprout on his head, gold
// feet and a cream tail, facing right (the game mirrors him). Drawn from a pose per frame:
// each body part is painted and outlined on its own layer and stacked back to front, so parts
// keep an ink line between them. Depends on canvas.h, palette.h, sheets.h.
//
// Frames the game draws: 0 standing, 1-4 walking, 5-8 climbing (seen from behind), 25 hurt,
// 66 cheering; 9 blinks; every other frame repeats the standing pose.
//
// Sections: poses | body parts | painting a pose | sheet
#include <cmath>

#include "tools/datagen/palette.h"
#include "tools/datagen/sheets.h"

namespace datagen {
namespace {

// ---------------------------------------------------------------- poses

enum class Face { kOpen, kBlink, kHurt, kCheer, kBack };

struct Foot {
    float x, y;
};

struct Pose {
    float body_dy = 0;  // body lift (negative = up)
    float squash = 0;   // positive flattens the body
    float tilt = 0;     // face shift in pixels (hurt: leaning back)
    Face face = Face::kOpen;
    Foot feet[2] = {{5.5f, 14.5f}, {10.0f, 14.5f}};  // back foot first
    int arms = 0;        // 0 none; 2 both raised (cheer); 3/4 climbing, left or right hand high
    bool droop = false;  // sprout hangs (hurt)
};

Pose Standing() {
    return Pose();
}

Pose Walking(int step) {  // step 0..3
    Pose p;
    const float lift[4] = {0, -1, 0, -1};
    const Foot back[4] = {{4.0f, 14.5f}, {6.0f, 14.0f}, {8.5f, 14.5f}, {6.5f, 14.0f}};
    const Foot front[4] = {{11.0f, 14.5f}, {9.0f, 14.0f}, {6.5f, 14.5f}, {9.5f, 14.0f}};
    p.body_dy = lift[step];
    p.feet[0] = back[step];
    p.feet[1] = front[step];
    return p;
}

Pose Climbing(int step) {  // step 0..3, seen from behind
    Pose p;
    p.face = Face::kBack;
    const float lift[4] = {0, -1, 0, -1};
    p.body_dy = lift[step];
    p.arms = step < 2 ? 3 : 4;
    bool left_up = step < 2;
    p.feet[0] = {4.5f, left_up ? 15.0f : 13.5f};
    p.feet[1] = {10.5f, left_up ? 13.5f : 15.0f};
    return p;
}

Pose Hurt() {
    Pose p;
    p.face = Face::kHurt;
    p.squash = 1;
    p.tilt = -1;
    p.droop = true;
    p.feet[0] = {4.0f, 14.5f};
    p.feet[1] = {11.5f, 14.5f};
    return p;
}

Pose Cheering() {
    Pose p;
    p.face = Face::kCheer;
    p.body_dy = -1;
    p.arms = 2;
    p.feet[0] = {5.0f, 13.5f};
    p.feet[1] = {10.5f, 13.5f};
    return p;
}

// ---------------------------------------------------------------- body parts

// The ball, lit from the upper left.
Canvas Body(float cx, float cy, float rx, float ry) {
    Canvas c(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
            float r2 = nx * nx + ny * ny;
            if (r2 > 1.0f) continue;
            float light = nx * 0.55f + ny * 0.85f;  // > 0 away from the light
            Rgba col = pal::kBlue;
            if (light > 0.62f && r2 > 0.45f)
                col = pal::kNavy;
            else if (light < -0.5f && r2 > 0.35f)
                col = pal::kSky;
            c.Set(x, y, col);
        }
    // A small shine on the upper left.
    c.Set(int(cx - rx * 0.5f), int(cy - ry * 0.55f), pal::kIce);
    c.Set(int(cx - rx * 0.5f) + 1, int(cy - ry * 0.55f), pal::kSky);
    c.Set(int(cx - rx * 0.5f), int(cy - ry * 0.55f) + 1, pal::kSky);
    c.Outline(pal::kInk);
    return c;
}

Canvas FootPart(Foot f) {
    Canvas c(16, 16);
    c.FillEllipse(f.x, f.y, 1.9f, 1.2f, pal::kGold);
    c.Set(int(f.x - 1.0f), int(f.y), pal::kAmber);
    c.Set(int(f.x), int(f.y), pal::kAmber);
    c.Outline(pal::kInk);
    return c;
}

Canvas Tail(float x, float y, float r) {
    Canvas c(16, 16);
    c.FillCircle(x, y, r, pal::kCream);
    c.Outline(pal::kInk);
    return c;
}

// Mittens in the same gold as the feet.
Canvas Hand(float x, float y) {
    Canvas c(16, 16);
    c.FillCircle(x, y, 1.3f, pal::kGold);
    c.Outline(pal::kInk);
    return c;
}

// A two-leaf sprout with its stem foot at (x, y); drooping when hurt.
Canvas Sprout(int x, int y, bool droop) {
    Canvas c(16, 16);
    const std::vector<std::pair<char, Rgba>> key = {
        {'g', pal::kLeaf}, {'l', pal::kLime}, {'s', pal::kLeafDark}};
    if (droop)
        c.Grid(x - 3, y - 2, {"ll.gg", ".gsg.", "..s.."}, key);
    else
        c.Grid(x - 2, y - 3, {"gl.lg", ".gsg.", "..s.."}, key);
    c.Outline(pal::kInk);
    return c;
}

void PaintFace(Canvas& c, Face face, int ex, int ey) {
    const Rgba ink = pal::kInk;
    switch (face) {
        case Face::kOpen:
            c.FillRect(ex, ey, 2, 3, ink), c.Set(ex, ey, pal::kCream);
            c.FillRect(ex + 3, ey, 2, 3, ink), c.Set(ex + 3, ey, pal::kCream);
            c.Set(ex - 1, ey + 3, pal::kPink), c.Set(ex + 5, ey + 3, pal::kPink);
            c.Set(ex + 2, ey + 4, ink), c.Set(ex + 3, ey + 4, ink);
            break;
        case Face::kBlink:
            c.FillRect(ex, ey + 2, 2, 1, ink), c.FillRect(ex + 3, ey + 2, 2, 1, ink);
            c.Set(ex - 1, ey + 3, pal::kPink), c.Set(ex + 5, ey + 3, pal::kPink);
            c.Set(ex + 2, ey + 4, ink), c.Set(ex + 3, ey + 4, ink);
            break;
        case Face::kHurt:  // crossed eyes and an open "oh"
            c.Grid(ex - 1, ey, {"#.#.#.#", ".#...#.", "#.#.#.#"}, {{'#', ink}});
            c.FillRect(ex + 2, ey + 4, 2, 2, pal::kWine);
            c.FrameRect(ex + 1, ey + 3, 4, 4, ink);
            c.Set(ex + 1, ey + 3, pal::kBlue), c.Set(ex + 4, ey + 3, pal::kBlue);
            c.Set(ex + 1, ey + 6, pal::kBlue), c.Set(ex + 4, ey + 6, pal::kBlue);
            break;
        case Face::kCheer:  // happy closed eyes and a wide open smile
            c.Grid(ex, ey, {".#..#.", "#.##.#"}, {{'#', ink}});
            c.Set(ex - 1, ey + 2, pal::kPink), c.Set(ex + 6, ey + 2, pal::kPink);
            c.Grid(ex + 1, ey + 3, {"####", "#rr#", ".##."}, {{'#', ink}, {'r', pal::kRed}});
            break;
        case Face::kBack:
            break;
    }
}

// ---------------------------------------------------------------- painting a pose

Canvas Paint(const Pose& p) {
    const float cx = 7.5f, cy = 9.3f + p.body_dy + p.squash * 0.5f;
    const float rx = 5.8f + p.squash * 0.5f, ry = 5.3f - p.squash * 0.5f;
    Canvas out(16, 16);
    const bool back = p.face == Face::kBack;
    // Back to front: far foot, tail (side view only; from behind it would read as a mouth),
    // sprout, body, face, hands, near foot.
    out.Blit(FootPart(p.feet[0]), 0, 0);
    if (!back) out.Blit(Tail(cx - rx - 0.2f, cy + 1.5f, 1.6f), 0, 0);
    out.Blit(Sprout(int(cx) + (back ? 0 : -1), int(cy - ry) + 1, p.droop), 0, 0);
    out.Blit(Body(cx, cy, rx, ry), 0, 0);
    if (!back) PaintFace(out, p.face, int(cx + 1 + p.tilt), int(cy - 2.5f));
    if (p.arms == 2) out.Blit(Hand(cx - 5.5f, cy - 5.0f), 0, 0), out.Blit(Hand(cx + 5.5f, cy - 5.0f), 0, 0);
    if (p.arms == 3) out.Blit(Hand(cx - 4.0f, cy - 5.5f), 0, 0), out.Blit(Hand(cx + 5.5f, cy - 0.5f), 0, 0);
    if (p.arms == 4) out.Blit(Hand(cx - 5.5f, cy - 0.5f), 0, 0), out.Blit(Hand(cx + 4.0f, cy - 5.5f), 0, 0);
    out.Blit(FootPart(p.feet[1]), 0, 0);
    return out;
}

Pose PoseOfFrame(int f) {
    if (f >= 1 && f <= 4) return Walking(f - 1);
    if (f >= 5 && f <= 8) return Climbing(f - 5);
    if (f == 9) {
        Pose p;
        p.face = Face::kBlink;
        return p;
    }
    if (f == 25) return Hurt();
    if (f == 66) return Cheering();
    return Standing();
}

}  // namespace

// ---------------------------------------------------------------- sheet

Sheet HeroSheet() {
    Sheet s = MakeSheet("hopkin", 1, 16, 16, 256, 16);
    for (int f = 0; f < 256; ++f) s.Put(f, Paint(PoseOfFrame(f)));
    return s;
}

}  // namespace datagen
