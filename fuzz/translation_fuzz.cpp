// A translation table: read whole or refused whole with one line; whatever it holds, looking
// texts up in it never fails.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ui/TranslationTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::TranslationTable table;
    std::string problem;
    if (!engine::TranslationTable::Parse(text, "lang/en.json", table, problem)) {
        if (problem.empty() || problem.find('\n') != std::string::npos || !table.empty()) std::abort();
        return 0;
    }
    // The input itself, and it cut at every few bytes, as texts with numbers, tags and dots.
    for (size_t cut = 0; cut <= text.size() && cut < 4096; cut += 7) (void)table.Find(text.substr(0, cut) + " · 12/3");
    (void)table.Find(text);
    return 0;
}
