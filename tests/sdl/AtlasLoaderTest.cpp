/*
 * Decodes the emblem atlas in two ways: directly through loadAtlas, which returns a surface or
 * null with a reason, and through AtlasLoader, which works on a thread and is polled until done.
 * The fixture gives the tests a scratch folder for damaged copies of the built atlas. Each surface
 * handed out belongs to the test, which has to free it.
 */
#include "platform/sdl/AtlasLoader.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>

#include "bottles/BottleEmblems.h"

namespace toy {
namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
    // Binary mode and stream-buffer iterators keep each byte, whitespace included. A file that
    // cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class EmblemAtlasFile : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's folder.
    void SetUp() override { dir_ = fs::temp_directory_path() / ("toybelt-atlas-" + std::to_string(::getpid())); fs::create_directories(dir_); }
    void TearDown() override { fs::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& bytes) {
        const fs::path p = dir_ / name;
        // The unnamed stream closes at the end of this statement, so the bytes are on disk before
        // the path is handed to a loader.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    fs::path dir_;
};

TEST_F(EmblemAtlasFile, TheBuiltAtlasDecodesWithEveryPictureInsideItsCell) {
    std::string problem;
    SDL_Surface* s = loadAtlas(TOYBELT_EMBLEM_ATLAS, emblemAtlasGrid(), problem);
    ASSERT_NE(s, nullptr) << problem;
    EXPECT_EQ(s->w, emblemAtlasGrid().width());
    EXPECT_EQ(s->h, emblemAtlasGrid().height());
    SDL_FreeSurface(s);
}

TEST_F(EmblemAtlasFile, ADamagedAtlasIsRefusedWithItsReason) {
    const std::string good = readAll(TOYBELT_EMBLEM_ATLAS);
    // A missing or tiny atlas would make the half-length copy below meaningless, so stop here.
    ASSERT_GT(good.size(), 1000u);
    // The same pictures one cell short: a grid of one more cell wants another row or finds an empty cell.
    AtlasGrid longer = emblemAtlasGrid();
    // Full rows times columns is all the picture has room for, and one more cannot fit: 3 rows of
    // 4 columns would give 13.
    longer.cells = longer.height() / longer.cell * longer.columns + 1;
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(small, nullptr);
    const std::string smallPath = (dir_ / "small.png").string();
    ASSERT_EQ(IMG_SavePNG(small, smallPath.c_str()), 0);
    SDL_FreeSurface(small);
    struct Case {
        const char* what;
        std::string path;
        AtlasGrid grid;
    } cases[] = {
        {"missing", (dir_ / "none.png").string(), emblemAtlasGrid()},
        {"cut short", write("short.png", good.substr(0, good.size() / 2)), emblemAtlasGrid()},
        {"not an image", write("text.png", "these are not the pictures\n"), emblemAtlasGrid()},
        {"empty file", write("empty.png", ""), emblemAtlasGrid()},
        {"another image", smallPath, emblemAtlasGrid()},
        {"fewer pictures than the table", TOYBELT_EMBLEM_ATLAS, longer},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so that a reason left by an earlier one cannot pass for this one's.
        std::string problem;
        SDL_Surface* s = loadAtlas(c.path, c.grid, problem);
        EXPECT_EQ(s, nullptr) << c.what;
        EXPECT_FALSE(problem.empty()) << c.what;
        // The expectations above don't end the test, so a surface returned against expectation
        // still has to be freed.
        if (s) SDL_FreeSurface(s);
    }
}

TEST_F(EmblemAtlasFile, TheWorkerHandsOverThePixelsOnce) {
    AtlasLoader loader(TOYBELT_EMBLEM_ATLAS, emblemAtlasGrid());
    // Waits at most 500 times 10 ms, about five seconds, so a stuck worker fails the test instead
    // of hanging it.
    for (int i = 0; i < 500 && !loader.done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(loader.done());
    std::string problem;
    SDL_Surface* s = loader.take(problem);
    ASSERT_NE(s, nullptr) << problem;
    SDL_FreeSurface(s);
    // The first take gave the surface away; a second pointer to it would invite a double free.
    EXPECT_EQ(loader.take(problem), nullptr);
}

TEST_F(EmblemAtlasFile, AWorkerLeftUnreadFreesItsPixels) {
    // Destroyed mid-decode or before take(): joins and frees, leaving nothing behind (ASan).
    AtlasLoader loader(TOYBELT_EMBLEM_ATLAS, emblemAtlasGrid());
}

}  // namespace
}  // namespace toy
