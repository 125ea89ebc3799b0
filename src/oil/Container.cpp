/*
 * Runs an oil tank from dropped barrel to display. ThrowBarrel, repeated on a timer, takes a
 * waiting barrel from the drop-off area and launches it; on landing the callback creates a
 * BarrelContainer that is handed this tank. AddOil raises the amount and handles the moment the
 * tank fills. Update saves and refreshes the level display, LateUpdate the barrel count and the
 * labels' facing, and ContainerFloor copies the tank's colour. Capacity is asked of the level
 * cache on each call, so a tank can stop being full without losing oil.
 */
#include "oil/Container.h"

#include <algorithm>
#include <cstdlib>

#include "core/GameManager.h"
#include "core/Level.h"
#include "oil/BarrelContainer.h"
#include "oil/BarrelDropOffArea.h"
#include "oil/BarrelPlaceholder.h"
#include "player/EntityBackpack.h"
#include "player/Player.h"
#include "persistence/Profile.h"
#include "platform/core/FloatText.h"
#include "platform/core/Time.h"
#include "platform/reflect/Instantiate.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Camera.h"

namespace game {

using engine::Time;

float Container::Capacity() {
    LevelCache* c = Profile::instance().levelCache();
    return static_cast<float>(c ? c->GetOilContainerMaxAmount() : 100);
}

engine::Color Container::GetColor() const {
    // Full is tested first because it depends on capacity, while 30 is an amount and not a
    // percentage: 30 in a tank of 120 is 25% and still medium.
    if (IsFull()) return colorFull;
    return amount >= 30.0f ? colorMedium : colorLow;
}

void Container::Register() {
    if (GameManager* gm = GameManager::singleton.get()) {
        auto& list = gm->containers;
        if (std::none_of(list.begin(), list.end(), [this](const engine::Ref<Container>& c) { return c.get() == this; }))
            list.push_back(this);
    }
}

void Container::Awake() {
    Register();
    // A starting value only: Load in Start replaces it when an amount was saved.
    amount = isFullOnBuild ? Capacity() : 0.0f;
}

void Container::Start() {
    Register();  // in case the game manager woke after this tank
    if (Level* level = Level::singleton.get(); level && level->database) uniqueId = level->database->GetId(&gameObject());
    // Needs uniqueId, and comes before the throws are started so that IsFull tests the saved
    // amount.
    Load();
    InvokeRepeating("ThrowBarrel", [this] { ThrowBarrel(); }, 0.0f, barrelThrowInterval);
}

void Container::ThrowBarrel() {
    BarrelPlaceholder* place = dropOffArea ? dropOffArea->GetProcessableBarrel() : nullptr;
    if (!place || IsFull() || !barrelLocation) return;
    // The place is freed at launch, not at landing, so another barrel can be dropped there during
    // the flight.
    BarrelDropOffArea::SetWaiting(*place, false);
    place->gameObject().SetActive(false);
    BarrelPlaceholder* flight = BarrelPlaceholder::Spawn(place->transform().position(), place->transform().rotation(), *barrelLocation, 0.3f);
    if (!flight) return;
    engine::Ref<Container> self(this);
    flight->origin = place;
    // Runs at landing, when the tank or level may be gone, so both are looked up again. No oil is
    // added here: the new BarrelContainer gets the tank and its destination.
    flight->callback = [self](BarrelPlaceholder& arrived) {
        const engine::Ref<BarrelPlaceholder>& from = arrived.origin;
        Container* tank = self.get();
        Level* level = Level::singleton.get();
        if (!tank || !tank->barrelLocation || !level || !level->barrelContainer) return;
        engine::Transform& at = *tank->barrelLocation;
        BarrelContainer* landed = engine::Instantiate(*level->barrelContainer, at.position(), at.rotation());
        if (!landed) return;
        landed->gameObject().SetActive(true);
        landed->destination = tank->barrelDestination;
        landed->container = tank;
        // Whoever dropped the barrel last on that place decides what it is worth.
        landed->isOwnedByAssistant = from && from->isOwnedByAssistant;
    };
    flight->FireAtPoint(barrelLocation->position());
}

void Container::Load() {
    LevelCache* cache = Profile::instance().levelCache();
    if (!cache || uniqueId.empty()) return;
    if (SaveEntity* e = cache->GetOrSet(uniqueId).Get("amount")) amount = std::strtof(e->value.c_str(), nullptr);
}

void Container::Save() {
    Profile& p = Profile::instance();
    LevelCache* cache = p.levelCache();
    if (!p.canSaveToCache || !cache || uniqueId.empty()) return;
    // Nine significant digits bring a float back exactly when Load parses the text.
    cache->GetOrSet(uniqueId).Add("amount", savedAmount_.Of(amount, [](float v) { return engine::FormatFloat("%.9g", v); }));
}

void Container::AddOil(int n, bool isFilledByAssistant) {
    const float capacity = Capacity();
    // Strictly less, so reaching capacity exactly counts as filling up: with a capacity of 100, 85
    // + 10 stops here at 95, while 95 + 10 goes on and is cut to 100, losing 5.
    if (amount + static_cast<float>(n) < capacity) {
        amount += static_cast<float>(n);
        return;
    }
    // Taken before amount is raised, so oil added to a tank already full shows no effect and adds
    // nothing to the statistics.
    bool wasFull = IsFull();
    if (!wasFull && Time::time >= nextFullFxDisplayTime) {
        GameManager* gm = GameManager::singleton.get();
        if (gm && gm->containerFullFx && textAmount)
            engine::Instantiate(*gm->containerFullFx, textAmount->transform().position(), engine::Quaternion::identity);
        nextFullFxDisplayTime = Time::time + fullFxDisplayCooldown;
        if (!isFilledByAssistant)
            if (LevelCache* c = Profile::instance().levelCache()) c->statistics.oilTanksFilledUp++;
    }
    amount = capacity;
    Profile& p = Profile::instance();
    if (!p.hasFilledUpTank) {
        // Set before the event, so a listener sees it and adding more oil from there cannot raise
        // the event twice. The flag is the profile's, so one tank's filling counts for all.
        p.hasFilledUpTank = true;
        onFirstTimeFilledUp.Invoke();
    }
}

void Container::Update() {
    Save();
    Profile& p = Profile::instance();
    LevelCache* cache = p.levelCache();
    const int extraFloors = cache ? cache->oilContainerFloors : 0;
    for (size_t i = 0; i < floors.size(); ++i) {
        ContainerFloor* f = floors[i].get();
        if (!f) continue;
        // The index is the number of extra floors, so with 2 only floors[2] shows and the label
        // moves to its height; a number past the end of the list shows none.
        bool shown = static_cast<int>(i) == extraFloors;
        f->gameObject().SetActive(shown);
        if (shown && amountParent) {
            engine::Vector3 lp = amountParent->transform().localPosition();
            amountParent->transform().SetLocalPosition(engine::Vector3(lp.x, f->graphicsHeight, lp.z));
        }
    }
    const int backpack = cache ? cache->maxPlayerBackpackSize : 4;
    if (platformSmall) platformSmall->SetActive(backpack < 5);
    if (platformLarge) platformLarge->SetActive(backpack > 4);
    if (textAmount) {
        // Cut down, not rounded: 109.5 of 110 reads 99%.
        const int percent = static_cast<int>(amount / Capacity() * 100.0f);
        const bool full = IsFull();
        if (amountText_.empty() || full != shownFull_ || (!full && percent != shownPercent_)) {
            amountText_ = full ? "已满" : std::to_string(percent) + "%";
            shownFull_ = full;
            shownPercent_ = percent;
        }
        textAmount->text = amountText_;
    }
    if (imageForeground) imageForeground->color = GetColor();
    if (arrow) {
        Player* player = Player::singleton.get();
        EntityBackpack* backpack = player ? player->backpack.get() : nullptr;
        arrow->SetActive(dropOffArea && dropOffArea->GetAvailableBarrelLocation() && backpack && !backpack->IsEmpty());
    }
    // Repeated each frame but never switched off here, so the objects also come on when the flag
    // was already set before this tank existed.
    if (p.hasFilledUpTank)
        for (auto& o : activatedObjectsAfterFirstFillup)
            if (o) o->SetActive(true);
}

void Container::LateUpdate() {
    // Counts landing barrels as well as shown ones, so the label does not wait for the landing: 3
    // of them with a backpack size of 4 read 3/4.
    const int waiting = dropOffArea ? dropOffArea->GetProcessableBarrelCount() : 0;
    if (barrelAmountParent) barrelAmountParent->SetActive(waiting > 0);
    if (textBarrelAmount) {
        LevelCache* cache = Profile::instance().levelCache();
        const int room = cache ? cache->maxPlayerBackpackSize : 4;
        if (barrelText_.empty() || waiting != shownWaiting_ || room != shownRoom_) {
            barrelText_ = std::to_string(waiting) + "/" + std::to_string(room);
            shownWaiting_ = waiting;
            shownRoom_ = room;
        }
        textBarrelAmount->text = barrelText_;
    }
    if (engine::Camera* cam = engine::Camera::main()) {
        // Uses the camera's forward rather than the direction to it, so the labels lie parallel to
        // the screen wherever the tank stands.
        const engine::Quaternion& facing = facing_.LookRotation(cam->transform().forward());
        if (graphics) graphics->transform().SetRotation(facing);
        if (barrelAmountParent) barrelAmountParent->transform().SetRotation(facing);
    }
    for (auto& fx : activityFx)
        if (fx) fx->SetActive(amount > 0.0f);
}

void ContainerFloor::Update() {
    if (!container) return;
    engine::Color c = container->GetColor();
    for (auto& r : renderers)
        if (r) r->SetColor(c);
}

FORECOURT_TYPE(ContainerFloor, engine::Behaviour) {
    t.Field("graphicsHeight", &ContainerFloor::graphicsHeight).Unit("units");
    t.Field("container", &ContainerFloor::container);
    t.Field("renderers", &ContainerFloor::renderers);
}

// amount is not registered: Awake sets it and the level cache keeps it.
FORECOURT_TYPE(Container, engine::Behaviour) {
    t.Field("renderer", &Container::renderer);
    t.Field("graphics", &Container::graphics);
    t.Field("dropOffArea", &Container::dropOffArea);
    t.Field("barrelLocation", &Container::barrelLocation);
    t.Field("barrelDestination", &Container::barrelDestination);
    t.Field("assistantDestination", &Container::assistantDestination);
    t.Field("isFullOnBuild", &Container::isFullOnBuild);
    t.Field("textAmount", &Container::textAmount);
    t.Field("amountParent", &Container::amountParent);
    t.Field("textBarrelAmount", &Container::textBarrelAmount);
    t.Field("barrelAmountParent", &Container::barrelAmountParent);
    t.Field("imageForeground", &Container::imageForeground);
    t.Field("arrow", &Container::arrow);
    t.Field("activityFx", &Container::activityFx);
    t.Field("colorFull", &Container::colorFull);
    t.Field("colorMedium", &Container::colorMedium);
    t.Field("colorLow", &Container::colorLow);
    t.Field("activatedObjectsAfterFirstFillup", &Container::activatedObjectsAfterFirstFillup);
    t.Field("floors", &Container::floors);
    t.Field("onFirstTimeFilledUp", &Container::onFirstTimeFilledUp);
    t.Field("fullFxDisplayCooldown", &Container::fullFxDisplayCooldown).Unit("s");
    t.Field("platformSmall", &Container::platformSmall);
    t.Field("platformLarge", &Container::platformLarge);
}

}  // namespace game
