#pragma once
#include <string>
#include <vector>

#include "core/KeptFloatText.h"
#include "core/TurnCache.h"
#include "persistence/ICacheEntity.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/reflect/Event.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextMesh.h"

namespace game {

class BarrelDropOffArea;
class Container;

// One floor model of a tank, coloured like the tank's bar.
class ContainerFloor : public engine::Behaviour {
public:
    float graphicsHeight = 0.0f;
    engine::Ref<Container> container;
    std::vector<engine::Ref<engine::Renderer>> renderers;

    void Update() override;
};

// An oil tank: pumps draw from it, barrels fill it; it shows its level and saves its amount.
class Container : public engine::Behaviour, public ICacheEntity {
public:
    engine::Ref<engine::Renderer> renderer;
    engine::Ref<engine::GameObject> graphics;
    engine::Ref<BarrelDropOffArea> dropOffArea;
    engine::Ref<engine::Transform> barrelLocation;
    engine::Ref<engine::Transform> barrelDestination;
    engine::Ref<engine::Transform> assistantDestination;
    bool isFullOnBuild = false;
    engine::Ref<engine::TextMesh> textAmount;
    engine::Ref<engine::GameObject> amountParent;
    engine::Ref<engine::TextMesh> textBarrelAmount;
    engine::Ref<engine::GameObject> barrelAmountParent;
    engine::Ref<engine::Image> imageForeground;
    engine::Ref<engine::GameObject> arrow;
    std::vector<engine::Ref<engine::GameObject>> activityFx;
    engine::Color colorFull = engine::Color::green;
    engine::Color colorMedium = engine::Color::yellow;
    engine::Color colorLow = engine::Color::red;
    std::vector<engine::Ref<engine::GameObject>> activatedObjectsAfterFirstFillup;
    std::vector<engine::Ref<ContainerFloor>> floors;
    float amount = 0.0f;
    engine::Event<> onFirstTimeFilledUp;
    float nextFullFxDisplayTime = 0.0f;
    float fullFxDisplayCooldown = 3.0f;
    engine::Ref<engine::GameObject> platformSmall;
    engine::Ref<engine::GameObject> platformLarge;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void AddOil(int n, bool isFilledByAssistant);
    bool IsFull() const { return amount >= Capacity(); }
    bool IsEmpty() const { return amount <= 0.0f; }
    engine::Color GetColor() const;
    static bool SortByFuel(const Container* a, const Container* b) { return a->amount < b->amount; }
    // The level's tank size, read afresh: 100 plus 10 per extra floor.
    static float Capacity();
    static constexpr float barrelThrowInterval = 0.7f;

    void Save() override;
    void Load() override;
    engine::GameObject* GetSceneObject() override { return &gameObject(); }

private:
    KeptFloatText savedAmount_;
    // The labels' texts, made again only when the numbers in them change.
    std::string amountText_, barrelText_;
    int shownPercent_ = 0, shownWaiting_ = 0, shownRoom_ = 0;
    bool shownFull_ = false;
    TurnCache facing_;
    void Register();
    // Throws the top waiting barrel of the drop-off area in, unless the tank is full.
    void ThrowBarrel();
    std::string uniqueId;
};

}  // namespace game
