#pragma once
// A fresh engine for each test, stepped by a manual clock.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace engine::testing {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Initialize(); }
    void TearDown() override { Engine::Shutdown(); }
};

}  // namespace engine::testing
