/*
 * Follows one touch at a time over a set of items. The touch begins by selecting the item under
 * it, moves shift the selection, and the end activates the item if the touch is still on it.
 * Between begin and end _tracking is true, while _selectedItem may be null because the touch has
 * slid off the items. The align functions lay the children out in a column or row centred on the
 * menu's origin.
 */
#include "engine/Menu.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Touch.h"

namespace engine {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* m = new Menu();
    m->initWithArray(items);
    m->autorelease();
    return m;
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    Layer::init();
    _cascadeColor = true;
    Size win = Director::getInstance()->getWinSize();
    // With the menu in the middle of the window, items placed around (0, 0) appear centred.
    setPosition(win.width / 2, win.height / 2);
    int z = 0;
    for (MenuItem* item : items) {
        if (!item) break;  // the list ends at the first null, as in create(a, b, nullptr)
        addChild(item, z++);
    }
    _listener = EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(true);
    // The handlers hold a bare this and must not outlive the menu; Node's destructor asks the
    // dispatcher to remove this target's listeners.
    _listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    _listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    _listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    _listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
    return true;
}

Menu::~Menu() = default;

void Menu::addChild(Node* child, int zOrder, int tag) { Layer::addChild(child, zOrder, tag); }

void Menu::removeChild(Node* child, bool cleanup) {
    // The pointer is not a counted reference, so it is dropped before the item can be freed.
    // Ending the tracking makes later moves and the end of that touch do nothing.
    if (child == _selectedItem) {
        _selectedItem = nullptr;
        _tracking = false;
    }
    Layer::removeChild(child, cleanup);
}

void Menu::onEnter() { Layer::onEnter(); }

void Menu::onExit() {
    if (_selectedItem) {
        _selectedItem->unselected();
        _selectedItem = nullptr;
    }
    _tracking = false;
    Layer::onExit();
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    Vec2 local = convertToNodeSpace(touch->getLocation());
    const auto& kids = getChildren();
    // getChildren is sorted from back to front, so walking it backwards lets the topmost of
    // overlapping items win.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // While one touch is tracked, a second one is turned down.
    if (_tracking || !_enabled || !isVisibleInTree()) return false;
    _selectedItem = itemForTouch(touch);
    if (!_selectedItem) return false;
    _tracking = true;
    _selectedItem->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!_tracking) return;
    MenuItem* now = itemForTouch(touch);
    // Staying on the same item, or staying off all of them, needs no change of state.
    if (now == _selectedItem) return;
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = now;
    if (_selectedItem) _selectedItem->selected();
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (!_tracking) return;
    _tracking = false;
    MenuItem* item = itemForTouch(touch) == _selectedItem ? _selectedItem : nullptr;
    // The selection is cleared before the callback runs, since the callback may remove the item or
    // start something that looks at the menu's state.
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = nullptr;
    if (item) {
        // The callback may remove this menu: keep it alive through the call.
        retain();
        item->activate();
        release();
    }
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = nullptr;
    _tracking = false;
}

void Menu::alignItemsVertically() { alignItemsVerticallyWithPadding(5); }

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const auto& kids = getChildren();
    // Starting at minus one padding cancels the one too many added in the loop. Two items 40 high
    // with padding 5 give 85, so y starts at 42.5 and the centres land at 22.5 and -22.5.
    float height = -padding;
    for (Node* c : kids) height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2;
    for (Node* c : kids) {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5); }

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const auto& kids = getChildren();
    float width = -padding;
    for (Node* c : kids) width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width / 2;
    for (Node* c : kids) {
        float w = c->getContentSize().width * c->getScaleX();
        // The position is the item's centre, which relies on the (0.5, 0.5) anchor that MenuItem
        // sets. Widths 100 and 60 with padding 5 give centres at -32.5 and 52.5.
        c->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

}  // namespace engine
