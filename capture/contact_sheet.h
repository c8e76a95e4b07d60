// The contact sheet: small stills of the intro at regular timeline values, in a grid, each
// labelled with its t, as one PNG; for the README and for seeing a change at a glance.
// The pure parts (which stills, where each goes, the label) are here for the tests.
#pragma once

#include <cstdint>
#include <vector>

namespace capture {

inline constexpr int kTileWidth = 320; // a sixth of the screen each way
inline constexpr int kTileHeight = 180;
inline constexpr int kSheetGap = 4;
inline constexpr int kSheetColumns = 6;

// t0, t0 + every, ... up to t1.
std::vector<int> stillTimes(int t0, int t1, int every);

// An RGB picture, rows packed, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

// The empty sheet for `stills` tiles: up to six columns, gaps between and around the tiles.
Picture emptySheet(int stills);

// Shrinks a 1920x1080 frame (bottom row first, as GL reads it) by averaging 6x6 blocks and puts
// it in tile `index` of the sheet, labelled "t <t>" in its top-left corner.
void placeStill(Picture& sheet, int index, const std::uint8_t* frameBottomFirst, int t);

} // namespace capture
