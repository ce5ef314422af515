#pragma once
#include "platform/ui/core/message_box_look.h"
#include "platform/ui/core/ui_types.h"

class JCOptions;
class Node;

// The colours of the screens around the page: the light look, or the dark one of the setting
// "DarkTheme" (read anew by every screen as it is built, so a change shows at once). The
// page's own colours never change with it. Also the rule that picks a text colour readable
// on a coloured background.
class ScreenTheme {
  public:
    ScreenTheme() = delete;

    struct Palette {
        Color4B mainTop, mainBottom;      // main screen background gradient
        Color4B puzzleTop, puzzleBottom;  // puzzle screen background gradient
        Color3B headerTint;               // multiplies the tab header pictures
        Color4B headerTitle;
        Color3B buttonTint;  // multiplies the pictures of buttons with a title
        Color3B buttonTitle;
        Color3B editTint;  // multiplies the edit box picture
        Color3B editText;
        Color3B editPlaceholder;
        Color4B dialogDim;  // the layer under a dialog
        Color3B paper;      // clue cells of no colour, the corner hint's empty squares
        Color4F undecided;  // grid cells not decided yet
        Color4F crossed;    // grid cells known empty
        Color4F line;       // grid lines and frames
        Color4F band;       // the ruler bands' five-cell marks
        Color3B rulerText;
        Color4F pictureBack;  // the page list's progress pictures
        Color4F rowFill;      // the page list's rows
        Color4F gridLine;     // the lines between cells
        Color4F crossMark;    // the crosses of cells known empty
        Color3B toolHalo;     // a ring round a colour button that would vanish in the ground
    };

    // The setting in `options`, and the palette it chooses.
    static bool dark(JCOptions& options);
    static const Palette& palette(JCOptions& options) { return palette(dark(options)); }
    static const Palette& palette(bool dark);

    // Relative luminance of an sRGB colour, 0 (black) to 1 (white), and the contrast ratio
    // of two colours, 1 to 21, as accessibility guidelines define them.
    static double luminance(Color3B c);
    static double contrast(Color3B a, Color3B b);
    // Black or white, whichever contrasts more with `back`; never below 4.5 : 1.
    static Color3B readableOn(Color3B back);

    // Multiplies every picture under `node` (sprites and stretched sprites) by `tint`.
    static void tintPictures(Node* node, Color3B tint);

    // The screens with a gradient of the theme under them.
    enum class Backdrop { Main, Puzzle };
    // Puts the gradient of the light or the `dark` theme under `scene` for the window's size, a
    // square `margin` pixels larger than its longer side, in place of the one it has, and
    // gives the message boxes that theme's look. Called as a screen is built and whenever the
    // window or the theme changes.
    static void dressScene(Node* scene, Backdrop backdrop, float margin, bool dark);
    // The message boxes' colours in the light or the dark look.
    static MessageBoxLook messageBoxLook(bool dark);
};
