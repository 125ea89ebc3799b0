/*
 * Turns the type table into Markdown and puts it between two marker lines of a document. Markdown
 * walks the components first, printing each and collecting the record types its fields name, then
 * follows records inside records before printing those. WriteDocs reads the document, lets Splice
 * swap the generated part and writes the result back.
 */
#include "platform/content/ComponentReference.h"

#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "platform/content/JsonFloats.h"
#include "platform/content/SceneDump.h"
#include "platform/core/World.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {

namespace {

// A bare pipe would end the table cell and a newline would end the row, so one is escaped and the
// other becomes a space.
std::string Cell(std::string s) {
    std::string out;
    for (char c : s) {
        if (c == '|') out += "\\|";
        else if (c == '\n') out += ' ';
        else out += c;
    }
    return out;
}

const char* ArgName(MethodArg a) {
    switch (a) {
        // Empty, so a method without an argument prints as a name with bare parentheses.
        case MethodArg::None: return "";
        case MethodArg::Bool: return "bool";
        case MethodArg::Int: return "int";
        case MethodArg::Float: return "float";
        case MethodArg::String: return "string";
        case MethodArg::Object: return "object path";
    }
    return "";
}

std::string BaseName(const TypeInfo& t) {
    // A reflected base gives its own name; the typeid checks serve types whose base has no entry
    // in the table.
    if (t.base) return t.base->name;
    if (t.baseType == typeid(Behaviour)) return "Behaviour (enabled switch, lifecycle hooks)";
    if (t.baseType == typeid(Component)) return "Component";
    return "(not reflected)";
}

// The record type a field holds ("list of Price" -> Price), if it is one.
const TypeInfo* RecordOf(const FieldInfo& f) {
    std::string name = f.typeName;
    // The prefix is stripped repeatedly, so "list of list of Price" also leads to Price. Plain
    // types are not in the table, and component types are turned away because they have their own
    // section.
    const std::string list = "list of ";
    while (name.rfind(list, 0) == 0) name = name.substr(list.size());
    const TypeInfo* t = TypeRegistry::Find(name);
    return t && !t->isComponent ? t : nullptr;
}

// Defaults are shown for types that can be made; abstract ones and records have none.
void FieldTable(std::ostringstream& md, const TypeInfo& t, const Json* defaults) {
    if (t.fields.empty()) return;
    // The choice of header fixes the column count, five with defaults and four without, and each
    // row below must match it.
    md << (defaults ? "\n| field | type | unit | default | description |\n|---|---|---|---|---|\n"
                    : "\n| field | type | unit | description |\n|---|---|---|---|\n");
    for (const FieldInfo& f : t.fields) {
        md << "| " << f.name << " | " << Cell(f.typeName) << " | " << Cell(f.unit) << " | ";
        if (defaults) {
            // Appended rather than "`" + temporary, which trips a false -Wrestrict in g++ 12.
            std::string value;
            // A field without a recorded default keeps an empty cell, so the columns stay aligned.
            if (defaults->contains(f.name)) value.append("`").append((*defaults)[f.name].dump()).append("`");
            md << Cell(value) << " | ";
        }
        md << Cell(f.doc) << " |\n";
    }
}

// Field values of a freshly made component, built on an inert object so no hook runs.
std::optional<Json> Defaults(const TypeInfo& t) {
    if (!t.create) return std::nullopt;
    World& w = World::current();
    Scene scratch;
    GameObject* go = w.CreateGameObject("(defaults)", &scratch, true);
    Component* c = go->AddComponent(t);
    WriteContext ctx;
    ctx.describe = &SceneDump::Describe;
    Json out = Json::object();
    // Field writers take an untyped pointer, so the component goes through the type's own cast
    // first.
    void* self = t.cast(c);
    for (const FieldInfo& f : t.fields) out[f.name] = f.write(self, ctx);
    // Freed before returning, because the object was created in a Scene that is local to this
    // function.
    w.FreeImmediately(go);
    ShortenFloats(out);
    return out;
}

}  // namespace

std::string ComponentReference::Markdown() {
    // Defaults creates objects in the current World, so a scratch one must last until the tables
    // are done.
    std::optional<World> scratch;
    if (!World::instance()) scratch.emplace();

    std::ostringstream md;
    // A set lists each record once, in name order, however many fields use it.
    std::set<std::string> recordNames;
    md << "## Components\n";
    for (const TypeInfo* t : TypeRegistry::Components()) {
        md << "\n### " << t->name << "\n\n";
        md << "Base: " << BaseName(*t) << ".";
        if (!t->create) md << " Not created from level data itself: use a type built on it.";
        md << "\n";
        std::optional<Json> defaults = Defaults(*t);
        FieldTable(md, *t, defaults ? &*defaults : nullptr);
        for (const FieldInfo& f : t->fields)
            if (const TypeInfo* r = RecordOf(f)) recordNames.insert(r->name);
        if (!t->methods.empty()) {
            md << "\nMethods level data may call:";
            for (size_t i = 0; i < t->methods.size(); ++i)
                md << (i ? ", " : " ") << "`" << t->methods[i].name << "(" << ArgName(t->methods[i].arg) << ")`";
            md << "\n";
        }
    }
    // Records can hold records: keep adding until the set stops growing.
    for (size_t seen = 0; seen != recordNames.size();) {
        seen = recordNames.size();
        // Each pass walks a copy, so names added now are visited on the next pass. If A holds B
        // and B holds C, the set grows from 1 to 2 to 3, and a third pass adds nothing and ends
        // the loop. Records that refer to each other end it the same way.
        for (const std::string& n : std::set<std::string>(recordNames))
            for (const FieldInfo& f : TypeRegistry::Find(n)->fields)
                if (const TypeInfo* r = RecordOf(f)) recordNames.insert(r->name);
    }
    if (!recordNames.empty()) {
        md << "\n## Records\n\nPlain values held in fields, written as objects of their fields.\n";
        for (const std::string& n : recordNames) {
            md << "\n### " << n << "\n";
            FieldTable(md, *TypeRegistry::Find(n), nullptr);
        }
    }
    return md.str();
}

bool ComponentReference::Splice(const std::string& doc, const std::string& reference, std::string& out, std::string& error) {
    size_t begin = doc.find(beginMarker);
    size_t end = doc.find(endMarker);
    if (begin == std::string::npos || end == std::string::npos || end < begin) {
        error = std::string("the document has no marker lines '") + beginMarker + "' ... '" + endMarker + "'";
        return false;
    }
    size_t from = doc.find('\n', begin);
    // The line break after the begin marker must come before the end marker, or there is no line
    // between them to replace.
    if (from == std::string::npos || from > end) {
        error = "the begin marker must be a line of its own";
        return false;
    }
    // Both markers are kept, so the document can be regenerated again, and the same reference
    // gives the same text.
    out = doc.substr(0, from + 1) + "\n" + reference + "\n" + doc.substr(end);
    return true;
}

bool ComponentReference::WriteDocs(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string out;
    // The new text is complete before the file is reopened, since truncating empties it. A
    // document without markers, or an empty one, fails here and is left untouched.
    if (!Splice(ss.str(), Markdown(), out, error)) {
        error = path + ": " + error;
        return false;
    }
    in.close();
    std::ofstream o(path, std::ios::binary | std::ios::trunc);
    o << out;
    if (!o) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine
