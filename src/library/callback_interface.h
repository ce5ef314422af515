#pragma once
#include <string>
#include <vector>

// Receiver of one answer of the site: the reply body, an error text (empty on success, UTF-8)
// and the file name the reply announced (empty when none).
class CallbackInterface {
  public:
    virtual ~CallbackInterface() = default;
    virtual void callback(std::vector<char> data, std::string error, std::string filename) = 0;
};
