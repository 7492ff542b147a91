#pragma once
// Rules for what players may store: names, account addresses, credentials, profile records and
// chat messages. Each check throws ApiError 400 "invalid_value" saying what is wrong.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/core/Json.h"

namespace bulwark::service {

inline constexpr std::size_t kMaxNameCharacters = 6;
inline constexpr std::size_t kMaxEmailBytes = 254;
inline constexpr std::size_t kCredentialBytes = 32;
inline constexpr std::size_t kAccountIdLength = 28;

// Integer members of a profile record; the ranked ones can be ordered by the rankings.
inline constexpr std::array<std::string_view, 9> kProfileNumberMembers = {
    "food",          "gem",       "goldCoin", "minerNumber", "population",
    "soldierNumber", "waveLevel", "idCode",   "farmerNumber"};
inline constexpr std::array<std::string_view, 8> kRankedMembers = {
    "food",       "gem",           "goldCoin",  "minerNumber",
    "population", "soldierNumber", "waveLevel", "farmerNumber"};
inline constexpr std::array<std::string_view, 3> kChatMembers = {"displayName", "senderUserId",
                                                                 "message"};

// Who is writing: the signed-in account.
struct AccountIdentity {
    std::string id;
    std::string email;
    std::string displayName;
};

// Decodes UTF-8; nullopt for malformed, overlong or surrogate sequences.
std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view text);

// Why `name` is not a valid player name (1 to 6 visible characters, no blanks, no control or
// invisible characters), or nullopt when it is valid.
std::optional<std::string> NameProblem(std::string_view name);
void CheckDisplayName(std::string_view name);

// Account addresses: "local@domain", at most 254 bytes, no blanks or control characters.
void CheckEmail(std::string_view email);
// Key under which an address is unique: ASCII letters lowered.
std::string EmailKey(std::string_view email);

// Credentials are 256 random bits in unpadded URL-safe base64 (43 characters).
void CheckCredential(std::string_view credential);

// A whole profile record written at users/<owner id>; returns it as it is stored.
Json CheckProfile(const Json& value, const AccountIdentity& owner);
// One member of a profile record; returns it as it is stored.
Json CheckProfileMember(std::string_view member, const Json& value, const AccountIdentity& owner);
bool IsProfileMember(std::string_view member);
bool IsRankedMember(std::string_view member);
// The ranked members as a list for messages: "food, gem, …, farmerNumber".
std::string RankedMemberList();

// A chat message posted by `sender`; returns it with its members in the stored order.
Json CheckChatMessage(const Json& value, const AccountIdentity& sender, std::size_t maxCharacters);
bool IsChatMember(std::string_view member);

// Parses a request body as JSON; ApiError 400 "malformed_json" with the parser's position.
Json ParseJsonBody(std::string_view body);

// True for text without control characters (used for chat text).
bool HasControlCharacter(const std::vector<char32_t>& codepoints);

}  // namespace bulwark::service
