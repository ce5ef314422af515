#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A small streaming JSON writer: commas and nesting are handled, strings are escaped.
// Integers print exactly; doubles print as whole numbers when they are within float noise of
// one, else with two decimals, and as null when they are not finite.
class JsonWriter {
  public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(const std::string& name);
    JsonWriter& value(int64_t v);
    JsonWriter& value(uint64_t v);
    JsonWriter& value(int v) { return value(static_cast<int64_t>(v)); }
    JsonWriter& value(double v);
    JsonWriter& value(bool v);
    JsonWriter& value(const std::string& v);
    JsonWriter& value(const char* v) { return value(std::string(v)); }

    // A member of the open object: key(name) then the value or the array.
    template <class T>
    JsonWriter& field(const std::string& name, const T& v) {
        return key(name).value(v);
    }
    JsonWriter& beginArray(const std::string& name) { return key(name).beginArray(); }

    const std::string& text() const { return out_; }

  private:
    void separate();
    JsonWriter& open(char bracket);
    JsonWriter& close(char bracket);
    std::string out_;
    std::vector<bool> first_;  // per open container: nothing written in it yet
    bool afterKey_ = false;
};
