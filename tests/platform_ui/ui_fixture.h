#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/core/director.h"
#include "platform/ui/core/file_utils.h"
#include "platform/ui/draw/cairo_renderer.h"
#include "support/engine_state.h"
#include "support/tap.h"

// A fresh director with a small window per test, resources from the build tree; the engine's
// process state is reset before and after (support/engine_state.h).
class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test_support::resetEngineState();
        FileUtils::setResourceDir(KLETKA_BINARY_DIR "/resources");
        director = Director::getInstance();
        director->setWinSizeInPixels(Size(100, 80));
        auto s = Scene::create();
        scene = s.get();
        director->runWithScene(std::move(s));
    }
    void TearDown() override { test_support::resetEngineState(); }

    // A tap at a world point (y up), then the end of the frame.
    void tap(Vec2 p) { test_support::tap(*director, p); }

    // Renders a frame; pixel (x, y) counted from the top-left.
    uint32_t px(CairoRenderer& r, int x, int y) { return r.pixel(x, y); }
    static uint32_t rgb(uint32_t p) { return p & 0xFFFFFF; }

    Director* director = nullptr;
    Scene* scene = nullptr;
};
