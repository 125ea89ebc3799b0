/*
 * Runs a build spot from its price tag to the finished building and keeps its progress in the
 * level cache. Awake sets the full price, Start finds the spot's id and loads the record, and
 * Update saves whatever changed until the spot is built and paid off. The triggers enter the spot
 * in the player's list of build areas and scale its price. Build is shared by purchases and
 * restores, told apart by its argument. Without an id or a level cache nothing is loaded or saved.
 */
#include "construction/BaseBuildArea.h"

#include <algorithm>
#include <cmath>

#include "construction/SafeArea.h"
#include "construction/UIBuildPrice.h"
#include "core/GameManager.h"
#include "core/Level.h"
#include "core/SoundManager.h"
#include "core/Vibration.h"
#include "persistence/Profile.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/reflect/Instantiate.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/sdk/kvel/TjManager.h"
#include "player/Player.h"
#include "player/PlayerController.h"
#include "player/PlayerInteraction.h"
#include "player/PlayerLook.h"

namespace game {

using engine::Vector3;

namespace {

// Only the player's body counts, not whatever it carries.
PlayerInteraction* InteractionOf(engine::Collider& other) {
    Player* p = other.gameObject().GetComponentInParent<Player>();
    // A player with no body collider set is accepted through whichever child collider touched the
    // spot.
    if (!p || (p->collider && p->collider.get() != &other)) return nullptr;
    return p->interaction.get();
}

engine::GameObject* PriceObject(const engine::Ref<UIBuildPrice>& price) {
    return price && price->price ? price->price.get() : nullptr;
}

}  // namespace

// A cost of 1000 gives 1000 / 3 / 6 = 55.6, floored to 55; a cost below 18 gives 0.
int BaseBuildArea::GetMoneyInterval() const {
    // Single precision on purpose: the price is split in thirds of sixths.
    return static_cast<int>(std::floor(static_cast<float>(cost) / 3.0f / 6.0f));
}

void BaseBuildArea::Awake() {
    // Comes before Load in Start, so a spot without a saved amount keeps its full price.
    amountLeft = cost;
    // A shared price prefab need not name its spot.
    if (buildPrice && !buildPrice->buildArea) buildPrice->buildArea = this;
    // Taken before any animation runs, as both triggers scale relative to this size.
    if (engine::GameObject* price = PriceObject(buildPrice)) originalGraphicsScale = price->transform().localScale();
}

void BaseBuildArea::Start() {
    // The id has to be known before Load, which returns at once when it is empty.
    if (Level* level = Level::singleton.get(); level && level->database) uniqueId = level->database->GetId(&gameObject());
    Load();
    if (isHidden) Hide();
}

void BaseBuildArea::Update() {
    Save();
    if (!isHidden && buildPrice) buildPrice->gameObject().SetActive(!isBuilt);
}

void BaseBuildArea::Load() {
    LevelCache* cache = Profile::instance().levelCache();
    if (!cache || uniqueId.empty()) return;
    SaveObject& record = cache->GetOrSet(uniqueId);
    // Build runs before the saved amount is read, so onBuild listeners still find amountLeft at
    // the full cost during a restore.
    if (SaveEntity* built = record.Get("isBuilt"); built && std::atoi(built->value.c_str()) == 1) Build(true);
    if (SaveEntity* left = record.Get("amountLeft")) amountLeft = std::atoi(left->value.c_str());
}

void BaseBuildArea::Save() {
    Profile& p = Profile::instance();
    LevelCache* cache = p.levelCache();
    if (!p.canSaveToCache || !shouldUpdateCache || !cache || uniqueId.empty()) return;
    SaveObject& record = cache->GetOrSet(uniqueId);
    const std::string left = std::to_string(amountLeft);
    const char* built = isBuilt ? "1" : "0";
    // Written every frame, mostly with what the record already holds.
    const std::vector<SaveEntity>& v = record.values;
    // The comparison expects exactly these two entries in this order. Keep it in step with the Add
    // calls below, or the record is rewritten every frame.
    const bool same = v.size() == 2 && v[0].key == "isBuilt" && v[0].value == built && v[1].key == "amountLeft" && v[1].value == left;
    if (!same) {
        record.Flush();
        record.Add("isBuilt", built);
        record.Add("amountLeft", left);
    }
    // A finished spot never changes again.
    if (isBuilt && amountLeft <= 0) shouldUpdateCache = false;
}

void BaseBuildArea::OnTriggerEnter(engine::Collider& other) {
    if (isBuilt) return;
    PlayerInteraction* interaction = InteractionOf(other);
    if (!interaction) return;
    StartPriceAnimation(originalGraphicsScale * priceGrowth);
    auto& list = interaction->buildAreas;
    if (std::none_of(list.begin(), list.end(), [this](const engine::Ref<BaseBuildArea>& a) { return a.get() == this; }))
        list.push_back(this);
}

// Unlike entering, leaving does not ask for isBuilt: a spot finished while the player stands on it
// must still drop out of the list. Dead references are cleared on the way.
void BaseBuildArea::OnTriggerExit(engine::Collider& other) {
    PlayerInteraction* interaction = InteractionOf(other);
    if (!interaction) return;
    StartPriceAnimation(originalGraphicsScale);
    std::erase_if(interaction->buildAreas, [this](const engine::Ref<BaseBuildArea>& a) { return !a || a.get() == this; });
}

// Starts from the current scale, so leaving halfway through the growth shrinks from there without
// a jump.
void BaseBuildArea::StartPriceAnimation(const Vector3& to) {
    engine::GameObject* price = PriceObject(buildPrice);
    if (!price) return;
    // Enter and leave may overlap: each writes every frame and the later one wins.
    StartCoroutine(AnimatePrice(price->transform().localScale(), to, priceAnimationSeconds));
}

engine::Coroutine BaseBuildArea::AnimatePrice(Vector3 from, Vector3 to, float time) {
    engine::Ref<engine::GameObject> price = PriceObject(buildPrice);
    engine::Ref<engine::Animator> animator = price ? price->GetComponent<engine::Animator>() : nullptr;
    if (animator) animator->SetEnabled(false);
    float elapsed = 0.0f;
    while (elapsed <= time) {
        // The price object may be destroyed between frames, so it is tested after each resume.
        if (!price) co_return;
        price->transform().SetLocalScale(from + (to - from) * engine::Mathf::Clamp01(elapsed / time));
        elapsed += engine::Time::deltaTime;
        co_await engine::NextFrame{};
    }
    if (animator) animator->SetEnabled(true);
}

void BaseBuildArea::Build(bool isLoadedFromCache) {
    // Stays raised through the activations and onBuild, so code they run can tell a restore from a
    // purchase. Being a counter, it also survives nested restores.
    if (isLoadedFromCache) ++restoring;
    Profile& profile = Profile::instance();
    // Counting the building, the effect, the sound and the vibration belong to a fresh purchase
    // and are skipped on a restore.
    if (!isLoadedFromCache) {
        if (LevelCache* cache = profile.levelCache()) ++cache->buildingsBuilt;
        GameManager* gm = GameManager::singleton.get();
        if (gm && gm->buildFx && moneyLocation)
            engine::Instantiate(*gm->buildFx, moneyLocation->position() + Vector3(0, 2, 0), engine::Quaternion::identity);
        SoundManager::Play(&SoundManager::onBuildSound);
        Vibration::Success();
    }
    engine::Kvel::TjManager::TJCustomEvent("self_map", "unlock", analyticsName);
    if (content) content->SetActive(true);
    // Set before the linked objects switch and onBuild fires, so whatever they run already sees
    // the spot as built.
    isBuilt = true;
    for (const auto& o : linkedObjects)
        if (o) o->SetActive(true);
    for (const auto& o : deactivatedLinkedObjects)
        if (o) o->SetActive(false);
    if (safeArea && safeArea->isInside && safeArea->collider) {
        Player* player = Player::singleton.get();
        if (PlayerController* controller = player ? player->controller.get() : nullptr) {
            // Off the new building's footprint, by its nearest-to-origin corner.
            Vector3 corner = safeArea->collider->bounds().min();
            // With bounds starting at (4, 0, -3) and the player at height 0.1, the destination is
            // (4, 0.1, -3).
            controller->forcedDestination = Vector3(corner.x, player->transform().position().y, corner.z);
        }
    }
    // Purchase listeners run before the onBuild ones, and not at all on a restore.
    if (!isLoadedFromCache && onPurchased) onPurchased(*this);
    onBuild.Invoke();
    if (isLoadedFromCache) --restoring;
}

void BaseBuildArea::Activate() { gameObject().SetActive(true); }

void BaseBuildArea::Hide() {
    if (buildPrice) buildPrice->gameObject().SetActive(false);
    // With the collider off the player cannot trigger the spot, and the bot's Observe no longer
    // counts it as offered.
    if (collider) collider->SetEnabled(false);
    if (safeArea) safeArea->gameObject().SetActive(false);
}

// Shows each spot once per level cache: its id goes into the history after the camera travel and
// ends later calls early.
void BaseBuildArea::PointCamera() {
    LevelCache* cache = Profile::instance().levelCache();
    if (isBuilt || !cache) return;
    std::string id = uniqueId;
    // Looked up here as well, since a call may come before Start has filled uniqueId.
    if (id.empty())
        if (Level* level = Level::singleton.get(); level && level->database) id = level->database->GetId(&gameObject());
    auto& history = cache->cameraPointerHistory;
    if (std::find(history.begin(), history.end(), id) != history.end()) return;
    Player* player = Player::singleton.get();
    if (PlayerLook* look = player ? player->look.get() : nullptr)
        look->Travel(overviewLocation.get(), overviewDuration, overviewSpeed, std::string());
    history.push_back(id);
}

void BaseBuildArea::StoreArrowTarget(const Vector3& at) {
    if (LevelCache* cache = Profile::instance().levelCache()) {
        cache->arrowTargetX = at.x;
        cache->arrowTargetY = at.y;
        cache->arrowTargetZ = at.z;
    }
}

void BaseBuildArea::SetAsArrowTarget() { StoreArrowTarget(transform().position()); }

// amountLeft, isBuilt and uniqueId are not registered: they are filled at run time by Awake,
// Start, Load and Build.
FORECOURT_TYPE(BaseBuildArea, engine::Behaviour) {
    t.Field("analyticsName", &BaseBuildArea::analyticsName);
    t.Field("cost", &BaseBuildArea::cost).Unit("dollars");
    t.Field("isHidden", &BaseBuildArea::isHidden);
    t.Field("collider", &BaseBuildArea::collider);
    t.Field("safeArea", &BaseBuildArea::safeArea);
    t.Field("content", &BaseBuildArea::content);
    t.Field("buildPrice", &BaseBuildArea::buildPrice);
    t.Field("moneyLocation", &BaseBuildArea::moneyLocation);
    t.Field("onBuild", &BaseBuildArea::onBuild);
    t.Field("overviewLocation", &BaseBuildArea::overviewLocation);
    t.Field("overviewDuration", &BaseBuildArea::overviewDuration).Unit("s");
    t.Field("overviewSpeed", &BaseBuildArea::overviewSpeed).Unit("units/s");
    t.Field("linkedObjects", &BaseBuildArea::linkedObjects);
    t.Field("deactivatedLinkedObjects", &BaseBuildArea::deactivatedLinkedObjects);
    t.Method("Activate", &BaseBuildArea::Activate);
    t.Method("Hide", &BaseBuildArea::Hide);
    t.Method("PointCamera", &BaseBuildArea::PointCamera);
    t.Method("SetAsArrowTarget", &BaseBuildArea::SetAsArrowTarget);
}

}  // namespace game
