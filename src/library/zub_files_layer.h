#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/standard_dialog.h"
#include "kit/zub_scroll_view.h"
#include "library/callback_interface.h"
#include "library/zz_files_list_item.h"
#include "library/zz_http_call_interface.h"

class Button;
class JCNumber;
class JCOptions;
class LibraryContext;
class OpenGame;
class TabControl;

// A scrolling list of an issue tree, one row per visible node: a touch on a folder folds or
// unfolds it, a tap on an issue opens it (or downloads it when its file is not on the phone),
// and a press held on an issue that is on the phone opens the menu "Действия с номером".
// The local and site tabs of the main screen are made of it; the issue it opens goes to `game`,
// the issues it knows of are those of the register of `library`.
class ZUBFilesLayer : public ZUBScrollView, public CallbackInterface, public StandardDialogMaster {
  public:
    static constexpr int kMenuDialog = 2;
    static constexpr int kCatalogRequest = 0;
    static constexpr int kDownloadRequest = 2;
    static constexpr float kMenuDelay = 1.4f;
    // The smallest text the lists draw of their own (the notes after the issues, the hints),
    // in pixels, so that it reads in the smallest window too.
    static constexpr float kMinTextPixels = 12;
    static constexpr const char* kMenuText = "Действия с номером";
    static const char* const kMenuButtons[5];
    // A tap that asks for a download while one is on its way.
    static constexpr const char* kAlreadyDownloadingText = "Номер уже загружается, подождите.";
    static constexpr const char* kAlreadyDownloadingTitle = "Загрузка";

    ZUBFilesLayer(OpenGame& game, LibraryContext& library);
    ~ZUBFilesLayer() override;

    // The answer of a request of the list's own (the site list reads its catalog here); a
    // failure is told. Downloads are answered elsewhere (DownloadRun), so that none is lost
    // with the list.
    void callback(std::vector<char> data, std::string error, std::string filename) override;
    // The answer of the issue menu.
    void catchDialogResult(int kind, int button) override;
    // The action on an issue: open it, or download it when its file is not on the phone.
    virtual void customLeafItemSelected(ZUBFilesListItem* item);

    // A small text after the line of an issue (none by default).
    virtual std::string rowNote(const ZUBFilesListItem& /*item*/) const { return {}; }

    // Makes the rows again from `root`, keeping the row at the top of a scrolled list there.
    void updateTree();
    // Appends the rows of `items` and of the children of expanded items, one level deeper.
    void updateBranch(std::vector<ZUBFilesListItem>& items, int depth);
    // Orders every series folder (sortChildren).
    void optimizeTree();
    // Shows the issue menu when a finger still rests on an issue.
    void showDelayedMenu();
    // Opens an issue and shows its pages: the one in `read` (read already from the file
    // `filename`), else the file read now; tells the user when it cannot be read.
    void openNumber(int64_t number, const std::string& filename, JCNumber* read = nullptr);

    // Sends a site request for "auto/<page>" as `kind` with the form text `params`; the answer
    // comes to callback().
    void query(const std::string& page, int kind, const std::string& params);
    // The same with the form text of the app's token and the user's login and password.
    void queryAuth(const std::string& page, int kind);
    // Downloads the issues one after the other (DownloadRun); while a download is still on its
    // way this asks for nothing and tells the user so.
    void download(const std::vector<int64_t>& numbers);
    // Opens a downloaded issue on the main screen that runs now, whichever list of it asked
    // for the download; on another screen the user is told that the issue waits in the list.
    static void openDownloaded(int64_t number, const std::string& filename, JCNumber* read);
    // The form text of every site request of the lists, with the login of `options`.
    static std::string authParams(JCOptions& options);
    // Empties the tree (and forgets the pressed issue, which points into it).
    void clearTree();
    // The tab control the list sits in, or null.
    TabControl* findTabControl() const;
    // Tells the user why an issue could not be read (results 3 and 4 of the reader).
    // `problem` (JCNumber::loadProblem) follows the message of an unreadable issue.
    static void reportLoadResult(int result, const std::string& problem = {});

    bool isDownloading() const;
    ZUBFilesListItem& getRoot() { return root; }

    // Stacks the rows, except while updateTree() appends them: they are stacked once at its end.
    void doLayout() override;
    const char* typeName() const override { return "ZUBFilesLayer"; }

  protected:
    // The row of one tree node.
    std::unique_ptr<Widget> makeRow(ZUBFilesListItem& item);
    void onRowTouch(ZUBFilesListItem* item, TouchEventType type);
    // Removes the rows and any label shown in their place.
    virtual void removeRows();
    // One short line of help in the middle of the window, or below `above` when given (a
    // first start finds the tabs empty and needs to be told where issues and the login are).
    void showHint(const std::string& text, const Node* above);
    static constexpr int kHintTag = 19998;

    OpenGame& game_;
    LibraryContext& library_;
    ZUBFilesListItem root;
    int rowSize = 0;
    int requestKind = -1;
    ZUBFilesListItem* pressedItem = nullptr;
    // The issue the menu shown asks about: a copy, as the tree may be made again meanwhile.
    std::optional<ZUBFilesListItem> menuItem;

  private:
    // True while updateTree() appends rows.
    bool holdLayout_ = false;

  protected:
    // The site request object of the list's own requests.
    zzHttpCallInterface httpCall;
};
