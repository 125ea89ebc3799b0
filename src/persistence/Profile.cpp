/*
 * Owns the single profile: loads or creates it on first use, changes the dollar balance, and
 * stores everything as one JSON text in PlayerPrefs under a versioned key. MakeInstance tries
 * Load, which hands the text to Parse and adds missing level caches; if that gives nothing,
 * CreateProfile fills a new one. A stored value that cannot be read is copied aside first, and if
 * even that fails, keepStoredText_ blocks Save until Flush deletes the stored profile.
 */
#include "persistence/Profile.h"

#include <climits>
#include <ctime>

#include "persistence/JsonRead.h"
#include "persistence/JsonText.h"
#include "platform/core/Debug.h"
#include "platform/reflect/JsonParse.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PlayerPrefs.h"

namespace game {

using engine::PlayerPrefs;

// The version is part of the key, so a new ProfileVersionId starts from a different slot and
// leaves the older text where it is.
std::string Profile::GetProfileKey() { return std::string(ProfileKeyPrefix) + std::to_string(ProfileVersionId); }

// One scene of the build settings is not counted as a level; the max keeps an empty scene list
// from giving -1.
int Profile::LevelCount() { return std::max(0, engine::SceneManager::sceneCountInBuildSettings() - 1); }

Profile& Profile::MakeInstance() {
    if (!current_) {
        // The key is tested first because Load treats a value it cannot fetch as unreadable and
        // logs an error, which a first launch should not cause.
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

// Only adds: with 3 stored caches and 5 levels two default ones are appended, while surplus caches
// from a longer list stay.
void Profile::EnsureLevelCaches() {
    while (static_cast<int>(levelCacheItems.size()) < LevelCount()) levelCacheItems.emplace_back();
}

std::string Profile::GetJson() const {
    JsonText o;
    Write(o);
    return o.str();
}

void Profile::Write(JsonText& o) const {
    o.BeginObject();
    o.Key("level").Int(level);
    o.Key("cacheId").Int(cacheId);
    o.Key("dollars").Int(dollars);
    o.Key("activeSkin").Int(static_cast<int>(activeSkin));
    o.Key("settings").BeginObject()
        .Key("isMusicEnabled").Bool(settings.isMusicEnabled)
        .Key("useVibrations").Bool(settings.useVibrations)
        .EndObject();
    // null stands for a profile without a skin list, which Parse keeps apart from an empty list.
    o.Key("skins");
    if (skins) {
        o.BeginArray();
        for (ESkinType s : *skins) o.Int(static_cast<int>(s));
        o.EndArray();
    } else {
        o.Raw("null");
    }
    o.Key("levelCacheItems").BeginArray();
    for (const LevelCache& c : levelCacheItems) c.Write(o);
    o.EndArray();
    o.Key("canSaveToCache").Bool(canSaveToCache);
    o.Key("shouldFlushProfile").Bool(shouldFlushProfile);
    o.Key("moveLevelType").Int(static_cast<int>(moveLevelType));
    o.Key("hasFilledUpTank").Bool(hasFilledUpTank);
    o.Key("hasEquippedScooter").Bool(hasEquippedScooter);
    o.Key("hasActivatedQuests").Bool(hasActivatedQuests);
    // A second copy of the current level's data, or null when cacheId is out of range. Parse takes
    // level data from levelCacheItems alone, so this copy has no effect on loading.
    o.Key("levelCache");
    if (cacheId >= 0 && cacheId < static_cast<int>(levelCacheItems.size())) levelCacheItems[static_cast<size_t>(cacheId)].Write(o);
    else o.Raw("null");
    o.EndObject();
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
    // Starting from a default profile lets members absent from the text keep their defaults. It is
    // returned only after the last ok() check, so a caller does not get a half-read profile.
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
    if (const engine::Json* m = r.Member("skins"); m && !m->is_null()) {
        std::vector<ESkinType> list;
        r.GetList("skins", list, [&](const engine::Json& e, ESkinType& s) {
            int i = 0;
            if (!ReadInt(e, i)) return error = "profile.skins: expected whole numbers", false;
            s = static_cast<ESkinType>(i);
            return true;
        });
        p->skins = std::move(list);
    }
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

namespace {

const char* WithArticle(const std::string& type) {
    if (type == "integer") return "an integer";
    if (type == "real") return "a real number";
    if (type == "blob") return "a blob that is not UTF-8 text";
    if (type == "null") return "null";
    return "not text";
}

// Keeps the unreadable value where nothing overwrites it, exactly as it was stored. A value
// already kept under the same prefix is not copied again, so a launch that keeps being cut
// short after this point does not fill the store with copies. Returns the key it is under.
std::string KeepAside(const std::string& key) {
    const std::string prefix = key + ".corrupt.";
    if (std::string existing = PlayerPrefs::FindSameValue(key, prefix); !existing.empty()) return existing;
    const std::string stamp = prefix + std::to_string(std::time(nullptr));
    std::string backup = stamp;
    // The stamp counts whole seconds, so a second copy made within the same second gets .2 at the
    // end and the next one .3.
    for (int n = 2; PlayerPrefs::HasKey(backup); ++n) backup = stamp + "." + std::to_string(n);
    return PlayerPrefs::CopyKey(key, backup) ? backup : std::string();
}

}  // namespace

std::unique_ptr<Profile> Profile::Load() {
    const std::string key = GetProfileKey();
    std::string error;
    std::unique_ptr<Profile> p;
    if (std::optional<std::string> text = PlayerPrefs::FindString(key)) p = Parse(*text, error);
    else error = std::string("the stored value is ") + WithArticle(PlayerPrefs::ValueType(key));
    if (!p) {
        const std::string backup = KeepAside(key);
        // Without a copy the next save would overwrite the only one.
        keepStoredText_ = backup.empty();
        engine::Debug::LogError("profile: the stored profile cannot be read (" + error + "); " +
                                (backup.empty() ? std::string("it could not be copied aside")
                                                : "it is kept as '" + backup + "'") +
                                " and a new profile is started");
        return nullptr;
    }
    p->EnsureLevelCaches();
    return p;
}

bool Profile::Save() const {
    if (keepStoredText_) {
        engine::Debug::LogError("profile: not saved, so as not to overwrite the unreadable stored profile");
        lastSaveFailed_ = true;
    } else {
        // Autosaves write into the text of the last one, which has the room already.
        static JsonText text;
        // The buffer is shared between calls, so it must be emptied first and two saves must not
        // overlap.
        text.Clear();
        Write(text);
        lastSaveFailed_ = !PlayerPrefs::SetString(GetProfileKey(), text.str());
    }
    return !lastSaveFailed_;
}

void Profile::Flush() {
    // Copies kept aside have other keys and stay. With the key gone Save may write again, and the
    // next MakeInstance builds a new profile. The reset below destroys the current object, so
    // references to it end there.
    PlayerPrefs::DeleteKey(GetProfileKey());
    keepStoredText_ = false;
    lastSaveFailed_ = false;
    current_.reset();
}

// Called after the balance is set, so a listener reads the new value; without a listener it does
// nothing.
void Profile::NotifyDollars() const {
    if (dollarsChanged) dollarsChanged();
}

namespace {
// The balance stops at the ends of an int instead of wrapping: a wrapped balance would be
// saved, and the player's money gone.
int Saturate(long long v) {
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}
}  // namespace

void Profile::AddDollars(int amount, EIncomeSource source) {
    const long long credited = static_cast<long long>(amount) * (incomeFactor ? incomeFactor() : 1);
    // The sum is formed in long long and only then cut to an int: 2147483600 plus 100 becomes
    // 2147483647. earnedThisRun and earnedBySource still grow by the full 100.
    dollars = Saturate(dollars + credited);
    earnedThisRun += credited;
    earnedBySource[static_cast<size_t>(source)] += credited;
    NotifyDollars();
}

int Profile::RemoveDollars(int amount) {
    int removed = amount;
    // A balance of 30 asked for 50 gives up 30 and ends at 0, and the caller learns the 30 from
    // the result. The subtraction is widened so that it cannot overflow.
    if (static_cast<long long>(dollars) - amount <= 0) {
        removed = dollars;
        dollars = 0;
    } else {
        dollars = Saturate(static_cast<long long>(dollars) - amount);
    }
    NotifyDollars();
    return removed;
}

void Profile::ResetDollars() {
    dollars = 0;
    NotifyDollars();
}

float Profile::TotalTimePlayed() const {
    float sum = 0.0f;
    for (const LevelCache& c : levelCacheItems) sum += c.timePlayed;
    return sum;
}

void Profile::IncrementLevel() {
    // Levels run from 1 to LevelCount(): with 5 levels, 4 becomes 5 and 5 becomes 1.
    if (level < LevelCount()) ++level;
    else level = 1;
}

}  // namespace game
