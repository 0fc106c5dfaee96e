#include "engine/ycbcr_rows.h"

#include "engine/ycbcr_row_loop.h"

namespace engine {

#ifdef ORVELLO_AVX2_ROWS
void ConvertYCbCrRowAvx2(std::uint8_t* pixels, std::uint8_t* grey, int width);  // ycbcr_rows_avx2.cpp
#endif

namespace {

void ConvertYCbCrRowPlain(std::uint8_t* pixels, std::uint8_t* grey, int width) {
    ConvertYCbCrRowLoop(pixels, grey, width);
}

}  // namespace

std::vector<YCbCrRowConverter> YCbCrRowConverters() {
    std::vector<YCbCrRowConverter> converters{ConvertYCbCrRowPlain};
#ifdef ORVELLO_AVX2_ROWS
    // The compilers that build with -mavx2 all have this check; it also asks whether the system
    // saves the wide registers. Initialised here, as a call before the runtime's own start-up
    // (from a static constructor) would otherwise see no features.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        converters.push_back(ConvertYCbCrRowAvx2);
#endif
    return converters;
}

void ConvertYCbCrRow(std::uint8_t* pixels, std::uint8_t* grey, int width) {
    static const YCbCrRowConverter best = YCbCrRowConverters().back();
    best(pixels, grey, width);
}

}  // namespace engine
