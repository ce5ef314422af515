#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/zub_control_delegate.h"
#include "kit/zub_scroll_view.h"
#include "settings/option_keys.h"

class JCOptions;

// The options tab of the main screen: one row per setting, a check box, a choice group or an
// edit box, each change written to the settings store at once. The control of row i carries
// the tag baseTag + i. The rows are made again from the settings every time the tab is shown.
class ZUBOptions : public ZUBScrollView, public ZUBControlDelegate {
  public:
    // Control kinds of the rows.
    enum Type { CHECK_BOX = 0, CHOICE = 1, NUMBER = 2, PASSWORD = 3, TEXT = 4 };

    // What became of a value given to a row.
    enum class Stored {
        Yes,
        TooLarge,     // a number beyond the 32-bit range
        NotSendable,  // a text with characters the site's code page lacks
        NotWritten,   // the settings file could not take it
    };

    // One option: its control, settings key, caption and (for a choice group) choice texts.
    struct ZUBOptionsItem {
        int32_t type = CHECK_BOX;
        OptionKey key{""};
        std::string caption;
        const std::vector<std::string>* choices = nullptr;

        // Stores a value typed or chosen for the item in `options`: texts as they are, other
        // kinds as the decimal integer at the start of the text (0 when there is none). A value
        // that cannot be stored changes nothing, and the store keeps what it held.
        Stored setString(JCOptions& options, const std::string& text) const;
    };

    // The rows show and change the settings of `options`.
    ZUBOptions(int32_t base, JCOptions& options) : baseTag(base), options_(options) {}
    static std::unique_ptr<ZUBOptions> create(int32_t base, JCOptions& options) {
        return std::make_unique<ZUBOptions>(base, options);
    }

    // The options in row order.
    static const std::vector<ZUBOptionsItem>& table();
    // What the user is told about a value that was not stored; empty for Stored::Yes.
    static std::string refusalText(Stored result);
    static constexpr const char* kRefusalTitle = "Настройки";

    void createControls() override;
    void onCheckBox(int32_t tag, bool checked) override;
    void onRadio(int32_t tag, int index) override;
    // An edit box finished: its text is stored.
    void editBoxReturn(EditBox* box) override;

    const char* typeName() const override { return "ZUBOptions"; }

    int32_t baseTag;
    std::vector<ZUBOptionsItem> items;

  private:
    // The row that carries `tag`, or -1 when none does.
    int rowOf(int32_t tag) const;
    // Stores the text for the row of `tag`; tags of no row are ignored. A refused value is
    // reported, and the row's boxes show the stored value again. Stored::Yes for a tag of no
    // row.
    Stored store(int32_t tag, const std::string& text);
    // Check boxes and choice groups of row i show the stored value.
    void showStored(size_t i);

    JCOptions& options_;
};
