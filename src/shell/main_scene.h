#pragma once
#include <memory>

class ContestSender;
class JCOptions;
class LibraryContext;
class OpenGame;
class Node;
class Scene;

// The main screen: a gradient of the theme under the tabs of ZUBMainHudLayer.
class MainScene {
  public:
    MainScene() = delete;
    // The scene of `game`, or null when its layer cannot be set up; its issue lists are those
    // of `library`, its contest entries go through `sender`. `tab` is the tab to open on; -1
    // opens on the pages when an issue is open, otherwise on the local issues.
    static std::unique_ptr<Scene> createScene(OpenGame& game, LibraryContext& library,
                                              ContestSender& sender, int tab = -1);
    // Puts the background of the theme in `options` for the window under the main screen's
    // `scene`.
    static void dressScene(Node* scene, JCOptions& options);
};
