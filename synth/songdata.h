// The song as three constant byte streams, each read strictly forwards by both channel
// renderers: `instdata` (instrument records with their note lists, instruments.cpp), `notepos`
// (event position deltas) and `notesamp` (the rendered note each event plays, both song.cpp).
// The format is decoded by songformat.h. Read-only; shared by both render threads.
#pragma once

namespace synth {

extern const unsigned char instdata[399];
extern const unsigned char notepos[1326];
extern const unsigned char notesamp[1329];

} // namespace synth
