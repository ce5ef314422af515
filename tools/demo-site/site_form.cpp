#include "site_form.h"

#include "platform/base/usual.h"

FormFields parseFormText(const std::string& body) {
    FormFields fields;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) {
            end = body.size();
        }
        const std::string pair = body.substr(start, end - start);
        if (!pair.empty()) {
            const size_t eq = pair.find('=');
            const std::string name = pair.substr(0, eq);
            const std::string value = eq == std::string::npos ? "" : pair.substr(eq + 1);
            fields.emplace_back(Usual::from1251(name.data(), name.size()),
                                Usual::from1251(value.data(), value.size()));
        }
        start = end + 1;
    }
    return fields;
}

std::string formValue(const FormFields& fields, const std::string& name) {
    for (const auto& [key, value] : fields) {
        if (key == name) {
            return value;
        }
    }
    return {};
}
