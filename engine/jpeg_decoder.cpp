#include "engine/jpeg_decoder.h"

#include "engine/jpeg_picture.h"
#include "engine/ycbcr_rows.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace engine {
namespace {

struct ErrorManager {
    jpeg_error_mgr pub;       // first, so the library's pointer is ours too
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool prematureEnd;
    Bitmap* target;           // the bitmap being written, once it has the picture's size
    Bitmap* greyTarget;       // the grey one of a decode into both
};

extern "C" void OnError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings are not printed; the one that matters, data ending early, is remembered.
extern "C" void OnMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        err->prematureEnd = true;
}

void SetUpErrors(jpeg_decompress_struct& cinfo, ErrorManager& err) {
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.emit_message = OnMessage;
    err.message[0] = '\0';
    err.prematureEnd = false;
    err.target = nullptr;
    err.greyTarget = nullptr;
}

void SetOptions(jpeg_decompress_struct& cinfo, const JpegDecodeOptions& options) {
    cinfo.scale_num = 1;
    cinfo.scale_denom = static_cast<unsigned>(options.scaleDenominator);
    cinfo.out_color_space = options.grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
    if (options.fast) {
        cinfo.dct_method = JDCT_IFAST;
        cinfo.do_fancy_upsampling = FALSE;
    }
}

// Outcome of one guarded library call sequence; filled inside the setjmp frame, which holds no
// object with a destructor.
enum class Step { Ok, LibraryError, TooLarge, OutOfMemory, NotYCbCr };

// Row pointers handed to the library per call: more than it ever returns at once (one row of
// blocks, at most 4 x 8 rows), so each call fills as many rows as it can.
constexpr int kRowsPerCall = 64;

// The library writes straight into the bitmap: its rows are top-down and packed, and the output
// colour space is the bitmap's own B, G, R byte order (or one grey byte). With grey, it writes
// Y, Cb, Cr, and each batch of rows is then split into colour (in place) and grey.
void ReadRows(jpeg_decompress_struct& cinfo, Bitmap& out, Bitmap* grey = nullptr) {
    JSAMPROW rows[kRowsPerCall];
    const int height = static_cast<int>(cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int first = static_cast<int>(cinfo.output_scanline);
        const int count = std::min(kRowsPerCall, height - first);
        for (int i = 0; i < count; ++i)
            rows[i] = out.row(first + i);
        const auto read = static_cast<int>(jpeg_read_scanlines(&cinfo, rows, static_cast<JDIMENSION>(count)));
        for (int i = 0; grey != nullptr && i < read; ++i)
            ConvertYCbCrRow(out.row(first + i), grey->row(first + i), out.width());
    }
}

// Whether the decode into colour and grey can take the picture's planes as the library decodes
// them (raw data) and convert them here: the library then neither interleaves nor converts a
// sample. Only where chroma is upsampled by replication (no fancy upsampling), and each chroma
// plane is sampled alike and at most as densely as the luma one.
bool PlanesReadable(const jpeg_decompress_struct& cinfo) {
    if (cinfo.do_fancy_upsampling) return false;
    const jpeg_component_info* c = cinfo.comp_info;
    return c[0].h_samp_factor == cinfo.max_h_samp_factor && c[0].v_samp_factor == cinfo.max_v_samp_factor &&
           c[1].h_samp_factor == c[2].h_samp_factor && c[1].v_samp_factor == c[2].v_samp_factor &&
           cinfo.max_h_samp_factor % c[1].h_samp_factor == 0 && cinfo.max_v_samp_factor % c[1].v_samp_factor == 0;
}

// One component's rows of one iMCU row, as the raw-data read fills them.
struct Plane {
    std::vector<JSAMPLE> samples;
    std::vector<JSAMPROW> rows;
    int repeatX = 1, repeatY = 1;  // output columns and rows per sample
};

Plane PlaneFor(const jpeg_decompress_struct& cinfo, const jpeg_component_info& component) {
    const int scaled = component.DCT_scaled_size;
    const auto width = static_cast<std::size_t>(component.width_in_blocks) * static_cast<std::size_t>(scaled);
    const int rows = component.v_samp_factor * scaled;
    Plane plane;
    plane.samples.resize(width * static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) plane.rows.push_back(plane.samples.data() + width * static_cast<std::size_t>(r));
    plane.repeatX = cinfo.max_h_samp_factor * cinfo.min_DCT_scaled_size / (component.h_samp_factor * scaled);
    plane.repeatY = cinfo.max_v_samp_factor * cinfo.min_DCT_scaled_size / rows;
    return plane;
}

// The chroma sample row under output row i of the iMCU row, at the output's full width.
const JSAMPLE* ChromaRow(const Plane& plane, int i, int width, std::vector<JSAMPLE>& widened) {
    const JSAMPLE* samples = plane.rows[static_cast<std::size_t>(i / plane.repeatY)];
    if (plane.repeatX == 1) return samples;
    for (int x = 0; x < width; ++x) widened[static_cast<std::size_t>(x)] = samples[x / plane.repeatX];
    return widened.data();
}

// The raw-data read of a picture that PlanesReadable took: the luma rows are the grey decode,
// and the three planes, chroma replicated, convert into the colour one. The same pixels as
// ReadRows, whose library upsampling replicates alike.
void ReadPlanes(jpeg_decompress_struct& cinfo, Bitmap& out, Bitmap& grey) {
    Plane planes[3] = {PlaneFor(cinfo, cinfo.comp_info[0]), PlaneFor(cinfo, cinfo.comp_info[1]),
                       PlaneFor(cinfo, cinfo.comp_info[2])};
    JSAMPARRAY image[3] = {planes[0].rows.data(), planes[1].rows.data(), planes[2].rows.data()};
    const int width = out.width(), height = out.height();
    std::vector<JSAMPLE> cbWide(static_cast<std::size_t>(width)), crWide(static_cast<std::size_t>(width));
    const auto lines = static_cast<JDIMENSION>(cinfo.max_v_samp_factor * cinfo.min_DCT_scaled_size);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int first = static_cast<int>(cinfo.output_scanline);
        const int read = static_cast<int>(jpeg_read_raw_data(&cinfo, image, lines));
        for (int i = 0; i < read && first + i < height; ++i) {
            const JSAMPLE* y = planes[0].rows[static_cast<std::size_t>(i)];
            std::copy(y, y + width, grey.row(first + i));
            ConvertYCbCrPlanes(y, ChromaRow(planes[1], i, width, cbWide), ChromaRow(planes[2], i, width, crWide),
                               out.row(first + i), width);
        }
    }
}

// grey: also the grey decode, from the same pass (a YCbCr picture only, else NotYCbCr).
Step Decode(jpeg_decompress_struct& cinfo, ErrorManager& err, const std::uint8_t* data, std::size_t size,
            const JpegDecodeOptions& options, Bitmap* out, JpegSize& outSize, Bitmap* grey = nullptr) {
    if (setjmp(err.jump))
        return Step::LibraryError;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (grey != nullptr && (cinfo.jpeg_color_space != JCS_YCbCr || cinfo.num_components != 3))
        return Step::NotYCbCr;
    SetOptions(cinfo, options);
    if (grey != nullptr) {
        cinfo.out_color_space = JCS_YCbCr;
        cinfo.raw_data_out = PlanesReadable(cinfo) ? TRUE : FALSE;
    }
    jpeg_calc_output_dimensions(&cinfo);
    outSize.width = static_cast<int>(cinfo.output_width);
    outSize.height = static_cast<int>(cinfo.output_height);
    if (out == nullptr)
        return Step::Ok;
    if (static_cast<std::int64_t>(outSize.width) * outSize.height > kMaxJpegPixels)
        return Step::TooLarge;
    try {
        out->ResizeForOverwrite(outSize.width, outSize.height, options.grey && !grey ? 8 : 24);
        if (grey != nullptr)
            grey->ResizeForOverwrite(outSize.width, outSize.height, 8);
    } catch (const std::exception&) {
        return Step::OutOfMemory;
    }
    err.target = out;
    err.greyTarget = grey;
    jpeg_start_decompress(&cinfo);
    if (cinfo.raw_data_out)
        ReadPlanes(cinfo, *out, *grey);
    else
        ReadRows(cinfo, *out, grey);
    jpeg_finish_decompress(&cinfo);
    return Step::Ok;
}

// A decode that fails part way leaves black below the last row it wrote, never the pixels of an
// earlier picture in a reused bitmap.
void BlankUnwrittenRows(const jpeg_decompress_struct& cinfo, Bitmap& out) {
    // A raw-data read counts whole iMCU rows, which may reach past the picture's last row.
    const auto written = std::min(static_cast<std::size_t>(cinfo.output_scanline) * out.stride(), out.size());
    std::fill(out.data() + written, out.data() + out.size(), std::uint8_t{0});
}

// With grey, the decode into both; false with nothing decoded for a picture that is not YCbCr.
bool Run(const std::uint8_t* data, std::size_t size, const JpegDecodeOptions& options, Bitmap* out,
         JpegSize& outSize, Bitmap* grey = nullptr, bool* split = nullptr) {
    if (size == 0)
        throw JpegError("JPEG data is empty");
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    SetUpErrors(cinfo, err);
    jpeg_create_decompress(&cinfo);
    const Step step = Decode(cinfo, err, data, size, options, out, outSize, grey);
    if (step == Step::LibraryError && err.target != nullptr)
        BlankUnwrittenRows(cinfo, *err.target);
    if (step == Step::LibraryError && err.greyTarget != nullptr)
        BlankUnwrittenRows(cinfo, *err.greyTarget);
    jpeg_destroy_decompress(&cinfo);
    if (split != nullptr)
        *split = step != Step::NotYCbCr;
    switch (step) {
    case Step::NotYCbCr:
    case Step::Ok: return err.prematureEnd;
    case Step::LibraryError: throw JpegError(std::string("JPEG error: ") + err.message);
    case Step::TooLarge: throw JpegError("JPEG picture too large");
    case Step::OutOfMemory: throw JpegError("Out of memory for the JPEG picture");
    }
    return false;
}

}  // namespace

JpegSize ReadThumbnailSourceSize(const std::uint8_t* data, std::size_t size) {
    const JpegSize full = ReadJpegSize(data, size, {});
    if (static_cast<std::int64_t>(full.width) * full.height > kMaxThumbnailPixels)
        throw JpegError("Picture too large for a thumbnail");
    return full;
}

JpegSize ReadJpegSize(const std::uint8_t* data, std::size_t size, const JpegDecodeOptions& options) {
    JpegSize result;
    Run(data, size, options, nullptr, result);
    return result;
}

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, const JpegDecodeOptions& options, Bitmap& out) {
    JpegSize result;
    return Run(data, size, options, &out, result);
}

std::optional<bool> DecodeJpegColourAndGrey(const std::uint8_t* data, std::size_t size,
                                            const JpegDecodeOptions& options, Bitmap& colour, Bitmap& grey) {
    JpegSize result;
    JpegDecodeOptions colourOptions = options;
    colourOptions.grey = false;
    bool split = false;
    const bool prematureEnd = Run(data, size, colourOptions, &colour, result, &grey, &split);
    if (!split)
        return std::nullopt;
    return prematureEnd;
}

}  // namespace engine
