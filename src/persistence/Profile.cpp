#include "persistence/Profile.h"

#include <ctime>

#include "persistence/JsonRead.h"
#include "persistence/JsonText.h"
#include "platform/core/Debug.h"
#include "platform/reflect/JsonParse.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PlayerPrefs.h"

namespace game {

using engine::PlayerPrefs;

std::string Profile::GetProfileKey() { return std::string(ProfileKeyPrefix) + std::to_string(ProfileVersionId); }

int Profile::LevelCount() { return std::max(0, engine::SceneManager::sceneCountInBuildSettings() - 1); }

Profile& Profile::instance() {
    if (!current_) {
        if (PlayerPrefs::HasKey(GetProfileKey())) current_ = Load();
        if (!current_) {
            current_ = std::make_unique<Profile>();
            current_->CreateProfile();
        }
    }
    return *current_;
}

void Profile::CreateProfile() {
    levelCacheItems.clear();
    skins = {ESkinType::Default};
    for (int i = 0; i < LevelCount(); ++i) levelCacheItems.emplace_back();
    settings.useVibrations = false;
}

void Profile::EnsureLevelCaches() {
    while (static_cast<int>(levelCacheItems.size()) < LevelCount()) levelCacheItems.emplace_back();
}

LevelCache* Profile::levelCache() {
    if (cacheId < 0 || cacheId >= static_cast<int>(levelCacheItems.size())) return nullptr;
    return &levelCacheItems[static_cast<size_t>(cacheId)];
}

std::string Profile::GetJson() const {
    JsonText o;
    o.BeginObject();
    o.Key("level").Int(level);
    o.Key("cacheId").Int(cacheId);
    o.Key("dollars").Int(dollars);
    o.Key("activeSkin").Int(static_cast<int>(activeSkin));
    o.Key("settings").BeginObject()
        .Key("isMusicEnabled").Bool(settings.isMusicEnabled)
        .Key("useVibrations").Bool(settings.useVibrations)
        .EndObject();
    o.Key("skins").BeginArray();
    for (ESkinType s : skins) o.Int(static_cast<int>(s));
    o.EndArray();
    o.Key("levelCacheItems").BeginArray();
    for (const LevelCache& c : levelCacheItems) c.Write(o);
    o.EndArray();
    o.Key("canSaveToCache").Bool(canSaveToCache);
    o.Key("shouldFlushProfile").Bool(shouldFlushProfile);
    o.Key("moveLevelType").Int(static_cast<int>(moveLevelType));
    o.Key("hasFilledUpTank").Bool(hasFilledUpTank);
    o.Key("hasEquippedScooter").Bool(hasEquippedScooter);
    o.Key("hasActivatedQuests").Bool(hasActivatedQuests);
    o.Key("levelCache");
    if (cacheId >= 0 && cacheId < static_cast<int>(levelCacheItems.size())) levelCacheItems[static_cast<size_t>(cacheId)].Write(o);
    else o.Raw("null");
    o.EndObject();
    return o.str();
}

std::unique_ptr<Profile> Profile::Parse(const std::string& text, std::string& error) {
    engine::Json doc;
    if (std::string problem; !engine::ParseJson(text, doc, problem)) {
        error = "not JSON (" + problem + ")";
        return nullptr;
    }
    if (!doc.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    auto p = std::make_unique<Profile>();
    JsonRead r(doc, error, "profile");
    r.Get("level", p->level);
    r.Get("cacheId", p->cacheId);
    r.Get("dollars", p->dollars);
    r.GetEnum("activeSkin", p->activeSkin);
    if (const engine::Json* s = r.Member("settings")) {
        // A present settings object replaces the defaults whole.
        ProfileSettings fresh;
        if (s->is_object()) {
            JsonRead rs(*s, error, "profile.settings");
            rs.Get("isMusicEnabled", fresh.isMusicEnabled);
            rs.Get("useVibrations", fresh.useVibrations);
            if (!rs.ok()) return nullptr;
        } else if (!s->is_null()) {
            r.Fail("settings", "an object");
        }
        p->settings = fresh;
    }
    r.GetList("skins", p->skins, [&](const engine::Json& e, ESkinType& s) {
        if (!e.is_number_integer()) return error = "profile.skins: expected whole numbers", false;
        s = static_cast<ESkinType>(e.get<int>());
        return true;
    });
    r.GetList("levelCacheItems", p->levelCacheItems, [&](const engine::Json& e, LevelCache& c) {
        if (!e.is_object()) return error = "profile.levelCacheItems: expected objects", false;
        return c.Read(e, error);
    });
    r.Get("canSaveToCache", p->canSaveToCache);
    r.Get("shouldFlushProfile", p->shouldFlushProfile);
    r.GetEnum("moveLevelType", p->moveLevelType);
    r.Get("hasFilledUpTank", p->hasFilledUpTank);
    r.Get("hasEquippedScooter", p->hasEquippedScooter);
    r.Get("hasActivatedQuests", p->hasActivatedQuests);
    if (!r.ok()) return nullptr;
    return p;
}

std::unique_ptr<Profile> Profile::Load() {
    const std::string key = GetProfileKey();
    std::string text = PlayerPrefs::GetString(key);
    std::string error;
    std::unique_ptr<Profile> p = Parse(text, error);
    if (!p) {
        // Keep the unreadable text where nothing overwrites it, and start afresh.
        std::string backup = key + ".corrupt." + std::to_string(std::time(nullptr));
        PlayerPrefs::SetString(backup, text);
        engine::Debug::LogError("profile: the stored profile cannot be read (" + error + "); it is kept as '" + backup +
                                "' and a new profile is started");
        return nullptr;
    }
    p->EnsureLevelCaches();
    return p;
}

void Profile::Save() const { PlayerPrefs::SetString(GetProfileKey(), GetJson()); }

void Profile::Flush() {
    PlayerPrefs::DeleteKey(GetProfileKey());
    current_.reset();
}

void Profile::NotifyDollars() const {
    if (dollarsChanged) dollarsChanged();
}

void Profile::AddDollars(int amount) {
    const int credited = amount * (incomeFactor ? incomeFactor() : 1);
    dollars += credited;
    earnedThisRun += credited;
    NotifyDollars();
}

int Profile::RemoveDollars(int amount) {
    int removed = amount;
    if (dollars - amount <= 0) {
        removed = dollars;
        dollars = 0;
    } else {
        dollars -= amount;
    }
    NotifyDollars();
    return removed;
}

void Profile::ResetDollars() {
    dollars = 0;
    NotifyDollars();
}

void Profile::IncrementLevel() {
    if (level < LevelCount()) ++level;
    else level = 1;
}

}  // namespace game
