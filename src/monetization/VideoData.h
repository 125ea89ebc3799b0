/*
 * Holds the titles that name ad places in calls to VexorManager, which hands them to the SDK
 * unchanged. A title must go to the call for its kind: interstitials to the OnShowAdPlaque family,
 * rewarded videos to OnShowAd. The compiler cannot check this, as all of them are plain strings.
 */
#pragma once

namespace game {

// Ad positions as the channel SDK knows them. "p_" positions are interstitials, "v_" ones
// rewarded videos.
struct VideoData {
    static constexpr const char* p_active_plaqueA = "active_plaqueA";
    // RewardWindow::Show passes this to OnShowAdPlaqueOppo, so from there it can appear in channel
    // oppo only.
    static constexpr const char* p_active_plaqueB = "active_plaqueB";
    static constexpr const char* p_game_win = "game_win";
    static constexpr const char* p_game_fail = "game_fail";
    static constexpr const char* p_level_win = "level_win";
    static constexpr const char* p_level_fail = "level_fail";
    static constexpr const char* p_level_up = "level_up";
    static constexpr const char* p_extra_win = "extra_win";
    static constexpr const char* p_extra_fail = "extra_fail";
    static constexpr const char* p_activity_win = "activity_win";
    static constexpr const char* p_pause = "pause";

    static constexpr const char* v_double_mfzs = "double_mfzs";
    static constexpr const char* v_upgrade_dj_mfzs = "upgrade_dj_mfzs";
    static constexpr const char* v_level_up_mfzs = "level_up_mfzs";
    static constexpr const char* v_add_energy_mfzs = "add_energy_mfzs";
    static constexpr const char* v_box_mfzs = "box_mfzs";
    static constexpr const char* v_buff_mfzs = "buff_mfzs";
    static constexpr const char* v_fast_mfzs = "fast_mfzs";
    static constexpr const char* v_home_mfzs = "home_mfzs";
    static constexpr const char* v_dj_mfzs = "dj_mfzs";
    static constexpr const char* v_skin_mfzs = "skin_mfzs";
    static constexpr const char* v_shop_mfzs = "shop_mfzs";
    static constexpr const char* v_pass_mfzs = "pass_mfzs";
    static constexpr const char* v_level_win_mfzs = "level_win_mfzs";

    // Persistent ads.
    static constexpr const char* banner = "banner";
    static constexpr const char* mini_video = "mini_video";
    // The strip is closed by the title it was opened with, so OnShowMSG and OnHideMSG must get the
    // same one.
    static constexpr const char* load_msg = "load_msg";
};

}  // namespace game
