// Feeds arbitrary text to the key-value store's file reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "kit/storage/KeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kit::KeyValueStore store("fuzz");
    if (!store.readText(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
    // What was read writes out as a text that reads back to the same store.
    const std::string written = store.toText();
    kit::KeyValueStore again("fuzz");
    if (!again.readText(written) || again.toText() != written) __builtin_trap();
    return 0;
}
