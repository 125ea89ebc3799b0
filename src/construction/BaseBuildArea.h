#pragma once
#include <functional>
#include <string>
#include <vector>

#include "persistence/ICacheEntity.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Event.h"

namespace game {

class SafeArea;
class UIBuildPrice;

// A patch of ground with a floating price. The player pays it in instalments by standing on it
// (PlayerInteraction); once paid, its content appears and the level's listeners run. The
// remaining price is saved, so a half-paid spot stays half-paid.
class BaseBuildArea : public engine::Behaviour, public ICacheEntity {
public:
    std::string analyticsName;
    int cost = 100;  // dollars; below 18 an instalment rounds to 0 and the spot cannot be paid
    bool isHidden = false;
    engine::Ref<engine::Collider> collider;
    engine::Ref<SafeArea> safeArea;
    engine::Ref<engine::GameObject> content;
    engine::Ref<UIBuildPrice> buildPrice;
    engine::Ref<engine::Transform> moneyLocation;
    engine::Event<> onBuild;
    engine::Ref<engine::Transform> overviewLocation;
    int overviewDuration = 2;  // seconds
    float overviewSpeed = 10.0f;
    std::vector<engine::Ref<engine::GameObject>> linkedObjects;
    std::vector<engine::Ref<engine::GameObject>> deactivatedLinkedObjects;
    bool isBuilt = false;
    int amountLeft = 100;

    static constexpr float priceGrowth = 1.4f;
    static constexpr float priceAnimationSeconds = 0.4f;

    void Save() override;
    void Load() override;
    engine::GameObject* GetSceneObject() override { return &gameObject(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Completes the spot. A restore from the save runs the listeners and the analytics event
    // again, but no effect, sound, haptic or statistic.
    virtual void Build(bool isLoadedFromCache);
    virtual void SetAsArrowTarget();

    int GetMoneyInterval() const;
    void Activate();
    void Hide();
    // A one-time camera overview of a spot not yet built.
    void PointCamera();

    const std::string& GetUniqueId() const { return uniqueId; }
    // True while any spot replays its build from the save. Victory listens to this, so that
    // walking back into a finished level does not win it again.
    static bool IsRestoring() { return restoring > 0; }
    // Watchers of purchases (run reports); restores from the save are not purchases.
    static inline std::function<void(const BaseBuildArea&)> onPurchased;

protected:
    // The HUD guidance arrow's target lives in the level cache.
    static void StoreArrowTarget(const engine::Vector3& at);

private:
    engine::Coroutine AnimatePrice(engine::Vector3 from, engine::Vector3 to, float time);
    void StartPriceAnimation(const engine::Vector3& to);

    std::string uniqueId;
    engine::Vector3 originalGraphicsScale{1, 1, 1};
    bool shouldUpdateCache = true;
    static inline int restoring = 0;
};

}  // namespace game
