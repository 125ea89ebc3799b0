/*
 * Stateless helpers for number text, time, random positions and screen geometry, including the
 * placing of an arrow that points to something off screen.
 */
#include "core/Utils.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/core/FloatText.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace game {

using engine::Vector3;

namespace {
// The platform's default short float text: up to seven significant digits, no trailing zeros.
std::string ShortFloat(float v) { return engine::FormatFloat("%.7g", v); }
}  // namespace

// Numbers under 10000 are written out; larger ones are rounded down to whole units, so 12500 gives
// "12K" and 1999999 gives "1M".
std::string Utils::AbbreviateNumber(float number) {
    if (number < 10000.0f) return ShortFloat(number);
    static const std::pair<float, const char*> abbrevations[] = {{1000000000.0f, "B"}, {1000000.0f, "M"}, {1000.0f, "K"}};
    // Largest first, since the first threshold reached decides the suffix.
    for (auto [threshold, suffix] : abbrevations)
        if (std::fabs(number) >= threshold)
            return std::to_string(static_cast<long long>(std::floor(number / threshold))) + suffix;
    return ShortFloat(number);
}

int Utils::GetRandomChance() { return engine::Random::Range(0, 100); }

int Utils::GetTimestamp() {
    // When set, clock replaces the system time entirely.
    if (clock) return clock();
    using namespace std::chrono;
    return static_cast<int>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

Vector3 Utils::GetPositionAroundObject(const Vector3& position, float radius) {
    engine::Vector2 r = engine::Random::insideUnitCircle();
    // The disc's second coordinate goes to z, so the height stays that of the given position.
    return position + Vector3(r.x * radius, 0.0f, r.y * radius);
}

Vector3 Utils::GetScreenPosition(const engine::Camera& camera, const Vector3& target) {
    return camera.WorldToScreenPoint(target);
}

bool Utils::IsTargetVisible(const Vector3& s) {
    // A positive z means in front of the camera; points exactly on a screen edge count as not
    // visible.
    return s.z > 0 && s.x > 0 && s.x < static_cast<float>(engine::Screen::width) && s.y > 0 &&
           s.y < static_cast<float>(engine::Screen::height);
}

// Moves the position to where the line from the centre meets the bounds, which are half extents.
// With bounds 900 by 500 and an offset of (300, 400), the side edge gives (900, 1200), too high,
// so the top edge gives (375, 500). The angle is in radians from the positive x axis.
void Utils::GetArrowIndicatorPositionAndAngle(Vector3& screenPosition, float& angle, const Vector3& screenCentre,
                                              const Vector3& screenBounds) {
    Vector3 p = screenPosition - screenCentre;
    // A point behind the camera projects mirrored, so its offset is flipped to the true side.
    if (p.z < 0) p = p * -1.0f;
    angle = std::atan2(p.y, p.x);
    float m = std::tan(angle);
    Vector3 q = p.x > 0 ? Vector3(screenBounds.x, m * screenBounds.x, 0) : Vector3(-screenBounds.x, -m * screenBounds.x, 0);
    if (q.y > screenBounds.y) q = Vector3(screenBounds.y / m, screenBounds.y, 0);
    else if (q.y < -screenBounds.y) q = Vector3(-screenBounds.y / m, -screenBounds.y, 0);
    screenPosition = q + screenCentre;
}

}  // namespace game
