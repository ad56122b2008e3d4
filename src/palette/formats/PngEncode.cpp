#include "PngEncode.h"

#include "PngChunks.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace png_encode {

namespace {

void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, std::size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), size);
}

void OnFlush(png_structp) {}

// The one function that holds libpng's setjmp: nothing in it has a destructor, so the longjmp
// of an error skips none. The rows and the output are the caller's.
bool WriteRows(std::string* out, std::uint32_t width, std::uint32_t height, int bitDepth,
               bool interlaced, png_bytepp rows, png_colorp colors) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, OnWrite, OnFlush);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, width, height, bitDepth, PNG_COLOR_TYPE_PALETTE,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colors, 1 << bitDepth);
    png_write_info(png, info);
    if (bitDepth < 8)
        png_set_packing(png);
    png_set_interlace_handling(png);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::string IndexedPixelData(std::uint32_t width, std::uint32_t height, int bitDepth,
                             bool interlaced, const std::vector<std::uint8_t>& indices) {
    if (indices.size() != static_cast<std::size_t>(width) * height)
        return {};
    // libpng reads the rows it is given, but its prototype asks for rows it may write.
    std::vector<std::uint8_t> pixels = indices;
    std::vector<png_bytep> rows(height);
    for (std::uint32_t y = 0; y < height; ++y)
        rows[y] = pixels.data() + static_cast<std::size_t>(y) * width;
    // libpng wants a palette before the pixels; its chunk is thrown away with the rest.
    std::vector<png_color> colors(std::size_t{1} << bitDepth, png_color{0, 0, 0});
    std::string written;
    if (!WriteRows(&written, width, height, bitDepth, interlaced, rows.data(), colors.data()))
        return {};
    const png_chunks::Chunks chunks = png_chunks::Walk(written);
    if (!chunks.error.empty())
        return {};
    std::string idat;
    for (const png_chunks::Chunk& chunk : chunks.list)
        if (chunk.type == "IDAT")
            idat.append(written, chunk.begin, chunk.End() - chunk.begin);
    return idat;
}

} // namespace png_encode
