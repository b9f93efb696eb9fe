#pragma once
// An image from a file. Its size comes from the file's header, also headless.
// A missing file gives an empty sprite (reported once on stderr) rather than
// nothing, so layout code keeps going.
#include <string>

#include "engine/Node.h"

namespace engine {

class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);
    // Changes the image; the texture rect becomes the whole new image.
    virtual void setTexture(const std::string& file);
    // The file as asked for, and the path it was found at ("" when missing).
    const std::string& getTextureFile() const { return _file; }
    const std::string& getTexturePath() const { return _path; }
    bool hasTexture() const { return !_path.empty(); }
    // Part of the image, in image pixels from the top-left corner.
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return _textureRect; }
    Size getTextureSize() const { return _imageSize; }
    void setFlippedX(bool f) { _flippedX = f; }
    void setFlippedY(bool f) { _flippedY = f; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }
    const char* getKind() const override { return "Sprite"; }
    void draw(Renderer* renderer, const AffineTransform& toWorld, uint8_t opacity, const Color3B& color) override;

protected:
    Sprite();
    std::string _file, _path;
    Size _imageSize;
    Rect _textureRect;
    bool _flippedX = false, _flippedY = false;
};

}  // namespace engine
