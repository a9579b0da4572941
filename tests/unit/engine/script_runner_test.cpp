// Automation scripts: lines that cannot be run fail at once with their number, runs cut short
// fail, and dumps are valid JSON.
#include <sstream>

#include "engine/automation/script_runner.h"
#include "engine/component.h"
#include "engine/store/progress_store.h"
#include "test_support.h"

using namespace engine;

namespace {

// Feeds short automation scripts to a ScriptRunner and checks the exit status, the messages and
// the JSON dumps. The fixture puts one sized object, A, in the world for the scripts to name, and
// its run() helper collects the output. Quitter asks the engine to quit from its first update,
// which lets a test end the game in the middle of a script.
class Quitter : public Behaviour {
    MEADOW_COMPONENT(Quitter)
public:
    void update() override { Engine::current().requestQuit(); }
    static void describe(Describe<Quitter>&) {}
};

class ScriptRunnerTest : public testing_support::EngineTest {
protected:
    ScriptRunnerTest() { w().create("A")->setSize({100, 100}); }
    // Runs text; returns the exit status and the output.
    int run(const std::string& text, std::string& out) {
        std::ostringstream o;
        // The runner is new for each call but the engine is not, so objects added between two runs
        // are there in the second.
        ScriptRunner r(*e, o);
        const int status = r.runText(text, "t.txt");
        out = o.str();
        return status;
    }
};

TEST_F(ScriptRunnerTest, ALineThatCannotRunFailsAtOnceWithItsNumber) {
    const struct {
        const char* line;
        const char* why;
    } cases[] = {
        {"wait inf", "wait needs seconds from 0 to 3600"},
        {"wait 1e30", "wait needs seconds"},
        {"wait -1", "wait needs seconds"},
        {"wait nan", "wait needs seconds"},
        {"wait soon", "wait needs seconds"},
        {"frames 99999999999", "frames needs a whole number from 0 to 216000"},
        {"frames -5", "frames needs a whole number"},
        {"frames abc", "frames needs a whole number"},
        {"frames 2.5", "frames needs a whole number"},
        {"drag /A by 1 1 steps 99999999999", "steps needs a whole number from 1 to 10000"},
        {"drag /A by 1 1 steps", "steps needs a whole number"},
        {"drag /A by x 1", "expected drag PATH to PATH or drag PATH by DX DY"},
        {"rub /A over /A strokes 0", "strokes needs a whole number"},
        {"expect text /A == \"open", "a quote is not closed"},
        {"dump store /no/such/folder/store.json", "could not write /no/such/folder/store.json"},
    };
    // The comment line in front makes the bad line number 2, which shows that comments count in
    // the numbering though they don't run.
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(run(std::string("# first line\n") + c.line + "\n", out), 1) << c.line;
        EXPECT_NE(out.find(std::string("line 2: ") + c.line), std::string::npos) << out;
        EXPECT_NE(out.find(c.why), std::string::npos) << out;
        EXPECT_NE(out.find("0 passed, 1 failed"), std::string::npos) << out;
    }
    std::string out;
    // Valid forms of the same commands pass, so the refusals above are not due to the commands
    // themselves.
    EXPECT_EQ(run("wait 0.5\nframes 3\ndrag /A by 1 1 steps 3\n", out), 0) << out;
}

TEST_F(ScriptRunnerTest, AGameThatQuitsBeforeTheLastLineFailsTheRun) {
    ClassRegistry::add(Quitter::staticClass());
    std::string out;
    // The same commands pass without a Quitter, so the failure below comes from the quit.
    ASSERT_EQ(run("expect exists /A\nframes 1\n", out), 0) << out;
    w().create("Q")->addComponent<Quitter>();
    EXPECT_EQ(run("expect exists /A\nframes 5\n# not a line to run\n\nexpect exists /A\nframes 1\n", out), 1);
    EXPECT_NE(out.find("line 2: the game quit here; 2 lines after it did not run"), std::string::npos) << out;
    EXPECT_NE(out.find("1 passed, 1 failed"), std::string::npos) << out;
}

TEST_F(ScriptRunnerTest, DumpsEscapeControlCharacters) {
    // The literal is split because a hex escape would otherwise take in the "b" after it. The
    // length covers all six characters.
    e->store().setString("note", std::string("a\x01" "b\tc\x1f", 6));
    w().create(std::string("B\x02", 2));
    std::ostringstream o;
    ScriptRunner r(*e, o);
    EXPECT_NE(r.dumpStore().find(R"("note": "a\u0001b\tc\u001f")"), std::string::npos) << r.dumpStore();
    const std::string tree = r.dumpTree();
    EXPECT_NE(tree.find(R"("name": "B\u0002")"), std::string::npos);
    // The cast matters where char is signed: bytes from 0x80 up would be negative and pass for
    // control characters. Line breaks are allowed because the dump itself uses them.
    for (char ch : tree + r.dumpStore()) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 && ch != '\n');
}

}  // namespace
