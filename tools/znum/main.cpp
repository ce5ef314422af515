// znum: inspect and build issue files.
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "commands.h"
#include "platform/base/program_version.h"

namespace {

// One subcommand: the word typed after znum, the function that gets the remaining arguments and
// returns the process exit code, and its usage text.
struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>&);
    const char* help;
};

// Both the dispatch in main and the usage text walk this table, so a new entry here is enough for
// both. Help strings begin with the command's name, since printUsage puts only "znum" before them.
constexpr Command kCommands[] = {
    {"info", cmdInfo, "info FILE                 summary of an issue file"},
    {"dump", cmdDump,
     "dump FILE [--solution SOL] [--history HIST]\n"
     "                                the issue and its pages as JSON, with saved work"},
    {"pack", cmdPack, "pack OUT.znum SOURCE...   build an issue file from page sources"},
    {"hint", cmdHint,
     "hint FILE [--solution SOL] [--level 0-3] [--page N] [--out SOL2]\n"
     "                              one hint run per page, the pages as JSON"},
    {"link", cmdLink,
     "link PICTURE OUT.znum [--seed N] [--max-length 1-9]\n"
     "                              a linked-number page made from a picture"},
    {"check", cmdCheck,
     "check FILE... [--json] [--max-seconds S] [--max-nodes N]\n"
     "                              proves every nonogram page has one solution, its answer"},
    {"history", cmdHistory, "history FILE.rt           the decoded real-time history document"},
};

void printUsage(std::ostream& out) {
    out << "usage: znum COMMAND ARGS...\n";
    for (const Command& c : kCommands) {
        out << "  znum " << c.help << "\n";
    }
    out << "  znum --help                    this text\n"
           "  znum --version                 the version and the git revision it was built from\n";
}

// Usage errors go to stderr with exit code 2, which keeps them apart from the 1 returned when an
// exception stops a command. Asking for --help prints the same text to stdout and returns 0.
int usage() {
    printUsage(std::cerr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage();
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h") {
        printUsage(std::cout);
        return 0;
    }
    if (name == "--version") {
        std::cout << program_version::line("znum") << "\n";
        return 0;
    }
    // Starts after the program and command names. The argc check above guarantees that argv + 2 is
    // not past the end.
    const std::vector<std::string> args(argv + 2, argv + argc);
    for (const Command& c : kCommands) {
        if (name == c.name) {
            // The commands report their failures themselves; what escapes is said in plain
            // words, never as the library's text.
            try {
                // bad_alloc derives from std::exception, so its handler has to come first to be
                // reached.
                return c.run(args);
            } catch (const std::bad_alloc&) {
                std::cerr << "znum " << name << ": out of memory\n";
            } catch (const std::exception&) {
                std::cerr << "znum " << name << ": stopped by an internal error\n";
            }
            return 1;
        }
    }
    return usage();
}
