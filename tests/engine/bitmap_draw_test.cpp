#include "engine/bitmap_draw.h"

#include "engine/fast_bitmap.h"
#include "tests/engine/jpeg_test_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using engine::Bitmap;
using engine::Rect;
using engine::StretchDraw;

// Pixel (x, y) of the source is grey 10 * (y * w + x) + 5.
Bitmap Numbered(int w, int h) {
    return testpictures::MakeGrey(w, h, [w](int x, int y) { return static_cast<std::uint8_t>(10 * (y * w + x) + 5); });
}

TEST(BitmapDraw, StretchingDoublesEachPixel) {
    const Bitmap src = Numbered(2, 2);
    Bitmap dest(4, 4, 8);
    StretchDraw(dest, src);
    const std::uint8_t expected[4][4] = {{5, 5, 15, 15}, {5, 5, 15, 15}, {25, 25, 35, 35}, {25, 25, 35, 35}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(dest.row(y)[x], expected[y][x]) << x << "," << y;
}

TEST(BitmapDraw, AReversedRectangleMirrorsBothAxes) {
    const Bitmap src = Numbered(3, 2);
    Bitmap dest(3, 2, 8);
    StretchDraw(dest, Rect{2, 1, -1, -1}, src);
    EXPECT_EQ(dest.row(1)[2], 5);   // top-left ends bottom-right
    EXPECT_EQ(dest.row(0)[0], 55);  // bottom-right ends top-left
    EXPECT_EQ(dest.row(0)[1], 45);
}

TEST(BitmapDraw, DrawsOnlyInsideTheRectangleAndTheTarget) {
    const Bitmap src = Numbered(1, 1);
    Bitmap dest(4, 4, 24);
    StretchDraw(dest, Rect{2, 2, 8, 8}, src);  // reaches past the target: clipped
    engine::tfastbm fast;
    fast.Attach(&dest);
    EXPECT_EQ(fast.GetPixel(1, 1), engine::RGB(0, 0, 0));
    EXPECT_EQ(fast.GetPixel(3, 3), engine::RGB(5, 5, 5)) << "grey draws as grey into 24 bits";
}

// Every pixel of the target drawn one at a time: the source pixel under the centre of each
// target pixel of the rectangle, converted between depths; the rest of the target untouched.
Bitmap DrawnPixelByPixel(Bitmap dest, const Rect& rect, const Bitmap& src) {
    const auto sourceOf = [](int d, int from, int to, int srcSize) {
        const int extent = std::abs(to - from);
        const int i = to < from ? from - d : d - from;
        if (i < 0 || i >= extent) return -1;
        return static_cast<int>((2LL * i + 1) * srcSize / (2LL * extent));
    };
    for (int y = 0; y < dest.height(); ++y) {
        const int sy = sourceOf(y, rect.top, rect.bottom, src.height());
        for (int x = 0; x < dest.width() && sy >= 0; ++x) {
            const int sx = sourceOf(x, rect.left, rect.right, src.width());
            if (sx < 0) continue;
            const std::uint8_t* s = src.row(sy) + sx * src.bytesPerPixel();
            std::uint8_t* d = dest.row(y) + x * dest.bytesPerPixel();
            if (src.bitsPerPixel() == 24 && dest.bitsPerPixel() == 8)
                d[0] = static_cast<std::uint8_t>((s[2] * 299 + s[1] * 587 + s[0] * 114) / 1000);
            else
                for (int c = 0; c < dest.bytesPerPixel(); ++c) d[c] = s[src.bitsPerPixel() == 24 ? c : 0];
        }
    }
    return dest;
}

Bitmap Patterned(int w, int h, int bits, int seed) {
    if (bits == 8)
        return testpictures::MakeGrey(w, h, [=](int x, int y) { return static_cast<std::uint8_t>(x * 7 + y * 13 + seed); });
    return testpictures::MakeBitmap(w, h, [=](int x, int y) {
        return static_cast<std::uint32_t>(((x * 5 + seed) & 0xFF) | ((y * 11 & 0xFF) << 8) | (((x ^ y) * 3 & 0xFF) << 16));
    });
}

// Shrinking and enlarging, mirrored, cut by the target's edges, between every pair of depths:
// each target the same, byte for byte, as drawn pixel by pixel.
TEST(BitmapDraw, EveryShapeOfRectangleDrawsAsPixelByPixel) {
    struct Case {
        int srcW, srcH, destW, destH;
        Rect rect;
    };
    const Case cases[] = {
        {160, 120, 96, 72, {0, 0, 96, 72}},       // a thumbnail from a quarter-size decode
        {80, 60, 96, 72, {0, 0, 96, 72}},         // enlarged: rows repeat
        {7, 5, 31, 23, {0, 0, 31, 23}},           // uneven enlargement
        {31, 23, 7, 5, {0, 0, 7, 5}},             // uneven shrinking
        {9, 6, 9, 6, {8, 5, -1, -1}},             // half turn
        {5, 4, 12, 10, {11, 0, -1, 10}},          // mirrored across only
        {5, 4, 12, 10, {0, 9, 12, -1}},           // mirrored up and down only
        {6, 6, 10, 10, {-4, -3, 8, 15}},          // hangs over the top left and the bottom
        {6, 6, 10, 10, {14, 12, 3, 2}},           // mirrored and hanging over the bottom right
        {6, 6, 10, 10, {12, 2, 20, 8}},           // wholly outside
        {6, 6, 10, 10, {3, 3, 3, 8}},             // no width
    };
    for (const Case& c : cases) {
        for (const int srcBits : {8, 24}) {
            for (const int destBits : {8, 24}) {
                const Bitmap src = Patterned(c.srcW, c.srcH, srcBits, 1);
                const Bitmap before = Patterned(c.destW, c.destH, destBits, 99);
                Bitmap drawn = before;
                StretchDraw(drawn, c.rect, src);
                const Bitmap expected = DrawnPixelByPixel(before, c.rect, src);
                ASSERT_EQ(drawn.size(), expected.size());
                EXPECT_TRUE(std::equal(drawn.data(), drawn.data() + drawn.size(), expected.data()))
                    << c.srcW << "x" << c.srcH << " " << srcBits << " bits into " << c.destW << "x" << c.destH << " "
                    << destBits << " bits over (" << c.rect.left << "," << c.rect.top << "," << c.rect.right << ","
                    << c.rect.bottom << ")";
            }
        }
    }
}

}  // namespace
