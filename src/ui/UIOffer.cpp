/*
 * Puts an offer on screen and keeps its callback until the player accepts. Open stores the
 * callback and fills in the text, and ShowAd plays the video and closes the window without waiting
 * for the result.
 */
#include "ui/UIOffer.h"

#include <cstdio>

#include "platform/reflect/TypeRegistry.h"
#include "platform/sdk/QuarnKit.h"

namespace game {

void UIOffer::Awake() {
    if (!singleton) singleton = this;
}

std::string UIOffer::FormatDuration(int seconds) {
    if (seconds < 0) seconds = 0;
    char buf[16];
    // Minutes wrap at the hour: 3725 seconds are 62 minutes and 5 seconds, shown as "02:05".
    std::snprintf(buf, sizeof buf, "%02d:%02d", (seconds / 60) % 60, seconds % 60);
    return buf;
}

void UIOffer::Open(const std::string& message, int duration, std::function<void()> onAccepted) {
    callback = std::move(onAccepted);
    std::string text = message;
    const std::string token = "{duration}";
    std::string::size_type at = text.find(token);
    // Only the first token is replaced; a message without one is shown as it is.
    if (at != std::string::npos) text.replace(at, token.size(), FormatDuration(duration));
    if (textDuration) textDuration->text = text;
    if (panel) panel->SetActive(true);
}

void UIOffer::Close() {
    if (panel) panel->SetActive(false);
}

void UIOffer::ShowAd() {
    // The offer is kept, so stepping off the pad mid-video still grants it.
    std::function<void()> accepted = callback;
    // The callback runs only for a video watched to the end.
    engine::QuarnKit::ShowRewardedVideo([accepted](bool watched) {
        if (watched && accepted) accepted();
    });
    Close();
}

FORECOURT_TYPE(UIOffer, engine::Behaviour) {
    t.Field("panel", &UIOffer::panel);
    t.Field("textDuration", &UIOffer::textDuration);
    t.Method("Close", &UIOffer::Close);
    t.Method("ShowAd", &UIOffer::ShowAd);
}

}  // namespace game
