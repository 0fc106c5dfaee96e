#pragma once
// The loop of the YCbCr conversion, included by each file that builds it for another processor.
// Internal to each of them, so that no build of it replaces another at link time. Written
// without tables, in 32-bit arithmetic, so that a compiler can turn it into vector code.

#include <cstdint>

namespace engine {
namespace {

inline std::uint8_t ClampToByte(int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// jdcolor.c's constants: FIX(1.40200), FIX(1.77200), FIX(0.71414), FIX(0.34414) at 16 bits.
inline void ConvertYCbCrRowLoop(std::uint8_t* pixels, std::uint8_t* grey, int width) {
    constexpr int kHalf = 1 << 15;
    for (int x = 0; x < width; ++x) {
        std::uint8_t* p = pixels + 3 * x;
        const int y = p[0], cb = p[1] - 128, cr = p[2] - 128;
        grey[x] = p[0];
        p[0] = ClampToByte(y + ((116130 * cb + kHalf) >> 16));
        p[1] = ClampToByte(y + ((-22554 * cb - 46802 * cr + kHalf) >> 16));
        p[2] = ClampToByte(y + ((91881 * cr + kHalf) >> 16));
    }
}

// The same conversion from three planes of one row (the chroma ones at the row's full width)
// into B, G, R triples.
inline void ConvertYCbCrPlanesLoop(const std::uint8_t* ys, const std::uint8_t* cbs, const std::uint8_t* crs,
                                   std::uint8_t* pixels, int width) {
    constexpr int kHalf = 1 << 15;
    for (int x = 0; x < width; ++x) {
        std::uint8_t* p = pixels + 3 * x;
        const int y = ys[x], cb = cbs[x] - 128, cr = crs[x] - 128;
        p[0] = ClampToByte(y + ((116130 * cb + kHalf) >> 16));
        p[1] = ClampToByte(y + ((-22554 * cb - 46802 * cr + kHalf) >> 16));
        p[2] = ClampToByte(y + ((91881 * cr + kHalf) >> 16));
    }
}

}  // namespace
}  // namespace engine
