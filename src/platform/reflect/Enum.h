#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Names and values of an enumeration, parsed once from its declaration text.
struct EnumTable {
    std::vector<std::pair<std::string, int>> entries;
    const std::string* NameOf(int value) const;
    bool ValueOf(std::string_view name, int& value) const;
};

EnumTable ParseEnumTable(std::string_view declaration);

}  // namespace engine

// Declares an enum class and its name table in one go, so level data can name values:
//   FORECOURT_ENUM(EGameState, Waiting = 0, InProgress = 1)
#define FORECOURT_ENUM(Name, ...)                                                   \
    enum class Name { __VA_ARGS__ };                                                \
    inline const ::engine::EnumTable& EnumTableOf(Name*) {                          \
        static const ::engine::EnumTable table = ::engine::ParseEnumTable(#__VA_ARGS__); \
        return table;                                                               \
    }
