#pragma once

namespace game {

class GameManager;

// What the staff got done in this run, for the run report: vehicles filled from a nozzle an
// assistant plugged in, barrels assistants set down at tanks, and the longest time a pump
// assistant stood empty-handed while a vehicle waited at a pump nobody was walking to.
struct StaffWork {
    static inline int fillUps = 0;
    static inline int barrels = 0;
    static inline float longestIdleWhileCarWaits = 0.0f;  // s

    static void Reset() {
        fillUps = 0;
        barrels = 0;
        longestIdleWhileCarWaits = 0.0f;
    }
    // A vehicle stands at a pump with oil, its nozzle hangs on the pump and no assistant is
    // on its way to take it.
    static bool IsCarWaitingUnattended(const GameManager& gm);
};

}  // namespace game
