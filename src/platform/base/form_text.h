#pragma once
#include <string>
#include <string_view>

// Texts of a name=value&name=value form.
class FormText {
  public:
    FormText() = delete;

    // A value made safe for the form: '%', '&', '=' and '+' (which would cut the pair, start
    // another one or read as a blank) become %25, %26, %3D and %2B; every other byte stays as
    // it is, so a login or password holding them arrives whole.
    static std::string escape(std::string_view value);
};
