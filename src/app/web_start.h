#pragma once

class OpenGame;

// The app in the page: the data directory the page mounted from the browser's storage is
// copied back there after every change of a file, and when the page is hidden or left.
void webStart();
// The page is hidden or left: the open issue's work is saved and the files copied.
void webLeave(OpenGame& game);
