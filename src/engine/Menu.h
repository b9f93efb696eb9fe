#pragma once
// Holds menu items and turns touches into their callbacks. A touch that
// starts on an enabled, visible item is claimed (and swallowed); the item
// fires when the touch ends on it.
#include <vector>

#include "engine/Layer.h"
#include "engine/MenuItem.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;
class Event;

class Menu : public Layer {
public:
    static Menu* create();
    // Menu::create(item1, item2, nullptr)
    template <class... Items>
    static Menu* create(MenuItem* first, Items... rest) {
        std::vector<MenuItem*> items{first, static_cast<MenuItem*>(rest)...};
        return createWithArray(items);
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item) { return createWithArray({item}); }
    bool initWithArray(const std::vector<MenuItem*>& items);
    void addChild(Node* child, int zOrder, int tag) override;
    using Layer::addChild;
    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    const char* getKind() const override { return "Menu"; }
    void onEnter() override;
    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;

protected:
    Menu() = default;
    ~Menu() override;
    MenuItem* itemForTouch(Touch* touch) const;
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);

    bool _enabled = true;
    bool _tracking = false;
    MenuItem* _selectedItem = nullptr;
    EventListenerTouchOneByOne* _listener = nullptr;
};

}  // namespace engine
