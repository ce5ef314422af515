#pragma once
#include <memory>

#include "contest/contest_sender.h"
#include "shell/main_scene.h"
#include "support/screen_fixture.h"

// The fixture of the tests of the whole main screen: the screens' fixture (screen_fixture.h)
// and a contest sender of the test's own, which the main scene is made of.
class MainScreenTest : public ShellTest {
  protected:
    // The main screen (MainScene::createScene) opened on `tab`.
    std::unique_ptr<Scene> mainScene(int tab = -1) {
        return MainScene::createScene(game(), library(), sender, tab);
    }

    ContestSender sender{library().site};
};
