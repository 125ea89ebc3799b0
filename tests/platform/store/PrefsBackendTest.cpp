/*
 * Runs one set of tests against both the in-memory and the SQLite preference store, so the two
 * cannot drift apart on what is tested. Each factory builds its store as an IPrefsBackend, the
 * typed fixture makes a new one for each test, and the test bodies use only that interface.
 * Together they pin down exact round trips, strict types, deletion, copying and the search for
 * equal values.
 */
#include "platform/store/MemoryPrefsBackend.h"
#include "platform/store/SqlitePrefsBackend.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// The same contract must hold for the in-memory store and the file one.
struct MemoryFactory {
    static std::unique_ptr<IPrefsBackend> Make(const test::TempDir&) { return std::make_unique<MemoryPrefsBackend>(); }
};

// Puts the file inside the test's own folder, so every test starts from an empty store.
struct SqliteFactory {
    static std::unique_ptr<IPrefsBackend> Make(const test::TempDir& tmp) {
        std::string error;
        auto backend = SqlitePrefsBackend::Open(tmp.Path("prefs.sqlite3"), error);
        EXPECT_TRUE(backend) << error;
        return backend;
    }
};

template <typename Factory>
class PrefsBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefs = Factory::Make(tmp);
        ASSERT_TRUE(prefs);
    }

    // Declared before prefs so it is destroyed after it: the store is gone before its folder is
    // removed.
    test::TempDir tmp;
    std::unique_ptr<IPrefsBackend> prefs;
};

using Factories = ::testing::Types<MemoryFactory, SqliteFactory>;
class FactoryNames {
public:
    // gtest calls this with each type and its index to name the suites; the index is not needed.
    template <typename T>
    static std::string GetName(int) {
        return std::is_same_v<T, MemoryFactory> ? "Memory" : "Sqlite";
    }
};
TYPED_TEST_SUITE(PrefsBackendTest, Factories, FactoryNames);

TYPED_TEST(PrefsBackendTest, ValuesRoundTripExactly) {
    // this-> is required because prefs belongs to a base class that depends on the template
    // parameter.
    IPrefsBackend& p = *this->prefs;
    const int ints[] = {0, -1, 42, INT_MIN, INT_MAX};
    const float floats[] = {0.0f, -0.0f, 0.1f, -3.5e30f, std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity()};
    // The length 10 is given because that text holds a zero byte; without it the string would stop
    // after "nul".
    const std::string strings[] = {"", "plain", "caf\xc3\xa9 \xe2\x9b\xbd", std::string("nul\0inside", 10),
                                   std::string(100000, 'x')};
    // Keys that would break SQL built by pasting strings together.
    const std::string key = "it's; DROP TABLE prefs; --";

    for (int v : ints) {
        ASSERT_TRUE(p.SetInt(key, v));
        EXPECT_EQ(p.GetInt(key), v);
    }
    for (float v : floats) {
        ASSERT_TRUE(p.SetFloat(key, v));
        auto got = p.GetFloat(key);
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, v);
        // -0.0f == 0.0f is true, so the sign is compared on its own.
        EXPECT_EQ(std::signbit(*got), std::signbit(v)) << v;
    }
    for (const std::string& v : strings) {
        ASSERT_TRUE(p.SetString(key, v));
        EXPECT_EQ(p.GetString(key), v);
    }
    // NaN is unequal to itself, so it cannot go through the loop above.
    ASSERT_TRUE(p.SetFloat(key, std::numeric_limits<float>::quiet_NaN()));
    auto nan = p.GetFloat(key);
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(*nan));
}

TYPED_TEST(PrefsBackendTest, MissingAndMismatchedTypesReadAsAbsent) {
    IPrefsBackend& p = *this->prefs;
    EXPECT_FALSE(p.HasKey("none"));
    EXPECT_FALSE(p.GetInt("none"));
    EXPECT_FALSE(p.GetFloat("none"));
    EXPECT_FALSE(p.GetString("none"));

    p.SetInt("i", 5);
    p.SetFloat("f", 1.0f);
    p.SetString("s", "5");
    // Nothing is converted between types: the integer 5 does not read as 5.0f, nor the text "5" as
    // 5.
    EXPECT_FALSE(p.GetFloat("i"));
    EXPECT_FALSE(p.GetString("i"));
    EXPECT_FALSE(p.GetInt("f"));
    EXPECT_FALSE(p.GetString("f"));
    EXPECT_FALSE(p.GetInt("s"));
    EXPECT_FALSE(p.GetFloat("s"));

    // A new type replaces the old value rather than sitting beside it.
    p.SetString("i", "now text");
    EXPECT_FALSE(p.GetInt("i"));
    EXPECT_EQ(p.GetString("i"), "now text");
}

// One kept string read into again and again must hold exactly what GetString answers, and
// keep its last text when the key is missing or not text: nothing of an earlier, longer
// value may show past a shorter one.
TYPED_TEST(PrefsBackendTest, ReadStringIntoAKeptStringAnswersAsGetString) {
    IPrefsBackend& p = *this->prefs;
    p.SetString("long", std::string(300, 'x') + "end");
    p.SetString("short", "ab");
    p.SetString("empty", "");
    p.SetInt("number", 7);
    std::string kept = "before";
    // The order puts "ab" after a 303-character text, then has "missing" keep "ab" and "number"
    // keep the long text, and ends with "empty" clearing it before "short" fills it again.
    for (const char* key : {"long", "short", "missing", "long", "number", "empty", "short"}) {
        const std::string was = kept;
        const std::optional<std::string> expected = p.GetString(key);
        EXPECT_EQ(p.ReadString(key, kept), expected.has_value()) << key;
        EXPECT_EQ(kept, expected ? *expected : was) << key;
    }
}

TYPED_TEST(PrefsBackendTest, DeleteKeyAndDeleteAll) {
    IPrefsBackend& p = *this->prefs;
    p.SetInt("a", 1);
    p.SetString("b", "two");
    p.SetFloat("c", 3.0f);

    EXPECT_TRUE(p.DeleteKey("a"));
    // Deleting a key that is not there still counts as success.
    EXPECT_TRUE(p.DeleteKey("never there"));
    EXPECT_FALSE(p.HasKey("a"));
    EXPECT_FALSE(p.GetInt("a"));
    EXPECT_TRUE(p.HasKey("b"));

    EXPECT_TRUE(p.DeleteAll());
    EXPECT_FALSE(p.HasKey("b"));
    EXPECT_FALSE(p.HasKey("c"));
    // Still usable afterwards.
    p.SetInt("a", 7);
    EXPECT_EQ(p.GetInt("a"), 7);
    EXPECT_TRUE(p.Save());
}

TYPED_TEST(PrefsBackendTest, CopiesKeepTheTypeAndSameValuesAreFoundByPrefix) {
    IPrefsBackend& p = *this->prefs;
    p.SetInt("i", 7);
    p.SetFloat("f", 7.0f);
    p.SetString("s", "7");
    EXPECT_EQ(p.ValueType("i"), "integer");
    EXPECT_EQ(p.ValueType("f"), "real");
    EXPECT_EQ(p.ValueType("s"), "text");
    EXPECT_EQ(p.ValueType("none"), "");

    for (const char* key : {"i", "f", "s"}) {
        const std::string copy = std::string("bak.") + key;
        ASSERT_TRUE(p.CopyKey(key, copy)) << key;
        EXPECT_EQ(p.ValueType(copy), p.ValueType(key));
        // On the last pass bak.i, bak.f and bak.s all hold a seven, yet only bak.s matches "s",
        // since the type is part of the comparison.
        EXPECT_EQ(p.FindSameValue(key, "bak."), copy) << "7, 7.0 and \"7\" are three different values";
    }
    EXPECT_FALSE(p.CopyKey("none", "bak.none"));
    EXPECT_FALSE(p.HasKey("bak.none"));

    // A second "7" outside the prefix, used by the last check: with bak.s deleted, other.s still
    // equals s but must not be found.
    p.SetString("other.s", "7");
    p.SetString("bak.t", "8");
    EXPECT_EQ(p.FindSameValue("bak.t", "bak."), "") << "the key itself does not count";
    EXPECT_EQ(p.FindSameValue("t", "bak."), "");
    p.DeleteKey("bak.s");
    EXPECT_EQ(p.FindSameValue("s", "bak."), "") << "only keys under the prefix count";
}

} // namespace
} // namespace engine
