#pragma once
// The one-file form of a settings key's values: all of them in one block of bytes, so that a key
// replaced whole is written, flushed and renamed as a single file, whatever its number of values.
//
// Layout: the 8 bytes "OVLKEY1\n" and the number of values, then per value one type byte (0
// binary, 1 string), the name's size and the value's size, the name, the value. Numbers are
// 32-bit little-endian. The count makes a pack cut short at a value's end no whole pack.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings_store.h"

namespace platform {

std::string PackValues(const std::vector<StoredValue>& values);
// The values of a pack; nothing when the bytes are not a whole pack.
std::optional<std::vector<StoredValue>> UnpackValues(std::string_view bytes);

}  // namespace platform
