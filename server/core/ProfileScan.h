#pragma once
// What the rankings keep of a profile's JSON text: whether it is an object, its display name and
// its ranked members that are whole numbers. A profile is read at every start (a million of them
// with a full JSON parse took most of the build), so a scanner reads only the members it needs
// and skips the others; a text it cannot decide on alone (escapes in the name, numbers beyond 64
// bits, anything malformed) is given to the full parser, so the answer is always the parser's.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/core/Validation.h"

namespace bulwark::service {

struct ProfileState {
    std::int64_t version = -1;
    bool present = false;  // the text is a JSON object
    bool hasName = false;  // with a string displayName
    std::string displayName;
    std::array<std::optional<std::int64_t>, kRankedMembers.size()> values{};

    bool operator==(const ProfileState&) const = default;
};

// The profile of one stored child (nullopt: removed).
ProfileState ReadProfile(std::int64_t version, const std::optional<std::string>& text);

// The two ways ReadProfile reads a text, for the tests that compare them: the scanner (nullopt
// when it leaves the text to the parser) and the full parse.
std::optional<ProfileState> ScanProfile(std::string_view text);
ProfileState ParseProfile(std::string_view text);

}  // namespace bulwark::service
