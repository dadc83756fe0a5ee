#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/RenderDevice.h"

/// Encodes `image` as PNG (colour type RGB, 8 bits per channel) into `png`; false with
/// `error` set when it cannot.
bool EncodePng(const RgbImage& image, std::vector<uint8_t>& png, std::string& error);
