// Caption glyphs in the browser: there is no font service, so the page carries the outlines
// of one face (caption_face.inc) and the captions are filled from those.
#include "caption_face.h"
#include "platform/outline.h"

namespace platform {

bool captionOutlines(CaptionOutlines& glyphs) {
    return web::shippedOutlines(glyphs);
}

} // namespace platform
