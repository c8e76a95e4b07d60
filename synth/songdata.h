// The song as three constant byte streams, each read strictly forwards by both channel
// renderers: `instdata` (instrument records with their note lists), `notepos` (event position
// deltas) and `notesamp` (the rendered note each event plays), all encoded from the score
// (song_score.h) by song.cpp. Each is exactly as long as its data; the format is decoded by
// songformat.h. Read-only; shared by both render threads.
#pragma once

#include <span>

namespace synth {

extern const std::span<const unsigned char> instdata, notepos, notesamp;

} // namespace synth
