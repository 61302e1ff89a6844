// gl_calls.cpp: state of the GL wrapper (null mode, draw-call count, the fault switches), the
// texture allocation and the pixel read-back that honour them.
// Depends on: gl_calls.h.
#include "graphics/gl_calls.h"

#include <cstddef>

bool ko_gl_nullMode = false;
long ko_gl_drawCalls = 0;
bool ko_gl_refuseNpot = false;
bool ko_gl_refuseBgraReads = false;
GLenum ko_gl_pendingError = GL_NO_ERROR;

void ko_gl_SetNullMode(bool on) {
    ko_gl_nullMode = on;
}

void ko_gl_SetRefuseNpot(bool on) {
    ko_gl_refuseNpot = on;
}

void ko_gl_SetRefuseBgraReads(bool on) {
    ko_gl_refuseBgraReads = on;
}

namespace {
// A read-back the driver refuses leaves the buffer as it was and records GL_INVALID_ENUM.
bool ReadRefused(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* out) {
    while (glGetError() != GL_NO_ERROR) {
    }
    if (format == GL_BGRA && ko_gl_refuseBgraReads) return true;
    glReadPixels(x, y, w, h, format, type, out);
    return glGetError() == GL_INVALID_ENUM;
}
}  // namespace

void ko_gl_ReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* out) {
    if (ko_gl_nullMode) return;
    if (!ReadRefused(x, y, w, h, format, type, out) || format != GL_BGRA) return;
    glReadPixels(x, y, w, h, GL_RGBA, type, out);
    unsigned char* px = static_cast<unsigned char*>(out);
    const size_t kBytesPerPixel = 4, kRed = 0, kBlue = 2;
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
        unsigned char* p = px + i * kBytesPerPixel;
        unsigned char red = p[kRed];
        p[kRed] = p[kBlue];
        p[kBlue] = red;
    }
}

static bool IsPowerOfTwo(GLsizei n) {
    return n > 0 && (n & (n - 1)) == 0;
}

void ko_gl_TexImage2D(GLenum format, GLsizei w, GLsizei h) {
    if (ko_gl_nullMode) return;
    // Stale errors from earlier calls must not be taken for a refused size.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (ko_gl_refuseNpot && (!IsPowerOfTwo(w) || !IsPowerOfTwo(h))) {
        ko_gl_pendingError = GL_INVALID_VALUE;
        return;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, format, GL_UNSIGNED_BYTE, nullptr);
}

GLenum ko_gl_GetError() {
    if (ko_gl_nullMode) return GL_NO_ERROR;
    if (ko_gl_pendingError != GL_NO_ERROR) {
        GLenum e = ko_gl_pendingError;
        ko_gl_pendingError = GL_NO_ERROR;
        return e;
    }
    return glGetError();
}
