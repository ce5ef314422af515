#pragma once
#include <memory>

class Scene;

// The first scene the app runs. For now a placeholder built from the engine: a title, a few
// shapes and a button that shows a message box; taps leave dots. The shell replaces this
// function's body with the real start-up.
std::unique_ptr<Scene> createStartScene();
