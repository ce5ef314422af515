// znum history FILE.rt: the decoded history document of a real-time history file.
#include <iostream>

#include "commands.h"
#include "import_common.h"
#include "issue/jc_number.h"

int cmdHistory(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::cerr << "usage: znum history FILE.rt\n";
        return 2;
    }
    const std::string text = JCNumber::readHistoryFile(args[0]);
    if (text.empty()) {
        // Why: the file itself, or what it holds.
        std::string bytes;
        const WholeFile::Result read = WholeFile::read(args[0], kimport::kMaxInputFile, bytes);
        std::cerr << (read == WholeFile::Result::Ok ? args[0] + ": no history could be read"
                                                    : kimport::fileProblem(args[0], read))
                  << "\n";
        return 1;
    }
    std::cout << text;
    return 0;
}
