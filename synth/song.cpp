// The song's three byte streams, encoded at compile time from the score in song_score.h and cut
// to the length the score needs, so a score change needs no other edit: `instdata` from each
// instrument's record and rendered notes, `notepos` and `notesamp` from its bar patterns and
// arrangement. They are constant data like any other, read by the render threads without a lock.
#include "synth/song_score.h"
#include "synth/songdata.h"

namespace synth {
namespace {

constexpr song::Streams kStreams = song::encodeSong(song::kSongInstruments);

template <int N> constexpr std::array<unsigned char, N> firstBytes(const auto& stream) {
    std::array<unsigned char, N> bytes{};
    for (int i = 0; i < N; ++i)
        bytes[i] = stream[i];
    return bytes;
}

constexpr auto kInstdata = firstBytes<kStreams.instdataSize>(kStreams.instdata);
constexpr auto kNotepos = firstBytes<kStreams.noteposSize>(kStreams.notepos);
constexpr auto kNotesamp = firstBytes<kStreams.notesampSize>(kStreams.notesamp);

} // namespace

const std::span<const unsigned char> instdata{kInstdata}, notepos{kNotepos}, notesamp{kNotesamp};

} // namespace synth
