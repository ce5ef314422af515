#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/base/key_value_store.h"
#include "platform/base/platform_data_path.h"
#include "platform/ui/director.h"
#include "platform/ui/file_utils.h"
#include "settings/jc_options.h"

// A fresh director and scene, the build's pictures, and an empty private files directory
// with fresh settings for each test.
class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FileUtils::setResourceDir(KLETKA_BINARY_DIR "/resources");
        dataDir = testing::TempDir() + "/i_shell_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        PlatformDataPath::setDir(dataDir);
        KeyValueStore::reopen();
        JCOptions::instance() = JCOptions();
        director = Director::getInstance();
        director->setWinSizeInPixels(Size(480, 800));
        auto s = Scene::create();
        scene = s.get();
        director->runWithScene(std::move(s));
    }
    void TearDown() override {
        Director::destroyInstance();
        PlatformDataPath::setDir("");
        KeyValueStore::reopen();
        JCOptions::instance() = JCOptions();
    }
    // A tap at a world point (y up), then the end of the frame.
    void tap(Vec2 p) {
        Touch t;
        t.location = t.previousLocation = t.startLocation = p;
        director->touchesBegan({t});
        director->touchesEnded({t});
        director->step(0);
    }

    std::string dataDir;
    Director* director = nullptr;
    Scene* scene = nullptr;
};
