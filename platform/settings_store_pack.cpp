/*
 * Turns a key's values into one block of bytes and back. PackValues writes the magic, the count
 * and each value in the order the header gives. UnpackValues reads them in that same order with
 * Take and TakeSize, which cut bytes off the front of a shrinking view. A wrong type byte, a short
 * field or leftover bytes make the whole block count as no pack.
 */
#include "platform/settings_store_pack.h"

#include <cstdint>

namespace platform {
namespace {

constexpr std::string_view kMagic("OVLKEY1\n", 8);

// Writes the low byte first, so a size of 300 (0x12C) becomes the bytes 2C 01 00 00.
void PutSize(std::string& out, std::size_t size) {
    const auto n = static_cast<std::uint32_t>(size);
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((n >> shift) & 0xFF);
}

// Takes count bytes off the front of bytes; false when fewer are left.
bool Take(std::string_view& bytes, std::size_t count, std::string_view& taken) {
    if (bytes.size() < count) return false;
    taken = bytes.substr(0, count);
    bytes.remove_prefix(count);
    return true;
}

bool TakeSize(std::string_view& bytes, std::size_t& size) {
    std::string_view raw;
    if (!Take(bytes, 4, raw)) return false;
    std::uint32_t n = 0;
    // Starts at raw[3] and shifts each byte up, so raw[0] ends as the low byte: 2C 01 00 00 reads
    // back as 300.
    for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(raw[static_cast<std::size_t>(i)]);
    size = n;
    return true;
}

}  // namespace

std::string PackValues(const std::vector<StoredValue>& values) {
    std::string out(kMagic);
    PutSize(out, values.size());
    for (const StoredValue& value : values) {
        out += static_cast<char>(value.type == ValueType::Binary ? 0 : 1);
        PutSize(out, value.name.size());
        PutSize(out, value.bytes.size());
        out += value.name;
        out += value.bytes;
    }
    return out;
}

std::optional<std::vector<StoredValue>> UnpackValues(std::string_view bytes) {
    // A block too short to hold the 8 magic bytes, an empty one included, is rejected here.
    if (!bytes.starts_with(kMagic)) return std::nullopt;
    bytes.remove_prefix(kMagic.size());
    std::size_t count = 0;
    if (!TakeSize(bytes, count)) return std::nullopt;
    std::vector<StoredValue> values;
    for (std::size_t i = 0; i < count; ++i) {
        std::string_view type, name, value;
        std::size_t nameSize = 0, valueSize = 0;
        // The checks short-circuit, so type[0] is only read once Take has taken that byte. Any
        // type byte other than 0 or 1 rejects the pack.
        if (!Take(bytes, 1, type) || (type[0] != 0 && type[0] != 1) || !TakeSize(bytes, nameSize) ||
            !TakeSize(bytes, valueSize) || !Take(bytes, nameSize, name) || !Take(bytes, valueSize, value))
            return std::nullopt;
        values.push_back({std::string(name), type[0] == 0 ? ValueType::Binary : ValueType::String, std::string(value)});
    }
    // Bytes left after count values mean the block is no whole pack, even though every value
    // inside it was read.
    if (!bytes.empty()) return std::nullopt;
    return values;
}

}  // namespace platform
