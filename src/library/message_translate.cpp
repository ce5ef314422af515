/*
 * Maps the site's error codes to texts for the user through a table that is built at the first
 * call and then shared; get() returns a copy of the text.
 */
#include "library/message_translate.h"

const std::map<std::string, std::string>& MessageTranslate::getDictionary() {
    static const std::map<std::string, std::string> dictionary = {
        {"NOT_AUTH", "Ошибка авторизации"},
        {"ZZ_WRONG", "Ошибка в Шифре ВырНета"},
        {"FILE_NOT_FOUND", "На сайте нет такого номера"},
    };
    return dictionary;
}

std::string MessageTranslate::get(const std::string& code) {
    const auto& dictionary = getDictionary();
    auto it = dictionary.find(code);
    return it == dictionary.end() ? code : it->second;
}
