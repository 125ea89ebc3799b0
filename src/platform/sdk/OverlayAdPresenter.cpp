/*
 * Draws placeholder ads and SDK pages as ordinary game UI, on canvases that outlive level changes.
 * Full-screen ads and pages share one overlay, which holds the time scale at 0 while it is up.
 * Finish ends an ad and ClosePage ends a page; both remove the overlay, restore time and only then
 * call the stored callback. Banners and native blocks are kept apart, one per position, and
 * neither pause the game nor take taps.
 */
#include "platform/sdk/OverlayAdPresenter.h"

#include <cmath>

#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

constexpr int kFullScreenOrder = 1000;  // above every game window
constexpr int kPlaceholderOrder = 900;  // above game windows, whose strip sits on them

// Anchors are fractions of the parent. With the default size of 0 the child fills the span between
// them: 0.1 to 0.9 of a panel 640 wide is 512. With equal anchors, size is the full size.
GameObject* Child(GameObject& parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 size = {0, 0},
                  Vector2 position = {0, 0}) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(&parent.transform(), false);
    auto* r = go->AddComponent<RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->sizeDelta = size;
    r->anchoredPosition = position;
    return go;
}

Text* Label(GameObject& parent, const char* name, const std::string& text, int size, Color color, Vector2 anchorMin,
            Vector2 anchorMax) {
    auto* t = Child(parent, name, anchorMin, anchorMax)->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    // The text lies over its button's Image, so it must not catch the press meant for the button.
    t->raycastTarget = false;
    return t;
}

Button* MakeButton(GameObject& parent, const char* name, const std::string& label, Color color, Vector2 anchorMin,
                   Vector2 anchorMax) {
    GameObject* go = Child(parent, name, anchorMin, anchorMax);
    go->AddComponent<Image>()->color = color;
    Label(*go, "Label", label, 28, Color::white, {0, 0}, {1, 1});
    return go->AddComponent<Button>();
}

GameObject* CanvasRoot(const char* name, int order) {
    GameObject* root = GameObject::Create(name);
    root->AddComponent<Canvas>()->sortingOrder = order;
    auto* r = root->AddComponent<RectTransform>();
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    r->sizeDelta = {0, 0};
    // SDK-owned: it outlives level changes, as a real ad would.
    Object::DontDestroyOnLoad(root);
    return root;
}

// Clears the reference whether or not it still leads to an object, so a second call does nothing.
void Remove(Ref<GameObject>& go) {
    if (GameObject* g = go.get()) Object::Destroy(g);
    go = nullptr;
}

const char* PageTitle(SdkPage page) {
    switch (page) {
        case SdkPage::UserAgreement: return "用户协议";
        case SdkPage::PrivacyPolicy: return "隐私政策";
        case SdkPage::MoreGames: return "更多游戏";
        case SdkPage::ExitDialog: return "确定退出游戏？";
        case SdkPage::PrivacySettings: return "隐私设置";
    }
    return "";
}

}  // namespace

// Runs a full-screen ad's countdown on real time, so the paused game does not stop it.
class AdCountdown : public Behaviour {
public:
    OverlayAdPresenter* owner = nullptr;
    // The full length; left counts down from it, and their ratio drives the bar.
    float seconds = 0.0f;
    float left = 0.0f;
    bool rewarded = false;
    Ref<Text> counter;
    Ref<Image> bar;

    void Update() override {
        left -= Time::unscaledDeltaTime;
        if (left <= 0.0f) {
            owner->Finish(AdShowResult::Watched());
            // Finish has just destroyed the overlay this component sits on, and its callback may
            // have opened another, so nothing more is touched here.
            return;
        }
        // Rounding up shows 5 at 4.2 seconds and 1 at 0.3, so the counter never reads 0 while the
        // ad runs.
        if (Text* t = counter.get()) t->text = std::to_string(static_cast<int>(std::ceil(left)));
        // With 10 seconds in all and 2.5 left the bar is 0.75 full. A length of 0 can't reach this
        // division, since left is then already at or below 0.
        if (Image* b = bar.get()) b->fillAmount = 1.0f - left / seconds;
    }
};

// If an overlay is still up, this gives the game its time scale back; otherwise Resume does
// nothing.
OverlayAdPresenter::~OverlayAdPresenter() { Resume(); }

// Any ad is ready once there is a World to create its objects in.
bool OverlayAdPresenter::IsReady(const AdRequest&) { return World::instance() != nullptr; }

GameObject* OverlayAdPresenter::BuildOverlay(const std::string& title, const std::string& subtitle) {
    // Only the objects are replaced here. Callers settle a page's callback before this, since its
    // buttons vanish with the old overlay.
    Remove(overlay_);
    GameObject* root = CanvasRoot(kRootName, kFullScreenOrder);
    root->AddComponent<Image>()->color = Color(0.03f, 0.03f, 0.06f, 0.9f);  // takes every press
    GameObject* panel = Child(*root, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {640, 400});
    panel->AddComponent<Image>()->color = Color(0.16f, 0.17f, 0.24f, 1.0f);
    Label(*panel, "Title", title, 40, Color(1.0f, 0.85f, 0.3f, 1.0f), {0, 0.68f}, {1, 0.92f});
    Label(*panel, "Subtitle", subtitle, 24, Color(0.8f, 0.82f, 0.9f, 1.0f), {0, 0.55f}, {1, 0.68f});
    overlay_ = root;
    Pause();
    return root;
}

void OverlayAdPresenter::Play(const AdRequest& ad, Function<void(AdShowResult)> done) {
    const bool video = ad.kind == AdKind::RewardedVideo;
    // An open page is answered as not accepted first; otherwise its buttons would be replaced and
    // its callback left waiting.
    if (pageClosed_) ClosePage(false);
    done_ = std::move(done);
    GameObject* root = BuildOverlay(video ? "视频广告" : "广告", video ? "看完视频即可获得奖励 · " + ad.position : ad.position);
    GameObject* panel = root->transform().Find("Panel") ? &root->transform().Find("Panel")->gameObject() : root;
    auto* countdown = root->AddComponent<AdCountdown>();
    countdown->owner = this;
    countdown->rewarded = video;
    // Both start equal, so the bar begins empty.
    countdown->seconds = countdown->left = video ? videoSeconds : interstitialSeconds;
    // Rounded as in Update, so the number is already right before the first tick.
    countdown->counter = Label(*panel, "Countdown", std::to_string(static_cast<int>(std::ceil(countdown->left))), 72,
                               Color::white, {0, 0.3f}, {1, 0.55f});
    GameObject* track = Child(*panel, "Progress", {0.1f, 0.24f}, {0.9f, 0.28f});
    track->AddComponent<Image>()->color = Color(0.3f, 0.3f, 0.38f, 1.0f);
    auto* bar = Child(*track, "Bar", {0, 0}, {1, 1})->AddComponent<Image>();
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount = 0.0f;
    bar->color = Color(0.3f, 0.8f, 0.4f, 1.0f);
    bar->raycastTarget = false;
    countdown->bar = bar;
    Button* close = MakeButton(*panel, "Close", video ? "关闭（放弃奖励）" : "关闭", Color(0.55f, 0.2f, 0.2f, 1.0f),
                               {0.25f, 0.05f}, {0.75f, 0.18f});
    // An interstitial counts as shown however it ends; a video closed early pays nothing.
    close->onClick.AddListener([this, video] { Finish(video ? AdShowResult::ClosedEarly() : AdShowResult::Watched()); });
}

// The order matters: the callback may start another ad or page at once, so the overlay, the time
// scale and done_ must be settled before it runs. Moving done_ to a local also keeps the running
// callback alive if Play stores a new one. With no callback stored, nothing is called.
void OverlayAdPresenter::Finish(AdShowResult result) {
    Remove(overlay_);
    Resume();
    auto done = std::move(done_);
    done_ = nullptr;
    if (done) done(result);
}

void OverlayAdPresenter::OpenPage(SdkPage page, std::function<void(bool accepted)> closed) {
    // A page asked for over an unanswered ad ends that ad first, as unwatched.
    if (done_) Finish(AdShowResult::ClosedEarly());
    // Checked after the ad, because the ad's callback may itself have opened a page. The earlier
    // page gets its answer, false, before its callback is replaced.
    if (pageClosed_) ClosePage(false);
    pageClosed_ = std::move(closed);
    GameObject* root = BuildOverlay(PageTitle(page), page == SdkPage::ExitDialog ? "" : "（桌面版占位页面）");
    GameObject* panel = &root->transform().Find("Panel")->gameObject();
    // Only the exit dialog can answer true; its cancel button and every other page's close button
    // answer false.
    if (page == SdkPage::ExitDialog) {
        MakeButton(*panel, "Accept", "退出", Color(0.7f, 0.25f, 0.2f, 1.0f), {0.08f, 0.08f}, {0.46f, 0.26f})
            ->onClick.AddListener([this] { ClosePage(true); });
        MakeButton(*panel, "Close", "取消", Color(0.2f, 0.6f, 0.3f, 1.0f), {0.54f, 0.08f}, {0.92f, 0.26f})
            ->onClick.AddListener([this] { ClosePage(false); });
    } else {
        MakeButton(*panel, "Close", "关闭", Color(0.35f, 0.35f, 0.45f, 1.0f), {0.3f, 0.08f}, {0.7f, 0.26f})
            ->onClick.AddListener([this] { ClosePage(false); });
    }
}

void OverlayAdPresenter::ClosePage(bool accepted) {
    Remove(overlay_);
    Resume();
    auto closed = std::move(pageClosed_);
    // A moved-from std::function isn't guaranteed to be empty, and OpenPage and Play test
    // pageClosed_ to see whether a page is open.
    pageClosed_ = nullptr;
    if (closed) closed(accepted);
}

void OverlayAdPresenter::Show(const AdRequest& ad, const AdRect& rect) {
    // Keeps one block per position. Without this the map entry would be overwritten and the old
    // block would stay on screen with nothing left to hide it.
    Hide(ad.position);
    GameObject* root = CanvasRoot(("Ad " + ad.position).c_str(), kPlaceholderOrder);
    const bool banner = ad.kind == AdKind::Banner;
    GameObject* block = Child(*root, "Block", {0, 0}, {0, 0});
    auto* r = block->GetComponent<RectTransform>();
    // The pivot is the lower left corner, so a native block's rect.x and rect.y place that corner,
    // measured from the canvas's lower left.
    r->pivot = {0, 0};
    if (banner) {
        // Along the bottom edge, full width.
        r->anchorMax = {1, 0};
        r->sizeDelta = {0, 90};
    } else if (rect.width > 0.0f && rect.height > 0.0f) {
        r->anchoredPosition = {rect.x, rect.y};
        r->sizeDelta = {rect.width, rect.height};
    } else {
        // Without a usable rect the block goes to the top right, 20 in from the side and 120 down.
        // On a 1280 by 720 canvas it covers x 1040 to 1260 and y 440 to 600.
        r->anchorMin = r->anchorMax = {1, 1};
        r->pivot = {1, 1};
        r->anchoredPosition = {-20, -120};
        r->sizeDelta = {220, 160};
    }
    auto* image = block->AddComponent<Image>();
    image->color = banner ? Color(0.12f, 0.12f, 0.18f, 0.85f) : Color(0.2f, 0.22f, 0.3f, 0.85f);
    image->raycastTarget = false;  // a placeholder: a tap on it would lead nowhere
    Label(*block, "Label", (banner ? "横幅广告 · " : "原生广告 · ") + ad.position, 22, Color(0.85f, 0.85f, 0.9f, 1.0f),
          {0, 0}, {1, 1});
    placeholders_[ad.position] = root;
}

void OverlayAdPresenter::Hide(const std::string& position) {
    auto it = placeholders_.find(position);
    // Hiding a position that isn't shown does nothing, which lets Show call this every time.
    if (it == placeholders_.end()) return;
    Remove(it->second);
    placeholders_.erase(it);
}

GameObject* OverlayAdPresenter::placeholder(const std::string& position) const {
    auto it = placeholders_.find(position);
    return it == placeholders_.end() ? nullptr : it->second.get();
}

void OverlayAdPresenter::Pause() {
    // A second overlay can be built while the first still holds the pause. Saving again would
    // store 0 over the game's own scale, and Resume would then leave the game frozen.
    if (paused_) return;
    paused_ = true;
    savedTimeScale_ = Time::timeScale;
    Time::timeScale = 0.0f;
}

void OverlayAdPresenter::Resume() {
    // Without a matching Pause the saved scale is stale or unset and must not be written back.
    if (!paused_) return;
    paused_ = false;
    Time::timeScale = savedTimeScale_;
}

}  // namespace engine
