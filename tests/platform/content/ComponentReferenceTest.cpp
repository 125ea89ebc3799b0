/*
 * Registers two small types, generates the component reference as Markdown, and looks for the
 * expected table rows in it. Section cuts one type's part out of the text, so that a row found
 * there belongs to that type. The second test covers Splice, which puts generated text between two
 * markers of an existing document.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/content/ComponentReference.h"
#include "platform/core/World.h"
#include "platform/reflect/TypeRegistry.h"

using namespace engine;

namespace {

struct Nozzle {
    float flow = 2.5f;
};

struct Dispenser : Behaviour {
    float fillDuration = 3.0f;
    std::vector<Nozzle> nozzles;
    // Not registered below, so reflection knows nothing of it and it is absent from the expected
    // method list.
    bool IsLocked() const { return locked; }
    void Lock(bool on) { locked = on; }
    void Refill() {}
    bool locked = true;
};

FORECOURT_TYPE(Nozzle, Nozzle) { t.Field("flow", &Nozzle::flow).Unit("l/s"); }

FORECOURT_TYPE(Dispenser, Behaviour) {
    // The bar in the doc text is there on purpose: unescaped it would split the table cell, so the
    // test expects it with a backslash.
    t.Field("fillDuration", &Dispenser::fillDuration).Unit("s").Doc("time to fill | one tank");
    t.Field("nozzles", &Dispenser::nozzles);
    t.Field("locked", &Dispenser::locked);
    t.Method("Lock", &Dispenser::Lock);
    t.Method("Refill", &Dispenser::Refill);
}

// Returns the text from a heading up to the next one of the same level, or an empty string if
// there is none. The newline in the search keeps a name from matching a longer one that starts
// with it. A "## " heading does not end a section, so the last one before it runs on into the next
// chapter.
std::string Section(const std::string& md, const std::string& heading) {
    size_t at = md.find("### " + heading + "\n");
    if (at == std::string::npos) return {};
    size_t end = md.find("\n### ", at + 1);
    return md.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

TEST(ComponentReferenceTest, ListsFieldsWithDefaultsMethodsAndRecords) {
    std::string md = ComponentReference::Markdown();  // makes its own World
    std::string d = Section(md, "Dispenser");
    ASSERT_FALSE(d.empty()) << md;
    EXPECT_NE(d.find("Base: Behaviour"), std::string::npos) << d;
    EXPECT_NE(d.find("| fillDuration | float | s | `3.0` | time to fill \\| one tank |"), std::string::npos) << d;
    EXPECT_NE(d.find("| nozzles | list of Nozzle |  | `[]` |  |"), std::string::npos) << d;
    EXPECT_NE(d.find("| locked | bool |  | `true` |  |"), std::string::npos) << d;
    EXPECT_NE(d.find("`Lock(bool)`, `Refill()`"), std::string::npos) << d;
    // Abstract bases have no instance to take defaults from.
    EXPECT_NE(Section(md, "Collider").find("| field | type | unit | description |"), std::string::npos);
    // Cut down to the records first, so that the Nozzle section is looked up among them and not
    // among the components.
    std::string records = md.substr(md.find("## Records"));
    EXPECT_NE(Section(records, "Nozzle").find("| flow | float | l/s |  |"), std::string::npos) << records;

    World world;  // the same text with a World already running
    EXPECT_EQ(ComponentReference::Markdown(), md);
    // Generating the text must leave no objects behind in a World that belongs to someone else.
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST(ComponentReferenceTest, SpliceReplacesOnlyBetweenTheMarkers) {
    std::string doc = std::string("# Title\nintro\n") + ComponentReference::beginMarker + "\nold stuff\n" +
                      ComponentReference::endMarker + "\ntail\n";
    std::string out, error;
    ASSERT_TRUE(ComponentReference::Splice(doc, "NEW\n", out, error)) << error;
    EXPECT_EQ(out, std::string("# Title\nintro\n") + ComponentReference::beginMarker + "\n\nNEW\n\n" +
                       ComponentReference::endMarker + "\ntail\n");
    std::string again;
    ASSERT_TRUE(ComponentReference::Splice(out, "NEW\n", again, error));
    // Splicing the same text into its own result changes nothing, so repeated runs do not pile up
    // blank lines.
    EXPECT_EQ(again, out);

    EXPECT_FALSE(ComponentReference::Splice("# no markers\n", "NEW\n", out, error));
    EXPECT_NE(error.find("marker"), std::string::npos);
}

}  // namespace
