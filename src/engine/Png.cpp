#include "engine/Png.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

#include "engine/FileUtils.h"

namespace engine {

namespace {

const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t readBe32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void putBe32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void putChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t len) {
    putBe32(out, uint32_t(len));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (len) out.insert(out.end(), data, data + len);
    uLong crc = crc32(0L, out.data() + start, uInt(len + 4));
    putBe32(out, uint32_t(crc));
}

}  // namespace

bool readPngSize(const std::string& path, int& w, int& h) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t head[24];
    size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    // Signature, then the first chunk must be IHDR: length 13, type, width, height.
    if (got != sizeof head || std::memcmp(head, kSignature, 8) != 0) return false;
    if (readBe32(head + 8) != 13 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    uint32_t pw = readBe32(head + 16), ph = readBe32(head + 20);
    if (pw == 0 || ph == 0 || pw > 0x7fffffffu || ph > 0x7fffffffu) return false;
    w = int(pw);
    h = int(ph);
    return true;
}

bool encodePng(int w, int h, const std::vector<uint8_t>& rgba, std::vector<uint8_t>& out) {
    if (w <= 0 || h <= 0 || rgba.size() != size_t(w) * size_t(h) * 4) return false;
    // Each row gets filter "Sub" (type 1): flat and gradient art compresses far
    // better than unfiltered, and the choice is fixed so output is reproducible.
    const size_t stride = size_t(w) * 4;
    std::vector<uint8_t> raw((stride + 1) * size_t(h));
    for (int y = 0; y < h; ++y) {
        uint8_t* dst = raw.data() + size_t(y) * (stride + 1);
        const uint8_t* src = rgba.data() + size_t(y) * stride;
        dst[0] = 1;
        for (size_t i = 0; i < stride; ++i) dst[1 + i] = uint8_t(src[i] - (i >= 4 ? src[i - 4] : 0));
    }
    uLongf zlen = compressBound(uLong(raw.size()));
    std::vector<uint8_t> z(zlen);
    if (compress2(z.data(), &zlen, raw.data(), uLong(raw.size()), 6) != Z_OK) return false;

    out.clear();
    out.insert(out.end(), kSignature, kSignature + 8);
    uint8_t ihdr[13];
    const uint32_t uw = uint32_t(w), uh = uint32_t(h);
    ihdr[0] = uint8_t(uw >> 24);
    ihdr[1] = uint8_t(uw >> 16);
    ihdr[2] = uint8_t(uw >> 8);
    ihdr[3] = uint8_t(uw);
    ihdr[4] = uint8_t(uh >> 24);
    ihdr[5] = uint8_t(uh >> 16);
    ihdr[6] = uint8_t(uh >> 8);
    ihdr[7] = uint8_t(uh);
    ihdr[8] = 8;   // bit depth
    ihdr[9] = 6;   // colour type RGBA
    ihdr[10] = 0;  // deflate
    ihdr[11] = 0;  // adaptive filtering
    ihdr[12] = 0;  // no interlace
    putChunk(out, "IHDR", ihdr, sizeof ihdr);
    putChunk(out, "IDAT", z.data(), zlen);
    putChunk(out, "IEND", nullptr, 0);
    return true;
}

bool writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!encodePng(w, h, rgba, bytes)) {
        if (error) *error = path + ": the picture cannot be encoded";
        return false;
    }
    std::string why;
    if (writeOutputFile(path, bytes.data(), bytes.size(), why)) return true;
    if (error) *error = why;
    return false;
}

}  // namespace engine
