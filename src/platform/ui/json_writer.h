#pragma once
#include <string>

// A small writer of JSON text: objects and arrays with string, number and bool fields.
class JsonWriter {
  public:
    void beginObject();
    void endObject();
    void beginArray(const std::string& name);
    void endArray();
    void field(const std::string& name, const std::string& value);
    void field(const std::string& name, double value);
    void field(const std::string& name, int value) { field(name, static_cast<double>(value)); }
    void field(const std::string& name, bool value);
    const std::string& str() const { return out_; }
    static std::string quote(const std::string& s);

  private:
    void comma();
    void key(const std::string& name);
    std::string out_;
    bool needComma_ = false;
};
