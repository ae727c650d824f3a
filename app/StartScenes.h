#pragma once

#include <functional>
#include <string>

#include "engine/core/Scene.h"

using SceneMaker = std::function<engine::RefPtr<engine::Scene>()>;

// The scene that --start names. "splash" gives an empty maker (the launch's own
// default); an unknown or unavailable name fills error.
SceneMaker startScene(const std::string& name, std::string& error);

// --seed: the game's random generator starts from this seed instead of the time.
void seedGameRandom(long seed);
