#include "engine/ycbcr_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

using engine::YCbCrRowConverter;

// libjpeg-turbo's YCbCr to RGB conversion as jdcolor.c builds it: tables in 16-bit fixed
// point, each made from its constant rounded to the nearest.
struct LibraryTables {
    int crR[256], cbB[256], crG[256], cbG[256];
    LibraryTables() {
        const auto fix = [](double x) { return static_cast<int>(x * 65536 + 0.5); };
        for (int i = 0; i < 256; ++i) {
            const int x = i - 128;
            crR[i] = (fix(1.40200) * x + 32768) >> 16;
            cbB[i] = (fix(1.77200) * x + 32768) >> 16;
            crG[i] = -fix(0.71414) * x;
            cbG[i] = -fix(0.34414) * x + 32768;
        }
    }
    void Convert(std::uint8_t* p, std::uint8_t* grey, int width) const {
        const auto clamp = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
        for (int x = 0; x < width; ++x, p += 3) {
            const int y = p[0], cb = p[1], cr = p[2];
            grey[x] = p[0];
            p[0] = clamp(y + cbB[cb]);
            p[1] = clamp(y + ((cbG[cb] + crG[cr]) >> 16));
            p[2] = clamp(y + crR[cr]);
        }
    }
};

using Converter = std::function<void(std::uint8_t* pixels, std::uint8_t* grey, int width)>;

// A conversion from planes, given the interleaved row's Y, Cb and Cr as its planes; the grey row
// is the Y plane, which the decoder copies itself.
Converter FromPlanes(engine::YCbCrPlanesConverter convert) {
    return [convert](std::uint8_t* pixels, std::uint8_t* grey, int width) {
        std::vector<std::uint8_t> planes[3];
        for (int c = 0; c < 3; ++c)
            for (int x = 0; x < width; ++x) planes[c].push_back(pixels[3 * x + c]);
        std::copy(planes[0].begin(), planes[0].end(), grey);
        convert(planes[0].data(), planes[1].data(), planes[2].data(), pixels, width);
    };
}

// Every build of both conversions, and the ones the decoder calls.
std::vector<Converter> EveryConverter() {
    std::vector<Converter> converters;
    for (const YCbCrRowConverter convert : engine::YCbCrRowConverters()) converters.emplace_back(convert);
    converters.emplace_back(engine::ConvertYCbCrRow);
    for (const engine::YCbCrPlanesConverter convert : engine::YCbCrPlanesConverters())
        converters.push_back(FromPlanes(convert));
    converters.push_back(FromPlanes(engine::ConvertYCbCrPlanes));
    return converters;
}

// Each build of the conversion, over every one of the 2^24 Y, Cb, Cr triples: B, G, R and grey
// the same to the bit as the library's.
TEST(YCbCrRows, EveryTripleConvertsAsTheLibraryDoes) {
    static const LibraryTables library;
    const int width = 256 * 256;
    std::vector<std::uint8_t> input(3 * width);
    for (const Converter& convert : EveryConverter()) {
        for (int y = 0; y < 256; ++y) {
            for (int i = 0; i < width; ++i) {
                input[3 * i] = static_cast<std::uint8_t>(y);
                input[3 * i + 1] = static_cast<std::uint8_t>(i & 0xFF);
                input[3 * i + 2] = static_cast<std::uint8_t>(i >> 8);
            }
            std::vector<std::uint8_t> expected = input, expectedGrey(width), converted = input, grey(width);
            library.Convert(expected.data(), expectedGrey.data(), width);
            convert(converted.data(), grey.data(), width);
            ASSERT_EQ(converted, expected) << "Y " << y;
            ASSERT_EQ(grey, expectedGrey) << "Y " << y;
        }
    }
}

// Rows of every width up to a few vectors long, so that the tail after the last whole vector is
// converted too; nothing past the row's end is written.
TEST(YCbCrRows, RowsOfAnyWidthConvertUpToTheirEnd) {
    static const LibraryTables library;
    for (const Converter& convert : EveryConverter()) {
        for (int width = 0; width <= 100; ++width) {
            std::vector<std::uint8_t> input(3 * width + 3, 0xA5), greyRow(width + 1, 0x5A);
            for (int i = 0; i < 3 * width; ++i) input[i] = static_cast<std::uint8_t>(i * 89 + width);
            std::vector<std::uint8_t> expected = input, expectedGrey = greyRow;
            library.Convert(expected.data(), expectedGrey.data(), width);
            convert(input.data(), greyRow.data(), width);
            EXPECT_EQ(input, expected) << "width " << width;
            EXPECT_EQ(greyRow, expectedGrey) << "width " << width;
        }
    }
}

}  // namespace
