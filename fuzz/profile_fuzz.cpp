// The stored profile: any text either reads or is refused with a reason, and a profile that
// reads writes itself back as text that reads again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "persistence/Profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto profile = game::Profile::Parse(text, error);
    if (!profile) {
        if (error.empty()) std::abort();
        return 0;
    }
    std::string again;
    if (!game::Profile::Parse(profile->GetJson(), again)) std::abort();
    return 0;
}
