#pragma once
// The root of what the director shows: as large as the visible area.
#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* getKind() const override { return "Scene"; }

protected:
    Scene() = default;
};

// Fades the running scene out to a colour, then the new scene in.
class TransitionFade : public Scene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    const char* getKind() const override { return "TransitionFade"; }
    Scene* getInScene() const { return _inScene; }
    void onEnter() override;
    void onExit() override;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
               const Color3B& parentColor) override;
    void update(float dt) override;
    bool isFinished() const { return _finished; }
    // What shows now: the old scene during the first half, then the new one.
    Scene* getShownScene() const { return _swapped ? _inScene : _outScene; }

protected:
    TransitionFade() = default;
    ~TransitionFade() override;

private:
    friend class Director;
    float _duration = 0, _elapsed = 0;
    Color3B _fadeColor;
    Scene* _inScene = nullptr;
    Scene* _outScene = nullptr;
    bool _swapped = false, _finished = false;
};

}  // namespace engine
