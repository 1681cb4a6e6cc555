#pragma once
// A fresh engine for each test, stepped by a manual clock.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace engine::testing {

// The engine systems a test program runs with: each test program defines it once (its TestSystems.cpp),
// registering what its tests exercise the way a program's main calls engine::RegisterSystems().
void RegisterTestSystems();

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestSystems();
        Engine::Initialize();
    }
    void TearDown() override { Engine::Shutdown(); }
};

}  // namespace engine::testing
