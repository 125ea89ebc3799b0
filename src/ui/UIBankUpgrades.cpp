/*
 * Ties the window to one bank while it is open: the bank is set before the base window opens and
 * cleared after it closes.
 */
#include "ui/UIBankUpgrades.h"

#include "economy/Bank.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

void UIBankUpgrades::Open(Bank* b) {
    bank = b;
    UIPanelWindow::Open();
}

void UIBankUpgrades::Close() {
    UIPanelWindow::Close();
    bank = nullptr;
}

FORECOURT_TYPE(UIBankUpgrades, UIPanelWindow) {
    t.Field("bank", &UIBankUpgrades::bank);
    t.Method("Close", &UIBankUpgrades::Close);
}

}  // namespace game
