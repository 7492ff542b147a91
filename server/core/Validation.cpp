/*
 * Decides whether text, numbers and JSON sent by a client may be stored. The Check functions share
 * no state and throw at the first broken rule. Names and chat text are decoded to code points
 * first, so their limits count code points, while the limit for addresses counts bytes. The
 * profile and chat checks return the JSON to store, which can differ from the input in number type
 * or member order, so callers should keep the result. Names, addresses and sender ids in them must
 * match the account passed in.
 */
#include "server/core/Validation.h"

#include <algorithm>
#include <limits>

#include "server/core/ApiError.h"

namespace bulwark::service {
namespace {

// Content that breaks a rule gets this one code; identity mismatches in a chat message go through
// Forbidden instead.
ApiError Invalid(std::string detail) {
    return BadRequest("invalid_value", std::move(detail));
}

// Covers the C0 range, DEL and the C1 range. Tab, line feed and U+0085 land here, which is why
// IsBlank does not list them.
bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

bool IsBlank(char32_t c) {
    switch (c) {
        case U' ':
        case 0x00A0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
        case 0x180E:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

// Characters that take no room on screen: zero-width spaces and joiners, direction marks,
// word joiners, the byte-order mark and the soft hyphen.
bool IsInvisible(char32_t c) {
    // The last test ignores the plane and the lowest bit, so it catches the final two code points
    // of every plane: 0x1FFFF & 0xFFFE is 0xFFFE. The ranges also take in Hangul fillers and
    // variation selectors.
    return c == 0x00AD || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || c == 0x115F || c == 0x1160 ||
           c == 0x3164 || c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFFB) ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

// is_number_integer is true for unsigned values as well, hence the two branches. An unsigned value
// passes only up to 2^63 - 1, so the later get<std::int64_t> cannot wrap. 5.0 is held as a float
// and fails.
bool IsWholeNumber(const Json& value) {
    if (value.is_number_integer() && !value.is_number_unsigned()) return true;
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return false;
}

bool IsNumberMember(std::string_view member) {
    return std::find(kProfileNumberMembers.begin(), kProfileNumberMembers.end(), member) !=
           kProfileNumberMembers.end();
}

}  // namespace

// The lead byte gives the length, then each continuation byte shifts in 6 bits. For E2 82 AC, cp
// goes from 2 to 0x82 to 0x20AC. Empty text gives an empty vector, not nullopt, so callers test
// for emptiness themselves.
std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto b0 = static_cast<unsigned char>(text[i]);
        char32_t cp = 0;
        std::size_t extra = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            cp = b0 & 0x1F;
            extra = 1;
        } else if ((b0 & 0xF0) == 0xE0) {
            cp = b0 & 0x0F;
            extra = 2;
        } else if ((b0 & 0xF8) == 0xF0) {
            cp = b0 & 0x07;
            extra = 3;
        } else {
            // A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot start a sequence.
            return std::nullopt;
        }
        // i + extra is the index of the sequence's last byte; a sequence cut off by the end of the
        // text must be refused before the loop reads past it.
        if (i + extra >= text.size() && extra > 0) return std::nullopt;
        for (std::size_t k = 1; k <= extra; ++k) {
            auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Indexed by `extra`: the smallest code point that needs that many continuation bytes. C0
        // 80 decodes to 0, which is below 0x80, so it is refused and no character has two
        // spellings.
        static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return std::nullopt;
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// Needs decoded text because a C1 control takes two bytes in UTF-8, such as C2 85 for U+0085.
bool HasControlCharacter(const std::vector<char32_t>& codepoints) {
    return std::any_of(codepoints.begin(), codepoints.end(), IsControl);
}

std::optional<std::string> NameProblem(std::string_view name) {
    auto codepoints = DecodeUtf8(name);
    if (!codepoints) return "the name is not valid UTF-8";
    if (codepoints->empty()) return "the name is empty";
    // Six Hangul syllables are 18 bytes and pass; a letter followed by a combining mark counts as
    // two.
    if (codepoints->size() > kMaxNameCharacters)
        return "the name has more than " + std::to_string(kMaxNameCharacters) + " characters";
    for (char32_t c : *codepoints) {
        if (IsControl(c)) return "the name holds a control character";
        if (IsBlank(c)) return "the name holds a blank";
        if (IsInvisible(c)) return "the name holds an invisible character";
    }
    return std::nullopt;
}

void CheckDisplayName(std::string_view name) {
    if (auto problem = NameProblem(name)) throw Invalid("displayName: " + *problem);
}

void CheckEmail(std::string_view email) {
    // Tested before decoding, so an oversized address costs no decoding work.
    if (email.size() > kMaxEmailBytes)
        throw Invalid("email: longer than " + std::to_string(kMaxEmailBytes) + " bytes");
    auto codepoints = DecodeUtf8(email);
    if (!codepoints) throw Invalid("email: not valid UTF-8");
    for (char32_t c : *codepoints)
        if (IsControl(c) || IsBlank(c) || IsInvisible(c))
            throw Invalid("email: holds a blank, control or invisible character");
    // A byte search is enough, since in valid UTF-8 the byte of '@' never occurs inside a longer
    // sequence. "@b", "a@" and "a@b@c" fail; "a@b" passes.
    auto at = email.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 >= email.size() ||
        email.find('@', at + 1) != std::string_view::npos)
        throw Invalid("email: must have the form name@domain");
}

// Bytes outside A to Z stay as they are, so the length and non-ASCII letters do not change:
// "Kim@X" becomes "kim@x".
std::string EmailKey(std::string_view email) {
    std::string key(email);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

void CheckCredential(std::string_view credential) {
    // 32 bytes in unpadded base64 take 43 characters; the last one carries 2 bits.
    if (credential.size() != 43)
        throw Invalid("credential: must be 256 random bits as 43 characters of URL-safe base64");
    for (char c : credential) {
        // '-' and '_' take the places of '+' and '/' in this alphabet; '=' padding is refused too.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_';
        if (!ok) throw Invalid("credential: holds a character outside URL-safe base64");
    }
}

// Must accept the same names that CheckProfileMember has branches for, so a new kind of member has
// to be added to both.
bool IsProfileMember(std::string_view member) {
    return member == "displayName" || member == "email" || IsNumberMember(member);
}

// Narrower than the number members: idCode is a whole number in a profile but cannot be ranked.
bool IsRankedMember(std::string_view member) {
    return std::find(kRankedMembers.begin(), kRankedMembers.end(), member) != kRankedMembers.end();
}

std::string RankedMemberList() {
    std::string list;
    for (std::string_view member : kRankedMembers) {
        if (!list.empty()) list += ", ";
        list += member;
    }
    return list;
}

bool IsChatMember(std::string_view member) {
    return std::find(kChatMembers.begin(), kChatMembers.end(), member) != kChatMembers.end();
}

Json CheckProfileMember(std::string_view member, const Json& value, const AccountIdentity& owner) {
    std::string name(member);
    if (member == "displayName") {
        if (!value.is_string()) throw Invalid("displayName: must be a string");
        const auto& text = value.get_ref<const std::string&>();
        // The form is checked before the match, so an account whose display name is still empty
        // cannot store "" here.
        CheckDisplayName(text);
        if (text != owner.displayName)
            throw Invalid("displayName: must equal the display name of the account");
        return value;
    }
    if (member == "email") {
        if (!value.is_string()) throw Invalid("email: must be a string");
        if (value.get_ref<const std::string&>() != owner.email)
            throw Invalid("email: must equal the address of the account");
        return value;
    }
    if (IsNumberMember(member)) {
        if (!IsWholeNumber(value)) throw Invalid(name + ": must be a whole number (64-bit)");
        // Converted to signed 64-bit, so a number the parser held as unsigned is returned in the
        // same type as a negative one.
        return Json(value.get<std::int64_t>());
    }
    throw Invalid("'" + name.substr(0, 64) + "' is not a member of a profile record");
}

Json CheckProfile(const Json& value, const AccountIdentity& owner) {
    if (!value.is_object()) throw Invalid("a profile record must be a JSON object");
    // A partial record is accepted from one member up, but a single bad member throws and nothing
    // of the record is returned.
    if (value.empty()) throw Invalid("a profile record must have at least one member");
    Json out = Json::object();
    for (auto it = value.begin(); it != value.end(); ++it)
        out[it.key()] = CheckProfileMember(it.key(), it.value(), owner);
    return out;
}

Json CheckChatMessage(const Json& value, const AccountIdentity& sender, std::size_t maxCharacters) {
    if (!value.is_object()) throw Invalid("a chat message must be a JSON object");
    for (auto it = value.begin(); it != value.end(); ++it)
        if (!IsChatMember(it.key()))
            throw Invalid("'" + it.key().substr(0, 64) +
                          "' is not a member of a chat message (displayName, senderUserId, "
                          "message)");
    // Unknown members were refused above, so after this loop the object holds exactly these three,
    // all strings. The value["..."] reads below rely on that: operator[] on a const object must
    // not be given a missing key.
    for (auto member : kChatMembers) {
        auto it = value.find(std::string(member));
        if (it == value.end() || !it->is_string())
            throw Invalid(std::string(member) + ": missing or not a string");
    }
    const auto& sent = value["senderUserId"].get_ref<const std::string&>();
    if (sent != sender.id) throw Forbidden("senderUserId must be the id of the signed-in account");
    const auto& name = value["displayName"].get_ref<const std::string&>();
    // Comes before the comparison, because an empty displayName in the message would equal the
    // account's empty one.
    if (sender.displayName.empty())
        throw Forbidden("the account has no display name yet; set it before chatting");
    if (name != sender.displayName)
        throw Forbidden("displayName must be the display name of the signed-in account");
    const auto& text = value["message"].get_ref<const std::string&>();
    auto codepoints = DecodeUtf8(text);
    if (!codepoints) throw Invalid("message: not valid UTF-8");
    if (codepoints->empty()) throw Invalid("message: empty");
    if (codepoints->size() > maxCharacters)
        throw Invalid("message: longer than " + std::to_string(maxCharacters) + " characters");
    // Line feed and tab count as controls, so an accepted message is a single line.
    if (HasControlCharacter(*codepoints)) throw Invalid("message: holds a control character");
    // Direction overrides and isolates would turn the rest of a chat line (and what the game
    // shows after it) around; line and paragraph separators would break it into false lines.
    for (char32_t c : *codepoints)
        if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x2028 ||
            c == 0x2029)
            throw Invalid("message: holds a direction override or a line separator");
    // Built afresh, so the member order does not follow the client's.
    Json out = Json::object();
    out["displayName"] = name;
    out["senderUserId"] = sent;
    out["message"] = text;
    return out;
}

Json ParseJsonBody(std::string_view body) {
    try {
        // parse_error derives from Json::exception, so its handler must stay first or the byte
        // position is lost. An empty body is a parse error too.
        return Json::parse(body.begin(), body.end());
    } catch (const Json::parse_error& error) {
        throw BadRequest("malformed_json",
                         "the request body is not JSON (byte " + std::to_string(error.byte) + ")");
    } catch (const Json::exception&) {
        // Numbers out of range, for one.
        throw BadRequest("malformed_json", "the request body holds a value JSON cannot carry");
    }
}

}  // namespace bulwark::service
