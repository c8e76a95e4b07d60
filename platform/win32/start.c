/* The process start of the small Windows build, in place of the C run-time's: the floating-point
 * unit put in its default state, static constructors run, main called and its result made the
 * exit code. Also the few C library routines the compiler and the code call, which that build
 * does not link. No command line, environment, heap, stdio or atexit: nothing here allocates.
 * C rather than C++ because C lets a program call its own main. */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "fpu.h"

#include <stddef.h>

int main(void);

typedef void (*Constructor)(void);

/* Bounded by the linker: a count or -1, the constructors, a null. */
extern Constructor __CTOR_LIST__[];

/* The compiler calls this at the top of main; the constructors run last to first. */
void __main(void) {
    size_t count = 0;
    while (__CTOR_LIST__[count + 1])
        ++count;
    for (size_t i = count; i >= 1; --i)
        __CTOR_LIST__[i]();
}

__attribute__((noreturn)) void tarvaxenStart(void) {
    resetFloatingPoint();
    ExitProcess((UINT)main());
}

/* The compiler turns loops and struct copies into these; written with string instructions so
 * it cannot turn them into calls to themselves. */
void* memset(void* to, int value, size_t count) {
    void* out = to;
    __asm__ volatile("rep stosb" : "+D"(to), "+c"(count) : "a"(value) : "memory");
    return out;
}

void* memcpy(void* to, const void* from, size_t count) {
    void* out = to;
    __asm__ volatile("rep movsb" : "+D"(to), "+S"(from), "+c"(count) : : "memory");
    return out;
}

size_t strlen(const char* text) {
    const char* end = text;
    while (*end)
        ++end;
    return (size_t)(end - text);
}

char* strstr(const char* text, const char* part) {
    for (;; ++text) {
        size_t k = 0;
        while (part[k] && text[k] == part[k])
            ++k;
        if (!part[k]) return (char*)text;
        if (!text[k]) return NULL;
    }
}
