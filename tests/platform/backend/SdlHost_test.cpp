// The desktop host refuses an app link nothing on the machine handles (SDL alone would hand
// it to the system's opener and call it opened), so that its web form can stand in.

#include "platform/backend/sdl/SdlHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SdlHost, RefusesWhatItCannotOpenAndSaysWhy) {
    SdlHost host;
    std::string error;
    EXPECT_FALSE(host.OpenLink("contrail-no-such-app://page/1", error));
    EXPECT_NE(error.find("contrail-no-such-app"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(host.OpenLink("not a link", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
