#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/open_game.h"
#include "library/library_context.h"
#include "library/zz_number_base.h"
#include "platform/ui/core/director.h"
#include "platform/ui/core/file_utils.h"
#include "settings/jc_options.h"
#include "support/app_state.h"
#include "support/private_dir.h"
#include "support/tap.h"

// The fixture of the screens' tests: every piece of process state reset (support/app_state.h),
// a fresh director with a 480 x 800 window and an empty scene, the build's pictures, an empty
// private files directory of the test's own with fresh settings, and a new open game with no
// issue open. The screens' library is the test's own too: an issue register of its own, which
// reads new issue files into the open game when first used, and the site of the build.
class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test_support::resetAppState();
        privateDir.emplace(std::string("shell_") +
                           testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_TRUE(privateDir->created());
        FileUtils::setResourceDir(KLETKA_BINARY_DIR "/resources");
        dataDir = privateDir->dir();
        director = Director::getInstance();
        director->setWinSizeInPixels(Size(480, 800));
        auto s = Scene::create();
        scene = s.get();
        director->runWithScene(std::move(s));
        game_.emplace(JCOptions::instance());
    }
    void TearDown() override {
        // The screens go first, then the open game: what they save on the way out lands in the
        // private directory, which then goes with the store read from it.
        test_support::resetAppState();
        game_.reset();
        privateDir.reset();
    }
    OpenGame& game() { return *game_; }
    // The test's issue register, loaded on first use as the app's is.
    zzNumberBase& numbers() { return library_.numbers(); }
    LibraryContext& library() { return library_; }
    // The test's own environment, installed while it runs.
    Environment& environment() { return privateDir->environment(); }
    JCNumber& issue() { return game_->issue(); }
    // A tap at a world point (y up), then the end of the frame.
    void tap(Vec2 p) { test_support::tap(*director, p); }

    std::string dataDir;
    Director* director = nullptr;
    Scene* scene = nullptr;
    std::optional<test_support::PrivateDir> privateDir;

  private:
    std::optional<OpenGame> game_;
    zzNumberBase numbers_{JCOptions::instance()};
    LibraryContext library_{[this]() -> zzNumberBase& { return numbers_.loaded(&game()); }};
};
