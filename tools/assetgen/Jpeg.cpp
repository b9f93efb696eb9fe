/*
 * Encodes an RGBA picture as a baseline JPEG without chroma subsampling. encodeJpeg writes the
 * headers, then walks the picture in 8x8 blocks, turns each into a Y, a Cb and a Cr block and
 * passes them to encodeBlock, which transforms, quantises and Huffman-codes them. The tables
 * written into the headers are the ones the coder itself uses, so the two must change together.
 * The bit writer and the three DC predictors carry state from block to block, which fixes the
 * coding order.
 */
#include "Jpeg.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Entry i is the row-major index of the i-th coefficient in file order: kZigzag[2] is 8, the first
// coefficient of the second row.
const int kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
                         41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
                         30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
// Both quantiser tables are row-major and are reordered through kZigzag when written out. They
// apply unchanged at quality 50.
const int kLumQ[64] = {16, 11,  10,  16, 24, 40, 51, 61, 12,  12,  14,  19,  26, 58, 60, 55,  14,  13,  16,  24, 40, 57,
                       69, 56,  14,  17, 22, 29, 51, 87, 80,  62,  18,  22,  37, 56, 68, 109, 103, 77,  24,  35, 55, 64,
                       81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98,  112, 100, 103, 99};
const int kChrQ[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
                       99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                       99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
// Annex K tables: code counts per length 1..16, then the symbols.
const uint8_t kDcLumBits[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
const uint8_t kDcLumVal[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
const uint8_t kDcChrBits[16] = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
const uint8_t kDcChrVal[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
// In an AC symbol the high four bits count the zeros before a coefficient and the low four give
// its bit length.
const uint8_t kAcLumBits[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
const uint8_t kAcLumVal[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71,
    0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72,
    0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37,
    0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59,
    0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
    0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3,
    0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
    0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2,
    0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
const uint8_t kAcChrBits[16] = {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
const uint8_t kAcChrVal[162] = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22,
    0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1,
    0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36,
    0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58,
    0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
    0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a,
    0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba,
    0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda,
    0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

// Maps a symbol to its code and code length. A symbol absent from the table keeps length 0, so
// BitWriter would write nothing for it.
struct Huff {
    uint16_t code[256] = {};
    uint8_t len[256] = {};
    // Codes of one length count upwards, and moving to the next length appends a zero bit. With
    // kDcLumBits, symbol 0 gets 00, symbols 1 to 5 get 010 to 110, and symbol 6 gets 1110.
    Huff(const uint8_t* bits, const uint8_t* vals) {
        uint16_t c = 0;
        int k = 0;
        for (int l = 1; l <= 16; ++l) {
            for (int i = 0; i < bits[l - 1]; ++i, ++k) {
                code[vals[k]] = c++;
                len[vals[k]] = uint8_t(l);
            }
            c = uint16_t(c << 1);
        }
    }
};

// Packs bits, highest first, straight into the output vector. Nothing else may append to that
// vector until flush has written the last partial byte.
struct BitWriter {
    std::vector<uint8_t>& out;
    uint32_t acc = 0;
    int n = 0;
    void put(uint32_t bits, int count) {
        for (int i = count - 1; i >= 0; --i) {
            acc = (acc << 1) | ((bits >> i) & 1);
            if (++n == 8) {
                out.push_back(uint8_t(acc));
                // A bare 0xff in the coded data would be read as the start of a marker; the zero
                // after it tells the decoder that it is data.
                if (uint8_t(acc) == 0xff) out.push_back(0);  // byte stuffing
                acc = 0;
                n = 0;
            }
        }
    }
    // Pads the last byte with ones, so pending bits 010 become 01011111. Nothing is written when
    // the data already ends on a byte boundary.
    void flush() {
        while (n) put(1, 1);
    }
};

void marker(std::vector<uint8_t>& o, uint8_t m) {
    o.push_back(0xff);
    o.push_back(m);
}
// Writes the high byte first, as JPEG requires. A segment length counts its own two bytes but not
// the marker before it.
void be16(std::vector<uint8_t>& o, int v) {
    o.push_back(uint8_t(v >> 8));
    o.push_back(uint8_t(v));
}

// The 2D transform is split into a pass over the rows and one over the columns. The scaling makes
// a flat block of value 100 yield 800 in out[0] and about zero elsewhere.
void fdct(const float in[64], float out[64]) {
    struct Table {
        float c[8][8];
        Table() {
            for (int u = 0; u < 8; ++u)
                for (int x = 0; x < 8; ++x)
                    c[u][x] =
                        float((u == 0 ? std::sqrt(0.125) : 0.5) * std::cos((2 * x + 1) * u * 3.14159265358979 / 16));
        }
    };
    static const Table table;  // thread-safe one-time set-up
    const auto& c = table.c;
    float tmp[64];
    for (int y = 0; y < 8; ++y)
        for (int u = 0; u < 8; ++u) {
            float s = 0;
            for (int x = 0; x < 8; ++x) s += c[u][x] * in[y * 8 + x];
            tmp[y * 8 + u] = s;
        }
    for (int u = 0; u < 8; ++u)
        for (int v = 0; v < 8; ++v) {
            float s = 0;
            for (int y = 0; y < 8; ++y) s += c[v][y] * tmp[y * 8 + u];
            out[v * 8 + u] = s;
        }
}

// Codes one block and leaves its quantised DC value in prevDc for the next block of the same
// component.
void encodeBlock(BitWriter& bw, const float blk[64], const int q[64], int& prevDc, const Huff& dc, const Huff& ac) {
    float f[64];
    fdct(blk, f);
    int z[64];
    for (int i = 0; i < 64; ++i) z[i] = int(std::lround(f[kZigzag[i]] / float(q[kZigzag[i]])));
    auto category = [](int v) {
        int a = std::abs(v), n = 0;
        while (a) {
            ++n;
            a >>= 1;
        }
        return n;
    };
    // Negative values are stored offset so that their top bit is 0: with n = 2, 3 becomes 11 and
    // -3 becomes 00.
    auto bits = [](int v, int n) { return uint32_t(v < 0 ? v + (1 << n) - 1 : v); };
    int diff = z[0] - prevDc;
    prevDc = z[0];
    int cat = category(diff);
    bw.put(dc.code[cat], dc.len[cat]);
    if (cat) bw.put(bits(diff, cat), cat);
    int run = 0;
    for (int i = 1; i < 64; ++i) {
        if (z[i] == 0) {
            ++run;
            continue;
        }
        // A symbol holds a run of at most 15, so longer runs first emit 0xf0 for sixteen zeros
        // each. Twenty zeros before a 5 give one 0xf0, then symbol 0x43.
        while (run > 15) {
            bw.put(ac.code[0xf0], ac.len[0xf0]);
            run -= 16;
        }
        int c2 = category(z[i]);
        int sym = (run << 4) | c2;
        bw.put(ac.code[sym], ac.len[sym]);
        bw.put(bits(z[i], c2), c2);
        run = 0;
    }
    // Symbol 0 ends the block early and covers all trailing zeros. It is left out when coefficient
    // 63 is nonzero, because the block is then already full.
    if (run) bw.put(ac.code[0], ac.len[0]);
}

}  // namespace

bool encodeJpeg(int w, int h, const std::vector<uint8_t>& rgba, int quality, std::vector<uint8_t>& out) {
    // The frame header stores each side in 16 bits. On bad input out is left untouched.
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535 || rgba.size() != size_t(w) * size_t(h) * 4) return false;
    quality = std::clamp(quality, 1, 100);
    // Quality 25 gives scale 200, 50 gives 100 and 75 gives 50, which turns a table entry of 16
    // into 8.
    int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
    int ql[64], qc[64];
    for (int i = 0; i < 64; ++i) {
        // The lower bound prevents division by zero at quality 100, where scale is 0; the upper
        // bound keeps entries within one byte.
        ql[i] = std::clamp((kLumQ[i] * scale + 50) / 100, 1, 255);
        qc[i] = std::clamp((kChrQ[i] * scale + 50) / 100, 1, 255);
    }
    out.clear();
    marker(out, 0xd8);
    marker(out, 0xe0);  // JFIF
    const uint8_t jfif[] = {0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    out.insert(out.end(), jfif, jfif + sizeof jfif);
    for (int t = 0; t < 2; ++t) {
        marker(out, 0xdb);
        be16(out, 67);
        out.push_back(uint8_t(t));
        for (int i = 0; i < 64; ++i) out.push_back(uint8_t((t ? qc : ql)[kZigzag[i]]));
    }
    marker(out, 0xc0);
    be16(out, 17);
    out.push_back(8);
    be16(out, h);
    be16(out, w);
    out.push_back(3);
    for (int c = 0; c < 3; ++c) {
        out.push_back(uint8_t(c + 1));
        // Sampling factor 1x1 for each component, which is why the scan holds one block of each in
        // turn.
        out.push_back(0x11);
        out.push_back(c ? 1 : 0);
    }
    auto dht = [&](int cls, int id, const uint8_t* bits, const uint8_t* vals, int nvals) {
        marker(out, 0xc4);
        be16(out, 19 + nvals);
        out.push_back(uint8_t(cls << 4 | id));
        out.insert(out.end(), bits, bits + 16);
        out.insert(out.end(), vals, vals + nvals);
    };
    dht(0, 0, kDcLumBits, kDcLumVal, 12);
    dht(1, 0, kAcLumBits, kAcLumVal, 162);
    dht(0, 1, kDcChrBits, kDcChrVal, 12);
    dht(1, 1, kAcChrBits, kAcChrVal, 162);
    marker(out, 0xda);
    be16(out, 12);
    out.push_back(3);
    for (int c = 0; c < 3; ++c) {
        out.push_back(uint8_t(c + 1));
        out.push_back(c ? 0x11 : 0x00);
    }
    // A baseline scan covers coefficients 0 to 63 in one go, without successive approximation.
    out.push_back(0);
    out.push_back(63);
    out.push_back(0);

    Huff dcL(kDcLumBits, kDcLumVal), acL(kAcLumBits, kAcLumVal), dcC(kDcChrBits, kDcChrVal), acC(kAcChrBits, kAcChrVal);
    BitWriter bw{out};
    int prev[3] = {0, 0, 0};
    for (int by = 0; by < h; by += 8)
        for (int bx = 0; bx < w; bx += 8) {
            float Y[64], Cb[64], Cr[64];
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    // Blocks that overhang the right or bottom edge repeat the last column or row:
                    // at w = 10, column 13 reads column 9.
                    int sx = std::min(bx + x, w - 1), sy = std::min(by + y, h - 1);
                    const uint8_t* p = &rgba[(size_t(sy) * size_t(w) + size_t(sx)) * 4];
                    // Transparent pixels are composited over black.
                    float a = p[3] / 255.0f, r = p[0] * a, g = p[1] * a, b = p[2] * a;
                    // Only Y needs shifting by 128 to centre it on zero; Cb and Cr are centred
                    // already.
                    Y[y * 8 + x] = 0.299f * r + 0.587f * g + 0.114f * b - 128;
                    Cb[y * 8 + x] = -0.168736f * r - 0.331264f * g + 0.5f * b;
                    Cr[y * 8 + x] = 0.5f * r - 0.418688f * g - 0.081312f * b;
                }
            encodeBlock(bw, Y, ql, prev[0], dcL, acL);
            encodeBlock(bw, Cb, qc, prev[1], dcC, acC);
            encodeBlock(bw, Cr, qc, prev[2], dcC, acC);
        }
    bw.flush();
    marker(out, 0xd9);
    return true;
}

}  // namespace assetgen
