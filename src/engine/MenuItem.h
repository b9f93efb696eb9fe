#pragma once
// Menu items: tappable nodes a Menu dispatches to. The callback gets the item.
#include <functional>
#include <string>

#include "engine/Node.h"

namespace engine {

class Sprite;
class Label;

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;
    static MenuItem* create();
    static MenuItem* create(const Callback& callback);
    bool initWithCallback(const Callback& callback);
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    bool isSelected() const { return _selected; }
    void setCallback(const Callback& callback) { _callback = callback; }
    // The item's box in its parent's space (what a touch must hit).
    Rect rect() const { return getBoundingBox(); }
    const char* getKind() const override { return "MenuItem"; }

protected:
    MenuItem() {
        _anchorPoint = Vec2(0.5f, 0.5f);
        _cascadeColor = true;
    }
    Callback _callback;
    bool _enabled = true, _selected = false;
};

// An item shown by a label; tints while pressed.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, const Callback& callback = nullptr);
    void setLabel(Node* label);
    Node* getLabel() const { return _label; }
    void setString(const std::string& text);
    const char* getKind() const override { return "MenuItemLabel"; }

protected:
    MenuItemLabel() = default;
    Node* _label = nullptr;
};

// An item shown by one of three images: normal, selected (while pressed) and disabled.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, const Callback& callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const Callback& callback = nullptr);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& callback);
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normal; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabled; }
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    const char* getKind() const override { return "MenuItemSprite"; }

protected:
    MenuItemSprite() = default;
    void updateImagesVisibility();
    void replaceImage(Node*& slot, Node* image, int z);
    Node* _normal = nullptr;
    Node* _selectedImage = nullptr;
    Node* _disabled = nullptr;
};

// The same, built from image files (an empty file name means no such image).
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const Callback& callback = nullptr);
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& disabled,
                                 const Callback& callback = nullptr);
    void setNormalImageFile(const std::string& file);
    void setSelectedImageFile(const std::string& file);
    void setDisabledImageFile(const std::string& file);
    const char* getKind() const override { return "MenuItemImage"; }

protected:
    MenuItemImage() = default;
};

}  // namespace engine
