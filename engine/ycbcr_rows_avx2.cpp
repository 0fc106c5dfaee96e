// The YCbCr conversion built for AVX2 (the build gives this file -O3 -mavx2 where the compiler
// takes them); called only once the processor is known to run it.

#ifdef ORVELLO_AVX2_ROWS

#include "engine/ycbcr_row_loop.h"

namespace engine {

void ConvertYCbCrRowAvx2(std::uint8_t* pixels, std::uint8_t* grey, int width) {
    ConvertYCbCrRowLoop(pixels, grey, width);
}

void ConvertYCbCrPlanesAvx2(const std::uint8_t* ys, const std::uint8_t* cbs, const std::uint8_t* crs,
                            std::uint8_t* pixels, int width) {
    ConvertYCbCrPlanesLoop(ys, cbs, crs, pixels, width);
}

}  // namespace engine

#endif
