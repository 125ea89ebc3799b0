/*
 * Shows at most one of three fuel models, chosen again on each Update from the level's flags and
 * isEmpty. Show and Hide switch the listed renderers separately.
 */
#include "player/BackpackSlot.h"

#include "core/Level.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

void BackpackSlot::SetRenderers(bool on) {
    for (auto& r : renderers)
        if (r) r->SetEnabled(on);
}

void BackpackSlot::Update() {
    const Level* level = Level::singleton.get();
    const bool electric = level && level->useElectricPower;
    // Electric wins when both flags are set; with no level, oil is shown.
    const bool jet = !electric && level && level->useJetFuel;
    if (battery) battery->SetActive(!isEmpty && electric);
    if (aircraft) aircraft->SetActive(!isEmpty && jet);
    if (oil) oil->SetActive(!isEmpty && !electric && !jet);
}

FORECOURT_TYPE(BackpackSlot, engine::Behaviour) {
    t.Field("oil", &BackpackSlot::oil);
    t.Field("battery", &BackpackSlot::battery);
    t.Field("aircraft", &BackpackSlot::aircraft);
    t.Field("renderers", &BackpackSlot::renderers);
}

}  // namespace game
