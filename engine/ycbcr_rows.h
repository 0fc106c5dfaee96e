#pragma once
// The YCbCr to B, G, R conversion of a decoded row, the same to the bit as libjpeg-turbo's own
// (jdcolor.c: 16-bit fixed point, rounded the same way). On an x86-64 processor with AVX2 a copy
// of the same loop built for it runs instead, about four times as fast.

#include <cstdint>
#include <vector>

namespace engine {

// One row: Y, Cb, Cr triples in, B, G, R triples out in place, and Y into grey.
void ConvertYCbCrRow(std::uint8_t* pixels, std::uint8_t* grey, int width);

using YCbCrRowConverter = void (*)(std::uint8_t* pixels, std::uint8_t* grey, int width);

// Every build of the conversion that this program has and this processor runs, the plain one
// first; ConvertYCbCrRow uses the last.
std::vector<YCbCrRowConverter> YCbCrRowConverters();

// One row given as three planes, the chroma ones at the row's full width: B, G, R triples out.
void ConvertYCbCrPlanes(const std::uint8_t* ys, const std::uint8_t* cbs, const std::uint8_t* crs,
                        std::uint8_t* pixels, int width);

using YCbCrPlanesConverter = void (*)(const std::uint8_t* ys, const std::uint8_t* cbs, const std::uint8_t* crs,
                                      std::uint8_t* pixels, int width);

// The same for the planes' conversion; ConvertYCbCrPlanes uses the last.
std::vector<YCbCrPlanesConverter> YCbCrPlanesConverters();

}  // namespace engine
