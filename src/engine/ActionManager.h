#pragma once
// Steps every running action once per frame. Actions of paused targets wait.
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void update(float dt);

private:
    struct Element {
        Node* target = nullptr;        // retained while it has actions
        std::vector<Action*> actions;  // retained; null once removed
        bool paused = false;
        bool dead = false;
    };
    Element* find(const Node* target) const;
    // Retires target's actions of this tag: the first one, or every one when all is set.
    void removeByTag(int tag, Node* target, bool all);
    void compact();
    static void retire(Action* action);
    std::vector<Element*> _elements;
    std::unordered_map<const Node*, Element*> _byTarget;
    bool _updating = false;
    bool _needsCompact = false;
};

}  // namespace engine
