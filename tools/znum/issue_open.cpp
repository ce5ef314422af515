#include "issue_open.h"

#include <fstream>
#include <iterator>

#include "issue/gz_inflate.h"
#include "issue/memory_stream.h"

OpenedIssue openIssue(const std::string& file, JCNumber& number) {
    OpenedIssue opened;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return opened;
    }
    const std::string packed((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    number.path = file;
    opened.result = number.loadContent(packed);
    std::string content;
    if (gzinflate(content, packed) && !content.empty()) {
        MemoryInStream stream(content.data(), content.size());
        opened.version = JCNumber::sget4(stream);
    }
    return opened;
}

bool readSolutionFile(const std::string& file, JCNumber& number) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MemoryInStream records(bytes.data(), bytes.size());
    for (JCData& page : number.pages) {
        page.readSolFrom(records);
    }
    return true;
}

std::string resultReason(int result, const std::string& file) {
    switch (result) {
        case JCNumber::kLoaded:
            return "";
        case JCNumber::kCannotOpen:
            return file + ": cannot be opened";
        case JCNumber::kTooNew:
            return file + ": made for a newer program (version above 0x20605)";
        default:
            return file + ": not a readable issue file";
    }
}
