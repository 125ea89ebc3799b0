/*
 * Checks which UI object lies under a screen point and how touches and mouse presses become
 * selection and clicks. The fixture places a panel with a button in its middle on the canvas and
 * counts the clicks. Some tests ask the static raycast functions directly; others feed input and
 * advance the world before looking at the result.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "UiFixture.h"

using namespace engine;

namespace {

class EventSystemTest : public engine::testing::UiFixture {
protected:
    EventSystemTest() {
        // The position is the centre: the panel covers 200 to 400 on both axes and the button 260
        // to 340 by 280 to 320, so {210, 390} hits only the panel.
        panel = Place<Image>("Panel", canvasObject, {300, 300}, {200, 200});
        button = Place<Image, Button>("Buy", panel, {300, 300}, {80, 40})->GetComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }
    GameObject* panel;
    Button* button;
    int clicks = 0;
};

TEST_F(EventSystemTest, PointerOverUiFollowsRaycastTargetsOnLiveCanvases) {
    EXPECT_TRUE(EventSystem::IsPointerOverUI({210, 390}));   // panel corner
    EXPECT_TRUE(EventSystem::IsPointerOverUI({300, 300}));   // button
    EXPECT_FALSE(EventSystem::IsPointerOverUI({100, 100}));  // free screen
    EXPECT_EQ(EventSystem::RaycastUI({300, 300}), &button->gameObject());

    panel->GetComponent<Image>()->raycastTarget = false;
    EXPECT_FALSE(EventSystem::IsPointerOverUI({210, 390}));
    EXPECT_TRUE(EventSystem::IsPointerOverUI({300, 300}));  // the button still catches

    auto* label = Place<Text>("Label", canvasObject, {600, 600}, {50, 20});
    EXPECT_TRUE(EventSystem::IsPointerOverUI({600, 600}));
    label->SetActive(false);
    EXPECT_FALSE(EventSystem::IsPointerOverUI({600, 600}));

    canvas->SetEnabled(false);
    EXPECT_FALSE(EventSystem::IsPointerOverUI({300, 300}));
}

TEST_F(EventSystemTest, HigherSortingOrderWinsThenLaterInHierarchy) {
    GameObject* overlay = GameObject::Create("Overlay");
    overlay->AddComponent<RectTransform>();
    auto* top = overlay->AddComponent<Canvas>();
    GameObject* cover = Place<Image>("Cover", overlay, {300, 300}, {50, 50});
    EXPECT_EQ(EventSystem::RaycastUI({300, 300}), cover);  // same order, later canvas
    // The overlay is still the later canvas, but -1 now ranks below the first canvas's order, so
    // hierarchy order no longer counts.
    top->sortingOrder = -1;
    EXPECT_EQ(EventSystem::RaycastUI({300, 300}), &button->gameObject());
}

TEST_F(EventSystemTest, IsPointerOverGameObjectUsesThatFingersPosition) {
    Input::FeedTouch(0, TouchPhase::Began, {100, 100});
    Input::FeedTouch(1, TouchPhase::Began, {300, 300});
    // Both touches enter in the same frame, so each finger must be looked up by its own id.
    world.Step(kFrame);
    EventSystem* es = EventSystem::current();
    EXPECT_FALSE(es->IsPointerOverGameObject(0));
    EXPECT_TRUE(es->IsPointerOverGameObject(1));
    // No touch 7 was fed, so there is no position to test.
    EXPECT_FALSE(es->IsPointerOverGameObject(7));
}

TEST_F(EventSystemTest, PressAndReleaseOverButtonClicksAndSelectsIt) {
    Touch(0, TouchPhase::Began, {300, 300});
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), &button->gameObject());
    EXPECT_TRUE(button->pressed());
    EXPECT_EQ(clicks, 0);
    // The release point differs from the press by a few units but is still on the button, which is
    // enough for a click.
    Touch(0, TouchPhase::Ended, {305, 302});
    EXPECT_EQ(clicks, 1);

    // Dragged off before release: no click. A press on free space clears the selection.
    Touch(0, TouchPhase::Began, {300, 300});
    Touch(0, TouchPhase::Moved, {100, 100});
    Touch(0, TouchPhase::Ended, {100, 100});
    EXPECT_EQ(clicks, 1);
    Touch(1, TouchPhase::Began, {50, 50});
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);

    // The mouse works the same way.
    Input::FeedMouseButton(0, true, {300, 300});
    Input::FeedMouseButton(0, false, {300, 300});
    world.RunFrames(2, kFrame);
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, NonInteractableButtonBlocksButIgnoresPressesAndClicks) {
    button->interactable = false;
    Touch(0, TouchPhase::Began, {300, 300});
    Touch(0, TouchPhase::Ended, {300, 300});
    // A direct Click call must respect interactable as well, not just pointer input.
    button->Click();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
    EXPECT_TRUE(EventSystem::IsPointerOverUI({300, 300}));
}

TEST_F(EventSystemTest, OnlyTheFirstEventSystemIsCurrent) {
    EventSystem* first = EventSystem::current();
    GameObject::Create("Second")->AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::current(), first);
    Object::Destroy(&first->gameObject());
    world.Step(kFrame);
    // The second event system does not take over when the first one is gone.
    EXPECT_EQ(EventSystem::current(), nullptr);
}

}  // namespace
