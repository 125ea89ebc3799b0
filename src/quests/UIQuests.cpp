/*
 * Redraws the quest window from the level cache every frame while its panel is active, so a
 * claimed or rotated quest shows without any notice from elsewhere. Update first matches the
 * number of rows to the active quests, then places each row and hands it its quest; the row fills
 * in its own texts and buttons.
 */
#include "quests/UIQuests.h"

#include "core/UIUtils.h"
#include "persistence/Profile.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/RectTransform.h"
#include "quests/QuestManager.h"
#include "ui/ChannelCalls.h"

namespace game {

namespace {
// Rows fill the content top down, a third of it each.
void StackRow(engine::Transform& row, size_t index) {
    engine::RectTransform* rect = row.gameObject().GetComponent<engine::RectTransform>();
    if (!rect) return;
    const float rows = LevelQuests::MaxAmount, pad = 0.02f, i = static_cast<float>(index);
    // Anchors are fractions of the parent measured from its bottom, and pad comes off both ends.
    // With three rows, row 0 spans about 0.687 to 0.98 and row 1 about 0.353 to 0.647.
    rect->anchorMin = {0.0f, 1.0f - (i + 1.0f) / rows + pad};
    rect->anchorMax = {1.0f, 1.0f - i / rows - pad};
    rect->sizeDelta = {0.0f, 0.0f};
    rect->anchoredPosition = {0.0f, 0.0f};
}
}  // namespace

void UIQuests::Awake() {
    if (!singleton) singleton = this;
}

void UIQuests::Update() {
    if (!IsOpen()) return;
    if (textTimer)
        if (QuestManager* m = QuestManager::singleton.get()) textTimer->text = m->GetFormattedTime();
    LevelCache* cache = Profile::instance().levelCache();
    if (!cache || !slotTemplate || !content) return;
    const std::vector<QuestItem>& active = cache->quests.active;
    UIUtils::BalanceTemplates(slotTemplate->gameObject(), static_cast<int>(active.size()), *content);
    size_t i = 0;
    for (engine::Transform* row : content->children()) {
        // A destroyed row can still be listed here; counting it would use up a quest and a place.
        if (row->IsDestroyed()) continue;
        UISlotQuest* slot = row->gameObject().GetComponent<UISlotQuest>();
        if (!slot) continue;
        row->gameObject().SetActive(true);  // the template itself waits hidden
        StackRow(*row, i);
        // A row beyond the active quests loses its item, and its own Update then does nothing.
        if (i < active.size()) slot->item = active[i];
        else slot->item.reset();
        ++i;
    }
}

void UIQuests::Open() {
    ChannelCalls::OnShowAdPlaque("extra_win");
    if (LevelCache* cache = Profile::instance().levelCache()) cache->hasOpenedQuests = true;
    if (panel) panel->SetActive(true);
    ChannelCalls::OnShowMSG("load_msg");
}

void UIQuests::Close() {
    if (panel) panel->SetActive(false);
    ChannelCalls::OnHideMSG("load_msg");
}

FORECOURT_TYPE(UIQuests, engine::Behaviour) {
    t.Field("panel", &UIQuests::panel);
    t.Field("textTimer", &UIQuests::textTimer).Doc("time until the next quest set");
    t.Field("slotTemplate", &UIQuests::slotTemplate).Doc("row copied once per active quest");
    t.Field("content", &UIQuests::content).Doc("parent of the rows");
    t.Method("Open", &UIQuests::Open);
    t.Method("Close", &UIQuests::Close);
}

}  // namespace game
