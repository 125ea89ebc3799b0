#pragma once
#include <vector>

namespace game {

class GameManager;
class Pump;

// Every pump the bot may take a nozzle from: the lanes' (cars and airplanes), then the
// helipads'.
void ServablePumps(const GameManager& gm, std::vector<Pump*>& out);

}  // namespace game
