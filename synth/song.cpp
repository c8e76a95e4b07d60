// The song's event streams `notepos` and `notesamp`, encoded at compile time from the score in
// song_score.h. The arrays stay plain constant C arrays, so the render threads read them like
// any other constant data; the macros below only spell out one initialiser per byte.
#include "synth/song_score.h"
#include "synth/songdata.h"

namespace synth {
namespace {

constexpr song::Streams kStreams = song::encodeSong(song::kSongParts);
static_assert(kStreams.noteposSize == sizeof notepos, "the score's deltas must fill notepos");
static_assert(kStreams.notesampSize == sizeof notesamp, "the score's events must fill notesamp");

} // namespace

// A C array cannot be initialised from a constexpr array directly, so each element is named.
#define SONG_BYTES_1(a, i) a[i]
#define SONG_BYTES_2(a, i) SONG_BYTES_1(a, i), SONG_BYTES_1(a, (i) + 1)
#define SONG_BYTES_4(a, i) SONG_BYTES_2(a, i), SONG_BYTES_2(a, (i) + 2)
#define SONG_BYTES_8(a, i) SONG_BYTES_4(a, i), SONG_BYTES_4(a, (i) + 4)
#define SONG_BYTES_16(a, i) SONG_BYTES_8(a, i), SONG_BYTES_8(a, (i) + 8)
#define SONG_BYTES_32(a, i) SONG_BYTES_16(a, i), SONG_BYTES_16(a, (i) + 16)
#define SONG_BYTES_64(a, i) SONG_BYTES_32(a, i), SONG_BYTES_32(a, (i) + 32)
#define SONG_BYTES_128(a, i) SONG_BYTES_64(a, i), SONG_BYTES_64(a, (i) + 64)
#define SONG_BYTES_256(a, i) SONG_BYTES_128(a, i), SONG_BYTES_128(a, (i) + 128)
#define SONG_BYTES_512(a, i) SONG_BYTES_256(a, i), SONG_BYTES_256(a, (i) + 256)
#define SONG_BYTES_1024(a, i) SONG_BYTES_512(a, i), SONG_BYTES_512(a, (i) + 512)

// 1326 = 1024 + 256 + 32 + 8 + 4 + 2
const unsigned char notepos[1326] = {
    SONG_BYTES_1024(kStreams.notepos, 0),  SONG_BYTES_256(kStreams.notepos, 1024),
    SONG_BYTES_32(kStreams.notepos, 1280), SONG_BYTES_8(kStreams.notepos, 1312),
    SONG_BYTES_4(kStreams.notepos, 1320),  SONG_BYTES_2(kStreams.notepos, 1324)};

// 1329 = 1024 + 256 + 32 + 16 + 1
const unsigned char notesamp[1329] = {
    SONG_BYTES_1024(kStreams.notesamp, 0), SONG_BYTES_256(kStreams.notesamp, 1024),
    SONG_BYTES_32(kStreams.notesamp, 1280), SONG_BYTES_16(kStreams.notesamp, 1312),
    SONG_BYTES_1(kStreams.notesamp, 1328)};

#undef SONG_BYTES_1
#undef SONG_BYTES_2
#undef SONG_BYTES_4
#undef SONG_BYTES_8
#undef SONG_BYTES_16
#undef SONG_BYTES_32
#undef SONG_BYTES_64
#undef SONG_BYTES_128
#undef SONG_BYTES_256
#undef SONG_BYTES_512
#undef SONG_BYTES_1024

} // namespace synth
