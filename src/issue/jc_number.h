#pragma once
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <iosfwd>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "issue/gz_inflate.h"
#include "issue/issue_notice.h"
#include "model/jc_data.h"

// An issue: its title and date, the paths of its files, its pages and the current page. The
// open one belongs to the app's open game (src/game); others are read on the side, as a download
// is before it is stored.
class JCNumber {
  public:
    // Results of LoadFile.
    enum LoadResult : int {
        kLoaded = 0,
        kCannotOpen = 1,
        kUnreadable = 3,
        kTooNew = 4,
    };

    std::string title;
    std::string date;
    std::string numberText;    // the file name up to its first "-"
    std::string path;          // full path of the issue file; empty when none is open
    std::string solutionPath;  // full path of the solution file, set by loadSol
    std::vector<JCData> pages;
    JCData* curPage = nullptr;
    // Why the last read refused the issue, when a page or the issue is beyond what may be
    // opened (a Russian sentence for the user); empty otherwise.
    std::string loadProblem;

    // What an issue may hold; an issue file beyond any of them is refused as unreadable, so
    // that a small hostile file cannot take the memory of millions of pages.
    static constexpr size_t kMaxPages = 1024;
    static constexpr uint64_t kMaxCells = uint64_t{1} << 21;  // width x height over all pages
    // Markup characters ('<' and '=', one per XML node or attribute) of an XML issue.
    static constexpr size_t kMaxXmlMarkup = size_t{1} << 19;
    // The largest history document: what the history file's reader inflates at most. A
    // history beyond it is not written (the last file that fits stays) and the user is told.
    size_t historyLimit() const { return historyLimit_; }
    // Lowers the limit (tests); at most kInflateCap.
    void setHistoryLimit(size_t bytes) { historyLimit_ = std::min(bytes, kInflateCap); }

    // What the user is told about the files beside the issue.
    static constexpr const char* kUnreadableSolution =
        "Файл решений этого номера не читается. Он оставлен как есть, а решения до перезапуска "
        "программы в него не записываются.";
    static constexpr const char* kForeignSolution =
        "Файл решений не подходит к страницам этого номера. Он сохранён рядом под именем с "
        "окончанием «.damaged», а страницы начаты заново.";
    static constexpr const char* kCutSolution =
        "Файл решений этого номера обрезан. Его копия сохранена рядом под именем с окончанием "
        "«.damaged», страницы с целыми записями восстановлены, остальные начаты заново.";
    static constexpr const char* kUnreadableHistory =
        "Файл истории решения этого номера не читается. Он оставлен как есть, а история до "
        "перезапуска программы в него не записывается.";
    static constexpr const char* kHistoryFull =
        "История решения достигла предельного размера и больше не сохраняется.";
    static constexpr const char* kSaveFailed =
        "Решения не удалось сохранить. Программа попробует снова при следующем сохранении.";
    static constexpr const char* kSaveFailedNoSpace =
        "Решения не удалось сохранить: на диске нет места. Программа попробует снова при "
        "следующем сохранении.";
    static constexpr const char* kReadErrorTitle = "Ошибка чтения";
    static constexpr const char* kWriteErrorTitle = "Ошибка записи";

    // The current page, or nullptr when the issue has no pages.
    JCData* getCurPage() { return pages.empty() ? nullptr : curPage; }

    // Reads the issue file `name` from the private files directory (issue_file_reader.cpp).
    int LoadFile(std::string name);
    // Takes the title, date and pages of `read`, an issue read from the bytes of the file
    // `name`, as LoadFile(name) would have read them; `read` is left without pages.
    void takeLoaded(JCNumber& read, const std::string& name);
    // Four bytes, little-endian, the fourth signed; stops early at the end of the stream.
    static int64_t sget4(std::istream& in);
    // The same on bytes already in memory: the result of LoadFile for an issue file's content.
    int loadContent(const std::string& packed);
    // The same on inflated bytes, which the XML form is parsed in (they are changed).
    int loadInflated(char* data, size_t size);

    // Solutions and contest answers of the open issue (jc_number_solutions.cpp).
    void clear();
    // Reads the solution file; `playX3` (the X3 way of playing) chooses the file of a page
    // that can be played both ways. What the user is to be told about the files (each thing
    // once in a run) comes back; the caller shows it.
    IssueNotices loadSol(bool playX3);
    // Writes the history file of a real-time issue, then the solution file, when any page is
    // changed. Each file is replaced atomically; false when one could not be written, and the
    // pages then stay changed so that the next save writes again. The first failure after a
    // success comes back as a notice for the user; until a save succeeds, loadSol keeps the
    // changed pages.
    IssueSaved saveSol();
    void setSolutionExtension(const std::string& ext);
    // The real-time history file: the solution file's name followed by ".rt".
    std::string historyPath() const { return solutionPath + ".rt"; }
    // The history document of all pages; marks every page's history saved.
    std::string historyDocument();
    // Gives each "page" element of a history document to the page its "number" names;
    // elements naming no page are skipped. A document cut short or damaged gives every page
    // whose element parsed whole. False when the document did not parse to its end. With
    // `replaying`, a page takes its element only when it replays onto its cells
    // (JCData::takeSavedHistory); `dropped` then counts the elements not taken.
    bool loadHistoryDocument(const std::string& text, bool replaying = false,
                             size_t* dropped = nullptr);
    // The undo file of an issue not solved in real time: the history document of every page,
    // written and read as the real-time history file is (docs/formats/undo-file.md).
    std::string undoPath() const { return solutionPath + ".undo"; }
    // The largest undo document written or read: the history limit, at most 8 MiB.
    size_t undoLimit() const;
    // The history document within `limit` bytes: the longest histories give up their oldest
    // steps until it fits. Marks every page's history saved.
    std::string boundedHistoryDocument(size_t limit);
    // The decoded document of a real-time history file; empty when missing or unreadable.
    static std::string readHistoryFile(const std::string& file);
    bool isRealTime() const;
    int getKonkursType() const;
    // One pair per page: the answer (empty when not given whole) and the contest letters
    // still to find.
    std::vector<std::pair<std::string, std::string>> getAnswers() const;
    // The contest pages (numbered from 1) whose answer template is longer than a solution
    // record keeps (JCData::kMaxAnswerChars): no answer to them can be saved or sent.
    std::vector<int> longAnswerPages() const;
    // Sets the answer of page `index` and saves; what the save has to tell the user.
    IssueNotices setPageAnswer(unsigned index, const std::string& text);

    JCNumber() = default;
    // Saves the solutions (the open issue at program end), then goes.
    ~JCNumber();
    JCNumber(const JCNumber&) = delete;
    JCNumber& operator=(const JCNumber&) = delete;

    // How the bytes of a solution file lie over the pages: the pages whose records are whole,
    // counted from the first, and the bytes those take. `foreign` when a record is one its page
    // never writes (JCData::solRecordFit), or bytes follow the last page's record.
    struct SolutionLayout {
        size_t wholePages = 0;
        size_t wholeBytes = 0;
        bool foreign = false;
    };
    SolutionLayout solutionLayout(const std::string& bytes) const;

  private:
    // The paths of the issue file `name` (".znum" added when it is missing).
    void setFileName(std::string& name);
    // Reads the history file; a damaged one is first copied beside itself.
    void loadHistoryFile(IssueNotices& notices);
    // Reads and writes the undo file (jc_number_undo.cpp); a history that does not replay
    // onto its page's cells is dropped. A failed write is logged and tried again next save.
    void loadUndoFile();
    void saveUndoFile();
    // Moves a solution file that does not fit the pages aside; the user is to be told.
    void keepForeignSolution(IssueNotices& notices);
    // Keeps a copy of a solution file cut short beside it, once in a run; the user is to be
    // told. Without a copy the file is never written over.
    void keepCutSolution(const std::string& bytes, IssueNotices& notices);
    // After a history file was read whole: when it is later than the solution file (a save
    // stopped between the two), every page's cells and marks become the replay of its steps
    // (jc_number_mend.cpp).
    void takeCellsFromHistory();
    // A modification time for the next history file: now, but always later than that of the
    // solution and history files on disk, whatever the clock did.
    timespec nextWriteTime() const;

    size_t historyLimit_ = kInflateCap;
    size_t lastSolutionSize = 0;  // so that the next save builds its file in one allocation
    // Files found but not readable by loadSol: kept as they are and never written over in this
    // run; each is reported once.
    std::set<std::string> lockedFiles;
    // Damaged history files already copied aside in this run.
    std::set<std::string> keptDamaged;
    bool historyFullTold = false;
    bool saveFailureTold = false;     // a failed save was shown; reset by a save that works
    std::string unsavedSolutionPath;  // the solution file whose last save failed
};
