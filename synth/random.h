// The layers' random generator: an unsigned 32-bit state in the channel workspace. A draw is
// the state's low 16 bits read as signed; then the state rotates right by its own low five
// bits and decreases by one (modulo 2^32). Seeded again before every pitch (channel.cpp).
#pragma once

#include <cstdint>

namespace synth {

inline std::int16_t draw(std::uint32_t& state) {
    const auto value = static_cast<std::int16_t>(state & 0xFFFFu);
    const unsigned count = state & 31u;
    if (count != 0) state = (state >> count) | (state << (32 - count));
    state -= 1;
    return value;
}

} // namespace synth
