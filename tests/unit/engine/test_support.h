#pragma once
// A fresh engine per test: in-memory store, fixed 1/60 s step, the repository's assets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/register.h"

namespace testing_support {

inline engine::EngineConfig config() {
    engine::EngineConfig c;
    c.assetsRoot = MEADOW_ASSETS_DIR;
    c.savePath = ":memory:";
    c.fixedStep = 1.0f / 60.0f;
    c.loadCatalogue = false;
    return c;
}

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        engine::log::init({}, true);
        engine::registerEngineComponents();
        e = std::make_unique<engine::Engine>(config());
    }
    engine::World& w() { return e->world(); }
    std::unique_ptr<engine::Engine> e;
};

}  // namespace testing_support
