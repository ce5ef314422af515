#pragma once
#include <cstdint>
#include <string>

#include "platform/ui/core/ref.h"

class JCOptions;
class Label;
class StandardDialogMaster;

// The app's own modal dialog: a dimmed layer over the running scene with a line of text, a
// column of buttons and a hidden progress label. While it is shown it takes every touch that
// misses its buttons. The layer is found again by its tag; this object only builds it and keeps
// a progress counter that survives the closing of the dialog.
class StandardDialog : public Ref {
  public:
    static constexpr int kLayerTag = 17777;
    static constexpr int kLayerZOrder = 1000;
    static constexpr int kProgressTag = 18888;

    int32_t progressTotal = 1;
    int32_t progressCount = 0;

    // Shows the dialog, sized and coloured as `options` say; `buttons` is a list of titles
    // ended by a null entry. A click on button i calls master->catchDialogResult(kind, i); the
    // dialog stays until the master closes it, or until the master is destroyed.
    void showDialog(StandardDialogMaster* master, int kind, const std::string& text,
                    const char* const* buttons, JCOptions& options);
    // True when the running scene holds the dialog layer.
    static bool isDialogShown();
    // The label of that tag inside the shown dialog, or null.
    static Label* getLabel(int tag);
    // Restarts the counter at 0 of `total` and shows the progress label of a shown dialog.
    void startProgress(int32_t total);
    // Counts one step: true when all steps are done; otherwise the progress label of a shown
    // dialog reads "Загрузка... N%".
    bool progress();
    // The text progress() shows after `count` of `total` steps.
    static std::string progressText(int32_t count, int32_t total);
};

// A screen that asks through the dialog: it owns one and hears which button was pressed.
class StandardDialogMaster {
  public:
    // A dialog this master shows goes with it: its buttons would call a master that is gone.
    virtual ~StandardDialogMaster();
    virtual void catchDialogResult(int kind, int button) = 0;
    // Removes the dialog layer from the running scene; nothing happens when none is shown.
    void closeStandardDialog();

    StandardDialog dialog;
};
