#pragma once
#include <memory>

class ContestSender;
class LibraryContext;
class OpenGame;
class Scene;

// Start-up of the app and its answers to the platform: the size of every button from the
// screen, the frame interval, going to the background and back, and a new screen size.
class AppDelegate {
  public:
    // When the native part is loaded: the one debug line of the app's log.
    static void onLoad();
    // "ButtonSize" for a frame of w x h pixels at `dpi` dots per inch: 32, 48 or 64 by the
    // frame's sides, doubled on dense screens when "IsScaleHD" is 1.
    static int computeButtonSize(float w, float h, float dpi, int isScaleHD);
    // Sets up the view and the frame interval, stores "ButtonSize" and gives the main screen
    // of `game`, `library` and `sender` (MainScene; null when it cannot be set up).
    static std::unique_ptr<Scene> applicationDidFinishLaunching(OpenGame& game,
                                                                LibraryContext& library,
                                                                ContestSender& sender);
    static void applicationDidEnterBackground();
    static void applicationWillEnterForeground();
    // A new screen size: the view follows when both sides are positive and it differs.
    static void applicationScreenSizeChanged(int w, int h);
};
