#pragma once
#include <string>

namespace engine {

// The component reference of docs/content.md, generated from the type table so it always
// matches the binary: each component with its base, fields (type, unit, default, doc) and the
// methods level data may call, then the records those fields use.
class ComponentReference {
public:
    static inline const char* beginMarker = "<!-- component reference: generated, do not edit by hand -->";
    static inline const char* endMarker = "<!-- end of component reference -->";

    // Needs no World: it makes a scratch one when none exists.
    static std::string Markdown();
    // Replaces what lies between the markers of `doc` with `reference`.
    static bool Splice(const std::string& doc, const std::string& reference, std::string& out, std::string& error);
    // Regenerates the reference inside the document at `path`.
    static bool WriteDocs(const std::string& path, std::string& error);
};

}  // namespace engine
