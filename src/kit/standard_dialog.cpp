/*
 * Builds a modal dialog as one tagged layer on the running scene and finds it again by that tag,
 * so no pointer to the layer is kept. showDialog() fills the layer completely before swapping it
 * in for an earlier one. Clicks go straight to the master through catchDialogResult(), and it is
 * the master that closes the dialog. The progress counter lives in StandardDialog, apart from the
 * layer, so counting goes on with no dialog shown.
 */
#include "kit/standard_dialog.h"

#include <algorithm>
#include <memory>

#include "kit/screen_theme.h"
#include "kit/standard_buttons.h"
#include "platform/ui/core/director.h"
#include "platform/ui/draw/label.h"
#include "platform/ui/draw/layer_color.h"
#include "platform/ui/widgets/button.h"
#include "settings/jc_options.h"

namespace {

const char* const kFont = "fonts/arial.ttf";

// Null when there is no director, no running scene or no dialog, so callers need a single check.
Node* dialogLayer() {
    Director* director = Director::peek();
    Scene* scene = director != nullptr ? director->getRunningScene() : nullptr;
    return scene != nullptr ? scene->getChildByTag(StandardDialog::kLayerTag) : nullptr;
}

// The dimmed layer of a shown dialog. It knows the master its buttons call, so that the
// dialog goes with a master that goes first (a list made again for a new window size), and it
// takes every touch its buttons leave: nothing beneath reacts while it is shown.
class DialogLayer : public LayerColor {
  public:
    DialogLayer(const StandardDialogMaster* master, float w, float h, const Color4B& dim)
        : LayerColor(dim, w, h), master_(master) {
        auto l = TouchListener::create();
        l->swallowTouches = true;
        l->onTouchesBegan = [](const Touches&) { return true; };
        l->otherButtons = true;
        // The wheel and the list keys neither scroll nor open what lies beneath.
        l->onWheel = [](const MouseEvent&) { return true; };
        addTouchListener(std::move(l));
        auto keys = KeyListener::create();
        keys->onKeyDown = [](const KeyEvent&) { return true; };
        addKeyListener(std::move(keys));
    }
    const StandardDialogMaster* master() const { return master_; }

  private:
    // Not owned; it is only compared with the master being destroyed, never called through.
    const StandardDialogMaster* master_;
};

}  // namespace

void StandardDialog::showDialog(StandardDialogMaster* master, int kind, const std::string& text,
                                const char* const* buttons, JCOptions& options) {
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    if (scene == nullptr) {
        return;
    }
    const Size visible = director->getWinSizeInPixels();
    const float w = visible.width, h = visible.height;
    const float b = static_cast<float>(options.get(OptionKeys::kButtonSize));
    // A null list counts as no buttons: the dialog then has only its text and the hidden progress
    // label.
    int n = 0;
    while (buttons != nullptr && buttons[n] != nullptr) {
        ++n;
    }

    auto layer =
        std::make_unique<DialogLayer>(master, w, h, ScreenTheme::palette(options).dialogDim);
    auto label = Label::createWithTTF(text, kFont, b / 2);
    // A text wider than the window is broken into lines inside it.
    float y = h / 2 + b * static_cast<float>(n + 1);
    // The second test keeps the wrapping width w - b above zero in a very narrow window.
    if (label->getContentSize().width > w - b && w > b) {
        label->setDimensions(w - b, 0);
        label->setAlignment(TextHAlign::Center, TextVAlign::Top);
        // Its lowest line keeps clear of the first button.
        y = h / 2 + b * (static_cast<float>(n) + 0.75f) + label->getContentSize().height / 2;
        // Lines of text stand on a darker ground, clear of the screen beneath.
        const Size s = label->getContentSize();
        // Added before the label so that it lies behind it. It reaches b / 8 below the text, half
        // of the b / 4 gap between the text and the top button's edge.
        auto ground = LayerColor::create(Color4B{0, 0, 0, 190}, s.width + b / 2, s.height + b / 4);
        ground->setPosition(w / 2 - (s.width + b / 2) / 2, y - (s.height + b / 4) / 2);
        layer->addChild(std::move(ground));
    }
    label->setPosition(w / 2, y);
    // Must be read before the label is moved into the layer, which leaves the pointer null.
    const float width = std::max(label->getContentSize().width, w / 2);
    layer->addChild(std::move(label));

    for (int i = 0; i < n; ++i) {
        auto button = StandardButtons::create(buttons[i], false, Size(width, b), "gbutton", "h",
                                              ScreenTheme::dark(options));
        if (!button) {
            continue;
        }
        // Rows are b apart and end one row above the middle. With two buttons, h = 1000 and b =
        // 100, they sit at 700 and 600, a one-line text at 800 and the progress label at 500. A
        // button that could not be made leaves its row empty, and the others keep their numbers.
        button->setPosition(w / 2, h / 2 + b * static_cast<float>(n - i));
        button->addClickEventListener(
            [master, kind, i](Widget*) { master->catchDialogResult(kind, i); });
        layer->addChild(std::move(button));
    }

    auto progressLabel = Label::createWithTTF("Загрузка...", kFont, b / 2);
    progressLabel->setPosition(w / 2, h / 2);
    progressLabel->setVisible(false);
    layer->addChild(std::move(progressLabel), 0, kProgressTag);

    // Only one layer may carry the tag, since every lookup goes by it. A dialog replaced here
    // reports no result to its master.
    scene->removeChildByTag(kLayerTag);
    scene->addChild(std::move(layer), kLayerZOrder, kLayerTag);
}

bool StandardDialog::isDialogShown() {
    return dialogLayer() != nullptr;
}

// Also null when the tagged child is not a label.
Label* StandardDialog::getLabel(int tag) {
    Node* layer = dialogLayer();
    return layer != nullptr ? dynamic_cast<Label*>(layer->getChildByTag(tag)) : nullptr;
}

// The counter restarts even without a dialog; the label keeps its earlier text until progress()
// sets a new one.
void StandardDialog::startProgress(int32_t total) {
    progressTotal = total;
    progressCount = 0;
    if (Label* label = getLabel(kProgressTag)) {
        label->setVisible(true);
    }
}

bool StandardDialog::progress() {
    // With a total of 4, three calls show 25, 50 and 75 percent and the fourth returns true
    // without touching the label, so 100 is not displayed. A total of 0 is done at the first call.
    ++progressCount;
    if (progressCount >= progressTotal) {
        return true;
    }
    if (Label* label = getLabel(kProgressTag)) {
        label->setString(progressText(progressCount, progressTotal));
    }
    return false;
}

std::string StandardDialog::progressText(int32_t count, int32_t total) {
    // Widened before multiplying, because a count above about 21 million times 100 overflows 32
    // bits. The division rounds down: 2 of 3 gives 66.
    const int64_t percent = total == 0 ? 0 : int64_t{count} * 100 / total;
    return "Загрузка... " + std::to_string(percent) + "%";
}

StandardDialogMaster::~StandardDialogMaster() {
    Node* layer = dialogLayer();
    auto* own = dynamic_cast<DialogLayer*>(layer);
    // A dialog put up since by another master stays.
    if (own != nullptr && own->master() == this) {
        layer->removeFromParent();
    }
}

// Unlike the destructor, this removes the shown dialog whichever master it belongs to.
void StandardDialogMaster::closeStandardDialog() {
    Director* director = Director::peek();
    Scene* scene = director != nullptr ? director->getRunningScene() : nullptr;
    if (scene != nullptr && scene->getChildByTag(StandardDialog::kLayerTag) != nullptr) {
        scene->removeChildByTag(StandardDialog::kLayerTag);
    }
}
