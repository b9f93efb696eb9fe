#include "engine/Png.h"

#include <zlib.h>

#include <algorithm>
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
    // The length field counts only the data, while the CRC covers type and data, so the CRC starts
    // here, after the length. An empty chunk still has a CRC over its 4 type bytes.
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
    // 24 bytes reach just to the end of the height: signature 0-7, chunk length 8-11, type 12-15,
    // width 16-19, height 20-23.
    uint8_t head[24];
    size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    // Signature, then the first chunk must be IHDR: length 13, type, width, height.
    if (got != sizeof head || std::memcmp(head, kSignature, 8) != 0) return false;
    if (readBe32(head + 8) != 13 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    uint32_t pw = readBe32(head + 16), ph = readBe32(head + 20);
    // Values above 0x7fffffff would not fit the int results.
    if (pw == 0 || ph == 0 || pw > 0x7fffffffu || ph > 0x7fffffffu) return false;
    w = int(pw);
    h = int(ph);
    return true;
}

bool encodePng(int w, int h, const std::vector<uint8_t>& rgba, std::vector<uint8_t>& out, int level) {
    if (w <= 0 || h <= 0 || rgba.size() != size_t(w) * size_t(h) * 4) return false;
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

    // One IDAT chunk, its length filled in at the end. Rows are filtered and
    // compressed one at a time: a picture of the screen is never held a
    // second and a third time, filtered and compressed whole.
    const size_t idat = out.size();
    putBe32(out, 0);
    out.insert(out.end(), {'I', 'D', 'A', 'T'});
    z_stream zs{};
    if (deflateInit(&zs, std::clamp(level, 1, 9)) != Z_OK) return false;
    const size_t stride = size_t(w) * 4;
    std::vector<uint8_t> row(stride + 1);
    uint8_t buffer[1 << 16];
    int status = Z_OK;
    for (int y = 0; y < h && status == Z_OK; ++y) {
        // Each row gets filter "Sub" (type 1): flat and gradient art compresses
        // far better than unfiltered, and the choice is fixed so output is
        // reproducible.
        const uint8_t* src = rgba.data() + size_t(y) * stride;
        row[0] = 1;
        for (size_t i = 0; i < stride; ++i) row[1 + i] = uint8_t(src[i] - (i >= 4 ? src[i - 4] : 0));
        zs.next_in = row.data();
        zs.avail_in = uInt(row.size());
        const int flush = y + 1 == h ? Z_FINISH : Z_NO_FLUSH;
        do {
            zs.next_out = buffer;
            zs.avail_out = sizeof buffer;
            status = deflate(&zs, flush);
            out.insert(out.end(), buffer, buffer + (sizeof buffer - zs.avail_out));
        } while (status == Z_OK && (zs.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END)));
    }
    deflateEnd(&zs);
    if (status != Z_STREAM_END) return false;
    const size_t length = out.size() - idat - 8;
    for (int b = 0; b < 4; ++b) out[idat + size_t(b)] = uint8_t(length >> (24 - 8 * b));
    putBe32(out, uint32_t(crc32(0L, out.data() + idat + 4, uInt(length + 4))));
    putChunk(out, "IEND", nullptr, 0);
    return true;
}

bool writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba, std::string* error, int level) {
    std::vector<uint8_t> bytes;
    if (!encodePng(w, h, rgba, bytes, level)) {
        if (error) *error = path + ": the picture cannot be encoded";
        return false;
    }
    std::string why;
    if (writeOutputFile(path, bytes.data(), bytes.size(), why)) return true;
    if (error) *error = why;
    return false;
}

}  // namespace engine
