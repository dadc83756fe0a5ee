#include "platform/backend/sdl/TextureCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

class LabelSurfaceTest : public ::testing::Test {
protected:
    LabelSurfaceTest() {
        if (!TTF_WasInit()) TTF_Init();
        font = TTF_OpenFont(TextureCache::FontFiles(CONTRAIL_SOURCE_ASSETS)[0].c_str(), 19);
    }
    ~LabelSurfaceTest() override {
        if (font) TTF_CloseFont(font);
    }
    // How many lines a label made of `text` holds, from its height.
    int Lines(const std::string& text, const SDL_Surface& s) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, text.c_str(), &w, &h);
        const int skip = TTF_FontLineSkip(font);
        return (s.h - std::max(h, skip)) / skip + 1;
    }
    TTF_Font* font = nullptr;
};

std::vector<uint8_t> Bytes(const SDL_Surface& s) {
    std::vector<uint8_t> out;
    for (int y = 0; y < s.h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s.pixels) + static_cast<size_t>(y) * s.pitch;
        out.insert(out.end(), row, row + static_cast<size_t>(s.w) * 4);
    }
    return out;
}

// A file path that fills its line just before a line break (the share's message) leaves no
// empty line after it, whatever the room it fills: one glyph's width of box sizes.
TEST_F(LabelSurfaceTest, ALineFilledUpToALineBreakLeavesNoEmptyLineAfterIt) {
    ASSERT_NE(font, nullptr);
    const std::string path = "/tmp/qa/sd-share-540x960/2026-12-24-205331.png";
    const std::string text = "Screenshot saved: " + path + "\nShare text copied to the clipboard";
    int pathWidth = 0, h = 0;
    TTF_SizeUTF8(font, path.c_str(), &pathWidth, &h);
    for (int wrap = pathWidth; wrap < pathWidth + 12; ++wrap) {
        SDL_Surface* s = TextureCache::LabelSurface(font, {text, 19, false, wrap, 1});
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(Lines(text, *s), 3) << "in a box " << wrap << " px wide";
        EXPECT_EQ(s->w, wrap);
        SDL_FreeSurface(s);
    }
}

// Where SDL_ttf's own wrap of a text with line breaks is right, the label is that wrap pixel
// for pixel: paragraphs that wrap, an empty one, a break at the end, each alignment.
TEST_F(LabelSurfaceTest, ParagraphsWrapAsSdlTtfWrapsThemInOnePass) {
    ASSERT_NE(font, nullptr);
    struct Case {
        const char* text;
        int wrap;
        int align;
    };
    const Case cases[] = {
        {"Not enough stars\nThis plane costs 40; you have 10", 300, 1},
        {"one line that wraps twice over\nand one more", 120, 0},
        {"above\n\nbelow an empty line", 200, 2},
        {"a break at the end\n", 200, 1},
        {"No video to watch right now\nTry again later", 150, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SDL_Surface* mine = TextureCache::LabelSurface(font, {c.text, 19, false, c.wrap, c.align});
        TTF_SetFontWrappedAlign(font, c.align);
        SDL_Surface* sdl = TTF_RenderUTF8_Blended_Wrapped(font, c.text, {255, 255, 255, 255},
                                                          static_cast<Uint32>(c.wrap));
        ASSERT_NE(mine, nullptr);
        ASSERT_NE(sdl, nullptr);
        EXPECT_EQ(mine->w, sdl->w);
        EXPECT_EQ(mine->h, sdl->h);
        EXPECT_EQ(mine->format->format, sdl->format->format);
        if (mine->w == sdl->w && mine->h == sdl->h) {
            EXPECT_TRUE(Bytes(*mine) == Bytes(*sdl));
        }
        SDL_FreeSurface(mine);
        SDL_FreeSurface(sdl);
    }
}

}  // namespace
