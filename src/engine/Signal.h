#pragma once
// An emitter with several listeners. Lower floors announce changes through it
// (the wallet, the record classes) and the screens above listen, so no lower
// folder needs to know who is listening.
//
// A listener given an owner node is cut off when that node leaves the running
// scene (or is destroyed first), so a screen that goes away stops hearing
// without having to remember to disconnect. A listener may disconnect itself
// or any other while the signal fires: the removed ones are not called again,
// and the ones added during a fire hear from the next fire on.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Node.h"

namespace engine {

using SignalKey = unsigned long long;

template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() : state_(std::make_shared<State>()) {}
    ~Signal() { disconnectAll(); }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    SignalKey connect(Listener listener) { return add(nullptr, std::move(listener)); }

    // Heard until the owner leaves the scene, or until disconnect().
    SignalKey connect(Node* owner, Listener listener) { return add(owner, std::move(listener)); }

    void disconnect(SignalKey key) {
        auto& slots = state_->slots;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (slots[i]->key != key) continue;
            std::shared_ptr<Slot> slot = slots[i];
            slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(i));
            slot->live = false;
            // The owner is alive: its leaving or its end would have removed the slot.
            if (slot->owner) slot->owner->cancelWhenLeavingScene(slot->leaveKey);
            return;
        }
    }

    void disconnectAll() {
        while (!state_->slots.empty()) disconnect(state_->slots.back()->key);
    }

    std::size_t listenerCount() const { return state_->slots.size(); }

    void emit(Args... args) const {
        // A snapshot, so that listeners may connect and disconnect meanwhile.
        const std::vector<std::shared_ptr<Slot>> snapshot = state_->slots;
        for (const std::shared_ptr<Slot>& slot : snapshot)
            if (slot->live) slot->listener(args...);
    }

private:
    struct Slot {
        SignalKey key = 0;
        Listener listener;
        bool live = true;
        Node* owner = nullptr;
        int leaveKey = 0;
    };
    struct State {
        std::vector<std::shared_ptr<Slot>> slots;
        SignalKey nextKey = 1;
    };

    SignalKey add(Node* owner, Listener listener) {
        auto slot = std::make_shared<Slot>();
        slot->key = state_->nextKey++;
        slot->listener = std::move(listener);
        slot->owner = owner;
        if (owner) {
            std::weak_ptr<State> weak = state_;
            const SignalKey key = slot->key;
            slot->leaveKey = owner->whenLeavingScene([weak, key] {
                std::shared_ptr<State> state = weak.lock();
                if (!state) return;
                auto& slots = state->slots;
                for (std::size_t i = 0; i < slots.size(); ++i) {
                    if (slots[i]->key != key) continue;
                    slots[i]->live = false;
                    slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(i));
                    return;
                }
            });
        }
        state_->slots.push_back(slot);
        return slot->key;
    }

    std::shared_ptr<State> state_;
};

}  // namespace engine
