/*
 * Items carry a callback and two flags, enabled and selected, which a Menu drives: selected and
 * unselected mark the press, and activate runs the callback. A label item takes its size from its
 * label. A sprite item keeps up to three images as children and, after a change of state or image,
 * works out again which one shows. The image-file item turns file names into sprites and leaves
 * the rest to the sprite item.
 */
#include "engine/MenuItem.h"

#include "engine/Label.h"
#include "engine/Sprite.h"

namespace engine {

// The null turns into an empty callback, so activate does nothing until setCallback supplies one.
MenuItem* MenuItem::create() { return create(nullptr); }

MenuItem* MenuItem::create(const Callback& cb) {
    auto* m = new MenuItem();
    m->initWithCallback(cb);
    m->autorelease();
    return m;
}

bool MenuItem::initWithCallback(const Callback& cb) {
    _callback = cb;
    return true;
}

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    // Keep the item and its callback alive: the callback may remove the item.
    retain();
    // The copy also lets the callback call setCallback on this item without destroying the
    // function that is running.
    Callback cb = _callback;
    cb(this);
    release();
}

void MenuItem::selected() { _selected = true; }
void MenuItem::unselected() { _selected = false; }
void MenuItem::setEnabled(bool enabled) { _enabled = enabled; }

// --- label item

MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& cb) {
    auto* m = new MenuItemLabel();
    m->initWithCallback(cb);
    m->setLabel(label);
    m->autorelease();
    return m;
}

void MenuItemLabel::setLabel(Node* label) {
    // The old label leaves the tree before the field is overwritten, as the field is the only link
    // to it kept here.
    if (_label) removeChild(_label, true);
    _label = label;
    if (label) {
        // Label anchors itself at its centre by default. Anchor and position at zero put its lower
        // left corner on the item's origin, so it covers the item's box exactly.
        label->setAnchorPoint(Vec2::ZERO);
        label->setPosition(Vec2::ZERO);
        addChild(label);
        setContentSize(label->getContentSize());
    }
}

void MenuItemLabel::setString(const std::string& text) {
    // Only a Label can take text; with another kind of node, or none, the call does nothing.
    if (auto* l = dynamic_cast<Label*>(_label)) {
        l->setString(text);
        // New text changes the label's size, and the touch area comes from the item's own size, so
        // it has to follow.
        setContentSize(l->getContentSize());
    }
}

// --- sprite items

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const Callback& cb) {
    return create(normal, selected, nullptr, cb);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const Callback& cb) {
    auto* m = new MenuItemSprite();
    m->initWithNormalSprite(normal, selected, disabled, cb);
    m->autorelease();
    return m;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& cb) {
    initWithCallback(cb);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    // The result only tells whether there is a normal image; the callback and other images are set
    // either way.
    return normal != nullptr;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int z) {
    // Setting the same image again must stop here: removing it first could release its last
    // reference before it is added back.
    if (image == slot) return;
    if (slot) removeChild(slot, true);
    // slot is a reference to one of the three image fields, so this assignment updates the member
    // itself.
    slot = image;
    if (image) {
        image->setAnchorPoint(Vec2::ZERO);
        image->setPosition(Vec2::ZERO);
        addChild(image, z);
    }
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(_normal, image, 0);
    // Only the normal image sets the item's size. Clearing it keeps the previous size, and a
    // differently sized selected or disabled image does not alter the touch area.
    if (_normal) setContentSize(_normal->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(_selectedImage, image, 0);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(_disabled, image, 0);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // The two flags exclude each other through _enabled, and the normal image shows when neither
    // holds. A disabled item without a disabled image therefore keeps showing the normal one.
    bool showDisabled = !_enabled && _disabled;
    bool showSelected = _enabled && _selected && _selectedImage;
    if (_normal) {
        _normal->setVisible(!showDisabled && !showSelected);
        // Without a pressed image the normal one darkens while pressed.
        _normal->setColor(_enabled && _selected && !_selectedImage ? Color3B(180, 180, 180) : Color3B::WHITE);
    }
    if (_selectedImage) _selectedImage->setVisible(showSelected);
    if (_disabled) _disabled->setVisible(showDisabled);
}

void MenuItemSprite::selected() {
    // The base call changes the flag first, because the image choice reads it.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

MenuItemImage* MenuItemImage::create() {
    // No image is set yet; the item gets its size when a normal image arrives.
    auto* m = new MenuItemImage();
    m->initWithCallback(nullptr);
    m->autorelease();
    return m;
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, const Callback& cb) {
    return create(normal, selected, "", cb);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const Callback& cb) {
    auto* m = new MenuItemImage();
    m->initWithNormalSprite(normal.empty() ? nullptr : Sprite::create(normal),
                            selected.empty() ? nullptr : Sprite::create(selected),
                            disabled.empty() ? nullptr : Sprite::create(disabled), cb);
    m->autorelease();
    return m;
}

void MenuItemImage::setNormalImageFile(const std::string& f) {
    // Going through the node setter removes the earlier sprite and refreshes which image shows.
    setNormalImage(f.empty() ? nullptr : Sprite::create(f));
}
void MenuItemImage::setSelectedImageFile(const std::string& f) {
    setSelectedImage(f.empty() ? nullptr : Sprite::create(f));
}
void MenuItemImage::setDisabledImageFile(const std::string& f) {
    setDisabledImage(f.empty() ? nullptr : Sprite::create(f));
}

}  // namespace engine
