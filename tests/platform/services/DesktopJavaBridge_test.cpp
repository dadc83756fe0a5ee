// The desktop model of the Android classes: what it answers, what it refuses.

#include "platform/services/DesktopJavaBridge.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopJavaBridge, UnknownClassesFieldsMethodsAndBadArgumentsRaise) {
    DesktopJavaBridge bridge;
    auto intent = bridge.NewObject(DesktopJavaBridge::kIntentClass, {});
    // Each call is wrapped so that it runs only inside its own EXPECT_THROW below. They share one
    // bridge and one intent by reference, so both must outlive the list.
    const std::vector<std::function<void()>> calls = {
        [&] { bridge.FindClass("android.app.Nothing"); },
        [&] { bridge.NewObject("android.net.Uri", {}); },
        [&] { bridge.NewObject(DesktopJavaBridge::kIntentClass, {std::string("x")}); },
        [&] { bridge.GetStatic(DesktopJavaBridge::kIntentClass, "ACTION_VIEW"); },
        [&] { bridge.CallStatic("android.net.Uri", "parse", {int64_t{3}}); },
        [&] { bridge.Call(*intent, "setAction", {}); },
        [&] {
            // The integer key is what is refused here: an integer as the value is accepted, as the
            // next test shows with k2.
            bridge.Call(*intent, "putExtra", {int64_t{1}, std::string("v")});
        },
        [&] { bridge.Call(*intent, "startActivity", {intent}); },
        [&] {
            auto host = std::get<std::shared_ptr<JavaObject>>(
                bridge.GetStatic(DesktopJavaBridge::kHostActivityClass, "currentActivity"));
            // The host is the real one, so only the argument's type can be at fault.
            bridge.Call(*host, "startActivity", {std::string("not an intent")});
        },
    };
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_THROW(calls[i](), JavaError) << "call " << i;
    // A refused startActivity must leave no record behind, whichever object it was called on.
    EXPECT_TRUE(bridge.StartedIntents().empty());
}

TEST(DesktopJavaBridge, AStartedIntentIsKeptAsBuiltWithARepeatedExtraReplaced) {
    DesktopJavaBridge bridge;
    auto intent = bridge.NewObject(DesktopJavaBridge::kIntentClass, {});
    bridge.Call(*intent, "putExtra", {std::string("k1"), std::string("first")});
    bridge.Call(*intent, "putExtra", {std::string("k2"), int64_t{2}});
    // The second k1 overwrites the value in its old place: the extras go from k1=first, k2=2 to
    // k1=again, k2=2, still two entries with k1 in front.
    bridge.Call(*intent, "putExtra", {std::string("k1"), std::string("again")});
    bridge.Call(*intent, "setType", {std::string("text/plain")});
    auto host = std::get<std::shared_ptr<JavaObject>>(
        bridge.GetStatic(DesktopJavaBridge::kHostActivityClass, "currentActivity"));
    bridge.Call(*host, "startActivity", {intent});
    // Later changes to the intent do not reach the one already started.
    bridge.Call(*intent, "setType", {std::string("image/jpeg")});

    // ASSERT stops the test here, since indexing an empty list below would be undefined.
    ASSERT_EQ(bridge.StartedIntents().size(), 1u);
    const auto& sent = bridge.StartedIntents()[0];
    ASSERT_EQ(sent.extras.size(), 2u);
    EXPECT_EQ(sent.extras[0].first, "k1");
    EXPECT_EQ(sent.Extra("k1"), "again");
    // The extra was put as the integer 2 and is read back as text.
    EXPECT_EQ(sent.Extra("k2"), "2");
    // Were the record to share the caller's object, this would read image/jpeg.
    EXPECT_EQ(sent.type, "text/plain");
}

}  // namespace
