/*
 * Animates a marker: Start remembers the local position it was placed at and, on a level using
 * electric power, recolours its parts; Update then turns it and moves it up and down around that
 * position every frame.
 */
#include "ui/Arrow.h"

#include <cmath>

#include "core/Level.h"
#include "platform/core/Time.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

void Arrow::Start() {
    // The bob is measured from this rest position, so the offsets do not add up from frame to
    // frame.
    posOffset = transform().localPosition();
    const Level* level = Level::singleton.get();
    if (!level || !level->useElectricPower) return;
    if (arrowRenderer) arrowRenderer->SetColor(colorElectricArrow);
    for (auto& p : particles)
        if (p) p->startColor = colorElectricArrow;
    if (baseCircle) baseCircle->SetColor(colorElectricBase);
    if (baseRectangle) baseRectangle->SetColor(colorElectricBase);
}

void Arrow::Update() {
    if (arrow) arrow->Rotate({0, 1, 0}, degreesPerSecond * engine::Time::deltaTime, engine::Space::World);
    tempPos = posOffset;
    // With the default amplitude and frequency the offset is 0.5 at 0.5 s, 0 at 1 s and -0.5 at
    // 1.5 s, so a full bob takes 2 s.
    tempPos.y += std::sin(engine::Time::fixedTime * 3.1415927f * frequency) * amplitude;
    transform().SetLocalPosition(tempPos);
}

FORECOURT_TYPE(Arrow, engine::Behaviour) {
    t.Field("particles", &Arrow::particles);
    t.Field("arrow", &Arrow::arrow);
    t.Field("arrowRenderer", &Arrow::arrowRenderer);
    t.Field("baseCircle", &Arrow::baseCircle);
    t.Field("baseRectangle", &Arrow::baseRectangle);
    t.Field("colorElectricBase", &Arrow::colorElectricBase);
    t.Field("colorElectricArrow", &Arrow::colorElectricArrow);
    t.Field("degreesPerSecond", &Arrow::degreesPerSecond).Unit("deg/s");
    t.Field("amplitude", &Arrow::amplitude);
    t.Field("frequency", &Arrow::frequency).Unit("Hz");
}

}  // namespace game
