/*
 * Encodes an RGB image as a PNG in memory with libpng's simplified API.
 */
#include "platform/render/PngEncoder.h"

#include <png.h>

#include <cstring>

bool EncodePng(const RgbImage& image, std::vector<uint8_t>& png, std::string& error) {
    // Pixels must be packed without padding, three bytes each: a 4 x 2 image needs exactly 24.
    // libpng gets only a pointer and a stride, so it would read past the end of a shorter buffer.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 3) {
        error = "no picture to encode";
        return false;
    }
    png_image info;
    std::memset(&info, 0, sizeof info);
    info.version = PNG_IMAGE_VERSION;
    info.width = static_cast<png_uint_32>(image.width);
    info.height = static_cast<png_uint_32>(image.height);
    info.format = PNG_FORMAT_RGB;
    const png_int_32 stride = image.width * 3;
    // The first call measures, the second writes.
    png_alloc_size_t size = 0;
    if (png_image_write_to_memory(&info, nullptr, &size, 0, image.pixels.data(), stride, nullptr)) {
        png.resize(size);
        if (png_image_write_to_memory(&info, png.data(), &size, 0, image.pixels.data(), stride,
                                      nullptr)) {
            png.resize(size);
            return true;
        }
    }
    error = info.message[0] ? info.message : "libpng failed";
    png_image_free(&info);
    // The buffer may already have been sized for the second call; emptied, it can't be taken for a
    // picture.
    png.clear();
    return false;
}
