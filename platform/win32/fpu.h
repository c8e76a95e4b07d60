/* The x87 unit's default state (round to nearest, 64-bit precision, every exception masked), as
 * the C run-time leaves it at the process start and in each thread it starts. Until the song has
 * math routines of its own, the math library's sine and 2^x compute on that unit and their last
 * bits depend on its precision; a thread that Windows starts gets 53 bits instead. C and C++. */
#pragma once

static inline void resetFloatingPoint(void) {
    __asm__ volatile("fninit");
}
