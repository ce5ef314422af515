#pragma once
#include <string>
#include <vector>

// The znum commands; each takes the arguments after its name and returns the exit status.
int cmdInfo(const std::vector<std::string>& args);
int cmdDump(const std::vector<std::string>& args);
int cmdPack(const std::vector<std::string>& args);
int cmdHistory(const std::vector<std::string>& args);
int cmdHint(const std::vector<std::string>& args);
int cmdLink(const std::vector<std::string>& args);
int cmdCheck(const std::vector<std::string>& args);
