// Opening links through the host: an app link the machine cannot open gives way to its web
// form, an empty link opens nothing and logs nothing, a web link goes as it stands.

#include "platform/services/Url.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "support/RecordingHost.h"

namespace {

// The log and the list of opened links are shared by the whole program, so they are emptied before
// and after each test, and the echo is turned back on for the tests that follow.
class OpenUrlTest : public ::testing::Test {
protected:
    OpenUrlTest() {
        Log::SetEcho(false);
        Log::Clear();
        ClearOpenedUrls();
    }
    ~OpenUrlTest() override {
        ClearOpenedUrls();
        Log::Clear();
        Log::SetEcho(true);
    }
    static int Errors() {
        int n = 0;
        // rfind from position 0 can match only at the start of the line, so each line adds 1 or 0.
        for (const auto& line : Log::Lines()) n += line.rfind("error: OpenUrl", 0) == 0;
        return n;
    }
};

TEST_F(OpenUrlTest, EachLinkOpensAsItStandsOrGivesWayToItsWebForm) {
    // asked holds every link put to the host, in order; opened holds only those it took. Two
    // refusals for one call still count as a single error.
    struct Case {
        const char* what;
        std::set<std::string> handled;
        std::string url, webForm;
        std::vector<std::string> asked, opened;
        bool took;
        int errors;
    };
    const std::string app = "fb://page/42", web = "https://example.com/page";
    const Case cases[] = {
        {"app link, no handler", {"https"}, app, web, {app, web}, {web}, true, 0},
        {"app link with a handler", {"https", "fb"}, app, web, {app}, {app}, true, 0},
        {"web link", {"https"}, web, "", {web}, {web}, true, 0},
        {"empty link, quietly", {"https"}, "", web, {}, {}, false, 0},
        {"app link without a web form", {"https"}, app, "", {app}, {}, false, 1},
        {"web form refused too", {}, app, web, {app, web}, {}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Not passed to OpenUrl, yet it records what that asks, so it must exist before the call.
        RecordingHost host(c.handled);
        ClearOpenedUrls();
        Log::Clear();
        EXPECT_EQ(OpenUrl(c.url, c.webForm), c.took);
        EXPECT_EQ(host.asked, c.asked);
        EXPECT_EQ(OpenedUrls(), c.opened);
        EXPECT_EQ(Errors(), c.errors);
    }
}

TEST_F(OpenUrlTest, SchemesFollowTheLinkGrammar) {
    // A scheme starts with a letter, goes on with letters, digits, "+", "-" or ".", and ends at a
    // colon. "2fa" starts with a digit, and "path/with" has a slash before its colon, so both give
    // "".
    const std::pair<const char*, const char*> cases[] = {
        {"HTTPS://example.com", "https"},
        {"fb://page/1", "fb"},
        {"x-app.v2+s:rest", "x-app.v2+s"},
        {"example.com/page", ""},
        {"2fa://code", ""},
        {"://nothing", ""},
        {"path/with:colon", ""},
        {"", ""},
    };
    for (const auto& [url, scheme] : cases) EXPECT_EQ(UrlScheme(url), scheme) << url;
    EXPECT_TRUE(IsWebLink("http://example.com"));
    EXPECT_FALSE(IsWebLink("fb://page/1"));
}

}  // namespace
