#pragma once
#include <string>
#include <utility>
#include <vector>

// The fields of a form the app sends: pairs name=value joined by "&", in cp1251 and without
// any escaping. Values come back in UTF-8, in the order they were sent.
using FormFields = std::vector<std::pair<std::string, std::string>>;

FormFields parseFormText(const std::string& body);
// The value of the first field called `name`, or empty.
std::string formValue(const FormFields& fields, const std::string& name);
