#include "engine/ycbcr_rows.h"

#include "engine/ycbcr_row_loop.h"

namespace engine {

#ifdef ORVELLO_AVX2_ROWS
// ycbcr_rows_avx2.cpp
void ConvertYCbCrRowAvx2(std::uint8_t* pixels, std::uint8_t* grey, int width);
void ConvertYCbCrPlanesAvx2(const std::uint8_t* ys, const std::uint8_t* cbs, const std::uint8_t* crs,
                            std::uint8_t* pixels, int width);
#endif

namespace {

void ConvertYCbCrRowPlain(std::uint8_t* pixels, std::uint8_t* grey, int width) {
    ConvertYCbCrRowLoop(pixels, grey, width);
}

void ConvertYCbCrPlanesPlain(const std::uint8_t* ys, const std::uint8_t* cbs, const std::uint8_t* crs,
                             std::uint8_t* pixels, int width) {
    ConvertYCbCrPlanesLoop(ys, cbs, crs, pixels, width);
}

// Whether this processor runs the AVX2 builds. The compilers that build with -mavx2 all have
// this check; it also asks whether the system saves the wide registers. Initialised here, as a
// call before the runtime's own start-up (from a static constructor) would otherwise see no
// features.
[[maybe_unused]] bool RunsAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

}  // namespace

std::vector<YCbCrRowConverter> YCbCrRowConverters() {
    std::vector<YCbCrRowConverter> converters{ConvertYCbCrRowPlain};
#ifdef ORVELLO_AVX2_ROWS
    if (RunsAvx2()) converters.push_back(ConvertYCbCrRowAvx2);
#endif
    return converters;
}

std::vector<YCbCrPlanesConverter> YCbCrPlanesConverters() {
    std::vector<YCbCrPlanesConverter> converters{ConvertYCbCrPlanesPlain};
#ifdef ORVELLO_AVX2_ROWS
    if (RunsAvx2()) converters.push_back(ConvertYCbCrPlanesAvx2);
#endif
    return converters;
}

void ConvertYCbCrRow(std::uint8_t* pixels, std::uint8_t* grey, int width) {
    static const YCbCrRowConverter best = YCbCrRowConverters().back();
    best(pixels, grey, width);
}

void ConvertYCbCrPlanes(const std::uint8_t* ys, const std::uint8_t* cbs, const std::uint8_t* crs,
                        std::uint8_t* pixels, int width) {
    static const YCbCrPlanesConverter best = YCbCrPlanesConverters().back();
    best(ys, cbs, crs, pixels, width);
}

}  // namespace engine
