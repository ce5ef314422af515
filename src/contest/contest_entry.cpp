/*
 * Gathers a contest entry from the settings and the issue's answers, checks that its text fits
 * code page 1251, and turns the site's reply into a line for the user. One table of profile fields
 * drives the filling, the check and the wording, so a field added there reaches all three. The
 * name that unsendableField() returns is what unsendableMessage() expects.
 */
#include "contest/contest_entry.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include <pugixml.hpp>

#include "issue/jc_number.h"
#include "library/message_translate.h"
#include "platform/base/usual.h"
#include "settings/jc_options.h"

const std::vector<ContestEntry::ProfileField>& ContestEntry::profileFields() {
    using namespace OptionKeys;
    static const std::vector<ProfileField> fields = {
        {kFio, "fio", "Ф.И.О.", true},
        {kEmail, "email", "E-mail", true},
        {kAddress, "address", "Адрес", true},
        {kLogin, "login", "Логин на сайте", true},
        {kPass, "pass", "Пароль на сайте", true},
        {kWmydStr, "wmyd", "Номер кошелька или телефона", false},
    };
    return fields;
}

std::string ContestEntry::kindName(int konkurs) {
    switch (konkurs) {
        case 0:
            return "zub";
        case 1:
            return "mega";
        case 2:
            return "spec";
        default:
            return "";
    }
}

// Profile fields are tried in table order, which settles the one reported when several are bad;
// the second pass catches the rest, such as answers. An empty result means that every value fits.
std::string ContestEntry::unsendableField(const ContestEntry& entry) {
    for (const ProfileField& p : profileFields()) {
        auto it = entry.fields.find(p.field);
        if (it != entry.fields.end() && !Usual::fits1251(it->second)) {
            return p.field;
        }
    }
    for (const auto& [field, value] : entry.fields) {
        if (!Usual::fits1251(value)) {
            return field;
        }
    }
    return {};
}

bool ContestEntry::isProfileField(const std::string& field) {
    const auto& fields = profileFields();
    return std::any_of(fields.begin(), fields.end(),
                       [&](const ProfileField& p) { return field == p.field; });
}

std::string ContestEntry::unsendableMessage(const std::string& field) {
    const std::string tail = " есть знаки, которые нельзя отправить на сайт.";
    for (const ProfileField& p : profileFields()) {
        if (field == p.field) {
            std::string text = "Заявка не отправлена: в поле «";
            text += p.caption;
            text += "»";
            text += tail;
            text += " Исправьте его в настройках.";
            return text;
        }
    }
    // Matches the answer names that build() makes: "a12" gives page 12. The size check keeps out a
    // bare "a", because all_of is true for an empty range.
    if (field.size() > 1 && field[0] == 'a' &&
        std::all_of(field.begin() + 1, field.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return "Заявка не отправлена: в ответе к странице " + field.substr(1) + tail;
    }
    return "Заявка не отправлена: в ней" + tail;
}

// False means that a required profile value is empty; `out` then holds only the fields set before
// it and is not a complete entry. An empty optional value is still stored.
bool ContestEntry::build(const JCNumber& number, JCOptions& options, ContestEntry& out) {
    out = ContestEntry();
    // An issue without pages counts as type 0, "zub", so getKonkursType() is not called for it.
    out.fields["type"] = kindName(number.pages.empty() ? 0 : number.getKonkursType());
    out.fields["number"] = number.numberText;
    out.fields["pay"] = std::to_string(options.get(OptionKeys::kPay));
    for (const ProfileField& p : profileFields()) {
        std::string value = options.getString(p.key);
        if (value.empty() && p.required) {
            return false;
        }
        out.fields[p.field] = std::move(value);
    }
    const auto answers = number.getAnswers();
    // Index 0 becomes "a1" and "l1". The "a" field is stored even when empty, the "l" field only
    // when it has text.
    for (size_t j = 0; j < answers.size(); ++j) {
        const std::string n = std::to_string(j + 1);
        out.fields["a" + n] = answers[j].first;
        if (!answers[j].second.empty()) {
            out.fields["l" + n] = answers[j].second;
        }
    }
    if (number.isRealTime() && !number.solutionPath.empty()) {
        out.files["rt"] = number.historyPath();
    }
    return true;
}

std::string ContestEntry::replyMessage(const std::vector<char>& data) {
    if (data.empty()) {
        return unreadableReply("сайт прислал пустой ответ");
    }
    if (data.size() > kMaxReplyBytes) {
        return unreadableReply("ответ больше 1 МБ");
    }
    pugi::xml_document doc;
    // A reply declared in the site's code page is read as such; anything else as UTF-8.
    std::string head(data.data(), std::min<size_t>(data.size(), 128));
    // The cast matters because tolower is undefined for negative values, which bytes above 127
    // have where char is signed.
    std::transform(head.begin(), head.end(), head.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    pugi::xml_parse_result parsed;
    if (head.find("windows-1251") != std::string::npos) {
        const std::string text = Usual::from1251(data.data(), data.size());
        // The converted text still declares windows-1251, so its encoding is given outright
        // instead of being detected.
        parsed =
            doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    } else {
        parsed = doc.load_buffer(data.data(), data.size());
    }
    const pugi::xml_node root = doc.document_element();
    const std::string_view rootName = root.name();
    if (!parsed || (rootName != "VyrNet" && rootName != "message")) {
        return unreadableReply("ответ не в формате сайта");
    }
    // In pugixml a missing child or attribute yields an empty string, so this chain needs no null
    // checks. Text from the site wins over a code.
    const std::string message = root.child("errortext").attribute("message").value();
    if (!message.empty()) {
        return message;
    }
    // A refusal may come as a bare code, inside the site's root element or without it.
    const pugi::xml_node coded = rootName == "message" ? root : root.child("message");
    const std::string code = coded.attribute("error").value();
    if (!code.empty()) {
        return MessageTranslate::get(code);
    }
    return unreadableReply("в ответе нет сообщения");
}

std::string ContestEntry::unreadableReply(const std::string& reason) {
    return "Ответ сайта не прочитан (" + reason + "). Принята ли заявка, неизвестно.";
}
