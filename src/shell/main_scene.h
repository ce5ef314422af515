#pragma once
#include <memory>

class Scene;

// The main screen: a green gradient under the tabs of ZUBMainHudLayer.
class MainScene {
  public:
    MainScene() = delete;
    // The scene, or null when its layer cannot be set up.
    static std::unique_ptr<Scene> createScene();
};
