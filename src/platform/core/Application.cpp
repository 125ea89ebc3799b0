/*
 * Keeps the pause and focus state and passes changes and quit requests to the World, if there is
 * one.
 */
#include "platform/core/Application.h"

#include "platform/core/World.h"

namespace engine {

void Application::Quit() {
    if (World* w = World::instance()) w->RequestQuit();
}

bool Application::isQuitting() {
    World* w = World::instance();
    return w && w->quitRequested();
}

void Application::NotifyPause(bool paused) {
    // A repeated report is dropped here, so the World queues one notice per change.
    if (paused_ == paused) return;
    paused_ = paused;
    if (World* w = World::instance()) w->QueuePause(paused);
}

void Application::NotifyFocus(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    if (World* w = World::instance()) w->QueueFocus(focused);
}

}  // namespace engine
