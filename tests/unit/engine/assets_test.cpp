/*
 * Checks how picture sizes are read from SVG files and how the sprite catalogue is built from a
 * folder. Both tests write small files below the system's temporary directory and remove them at
 * the end. The first passes each file straight to the size reader; the second points the global
 * asset root at its folder and looks sprites up by name. Since that root is shared by the whole
 * process, it has to be put back afterwards.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Creates missing parent folders and replaces an existing file. The stream is a temporary, so it
// is closed and the text written out before the path is returned.
fs::path writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

TEST(AssetsTest, PictureSizesComeFromTheRootTagOfAnSvg) {
    const fs::path dir = fs::temp_directory_path() / "meadow-assets-size-test";
    // w and h count only when ok is true. The cases pin down that a percentage falls back to the
    // viewBox, whose last two numbers are the size ("-10,-5, 64,36" gives 64 by 36), and that
    // stroke-width and data-height are not taken for width and height.
    struct Case {
        const char* svg;
        bool ok;
        float w, h;
    } cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="320" height="200">)", true, 320, 200},
        {R"(<?xml version="1.0"?><svg width="12.5px" height = "8px" viewBox="0 0 1 1">)", true, 12.5f, 8},
        {R"(<svg viewBox="0 0 640 360">)", true, 640, 360},
        {R"(<svg viewBox="-10,-5, 64,36 " >)", true, 64, 36},
        {R"(<svg width="100%" height="100%" viewBox="0 0 50 40">)", true, 50, 40},
        {R"(<svg stroke-width="3" width="30" data-height="9" height="20">)", true, 30, 20},
        {R"(<svg width='30' height='20'>)", false, 0, 0},
        {R"(<svg viewBox="0 0 40">)", false, 0, 0},
        {R"(<svg width="0" height="10">)", false, 0, 0},
        {R"(<svg width="." height=".">)", false, 0, 0},
        {R"(<rect width="30" height="20"/>)", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        const fs::path p = writeFile(dir / "p.svg", std::string(c.svg) + "<rect/></svg>");
        Vec2 size;
        EXPECT_EQ(Assets::readPictureSize(p.string(), size), c.ok);
        if (c.ok) {
            EXPECT_FLOAT_EQ(size.x, c.w);
            EXPECT_FLOAT_EQ(size.y, c.h);
        }
    }
    fs::remove_all(dir);
}

TEST(AssetsTest, ACatalogueScannedInTheBackgroundIsCompleteAtTheFirstLookup) {
    const fs::path root = fs::temp_directory_path() / "meadow-assets-scan-test";
    // Files left by an interrupted run would change the sprite count.
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    // Widths run from 10 to 49, so each picture can be told by its size: p39 is 10 + 39 = 49 wide.
    for (int i = 0; i < 40; ++i)
        writeFile(root / "art" / "set" / fmt::format("p{}.svg", i),
                  fmt::format("<svg width=\"{}\" height=\"5\"></svg>", 10 + i));
    writeFile(root / "art" / "broken.svg", "<svg></svg>");
    const std::string before = Assets::root();
    Assets::setRoot(root.string());
    EXPECT_EQ(Assets::root(), root.string());  // known at once, while the scan runs
    // Asked for right after setRoot, so the lookup itself has to wait for the scan.
    const Sprite last = Sprite::named("set/p39");
    ASSERT_TRUE(last);
    EXPECT_FALSE(last.missing());
    EXPECT_FLOAT_EQ(last.sizePx().x, 49);
    // 40 numbered pictures plus the broken one, which is still listed.
    EXPECT_EQ(Assets::spriteCount(), 41u);
    EXPECT_FLOAT_EQ(Sprite::named("broken").sizePx().x, 128);  // unreadable size: the default
    // Setting the root again while nothing changed keeps the ids.
    Assets::setRoot(root.string());
    EXPECT_EQ(Sprite::named("set/p39"), last);
    // Restores the root for later tests, before the folder is deleted. If none was set, the assets
    // directory given at build time is used.
    Assets::setRoot(before.empty() ? std::string(MEADOW_ASSETS_DIR) : before);
    EXPECT_GT(Assets::spriteCount(), 41u);
    fs::remove_all(root);
}

}  // namespace
}  // namespace engine
