// A remote configuration file: merged whole or refused whole with one line.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/sdk/SdkConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::SdkConfig config;
    config.remoteConfig["kept"] = "1";
    std::string error;
    bool ok = config.ApplyRemoteConfig(std::string(reinterpret_cast<const char*>(data), size), "rc.json", error);
    if (!ok && (error.empty() || error.find('\n') != std::string::npos || config.remoteConfig.size() != 1)) std::abort();
    return 0;
}
