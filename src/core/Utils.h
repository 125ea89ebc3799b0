#pragma once
#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/math/Vector3.h"

namespace engine {
class Camera;
}

namespace game {

// Stateless helpers shared across the game.
class Utils {
public:
    // Money labels: plain below 10000, then whole K, M or B (1999999 gives "1M").
    static std::string AbbreviateNumber(float number);
    // A uniform integer 0..99.
    static int GetRandomChance();
    // Whole seconds since 1970-01-01 UTC; tests replace the clock.
    static int GetTimestamp();
    static inline std::function<int()> clock;
    // `position` moved by a random point of the horizontal disc of `radius`.
    static engine::Vector3 GetPositionAroundObject(const engine::Vector3& position, float radius);
    static engine::Vector3 GetScreenPosition(const engine::Camera& camera, const engine::Vector3& target);
    static bool IsTargetVisible(const engine::Vector3& screenPosition);
    // Clamps an off-screen target to a rectangle around the screen centre for the guidance arrow.
    static void GetArrowIndicatorPositionAndAngle(engine::Vector3& screenPosition, float& angle,
                                                  const engine::Vector3& screenCentre,
                                                  const engine::Vector3& screenBounds);

    // Fisher-Yates with a fresh generator per call, seeded from the game's random numbers so
    // that a seeded run shuffles the same way every time.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        std::mt19937 rng(static_cast<unsigned>(engine::Random::Range(0, 2147483647)));
        size_t n = list.size();
        while (n > 1) {
            std::uniform_int_distribution<size_t> pick(0, n - 1);
            size_t k = pick(rng);
            --n;
            std::swap(list[k], list[n]);
        }
    }
};

}  // namespace game
