// Pictures prepared on worker threads: the same pixels as rasterising on the spot, kept in the
// cache folder for the next run, and a damaged cache entry rasterised again.
#include "engine/sdl/picture_prep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class PicturePrepTest : public ::testing::Test {
protected:
    PicturePrepTest() {
        dir = fs::temp_directory_path() / ("meadow-prep-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir / "cache");
        // Flat areas, a gradient edge and transparency: runs and literals both.
        std::ofstream(dir / "pic.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80" viewBox="0 0 120 80">)"
                                          R"(<rect x="4" y="4" width="70" height="60" rx="12" fill="#E85D4A" stroke="#5B3A29" stroke-width="5"/>)"
                                          R"(<circle cx="90" cy="40" r="25" fill="#4DA8F0" opacity="0.6"/></svg>)";
        job = {7, (dir / "pic.svg").string(), 1.5f, 120, 80, 8192};
    }
    ~PicturePrepTest() override { fs::remove_all(dir); }
    static bool samePixels(SDL_Surface* a, SDL_Surface* b) {
        if (!a || !b || a->w != b->w || a->h != b->h) return false;
        for (int y = 0; y < a->h; ++y)
            if (std::memcmp(static_cast<uint8_t*>(a->pixels) + y * a->pitch, static_cast<uint8_t*>(b->pixels) + y * b->pitch,
                            static_cast<size_t>(a->w) * 4) != 0)
                return false;
        return true;
    }
    fs::path dir;
    PictureJob job;
};

TEST_F(PicturePrepTest, PreparedPicturesMatchAndComeFromTheCacheNextRun) {
    SDL_Surface* direct = rasterisePicture(job);
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(direct->w, 180);
    {
        PicturePreparer first(2, (dir / "cache").string());
        first.request(job, true);
        SDL_Surface* s = first.take(job.key, true);
        EXPECT_TRUE(samePixels(direct, s));
        EXPECT_EQ(first.rasterised(), 1);
        SDL_FreeSurface(s);
    }
    PicturePreparer second(1, (dir / "cache").string());
    second.request(job, true);
    SDL_Surface* s = second.take(job.key, true);
    EXPECT_TRUE(samePixels(direct, s));
    EXPECT_EQ(second.cacheHits(), 1);
    EXPECT_EQ(second.rasterised(), 0);
    EXPECT_EQ(second.take(job.key, true), nullptr);  // handed out once
    SDL_FreeSurface(s);
    SDL_FreeSurface(direct);
}

TEST_F(PicturePrepTest, WarmingFillsOnlyTheCacheAndADamagedEntryIsMadeAgain) {
    {
        PicturePreparer p(1, (dir / "cache").string());
        p.warm(job);
        // Warming keeps nothing in memory: asking afterwards finds no surface waiting.
        while (p.pending(job.key)) std::this_thread::yield();
        EXPECT_EQ(p.take(job.key, false), nullptr);
    }
    ASSERT_EQ(std::distance(fs::directory_iterator(dir / "cache"), fs::directory_iterator()), 1);
    {
        // Warming what the folder has reads nothing back.
        PicturePreparer p(1, (dir / "cache").string());
        p.warm(job);
        while (p.pending(job.key)) std::this_thread::yield();
        EXPECT_EQ(p.cacheHits() + p.rasterised(), 0);
        EXPECT_EQ(p.peakBytesInFlight(), 180u * 120u * 4u);  // reserved while it looked
    }
    for (auto& f : fs::directory_iterator(dir / "cache")) fs::resize_file(f.path(), fs::file_size(f.path()) / 2);
    PicturePreparer p(1, (dir / "cache").string());
    p.request(job, true);
    SDL_Surface* s = p.take(job.key, true);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(p.cacheHits(), 0);
    EXPECT_EQ(p.rasterised(), 1);
    SDL_FreeSurface(s);
}

TEST_F(PicturePrepTest, PixelsInFlightStayWithinTheBudgetAndTheOneWaitedForGoesAhead) {
    // Each picture is 180x120x4 = 86,400 bytes; the budget holds two.
    constexpr size_t kOne = 180u * 120u * 4u;
    PicturePreparer p(4, "", 2 * kOne);
    std::vector<PictureJob> jobs;
    for (int i = 0; i < 6; ++i) {
        PictureJob j = job;
        j.key = 100 + static_cast<uint64_t>(i);
        jobs.push_back(j);
        p.request(j, true);  // the last one asked for is at the front
    }
    // Nobody takes anything: two are made (which two depends on how soon the workers start),
    // the others wait for room.
    auto pendingCount = [&] {
        int n = 0;
        for (const PictureJob& j : jobs) n += p.pending(j.key) ? 1 : 0;
        return n;
    };
    for (int spins = 0; spins < 2000 && pendingCount() > 4; ++spins)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // room for a wrong third start
    EXPECT_LE(p.peakBytesInFlight(), 2 * kOne);
    ASSERT_EQ(pendingCount(), 4);
    // The frame waits for one that waits for room while the budget is spent: it is made.
    const auto waitedFor =
        std::find_if(jobs.begin(), jobs.end(), [&](const PictureJob& j) { return p.pending(j.key); });
    SDL_Surface* waited = p.take(waitedFor->key, true);
    ASSERT_NE(waited, nullptr);
    SDL_FreeSurface(waited);
    EXPECT_LE(p.peakBytesInFlight(), 3 * kOne);
    // Taking the made ones lets the rest through.
    for (const PictureJob& j : jobs) {
        if (j.key == waitedFor->key) continue;
        SDL_Surface* s = p.take(j.key, true);
        EXPECT_NE(s, nullptr) << j.key;
        SDL_FreeSurface(s);
    }
    EXPECT_LE(p.peakBytesInFlight(), 3 * kOne);

    // A picture larger than the whole budget is still made when it is alone.
    PicturePreparer tight(2, "", kOne / 2);
    tight.request(job, true);
    SDL_Surface* big = tight.take(job.key, true);
    EXPECT_NE(big, nullptr);
    SDL_FreeSurface(big);
}

TEST_F(PicturePrepTest, AMissingFileFailsWithoutHanging) {
    PicturePreparer p(1, "");
    PictureJob bad = job;
    bad.path = (dir / "nope.svg").string();
    p.request(bad, true);
    EXPECT_EQ(p.take(bad.key, true), nullptr);
    EXPECT_EQ(p.take(12345, true), nullptr);  // never asked for: no wait
}

}  // namespace
