// gl_calls.cpp: state of the GL wrapper (null mode, draw-call count, the non-power-of-two fault
// switch) and the texture allocation that honours that switch.
// Depends on: gl_calls.h.
#include "graphics/gl_calls.h"

bool ko_gl_nullMode = false;
long ko_gl_drawCalls = 0;
bool ko_gl_refuseNpot = false;
GLenum ko_gl_pendingError = GL_NO_ERROR;

void ko_gl_SetNullMode(bool on) {
    ko_gl_nullMode = on;
}

void ko_gl_SetRefuseNpot(bool on) {
    ko_gl_refuseNpot = on;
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
