/*
 * When the player touches the trigger, the bank's balance is shown as icons and an announcement,
 * added to the profile as income, and then cleared from the bank.
 */
#include "economy/BankPickupSensor.h"

#include "core/HudFeedback.h"
#include "core/SoundManager.h"
#include "core/Utils.h"
#include "core/Vibration.h"
#include "persistence/Profile.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

void BankPickupSensor::OnTriggerEnter(engine::Collider& other) {
    Bank* b = bank.get();
    if (!b || b->currentAmount <= 0.0f || !other.CompareTag(engine::ETag::Player)) return;
    // The icon count rounds up while the dollars round down: a balance of 12.7 gives 13 icons and
    // 12 dollars.
    const int icons = Bank::PickupIconCount(b->currentAmount);
    for (int i = 0; i < icons; ++i) HudFeedback::PickupIcon(Utils::GetPositionAroundObject(b->transform().position(), 1.0f));
    // Whole dollars only: the fraction stays behind and is lost with the rest of the stack.
    const int dollars = static_cast<int>(b->currentAmount);
    HudFeedback::MoneyAnnouncement(dollars);
    Profile::instance().AddDollars(dollars, EIncomeSource::Bank);
    // This must follow the reads above, because it sets the balance to zero.
    b->RemoveCash();
    Vibration::Success();
    SoundManager::Play(&SoundManager::moneyPickupSpecialSound);
}

FORECOURT_TYPE(BankPickupSensor, engine::Behaviour) { t.Field("bank", &BankPickupSensor::bank); }

}  // namespace game
