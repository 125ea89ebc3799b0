#pragma once
#include <vector>

namespace game {

class GameManager;
class Pump;

// Every pump the bot may take a nozzle from: the lanes' (cars and airplanes), then the
// helipads'.
std::vector<Pump*> ServablePumps(const GameManager& gm);

}  // namespace game
