// song-hash: the SHA-256 of the song's bits as this machine renders them, one "name digest" line
// each: the sine and noise tables (their float entries), then MusBuf (the 16-bit frames as
// stored) from the reference render and from the fast render with every kernel set this
// machine runs. Built by the native, Windows and AArch64 builds alike; compare.sh runs all three
// and wants one MusBuf digest. --fast-only leaves out the reference render, which takes most of
// the time under emulation. Every platform we build is little-endian, so the bytes hashed are
// the same wherever the values are. --out FILE also writes MusBuf's bytes, as the last render
// left them, to FILE, for a test that compares a part of the song with what a page plays.
#include "sha256.h"
#include "synth/fastsong.h"
#include "synth/synth.h"
#include "synth/wforms.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void print(const std::string& name, const void* data, std::size_t size) {
    std::printf("%s %s\n", name.c_str(), tarvaxen_test::sha256Hex(data, size).c_str());
    std::fflush(stdout);
}

void printTable(const char* name, int table) {
    print(name, synth::wforms + table * synth::kTableEntries, synth::kTableEntries * sizeof(float));
}

void printMusBuf(const std::string& render) {
    print("musbuf " + render, synth::MusBuf, synth::kMusBytes);
}

bool writeMusBuf(const char* path) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(synth::MusBuf, synth::kMusBytes, 1, file) == 1;
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv) {
    if (!synth::reserveMemory()) return std::puts("not enough memory for the song"), 1;
    bool fastOnly = false;
    const char* out = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fast-only") == 0) {
            fastOnly = true;
        } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "usage: song-hash [--fast-only] [--out FILE]\n");
            return 2;
        }
    }
    synth::buildWaveTables();
    printTable("sine-table", 0);
    printTable("noise-table", 5);
    if (!fastOnly) {
        synth::genMusReference();
        printMusBuf("reference");
    }
    const synth::Kernels* sets[8];
    const int count = synth::runnableKernels(sets, 8);
    for (int k = 0; k < count; ++k) {
        synth::renderSong(synth::songStreams(), synth::kLeftChannel | synth::kRightChannel,
                          synth::MusBuf, synth::kMusFrames, {0, sets[k]});
        printMusBuf(std::string("fast-") + sets[k]->name);
    }
    if (out != nullptr && !writeMusBuf(out)) {
        std::fprintf(stderr, "song-hash: could not write %s\n", out);
        return 1;
    }
    return 0;
}
