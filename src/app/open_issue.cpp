#include "app/open_issue.h"

#include <filesystem>

#include "game/open_game.h"
#include "library/zz_number_base.h"
#include "platform/base/atomic_file.h"
#include "platform/base/platform_data_path.h"
#include "platform/base/usual.h"
#include "platform/base/whole_file.h"
#include "settings/jc_options.h"

namespace {

// No issue file is read beyond this (the reader refuses larger inflated content anyway).
constexpr size_t kMaxIssueFile = size_t{64} << 20;
constexpr const char* kExtension = ".znum";

bool readWhole(const std::string& path, std::string& bytes, std::string& error) {
    switch (WholeFile::read(path, kMaxIssueFile, bytes)) {
        case WholeFile::Result::Ok:
            return true;
        case WholeFile::Result::Missing:
        case WholeFile::Result::NotRegular:
            error = path + ": no such file";
            return false;
        case WholeFile::Result::TooLarge:
            error = path + ": too large for an issue file";
            return false;
        case WholeFile::Result::ReadError:
            break;
    }
    error = path + ": cannot be read";
    return false;
}

}  // namespace

bool openIssueFromCommandLine(OpenGame& game, const std::string& path, long page,
                              std::string& error, IssueNotices& notices) {
    const std::string name = std::filesystem::path(path).filename().string();
    const size_t extLength = std::char_traits<char>::length(kExtension);
    if (name.size() <= extLength || name.compare(name.size() - extLength, extLength, kExtension)) {
        error = path + ": not an issue file (.znum)";
        return false;
    }
    unsigned long parts[3] = {0, 0, 0};
    Usual::string2array3(name.substr(0, name.size() - extLength).c_str(), parts);
    const int64_t number = static_cast<int64_t>(parts[2]);
    if (number < 1) {
        error = path + ": the name must be three numbers joined by dashes, e.g. 33-306-2777.znum";
        return false;
    }
    std::string bytes;
    if (!readWhole(path, bytes, error)) {
        return false;
    }
    // Read once: the bytes checked here are the ones stored, registered and opened.
    JCNumber read;
    const int result = read.loadContent(bytes);
    if (result == JCNumber::kTooNew) {
        error = path + ": made for a newer version of the app";
        return false;
    }
    if (result != JCNumber::kLoaded) {
        error = path + ": not a readable issue file";
        if (!read.loadProblem.empty()) {
            error += ": " + read.loadProblem;
        }
        return false;
    }
    if (page < 0 || static_cast<size_t>(page) > read.pages.size()) {
        error = path + ": no page " + std::to_string(page) + " (the issue has " +
                std::to_string(read.pages.size()) + ")";
        return false;
    }

    // The first use of the register scans the files directory and registers new files: done
    // before the copy, so that the scan does not read it again.
    zzNumberBase& base = zzNumberBase::instance(game);
    const std::string target = PlatformDataPath::getPath(name);
    std::error_code ec;
    const bool copied = !std::filesystem::exists(target, ec);
    if (copied) {
        std::filesystem::create_directories(PlatformDataPath::getDir(), ec);
        if (!AtomicFile::write(target, bytes)) {
            error = target + ": cannot be written";
            return false;
        }
    }
    // An issue already in the files directory is opened from there: that copy is the one kept.
    // Either way the register is filled from the issue opened, not from another read.
    if (copied) {
        game.open(read, name);
    } else if (game.open(name) != JCNumber::kLoaded) {
        error = target + ": not a readable issue file";
        return false;
    }
    if (!base.isExistsOnDisk(number)) {
        base.addNumber(number, name, game.issue());
    }
    notices = game.loadSolutions(game.options().is(OptionKeys::kCurType));
    game.options().setInt(OptionKeys::kLastNumber, static_cast<int32_t>(number));
    if (page > 0) {
        game.selectPage(static_cast<int>(page - 1));
    }
    return true;
}
