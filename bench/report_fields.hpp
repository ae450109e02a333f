// Reading the values out of a child's report line.
#pragma once

#include <optional>
#include <sstream>
#include <string>

// The value named `name` in a line of words: the word after `name`, or what follows
// `name=` in one word.
inline std::optional<std::string> field(const std::string& line, const std::string& name) {
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
        if (word == name) {
            std::string value;
            if (words >> value) return value;
            return std::nullopt;
        }
        if (word.rfind(name + "=", 0) == 0) return word.substr(name.size() + 1);
    }
    return std::nullopt;
}

inline double number_field(const std::string& line, const std::string& name) {
    auto value = field(line, name);
    return value ? std::stod(*value) : 0.0;
}
