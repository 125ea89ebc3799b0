/*
 * Checks what guides the player: the arrow at the screen edge, the marker in the world, money
 * pop-ups, flying icons and notifications. Each test builds its small piece of interface in code,
 * triggers it through the same static calls or fields the game uses, and lets frames pass before
 * looking at the result. The arrow reads its target from the level cache, and its free area is
 * compared with a second, plain calculation after many random edits. The pop-up and icon tests
 * rely on moving game time to show when things merge, expire or return to the pool.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "HudFixture.h"
#include "core/HudFeedback.h"
#include "core/Level.h"
#include "persistence/Profile.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Image.h"
#include "ui/Arrow.h"
#include "ui/UIAnnouncements.h"
#include "ui/UIArrow.h"
#include "ui/UINotifications.h"
#include "platform/fx/RecordingHapticsSink.h"

namespace game {
namespace {

using engine::Vector3;

// A camera at the origin looking along +z, an edge arrow, and the level cache it reads.
class UIArrowTest : public fixtures::HudFixture {
protected:
    UIArrow* MakeArrow() {
        // Selects the cache slot before an arrow exists, since the target is stored in the level
        // cache and not in the arrow.
        Profile::instance().cacheId = 0;
        engine::GameObject* cam = engine::GameObject::Create("Camera");
        cam->AddComponent<engine::Camera>()->isMain = true;
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>();
        engine::GameObject* go = engine::GameObject::Create("Arrow");
        go->transform().SetParent(&canvas->transform(), false);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = engine::Vector2::zero;
        auto* a = go->AddComponent<UIArrow>();
        a->image = go->AddComponent<engine::Image>();
        return a;
    }
};

struct ArrowCase {
    const char* name;
    Vector3 target;
    bool shown;
    int side;  // -1 left edge, +1 right edge, 0 not checked
};

class UIArrowCases : public UIArrowTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(UIArrowCases, PointsAtOffScreenTargetsOnly) {
    const ArrowCase c = GetParam();
    UIArrow* arrow = MakeArrow();
    UIArrow::SetTarget(c.target);
    Frames();
    EXPECT_EQ(arrow->IsShown(), c.shown);
    if (c.side == 0) return;
    const engine::Vector2 at = arrow->GetComponent<engine::RectTransform>()->screenPosition();
    // The arrow stops at nine tenths of the way from the middle to the edge: on a screen 1000 wide
    // that is x = 950 on the right and x = 50 on the left.
    const float edge = engine::Screen::width * 0.5f * (1.0f + c.side * 0.9f);
    EXPECT_NEAR(at.x, edge, 1.0f);
}

// A target of all zeros means no target, so NoTarget hides the arrow for a different reason than
// InView, whose point is simply visible.
INSTANTIATE_TEST_SUITE_P(
    Cases, UIArrowCases,
    ::testing::Values(ArrowCase{"InView", {0, 0, 10}, false, 0}, ArrowCase{"NoTarget", {0, 0, 0}, false, 0},
                      ArrowCase{"FarRight", {100, 0, 10}, true, +1}, ArrowCase{"FarLeft", {-100, 0, 10}, true, -1},
                      // Behind the camera the projection flips sides; the arrow still points right.
                      ArrowCase{"BehindRight", {5, 0, -10}, true, +1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIArrowTest, TheTargetLivesInTheLevelCacheAndClearingItHidesTheArrow) {
    UIArrow* arrow = MakeArrow();
    LevelCache* cache = Profile::instance().levelCache();
    // Written straight into the cache, without SetTarget, to show that the arrow picks up whatever
    // is stored there.
    cache->arrowTargetX = 100;
    cache->arrowTargetZ = 10;
    Frames();
    EXPECT_TRUE(arrow->IsShown());
    UIArrow::ClearTarget();
    Frames();
    EXPECT_FALSE(arrow->IsShown());
    EXPECT_EQ(cache->arrowTargetX, 0.0f);
    UIArrow::SetTarget({100, 0, 10});
    gm = engine::GameObject::Create("Game")->AddComponent<GameManager>();
    Frames();
    // The target is still set at this point, so it is the victory state alone that hides the
    // arrow.
    gm->SetState(EGameState::Victory);
    Frames();
    EXPECT_FALSE(arrow->IsShown());
}

// The bounds worked out afresh from the HUD as it is now: the answer the kept bounds must match.
void ShownArea(const engine::GameObject& go, engine::Vector2& lo, engine::Vector2& hi, bool& any) {
    // An inactive object ends the walk for its whole subtree, whereas a disabled or absent graphic
    // below only leaves out that one rectangle and the children are still visited.
    if (!go.activeInHierarchy()) return;
    const engine::Graphic* g = go.GetComponent<engine::Graphic>();
    const engine::RectTransform* rt = go.GetComponent<engine::RectTransform>();
    if (g && rt && g->isActiveAndEnabled()) {
        const engine::Rect r = rt->GetScreenRect();
        lo = any ? engine::Vector2(std::min(lo.x, r.x), std::min(lo.y, r.y)) : r.min();
        hi = any ? engine::Vector2(std::max(hi.x, r.max().x), std::max(hi.y, r.max().y)) : r.max();
        any = true;
    }
    for (const engine::Transform* child : go.transform().children()) ShownArea(child->gameObject(), lo, hi, any);
}

// Each shown piece takes away one side of the screen, the one it lies closest to. The arrow's
// usual box is then cut down to what remains.
void FreshBounds(const UIArrow& a, Vector3& centre, Vector3& bounds) {
    centre = a.screenCenter;
    bounds = a.screenBounds;
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    float left = 0.0f, right = w, bottom = a.reservedBottom, top = h;
    for (const engine::Ref<engine::GameObject>& piece : a.keepClear) {
        engine::Vector2 lo, hi;
        bool any = false;
        if (piece) ShownArea(*piece, lo, hi, any);
        if (!any) continue;
        const bool wide = hi.x - lo.x > w * 0.5f, tall = hi.y - lo.y > h * 0.5f;
        // The gaps run left, right, bottom, top. A piece wider than half the screen gets w + h for
        // left and right, so it counts as a bar along the bottom or top. On a 1000 by 600 screen,
        // a strip from (0, 0) to (1000, 80) gives 1600, 1600, 0, 520 and raises bottom to 80.
        const float gaps[4] = {wide ? w + h : lo.x, wide ? w + h : w - hi.x, tall ? w + h : lo.y, tall ? w + h : h - hi.y};
        // On a tie the first entry wins, so a piece both wide and tall, with four equal gaps, is
        // treated as lying on the left.
        const long side = std::min_element(gaps, gaps + 4) - gaps;
        if (side == 0) left = std::max(left, hi.x);
        else if (side == 1) right = std::min(right, lo.x);
        else if (side == 2) bottom = std::max(bottom, hi.y);
        else top = std::min(top, lo.y);
    }
    engine::Vector2 half(36.0f, 36.0f);
    // Half the arrow's own size is kept from each limit so that the whole image stays in the free
    // area, not just its centre; 36 serves when it has no rectangle.
    if (const auto* rt = a.GetComponent<engine::RectTransform>()) half = rt->GetScreenRect().size() * 0.5f;
    const float x0 = std::max(a.screenCenter.x - a.screenBounds.x, left + half.x);
    const float x1 = std::min(a.screenCenter.x + a.screenBounds.x, right - half.x);
    const float y0 = std::max(a.screenCenter.y - a.screenBounds.y, bottom + half.y);
    const float y1 = std::min(a.screenCenter.y + a.screenBounds.y, top - half.y);
    // Limits of 50 and 650 give a centre of 350 and a reach of 300. If the pieces leave no room on
    // an axis, that axis keeps the arrow's usual centre and reach.
    if (x1 > x0) centre.x = (x0 + x1) * 0.5f, bounds.x = (x1 - x0) * 0.5f;
    if (y1 > y0) centre.y = (y0 + y1) * 0.5f, bounds.y = (y1 - y0) * 0.5f;
}

// Makes one random change at a time to the HUD and then asks for the arrow's kept bounds, which
// must equal the fresh ones. A kind of change that the arrow fails to notice shows up as a stale
// answer.
TEST_F(UIArrowTest, KeptBoundsMatchAFreshWorkingOutThroughRandomEdits) {
    UIArrow* arrow = MakeArrow();
    engine::GameObject* canvas = arrow->transform().parent() ? &arrow->transform().parent()->gameObject() : nullptr;
    ASSERT_NE(canvas, nullptr);
    // The fixed seed repeats the same run with the same standard library, so the step and edit in
    // a failure message can be found again.
    std::mt19937 rng(7);
    // n must be at least 1: it is unsigned, and n - 1 would wrap round at zero.
    auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    auto coord = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    std::vector<engine::Ref<engine::GameObject>> nodes;
    auto node = [&](engine::GameObject* parent, bool graphic) {
        engine::GameObject* go = engine::GameObject::Create("Widget");
        go->transform().SetParent(&parent->transform(), false);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = engine::Vector2(coord(0, 1), coord(0, 1));
        rt->sizeDelta = {coord(20, 300), coord(20, 300)};
        if (graphic) go->AddComponent<engine::Image>();
        nodes.push_back(go);
        return go;
    };
    // Two pieces sit in a holder outside them, whose own changes reach their layout.
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    holder->transform().SetParent(&canvas->transform(), false);
    holder->AddComponent<engine::RectTransform>()->sizeDelta = {600, 400};
    for (int p = 0; p < 4; ++p) {
        engine::GameObject* piece = node(p < 2 ? holder : canvas, p % 2 == 0);
        arrow->keepClear.emplace_back(piece);
        // The last child goes under the one made just before it, giving each piece a second level,
        // and the child with c == 1 has no graphic of its own.
        for (int c = 0; c < 4; ++c) node(c == 3 ? nodes.back().get() : piece, c != 1);
    }
    for (int step = 0; step < 1500; ++step) {
        // Destroying an object takes its children along, so dead entries are dropped before one is
        // picked. The next line adds a new piece when few are left, which also keeps the list from
        // being empty.
        std::erase_if(nodes, [](const engine::Ref<engine::GameObject>& g) { return !g; });
        if (nodes.size() < 4) arrow->keepClear.emplace_back(node(canvas, true));
        engine::GameObject* go = nodes[pick(nodes.size())];
        auto* rt = go->GetComponent<engine::RectTransform>();
        auto* g = go->GetComponent<engine::Graphic>();
        // Values run from 0 to 14; 14 has no case of its own and reaches the default, which
        // detaches the holder from the canvas or puts it back.
        const size_t edit = pick(15);
        switch (edit) {
            case 0: go->SetActive(!go->activeSelf()); break;
            case 1: if (g) g->SetEnabled(!g->enabled()); break;
            case 2: if (rt) rt->anchoredPosition = {coord(-200, 200), coord(-200, 200)}; break;
            case 3: if (rt) rt->sizeDelta = {coord(0, 700), coord(0, 700)}; break;
            case 4: if (rt) rt->anchorMax = {coord(0, 1), coord(0, 1)}; break;
            case 5: engine::Screen::SetResolution(static_cast<int>(coord(300, 2000)), static_cast<int>(coord(300, 2000))); break;
            case 6: arrow->GetComponent<engine::RectTransform>()->sizeDelta = {coord(10, 120), coord(10, 120)}; break;
            // One time in three the new parent is the canvas or the holder, otherwise a random
            // node, so widgets move in and out of the pieces that count.
            case 7: go->transform().SetParent(&(pick(3) == 0 ? (pick(2) ? canvas : holder) : nodes[pick(nodes.size())].get())->transform(), false); break;
            case 8: if (g) engine::Object::Destroy(g); else go->AddComponent<engine::Image>(); break;
            // With six or fewer nodes it adds one instead. A destroyed object may itself be a
            // piece, leaving a dead entry in keepClear that both calculations must skip.
            case 9: if (nodes.size() > 6) engine::Object::Destroy(go); else node(go, true); break;
            case 10: node(go, pick(2) == 0); break;
            // Of all the edits this one alone lets frames pass. After the others the bounds are
            // asked for at once, so they cannot rely on a later update to catch up.
            case 11: arrow->reservedBottom = coord(0, 200); Frames(); break;
            case 12:
                if (auto* r = holder->GetComponent<engine::RectTransform>()) engine::Object::Destroy(r);
                else holder->AddComponent<engine::RectTransform>()->anchorMin = {coord(0, 0.5f), coord(0, 0.5f)};
                break;
            case 13:
                if (auto* c = holder->GetComponent<engine::Canvas>()) engine::Object::Destroy(c);
                else holder->AddComponent<engine::Canvas>();
                break;
            default: holder->transform().SetParent(holder->transform().parent() ? nullptr : &canvas->transform(), false); break;
        }
        Vector3 centre, bounds, freshCentre, freshBounds;
        arrow->FreeBounds(centre, bounds);
        FreshBounds(*arrow, freshCentre, freshBounds);
        // The comparison is exact, with no tolerance, so even reordering the float arithmetic in
        // FreshBounds could make this fail.
        auto same = [](Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
        ASSERT_TRUE(same(centre, freshCentre) && same(bounds, freshBounds)) << "step " << step << " after edit " << edit;
    }
    // The resolution is shared by the whole program, and the edge checks elsewhere read it.
    engine::Screen::Reset();
}

TEST_F(UIArrowTest, TheWorldMarkerTakesElectricColoursOnlyOnElectricLevels) {
    for (bool electric : {false, true}) {
        engine::GameObject* lv = engine::GameObject::Create("Level");
        // Level and marker are both built inactive and switched on only after their fields are
        // filled in, so activation finds the final values.
        lv->SetActive(false);
        lv->AddComponent<Level>()->useElectricPower = electric;
        lv->SetActive(true);
        engine::GameObject* go = engine::GameObject::Create("Marker");
        go->SetActive(false);
        auto* m = go->AddComponent<Arrow>();
        m->arrowRenderer = go->AddComponent<engine::Renderer>();
        m->arrowRenderer->SetColor(engine::Color::white);
        m->baseCircle = engine::GameObject::Create("Base")->AddComponent<engine::Renderer>();
        m->colorElectricArrow = engine::Color(0, 1, 1, 1);
        m->colorElectricBase = engine::Color(0, 0, 1, 1);
        go->SetActive(true);
        Frames();
        EXPECT_EQ(m->arrowRenderer->color(), electric ? m->colorElectricArrow : engine::Color::white);
        EXPECT_EQ(m->baseCircle->color(), electric ? m->colorElectricBase : engine::Color::white);
        engine::Object::Destroy(lv);
        engine::Object::Destroy(go);
        // Lets the destroyed level and marker go before the next pass builds its own.
        Frames();
    }
}

class UIAnnouncementsTest : public fixtures::HudFixture {
protected:
    // Builds the panel under an inactive root and activates it last, once the references and the
    // pool size are set. The slot and the icon stay inactive because they are templates.
    UIAnnouncements* MakeAnnouncements(int pool = 150) {
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>();
        auto child = [&](const char* name, engine::GameObject* parent) {
            engine::GameObject* go = engine::GameObject::Create(name);
            go->transform().SetParent(&parent->transform(), false);
            go->AddComponent<engine::RectTransform>();
            return go;
        };
        engine::GameObject* root = child("Announcements", canvas);
        root->SetActive(false);
        engine::GameObject* slotGo = child("Slot", root);
        slotGo->SetActive(false);
        auto* s = slotGo->AddComponent<UISlotAnnounce>();
        s->rect = slotGo->GetComponent<engine::RectTransform>();
        s->textMessage = child("Label", child("Back", slotGo))->AddComponent<engine::Text>();
        engine::GameObject* iconGo = child("Icon", root);
        iconGo->SetActive(false);
        auto* icon = iconGo->AddComponent<UIPickupMoney>();
        icon->rect = iconGo->GetComponent<engine::RectTransform>();
        auto* a = root->AddComponent<UIAnnouncements>();
        a->slot = s;
        a->pickupMoney = icon;
        a->content = &child("Content", root)->transform();
        a->moneyParent = child("Cash", root)->GetComponent<engine::RectTransform>();
        a->maxPoolCount = pool;
        root->SetActive(true);
        return a;
    }
    // Pooled icons remain children of the cash display but are inactive, so counting the active
    // ones gives those still in flight.
    int Flying(const UIAnnouncements& a) {
        int n = 0;
        for (engine::Transform* t : a.moneyParent->transform().children()) n += t->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(UIAnnouncementsTest, CollectionsWithinTwoSecondsAddUpInOnePopUp) {
    for (bool doubled : {false, true}) {
        SCOPED_TRACE(doubled);
        MakeHud();
        if (doubled) hud->GrantDoubleCoin();
        UIAnnouncements* a = MakeAnnouncements(0);
        // The two amounts add up to 25, or 50 when coins are doubled. The second call must keep
        // the same pop-up, put it back at its starting position and restart its two seconds.
        HudFeedback::MoneyAnnouncement(10);
        Frames(30);
        UISlotAnnounce* first = a->currentAnnouncement.get();
        ASSERT_NE(first, nullptr);
        const engine::Vector2 start = first->originPosition;
        EXPECT_GT(first->rect->anchoredPosition.y, start.y);
        Seconds(1.0f);
        HudFeedback::MoneyAnnouncement(15);
        EXPECT_EQ(a->currentAnnouncement.get(), first);
        EXPECT_EQ(first->rect->anchoredPosition.y, start.y);
        Frames();
        EXPECT_EQ(first->textMessage->text, doubled ? "+50" : "+25");
        // Removed two seconds after the last collection, not the first.
        Seconds(1.5f);
        EXPECT_TRUE(a->currentAnnouncement);
        Seconds(0.7f);
        EXPECT_FALSE(a->currentAnnouncement);
        engine::Object::Destroy(&a->gameObject());
        engine::Object::Destroy(&hud->gameObject());
        Frames();
        UIGame::SetNextChanllengeTime(now);
    }
}

TEST_F(UIAnnouncementsTest, IconsComeFromAFixedPoolAndFlyBackIntoIt) {
    engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    UIAnnouncements* a = MakeAnnouncements();
    EXPECT_EQ(a->objectPool.size(), 150u);
    // One request more than the pool holds: the extra one is dropped and no icon is created for
    // it.
    for (int i = 0; i < 151; ++i) HudFeedback::PickupIcon({0, 0, 10});
    EXPECT_EQ(Flying(*a), 150);
    EXPECT_TRUE(a->objectPool.empty());
    // Each one reaches the cash display and is pooled again; none is created on the way.
    Seconds(10.0f);
    EXPECT_EQ(Flying(*a), 0);
    EXPECT_EQ(a->objectPool.size(), 150u);
    EXPECT_EQ(a->moneyParent->transform().children().size(), 150u);
}

TEST_F(UIAnnouncementsTest, ALaterNotificationTakesTheTextButTheFirstStillHidesThePanel) {
    // The sink has to exist before the first Open so that it records both pulses, one for each
    // notification.
    engine::RecordingHapticsSink haptics;
    Profile::instance().settings.useVibrations = true;
    engine::GameObject* go = engine::GameObject::Create("Notifications");
    auto* n = go->AddComponent<UINotifications>();
    n->panel = engine::GameObject::Create("Panel");
    n->textMessage = n->panel->AddComponent<engine::Text>();
    n->Open("first", 4);
    Seconds(2.0f);
    n->Open("second", 4);
    EXPECT_EQ(n->textMessage->text, "second");
    // 4.1 seconds have passed since the first Open and 2.1 since the second. The first one's four
    // seconds close the panel, though the second alone would have kept it until six.
    Seconds(2.1f);
    EXPECT_FALSE(n->panel->activeSelf());
    EXPECT_EQ(haptics.played, (std::vector<engine::HapticType>{engine::HapticType::Success, engine::HapticType::Success}));
}

}  // namespace
}  // namespace game
