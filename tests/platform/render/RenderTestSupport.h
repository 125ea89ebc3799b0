#pragma once
#include <gtest/gtest.h>

#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Screen.h"

namespace engine::test {

// A World with the default 1280 x 720 screen and start-up quality values.
class RenderFixture : public ::testing::Test {
protected:
    RenderFixture() {
        Debug::SetEcho(false);
        Screen::Reset();
        QualitySettings::Reset();
    }
    ~RenderFixture() override {
        Screen::Reset();
        QualitySettings::Reset();
    }

    // At `position` looking along `euler`; identity looks down +z.
    Camera* MakeCamera(Vector3 position = Vector3::zero, Vector3 euler = Vector3::zero, const char* name = "Camera") {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        go->transform().SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }

    World world;
};

}  // namespace engine::test
