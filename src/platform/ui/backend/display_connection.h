#pragma once

struct SDL_Window;

// The file descriptor of the X display connection that shows the window, or -1 when the window
// is on another kind of display. Apart from the window code: X's headers name types the engine
// names too.
int displayConnection(SDL_Window* window);
