// The song's rendered-note stores against SHA-256 values made independently of this project from
// the written rules (golden/song-notes.sha256 beside this file; its header gives the format):
// every store of both channels. The noise table's rows were made with a noise table built by the
// C library's sine; their own test builds that table the same way where that library is at hand.
#include "sha256.h"
#include "synth/fastsong.h"
#include "synth/synth.h"
#include "synth/wforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace synth {
namespace {

struct GoldenRow {
    std::string sha256;
    int channel; // 0 left, 1 right
    int instrument;
    std::size_t samples;
    bool noiseTable; // made with the C library's noise table
};

std::vector<GoldenRow> goldenRows() {
    std::ifstream file(TARVAXEN_GOLDEN_NOTES);
    std::vector<GoldenRow> rows;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        GoldenRow row;
        std::string channel, tag;
        fields >> row.sha256 >> channel >> row.instrument >> row.samples >> tag;
        row.channel = channel == "right" ? 1 : 0;
        row.noiseTable = tag == "noise-table";
        rows.push_back(row);
    }
    return rows;
}

// Every store as the observer sees it, channel by channel: its samples as little-endian float32.
struct Stores {
    std::vector<std::vector<float>> samples[2];

    static bool keep(const RenderedNotes& n, void* context) {
        auto& self = *static_cast<Stores*>(context);
        self.samples[n.offset / 2].emplace_back(n.store, n.store + n.slots[n.count]);
        return true;
    }
};

Stores renderStores() {
    Stores stores;
    renderSong(songStreams(), kLeftChannel | kRightChannel, MusBuf, kMusFrames, {}, Stores::keep,
               &stores);
    return stores;
}

std::string littleEndianSha256(const std::vector<float>& samples) {
    std::vector<unsigned char> bytes(4 * samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &samples[i], 4);
        for (int b = 0; b < 4; ++b)
            bytes[4 * i + b] = static_cast<unsigned char>(bits >> (8 * b));
    }
    return tarvaxen_test::sha256Hex(bytes.data(), bytes.size());
}

// Compares the rows whose noiseTable is `noise`; returns how many it compared.
int expectRows(const Stores& stores, bool noise) {
    int compared = 0;
    for (const GoldenRow& row : goldenRows()) {
        if (row.noiseTable != noise) continue;
        SCOPED_TRACE(testing::Message()
                     << (row.channel ? "right" : "left") << " instrument " << row.instrument);
        const auto& channel = stores.samples[row.channel];
        if (row.instrument >= static_cast<int>(channel.size())) {
            ADD_FAILURE() << "no such store";
            continue;
        }
        const std::vector<float>& store = channel[row.instrument];
        EXPECT_EQ(store.size(), row.samples);
        EXPECT_EQ(littleEndianSha256(store), row.sha256);
        ++compared;
    }
    return compared;
}

TEST(GoldenNotes, EveryStoreOutsideTheNoiseTableIsTheGoldenOne) {
    buildWaveTables();
    EXPECT_EQ(expectRows(renderStores(), false), 20);
}

// Only the noise table's rule is binding, and ours follows it with a correctly rounded sine. The
// golden rows used glibc 2.36's sine on x86-64: with the table made that way, instrument 9's
// stores must be theirs, so everything but the table is checked for it too.
TEST(GoldenNotes, NoiseStoresAreTheGoldenOnesWithTheNoiseTableTheyWereMadeWith) {
#if !defined(__GLIBC__) || !defined(__x86_64__)
    GTEST_SKIP() << "the golden noise rows were made with glibc's sine on x86-64";
#endif
    buildWaveTables();
    float* noise = wforms + 5 * kTableEntries;
    double y = -1.0;
    for (std::size_t k = 0; k < kTableEntries; ++k) {
        y = std::sin(std::numbers::pi * (y + 0x1p-15));
        noise[k] = static_cast<float>(y);
    }
    const Stores stores = renderStores();
    buildWaveTables();
    EXPECT_EQ(expectRows(stores, true), 2);
}

} // namespace
} // namespace synth
