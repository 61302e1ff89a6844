/* stb_vorbis build: compiles Debian's single-file Ogg Vorbis decoder (libstb-dev's
 * <stb/stb_vorbis.h>, declarations and body in one file) into ko_audio, so the decoder runs
 * with our limits and under our sanitizer builds instead of as a prebuilt shared library.
 * Depends on: libstb-dev's header only.
 *
 * Limits set here:
 *  - at most two channels: streams with more are refused when they are opened, before the
 *    decoder allocates per-channel state;
 *  - every heap block the decoder asks for goes through tt_vorbis_malloc, which refuses blocks
 *    no real music file needs, so a header that claims a huge table fails instead of taking
 *    the memory;
 *  - floor() in the setup is held to the int range (see tt_vorbis_floor);
 *  - no push-data interface (the game reads whole files);
 *  - the decoder's one table shared by every stream (its CRC table) is filled once, the first
 *    time any stream opens: the decoder fills it again at every open, and a music stream
 *    reopening its track on its own thread would write it while the game opens another file.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <math.h>
#include <assert.h>
#include <limits.h>
#include <alloca.h>
#include <pthread.h>

#define STB_VORBIS_MAX_CHANNELS 2
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_FAST_SCALED_FLOAT

/* Largest single block the decoder may take; real streams need well under 1 MiB. */
#define TT_VORBIS_MAX_BLOCK (16 * 1024 * 1024)

static void* tt_vorbis_malloc(long long size) {
    if (size <= 0 || size > TT_VORBIS_MAX_BLOCK) return NULL;
    return calloc(1, (size_t)size);
}

#define malloc(size) tt_vorbis_malloc((long long)(size))

/* The setup turns powers of a codebook's dimensions into ints through floor(); a damaged header
 * makes them astronomically large (or infinite), which no int holds. Held to the int range,
 * the size checks that follow refuse the codebook instead. */
static double tt_vorbis_floor(double x) {
    double f = floor(x);
    if (!(f == f)) return 0;
    if (f > (double)INT_MAX) return (double)INT_MAX;
    if (f < (double)INT_MIN) return (double)INT_MIN;
    return f;
}

#define floor(x) tt_vorbis_floor(x)

/* The decoder's table filler keeps its body under the name crc32_fill; the one call to it, made
 * at every stream's start, becomes tt_vorbis_crc_once. */
#define crc32_init(arg) crc32_init_##arg
#define crc32_init_void crc32_fill(void)
#define crc32_init_ tt_vorbis_crc_once()
static void tt_vorbis_crc_once(void);

#include <stb/stb_vorbis.h>

#undef crc32_init

static pthread_once_t tt_vorbis_crc_filled = PTHREAD_ONCE_INIT;

static void tt_vorbis_crc_once(void) {
    pthread_once(&tt_vorbis_crc_filled, crc32_fill);
}
