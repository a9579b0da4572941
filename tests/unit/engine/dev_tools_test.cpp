// Developer tools: hot reload of edited scene files and the inspector's live field edits.
#include "engine/dev/dev_tools.h"

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/components/audio_source.h"
#include "engine/gui.h"
#include "engine/store/progress_store.h"
#include "test_support.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Runs a real engine on a small asset folder of its own, with DevTools looking at the same folder.
// Tests edit the scene with write, call checkNow to pick the change up, and read the result
// through radioVolume.
class DevToolsTest : public ::testing::Test {
protected:
    DevToolsTest() {
        // The test's name is part of the path, so tests running side by side do not edit each
        // other's files.
        root = fs::temp_directory_path() / ("meadow-dev-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "prefabs");
        fs::create_directories(root / "art");
        write("scenes/build.yaml", "scenes:\n  - Room\n");
        write("scenes/Room.yaml", room(0.5f));
        log::init({}, true);
        registerEngineComponents();
        auto c = testing_support::config();
        c.assetsRoot = root.string();
        c.loadCatalogue = true;
        e = std::make_unique<Engine>(c);
        // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used
        // in a constructor.
        EXPECT_TRUE(e->scenes().loadNow("Room"));
        dev = std::make_unique<DevTools>(*e, root.string());
    }
    ~DevToolsTest() override {
        // The tools were built on a reference to the engine, so they go first; the files go last,
        // when nothing uses them.
        dev.reset();
        e.reset();
        fs::remove_all(root);
    }
    // A scene whose only variable part is the radio's volume, so a reload can be recognised by
    // that one number.
    static std::string room(float volume) {
        return "objects:\n  - name: Main Camera\n    pos: [0, 0, -10]\n    components: [Camera: {}]\n"
               "  - name: Radio\n    components: [AudioSource: { volume: " +
               std::to_string(volume) + " }]\n";
    }
    void write(const std::string& rel, const std::string& text) {
        // A later modification time than any earlier write, also on coarse file systems.
        const fs::path p = root / rel;
        const bool existed = fs::exists(p);
        // Has to be read before the write below replaces it. If the clock is too coarse to tell
        // the two writes apart, the new time is set one second after the old one; otherwise the
        // edit could go unnoticed.
        const auto before = existed ? fs::last_write_time(p) : fs::file_time_type{};
        std::ofstream(p) << text;
        if (existed && fs::last_write_time(p) <= before) fs::last_write_time(p, before + std::chrono::seconds(1));
    }
    // Looks the radio up anew on each call, since a reload may replace the object. -1 means there
    // is no radio, which no test uses as a volume.
    float radioVolume() {
        GameObject* g = e->world().find("Radio").get();
        return g ? g->getComponent<AudioSource>()->volume : -1;
    }
    fs::path root;
    std::unique_ptr<Engine> e;
    std::unique_ptr<DevTools> dev;
};

TEST_F(DevToolsTest, AnEditedSceneReloadsAndKeepsTheStore) {
    // A value outside the scene, to show that a reload does not reset progress.
    e->store().setInt("Step", 3);
    EXPECT_FLOAT_EQ(radioVolume(), 0.5f);
    EXPECT_FALSE(dev->checkNow());  // nothing changed yet
    write("scenes/Room.yaml", room(0.25f));
    EXPECT_TRUE(dev->checkNow());
    EXPECT_FLOAT_EQ(radioVolume(), 0.25f);
    EXPECT_EQ(e->store().getInt("Step"), 3);
    EXPECT_EQ(dev->reloadError(), "");
}

TEST_F(DevToolsTest, AMalformedEditKeepsTheRunningSceneAndShowsWhere) {
    // The unknown component stands on the third line of this text, hence the "Room.yaml:3"
    // expected below.
    write("scenes/Room.yaml", "objects:\n  - name: Radio\n    components: [NoSuchThing: {}]\n");
    // True means that a change was noticed, not that it loaded; the failure is told by
    // reloadError.
    EXPECT_TRUE(dev->checkNow());
    EXPECT_FLOAT_EQ(radioVolume(), 0.5f);  // the old scene runs on
    EXPECT_NE(dev->reloadError().find("Room.yaml:3"), std::string::npos) << dev->reloadError();
    // The GUI commands are produced by running a frame, so the message can be looked for only
    // after one.
    e->frame(1.0f / 60);
    bool shown = false;
    for (const Gui::Command& c : Gui::commands()) shown |= c.text.find("Room.yaml:3") != std::string::npos;
    EXPECT_TRUE(shown);
    // Mending the file loads it and takes the message away.
    write("scenes/Room.yaml", room(0.75f));
    EXPECT_TRUE(dev->checkNow());
    EXPECT_FLOAT_EQ(radioVolume(), 0.75f);
    EXPECT_EQ(dev->reloadError(), "");
}

TEST_F(DevToolsTest, TheInspectorsPlusButtonChangesTheSelectedComponent) {
    dev->toggleInspector();
    dev->select(e->world().find("Radio"));
    // Draws the inspector for the selected radio, which fills the command list searched below.
    e->frame(1.0f / 60);
    // Find the + button of the first number field (AudioSource.volume) and click it.
    const Gui::Command* plus = nullptr;
    for (const Gui::Command& c : Gui::commands())
        if (c.isButton && c.text == "+" && !plus) plus = &c;
    // Stops here when there is no button, as the next lines read through the pointer.
    ASSERT_NE(plus, nullptr);
    const float cx = plus->rect.x + plus->rect.w / 2;
    // Pointer positions count y from the bottom, so the centre is flipped: with a height of 1080,
    // a button at y 100 and 20 high has its centre at 1080 - 110 = 970.
    const float cy = static_cast<float>(e->outputHeight()) - (plus->rect.y + plus->rect.h / 2);  // GUI is top-down
    e->input().push({PointerEvent::Down, {cx, cy}});
    e->input().push({PointerEvent::Up, {cx, cy}});
    e->frame(1.0f / 60);
    // One click adds 0.1 to the starting 0.5. The tolerance allows for float rounding.
    EXPECT_NEAR(radioVolume(), 0.6f, 1e-5);
}

}  // namespace
