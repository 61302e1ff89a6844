// gl_calls.h: the graphics module's one door to OpenGL. Every GL call the renderer and the
// surfaces make goes through these thin inline wrappers, which
//   - count the draw calls (glDrawArrays / glDrawElements), so tests and benchmarks can see how
//     well the batch works, and
//   - in null mode make no GL call at all, so the game runs headless with no window or context
//     (draw calls are still counted, texture names are never generated).
// Small fault switches let tests play a driver that refuses non-power-of-two texture sizes, and
// one that reads pixels back only as RGBA (WebGL).
// Depends on: the system OpenGL 1.x header only.
#pragma once

#include <GL/gl.h>

// ---- state (defined in gl_calls.cpp) -----------------------------------------------------------

extern bool ko_gl_nullMode;
extern long ko_gl_drawCalls;
extern bool ko_gl_refuseNpot;
extern bool ko_gl_refuseBgraReads;
extern GLenum ko_gl_pendingError;

// Null mode: no GL call is made while it is on. The headless host turns it on.
void ko_gl_SetNullMode(bool on);
inline bool ko_gl_NullMode() {
    return ko_gl_nullMode;
}

// Draw calls made (or, in null mode, that would have been made) since the last reset.
inline long ko_gl_DrawCalls() {
    return ko_gl_drawCalls;
}
inline void ko_gl_ResetDrawCalls() {
    ko_gl_drawCalls = 0;
}

// When on, texture allocations of a non-power-of-two size fail with GL_INVALID_VALUE, as on an old
// driver; lets the surfaces' power-of-two retry be exercised on any machine.
void ko_gl_SetRefuseNpot(bool on);

// When on, a BGRA read-back fails with GL_INVALID_ENUM, as in WebGL, whose read-backs are RGBA.
void ko_gl_SetRefuseBgraReads(bool on);

// ---- draw calls (counted) ----------------------------------------------------------------------

inline void ko_gl_DrawArrays(GLenum mode, GLint first, GLsizei count) {
    ++ko_gl_drawCalls;
    if (!ko_gl_nullMode) glDrawArrays(mode, first, count);
}

inline void ko_gl_DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    ++ko_gl_drawCalls;
    if (!ko_gl_nullMode) glDrawElements(mode, count, type, indices);
}

// ---- frame state -------------------------------------------------------------------------------

inline void ko_gl_Viewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    if (!ko_gl_nullMode) glViewport(x, y, w, h);
}

// Projection = top-left origin orthographic of w x h pixels; model-view = identity.
inline void ko_gl_PixelProjection(int w, int h) {
    if (ko_gl_nullMode) return;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, w, h, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Points the vertex, texture-coordinate and colour client arrays at an interleaved vertex array.
inline void ko_gl_ClientArrays(const void* xy, const void* uv, const void* rgba, GLsizei stride) {
    if (ko_gl_nullMode) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, stride, xy);
    glTexCoordPointer(2, GL_FLOAT, stride, uv);
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, rgba);
}

inline void ko_gl_Enable(GLenum cap) {
    if (!ko_gl_nullMode) glEnable(cap);
}
inline void ko_gl_Disable(GLenum cap) {
    if (!ko_gl_nullMode) glDisable(cap);
}
inline void ko_gl_BlendFunc(GLenum src, GLenum dst) {
    if (!ko_gl_nullMode) glBlendFunc(src, dst);
}
inline void ko_gl_Scissor(GLint x, GLint y, GLsizei w, GLsizei h) {
    if (!ko_gl_nullMode) glScissor(x, y, w, h);
}
inline void ko_gl_Clear(float r, float g, float b) {
    if (ko_gl_nullMode) return;
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}
// Bytes of 4-byte pixels; a BGRA read that the driver refuses (WebGL reads only RGBA) is made
// in RGBA and each pixel's red and blue bytes are swapped.
void ko_gl_ReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* out);

// ---- textures ----------------------------------------------------------------------------------

inline GLuint ko_gl_GenTexture() {
    GLuint name = 0;
    if (!ko_gl_nullMode) glGenTextures(1, &name);
    return name;
}
inline void ko_gl_DeleteTexture(GLuint name) {
    if (!ko_gl_nullMode) glDeleteTextures(1, &name);
}
inline void ko_gl_BindTexture(GLuint name) {
    if (!ko_gl_nullMode) glBindTexture(GL_TEXTURE_2D, name);
}
// Nearest sampling, clamped edges: the settings every surface texture uses.
inline void ko_gl_NearestClampParameters() {
    if (ko_gl_nullMode) return;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
void ko_gl_TexImage2D(GLenum format, GLsizei w, GLsizei h);  // allocation only, no pixels
inline void ko_gl_TexSubImage2D(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, const void* px) {
    if (ko_gl_nullMode) return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, format, GL_UNSIGNED_BYTE, px);
}
GLenum ko_gl_GetError();
