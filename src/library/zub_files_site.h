#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "library/zub_files_layer.h"

class Label;

// The site catalog: a tab of the main screen listing the issues the site offers that are not on
// the phone. The catalog is asked for at most once a minute while the list is not empty.
class ZUBFilesSite : public ZUBFilesLayer {
  public:
    static constexpr int64_t kListLifetime = 60;
    static constexpr int kLabelTag = 19999;
    static constexpr const char* kLoadingText = "Загрузка списка номеров...";
    // Added under the site's refusal of a missing or wrong login.
    static constexpr const char* kLoginHint = "Логин и пароль вводятся на вкладке «Настройки».";

    using ZUBFilesLayer::ZUBFilesLayer;
    static std::unique_ptr<ZUBFilesSite> create(OpenGame& game, LibraryContext& library) {
        return std::make_unique<ZUBFilesSite>(game, library);
    }

    void createControls() override;
    void callback(std::vector<char> data, std::string error, std::string filename) override;
    // Removes the rows and shows `text` alone in the middle of the window.
    void createLabel(const std::string& text);
    // The text shown in place of the rows, or null.
    Label* getLabel() const;

    int64_t lastListTime = 0;

    const char* typeName() const override { return "ZUBFilesSite"; }

  protected:
    void removeRows() override;
};
