/*
 * Pairs a panel with the "load_msg" strip: Open shows the panel and then the strip, Close undoes
 * them in reverse, and an unbound panel leaves just the strip calls.
 */
#include "ui/UIPanelWindow.h"

#include "platform/reflect/TypeRegistry.h"
#include "ui/ChannelCalls.h"

namespace game {

void UIPanelWindow::Open() {
    if (panel) panel->SetActive(true);
    ChannelCalls::OnShowMSG("load_msg");
}

void UIPanelWindow::Close() {
    ChannelCalls::OnHideMSG("load_msg");
    if (panel) panel->SetActive(false);
}

FORECOURT_TYPE(UIPanelWindow, engine::Behaviour) {
    t.Field("panel", &UIPanelWindow::panel);
    t.Method("Open", &UIPanelWindow::Open);
    t.Method("Close", &UIPanelWindow::Close);
}

}  // namespace game
