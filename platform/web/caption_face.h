// The caption face the browser build ships: the outlines of one face as drawing commands in
// font units (caption_face.inc, written by tools/caption_outlines), replayed through the
// shared outline builder. Apart from the web backend's captionOutlines so native tests can
// compare it with what the SDL backend reads from the font itself.
#pragma once

#include "platform/outline.h"

namespace platform::web {

// The shipped face's outlines of codes 0-127, flattened. False (and all empty) when the data
// is malformed, which a checked-in file written by the tool never is.
bool shippedOutlines(CaptionOutlines& glyphs);

} // namespace platform::web
