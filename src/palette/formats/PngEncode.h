// An indexed picture's pixel data written anew by libpng: what a save writes where the user had
// the pixels follow their colors to other slots. Only the IDAT chunks are made; every other chunk
// of the picture is the caller's to keep. Plain C++ on libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace png_encode {

// The IDAT chunks, whole, of an indexed picture of this header whose pixels are `indices`, one
// byte a pixel row by row, each below 2^bitDepth; empty where libpng could not write them.
std::string IndexedPixelData(std::uint32_t width, std::uint32_t height, int bitDepth,
                             bool interlaced, const std::vector<std::uint8_t>& indices);

} // namespace png_encode
