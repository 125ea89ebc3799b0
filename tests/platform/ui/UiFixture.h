/*
 * Sets up the shared stage for the interface tests: a world, touch input and a canvas, with
 * helpers to place rects by screen position and to send touches. Input fed to the system takes
 * effect when the world steps, so Touch() does both.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"

namespace engine::testing {

// A world with input, an event system and one overlay canvas named "Canvas".
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        Debug::SetEcho(false);
        // The scripted input is static, so a value left by an earlier test would otherwise
        // override the touches in this one.
        Joystick::SetScriptedInput(std::nullopt);
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<RectTransform>();
    }

    // A child rect whose centre sits at `center` in screen pixels (anchored bottom-left).
    template <class... C>
    GameObject* Place(const std::string& name, GameObject* parent, Vector2 center, Vector2 size) {
        // The types in C are added in the order given, after the RectTransform; Place<>() adds
        // only the rect.
        GameObject* go = GameObject::Create(name);
        go->transform().SetParent(&parent->transform(), false);
        auto* r = go->AddComponent<RectTransform>();
        r->anchorMin = r->anchorMax = Vector2::zero;
        r->sizeDelta = size;
        (go->AddComponent<C>(), ...);
        // Comes after the parent and anchors are set, because the position is worked out against
        // them.
        r->SetScreenPosition(center);
        return go;
    }

    void Touch(int id, TouchPhase phase, Vector2 p) {
        Input::FeedTouch(id, phase, p);
        world.Step(kFrame);
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    // Declared before input, so the world is built first and destroyed last.
    World world;
    InputSystem input;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace engine::testing
