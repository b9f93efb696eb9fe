/*
 * Makes sprites from image files by reading only the width and height, never the pixels. A file
 * name goes through imageInfo, which finds the path, tries the PNG and then the JPEG header and
 * remembers the result for the process. setTexture copies path and size into the sprite, and
 * setTextureRect turns the chosen part into the content size. draw then passes these values on as
 * one quad command. A failed lookup leaves the path empty, which both hasTexture and draw test.
 */
#include "engine/Sprite.h"

#include <cstdio>
#include <set>
#include <unordered_map>

#include "engine/FileUtils.h"
#include "engine/Png.h"
#include "engine/Renderer.h"

namespace engine {

namespace {

// Width and height from a JPEG's frame header (the first SOF marker).
bool readJpegSize(const std::string& path, int& w, int& h) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    auto byte = [f]() { return std::fgetc(f); };
    bool ok = false;
    if (byte() == 0xFF && byte() == 0xD8) {
        for (int guard = 0; guard < 1000; ++guard) {
            // Each round handles one marker; the cap keeps a damaged file from holding the loop
            // for long.
            int c = byte();
            if (c != 0xFF) break;
            int marker = byte();
            while (marker == 0xFF) marker = byte();
            // End of file, end of image or start of scan: no frame header can follow in the part
            // worth reading.
            if (marker < 0 || marker == 0xD9 || marker == 0xDA) break;
            if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
            int hi = byte(), lo = byte();
            if (hi < 0 || lo < 0) break;
            int len = (hi << 8) | lo;
            if (len < 2) break;
            // C4, C8 and CC lie inside the SOF range but are not frame headers, so their bytes
            // must not be taken for a size.
            bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (sof) {
                int precision = byte();
                int h1 = byte(), h0 = byte(), w1 = byte(), w0 = byte();
                // Once reading hits the end, later reads fail too, so testing the last byte covers
                // the height and width bytes before it.
                if (precision < 0 || w0 < 0) break;
                h = (h1 << 8) | h0;
                w = (w1 << 8) | w0;
                ok = w > 0 && h > 0;
                break;
            }
            // The length counts its own two bytes, already read: 00 10 means 16, so 14 are skipped
            // to reach the next marker.
            if (std::fseek(f, len - 2, SEEK_CUR) != 0) break;
        }
    }
    std::fclose(f);
    return ok;
}

struct ImageInfo {
    std::string path;
    int w = 0, h = 0;
    bool ok = false;
};

// Sizes by asked name: sprites of the same image are made many times a second.
const ImageInfo& imageInfo(const std::string& file) {
    static std::unordered_map<std::string, ImageInfo> cache;
    auto it = cache.find(file);
    // Only a success is reused; a failed name is looked up again on each call, which is why
    // `reported` limits the message to one per name.
    if (it != cache.end() && it->second.ok) return it->second;
    ImageInfo info;
    info.path = FileUtils::getInstance()->fullPathForFilename(file);
    if (!info.path.empty()) info.ok = readPngSize(info.path, info.w, info.h) || readJpegSize(info.path, info.w, info.h);
    if (!info.ok) {
        static std::set<std::string> reported;
        if (reported.insert(file).second)
            std::fprintf(stderr, "engine: image %s %s; the sprite stays empty\n", file.c_str(),
                         info.path.empty() ? "not found" : "is not a readable PNG or JPEG");
        info.path.clear();
    }
    // The reference stays valid as the map grows, because unordered_map does not move its elements
    // and nothing erases them.
    return cache[file] = info;
}

}  // namespace

Sprite::Sprite() { _anchorPoint = Vec2(0.5f, 0.5f); }

Sprite* Sprite::create() {
    auto* s = new Sprite();
    s->init();
    s->autorelease();
    return s;
}

Sprite* Sprite::create(const std::string& file) {
    auto* s = new Sprite();
    s->initWithFile(file);
    s->autorelease();
    return s;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    auto* s = new Sprite();
    s->initWithFile(file, rect);
    s->autorelease();
    return s;
}

bool Sprite::initWithFile(const std::string& file) {
    setTexture(file);
    return hasTexture();
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    setTexture(file);
    // Must follow setTexture, which resets the rect to the whole image.
    setTextureRect(rect);
    return hasTexture();
}

void Sprite::setTexture(const std::string& file) {
    _file = file;
    const ImageInfo& info = imageInfo(file);
    _path = info.path;
    _imageSize = info.ok ? Size(float(info.w), float(info.h)) : Size::ZERO;
    setTextureRect(Rect(Vec2::ZERO, _imageSize));
}

void Sprite::setTextureRect(const Rect& rect) {
    _textureRect = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer* renderer, const AffineTransform& toWorld, uint8_t opacity, const Color3B& color) {
    if (_path.empty() || opacity == 0 || _contentSize.width <= 0 || _contentSize.height <= 0) return;
    QuadCommand q;
    q.texture = _path;
    q.source = _textureRect;
    q.size = _contentSize;
    q.transform = toWorld;
    q.color = color;
    q.opacity = opacity;
    q.flipX = _flippedX;
    q.flipY = _flippedY;
    renderer->drawQuad(q);
}

}  // namespace engine
