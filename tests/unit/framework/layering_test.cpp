// The framework sits between the engine and the game: it includes neither game code nor SDL.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Scans each regular file under the framework directory and collects all offending includes before
// failing, so one run reports the complete list.
TEST(FrameworkLayer, IncludesNoGameCodeAndNoSdl) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(MEADOW_ASSETS_DIR).parent_path() / "src" / "framework";
    // Stops here on a wrong path and prints it; the directory iterator would otherwise throw.
    ASSERT_TRUE(fs::is_directory(root)) << root;
    std::vector<std::string> offenders;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            // rfind with position 0 is a prefix test: the line must begin with #include, so
            // mentions elsewhere in a line do not count.
            if (line.rfind("#include", 0) != 0) continue;
            if (line.find("\"game/") != std::string::npos || line.find("SDL") != std::string::npos ||
                line.find("engine/sdl/") != std::string::npos || line.find("\"app/") != std::string::npos)
                offenders.push_back(fs::relative(entry.path(), root).string() + ": " + line);
        }
    }
    EXPECT_TRUE(offenders.empty()) << ::testing::PrintToString(offenders);
}

}  // namespace
