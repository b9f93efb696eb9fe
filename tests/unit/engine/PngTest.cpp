/*
 * Checks the PNG writer by decoding its files with separate code, and checks that bad input is
 * turned down. The round-trip test writes pixels with engine::writePng, reads the size with
 * engine::readPngSize, then loads the raw bytes through readAll and hands them to decodeRgba,
 * which walks the chunks, inflates the data with zlib and restores the rows for comparison. The
 * rejection test uses the same helpers to show that a refused write leaves the earlier file as it
 * was. Both work in a scratch folder that lasts as long as its TempDir object.
 */
#include "engine/Png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The process id in the name keeps test processes running side by side apart. Within one process
// the path is the same each time, so two objects must not be alive at once: the first to go would
// delete the other's files. The destructor also runs when a failed ASSERT leaves the test early.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("tb-png-" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

// A file that can't be opened gives an empty string.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Inflates the IDAT stream and undoes the row filters (the encoder uses "Sub").
std::vector<uint8_t> decodeRgba(const std::string& file, int w, int h) {
    std::string z;
    // The chunks start after the 8-byte signature.
    size_t i = 8;
    // PNG numbers are big-endian. Each byte goes through uint8_t first, because a signed char of
    // 0x80 or more would otherwise fill the upper bits with ones.
    auto be = [&](size_t k) {
        return (uint32_t(uint8_t(file[k])) << 24) | (uint32_t(uint8_t(file[k + 1])) << 16) |
               (uint32_t(uint8_t(file[k + 2])) << 8) | uint32_t(uint8_t(file[k + 3]));
    };
    // A chunk is 4 bytes of length, 4 of type, the data and 4 of checksum, hence 12 + len in all.
    while (i + 8 <= file.size()) {
        uint32_t len = be(i);
        EXPECT_LE(i + 12 + len, file.size());
        // EXPECT_LE reports but does not stop, so this break keeps the reads below inside the
        // file.
        if (i + 12 + len > file.size()) break;
        // Every chunk's checksum covers its type and data, as readers check it.
        EXPECT_EQ(crc32(0L, reinterpret_cast<const Bytef*>(file.data() + i + 4), uInt(len + 4)), be(i + 8 + len));
        // One zlib stream may be split over several IDAT chunks; only the joined pieces can be
        // inflated.
        if (file.compare(i + 4, 4, "IDAT") == 0) z += file.substr(i + 8, len);
        i += 12 + len;
    }
    size_t stride = size_t(w) * 4;
    // Each row is led by one filter byte: at 37 x 5 a row has 148 + 1 bytes and the whole buffer
    // 745.
    std::vector<uint8_t> raw((stride + 1) * size_t(h));
    uLongf rl = uLongf(raw.size());
    EXPECT_EQ(uncompress(raw.data(), &rl, reinterpret_cast<const Bytef*>(z.data()), uLong(z.size())), Z_OK);
    std::vector<uint8_t> px(stride * size_t(h));
    for (int y = 0; y < h; ++y) {
        const uint8_t* r = &raw[size_t(y) * (stride + 1)];
        // Filter type 1 is Sub: a byte is stored as its difference from the same channel one
        // pixel, 4 bytes, to the left. The first pixel of a row adds 0, and sums wrap at 256, so
        // 250 + 10 gives 4.
        EXPECT_EQ(r[0], 1);
        for (size_t x = 0; x < stride; ++x)
            px[size_t(y) * stride + x] = uint8_t(r[1 + x] + (x >= 4 ? px[size_t(y) * stride + x - 4] : 0));
    }
    return px;
}

TEST(Png, WrittenPixelsAndSizeReadBack) {
    struct Case {
        int w, h, level;
        bool noise;
    };
    // An odd width: row filters must not bleed across rows. Noise of a few
    // hundred kilobytes: the compressed rows come out in several pieces.
    for (const Case c : {Case{37, 5, engine::kPngFastest, false}, Case{37, 5, engine::kPngCompact, false},
                         Case{1001, 113, engine::kPngFastest, true}, Case{1, 1, engine::kPngCompact, true}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " level " + std::to_string(c.level));
        TempDir dir;
        std::vector<uint8_t> rgba(size_t(c.w) * c.h * 4);
        // A fixed seed makes the noise the same on every run. The plain pattern runs 7, 38, 69 and
        // so on, wrapping at 256.
        uint32_t seed = 12345;
        for (size_t i = 0; i < rgba.size(); ++i)
            rgba[i] = c.noise ? uint8_t((seed = seed * 1103515245u + 12345u) >> 23) : uint8_t(i * 31 + 7);
        fs::path p = dir.path / "a.png";
        ASSERT_TRUE(engine::writePng(p.string(), c.w, c.h, rgba, nullptr, c.level));
        int rw = 0, rh = 0;
        ASSERT_TRUE(engine::readPngSize(p.string(), rw, rh));
        EXPECT_EQ(rw, c.w);
        EXPECT_EQ(rh, c.h);
        EXPECT_EQ(decodeRgba(readAll(p), c.w, c.h), rgba);
        // No temporary is left beside the file.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
    }
}

TEST(Png, RejectsBadInputAndKeepsTheOldFile) {
    TempDir dir;
    fs::path p = dir.path / "keep.png";
    // 2 x 2 pixels of 4 bytes need exactly 16 bytes, so the 15 below are one short.
    ASSERT_TRUE(engine::writePng(p.string(), 2, 2, std::vector<uint8_t>(16, 9)));
    std::string before = readAll(p);
    EXPECT_FALSE(engine::writePng(p.string(), 2, 2, std::vector<uint8_t>(15, 0)));  // wrong pixel count
    EXPECT_FALSE(engine::writePng(p.string(), 0, 2, {}));
    EXPECT_EQ(readAll(p), before);
    EXPECT_FALSE(engine::writePng((dir.path / "no-such-dir" / "x.png").string(), 1, 1, std::vector<uint8_t>(4, 0)));

    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string good = before;
    std::string wrongChunk = good;
    // Offset 12 is the type of the first chunk, after the signature (8) and the length (4).
    wrongChunk.replace(12, 4, "IDAT");
    const Case cases[] = {{"empty", ""},
                          {"short", good.substr(0, 20)},
                          {"not png", "GIF89a" + std::string(40, 'x')},
                          {"first chunk not IHDR", wrongChunk}};
    for (const Case& c : cases) {
        fs::path q = dir.path / "bad.png";
        std::ofstream(q, std::ios::binary) << c.bytes;
        // The -1 shows whether a failed read writes to its output.
        int w = -1, h = -1;
        EXPECT_FALSE(engine::readPngSize(q.string(), w, h)) << c.name;
        EXPECT_EQ(w, -1) << c.name;
    }
    int w = 0, h = 0;
    EXPECT_FALSE(engine::readPngSize((dir.path / "missing.png").string(), w, h));
}

}  // namespace
