#pragma once
// Names of enumeration values. An enumeration opts in by specialising EnumNames with the list of
// its value names in value order (values run from 0 without gaps). Names are case-sensitive.
#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace engine {

template <class E>
struct EnumNames;  // static constexpr std::array<std::string_view, N> names;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::names;
};

template <NamedEnum E>
constexpr std::span<const std::string_view> NamesOf() {
    return std::span<const std::string_view>(EnumNames<E>::names.data(),
                                             EnumNames<E>::names.size());
}

// The identifier text of a value ("" for a value outside the list).
template <NamedEnum E>
constexpr std::string_view NameOf(E value) {
    auto index = static_cast<size_t>(static_cast<std::underlying_type_t<E>>(value));
    return index < EnumNames<E>::names.size() ? EnumNames<E>::names[index] : std::string_view{};
}

// Exact, case-sensitive match of a name; nothing when no value has that name.
template <NamedEnum E>
constexpr std::optional<E> ParseEnum(std::string_view text) {
    const auto& names = EnumNames<E>::names;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text) return static_cast<E>(i);
    }
    return std::nullopt;
}

template <NamedEnum E>
constexpr size_t EnumCount() {
    return EnumNames<E>::names.size();
}

}  // namespace engine
