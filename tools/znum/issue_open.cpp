/*
 * Loads issue and solution files from disk into a JCNumber and puts failures into words. openIssue
 * comes first, because readSolutionFile fills only the pages already present in `number`.
 * resultReason then words the outcome that openIssue stored.
 */
#include "issue_open.h"

#include "import_common.h"
#include "issue/gz_inflate.h"
#include "issue/memory_stream.h"

OpenedIssue openIssue(const std::string& file, JCNumber& number) {
    OpenedIssue opened;
    std::string packed;
    const WholeFile::Result read = WholeFile::read(file, kimport::kMaxInputFile, packed);
    if (read != WholeFile::Result::Ok) {
        opened.problem = kimport::fileProblem(file, read);
        return opened;
    }
    number.path = file;
    opened.result = number.loadContent(packed);
    std::string content;
    // The content is inflated here separately from loadContent, so the version, its first four
    // bytes, can be told even when loading was refused.
    if (gzinflate(content, packed) && !content.empty()) {
        MemoryInStream stream(content.data(), content.size());
        opened.version = JCNumber::sget4(stream);
    }
    return opened;
}

std::string readSolutionFile(const std::string& file, JCNumber& number) {
    std::string bytes;
    const WholeFile::Result read = WholeFile::read(file, kimport::kMaxInputFile, bytes);
    if (read != WholeFile::Result::Ok) {
        return kimport::fileProblem(file, read);
    }
    // One stream serves all pages: each continues where the previous one stopped, so the page
    // order must match the file.
    MemoryInStream records(bytes.data(), bytes.size());
    for (JCData& page : number.pages) {
        page.readSolFrom(records);
    }
    return "";
}

std::string resultReason(const OpenedIssue& opened, const std::string& file) {
    // A read problem is more exact than the result, which then still holds its default
    // kCannotOpen.
    if (!opened.problem.empty()) {
        return opened.problem;
    }
    switch (opened.result) {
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
