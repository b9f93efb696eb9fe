#pragma once
// The game's scene: the battle node, registered as the game's battle while it
// lives, and the HUD above it; the battle's requests that the panels answer
// are wired here, where both are known.
namespace engine {
class Scene;
}

namespace gamescene {
engine::Scene* create();
}
