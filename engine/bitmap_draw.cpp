#include "engine/bitmap_draw.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// Where one axis of the rectangle lands in the target: the target coordinates first..last-1
// that it covers, and for each of them the source coordinate it takes, scaled by `scale` (the
// byte offset of a pixel in a row, or 1 for a row number). A span from `from` to `to`
// (exclusive) runs backwards when to < from; it always covers a run of consecutive target
// coordinates, cut to 0..destSize-1.
struct AxisMap {
    int first = 0, last = 0;
    std::vector<int> source;  // indexed by target coordinate - first
};

AxisMap MapAxis(int destSize, int from, int to, int srcSize, int scale) {
    AxisMap map;
    const int extent = std::abs(to - from);
    if (extent == 0 || srcSize == 0)
        return map;
    const bool mirrored = to < from;
    const int low = mirrored ? from - extent + 1 : from;
    map.first = std::max(low, 0);
    map.last = std::min(low + extent, std::max(destSize, 0));
    if (map.last <= map.first)
        return map;
    map.source.resize(static_cast<std::size_t>(map.last - map.first));
    for (int d = map.first; d < map.last; ++d) {
        const int i = mirrored ? from - d : d - from;
        // Sample at the centre of the destination pixel.
        const auto s = static_cast<int>((static_cast<std::int64_t>(2 * i + 1) * srcSize) /
                                        (2 * static_cast<std::int64_t>(extent)));
        map.source[static_cast<std::size_t>(d - map.first)] = s * scale;
    }
    return map;
}

// One target row from one source row: `offsets` holds the byte offset in the source row of
// each pixel, starting at the target row's first covered pixel.
void DrawRow(const std::uint8_t* s, int srcBytes, std::uint8_t* d, int destBytes, const std::vector<int>& offsets) {
    if (srcBytes == 3 && destBytes == 3) {
        for (const int o : offsets) {
            d[0] = s[o];
            d[1] = s[o + 1];
            d[2] = s[o + 2];
            d += 3;
        }
    } else if (srcBytes == 1 && destBytes == 1) {
        for (const int o : offsets) *d++ = s[o];
    } else if (destBytes == 3) {
        for (const int o : offsets) {
            d[0] = d[1] = d[2] = s[o];
            d += 3;
        }
    } else {
        for (const int o : offsets)
            *d++ = static_cast<std::uint8_t>((s[o + 2] * 299 + s[o + 1] * 587 + s[o] * 114) / 1000);
    }
}

}  // namespace

void StretchDraw(Bitmap& dest, const Rect& rect, const Bitmap& src) {
    if (dest.empty() || src.empty())
        return;
    const int sb = src.bytesPerPixel();
    const int db = dest.bytesPerPixel();
    const AxisMap xs = MapAxis(dest.width(), rect.left, rect.right, src.width(), sb);
    const AxisMap ys = MapAxis(dest.height(), rect.top, rect.bottom, src.height(), 1);
    if (xs.source.empty() || ys.source.empty())
        return;
    const std::size_t runBytes = xs.source.size() * static_cast<std::size_t>(db);
    const std::size_t runStart = static_cast<std::size_t>(xs.first) * static_cast<std::size_t>(db);
    // A target row that takes the same source row as the one above it is a copy of that row;
    // not when the two bitmaps are one, where the row above may have changed the source.
    const bool copyRepeats = &dest != &src;
    for (int y = ys.first; y < ys.last; ++y) {
        const int sy = ys.source[static_cast<std::size_t>(y - ys.first)];
        std::uint8_t* drow = dest.row(y) + runStart;
        if (copyRepeats && y > ys.first && sy == ys.source[static_cast<std::size_t>(y - 1 - ys.first)])
            std::memcpy(drow, dest.row(y - 1) + runStart, runBytes);
        else
            DrawRow(src.row(sy), sb, drow, db, xs.source);
    }
}

void StretchDraw(Bitmap& dest, const Bitmap& src) {
    StretchDraw(dest, Rect{0, 0, dest.width(), dest.height()}, src);
}

}  // namespace engine
