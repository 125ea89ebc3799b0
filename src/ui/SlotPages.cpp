/*
 * Goes through the slots and stops at the first one on the page that is not yet upgraded and whose
 * cost the player's dollars cover.
 */
#include "ui/SlotPages.h"

#include "persistence/LevelCache.h"
#include "persistence/Profile.h"

namespace game {

bool HasAffordableSlotOnPage(const std::vector<engine::Ref<UISlotUpgrade>>& slots, const engine::GameObject* page) {
    if (!page) return false;
    LevelCache* cache = Profile::instance().levelCache();
    for (const engine::Ref<UISlotUpgrade>& s : slots) {
        if (!s) continue;
        const engine::Transform* parent = s->transform().parent();
        const engine::Transform* grand = parent ? parent->parent() : nullptr;
        // A slot sits exactly two levels below its page; one nested shallower or deeper is passed
        // over.
        if (!grand || &grand->gameObject() != page) continue;
        // Without a level cache no slot counts as upgraded, and the price alone decides.
        if (cache && cache->IsUpgraded(s->type)) continue;
        if (Profile::instance().HasDollars(s->cost)) return true;
    }
    return false;
}

}  // namespace game
