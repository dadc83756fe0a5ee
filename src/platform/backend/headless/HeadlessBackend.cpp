#include "platform/backend/headless/HeadlessBackend.h"

HeadlessBackend::HeadlessBackend(int width, int height) : width_(width), height_(height) {
    renderer_.UseOffscreen(width_, height_);
}

bool HeadlessBackend::Open(std::string&) {
    return true;
}
