/*
 * Turns a profile's JSON text into a ProfileState, by a quick forward scan where possible and by a
 * full parse otherwise. The scanner's methods share one cursor, at_, and move it past what they
 * accept. A refusal travels up through Profile to ScanProfile, which drops the partly filled state
 * and returns nullopt; ReadProfile then starts again with ParseProfile on the whole text. Refusing
 * is therefore always allowed, while accepting a text the parser would read differently would
 * break the result.
 */
#include "server/core/ProfileScan.h"

#include <limits>

#include "server/core/Json.h"

namespace bulwark::service {
namespace {

constexpr std::size_t kMembers = kRankedMembers.size();
constexpr int kMaxDepth = 32;

// One pass over a JSON text. Every method returns false where the text is not what the scanner
// knows for certain to be valid JSON with the same meaning for the full parser.
class Scanner {
public:
    explicit Scanner(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    // May leave `out` half filled when it returns false, so the caller must use it only after
    // true. A comma has to be followed by another key: {"a":1,} is refused at the closing brace.
    bool Profile(ProfileState& out) {
        Blank();
        if (!Eat('{')) return false;
        Blank();
        if (Eat('}')) return End();
        for (;;) {
            std::string_view key;
            // Keys are read as plain strings, so a key with an escape ends the scan: it could
            // spell displayName or a ranked member in another way, and comparing raw bytes would
            // miss it.
            if (!String(&key)) return false;
            Blank();
            if (!Eat(':')) return false;
            Blank();
            if (!Member(key, out)) return false;
            Blank();
            if (Eat('}')) return End();
            if (!Eat(',')) return false;
            Blank();
        }
    }

private:
    // The value of one top-level member; a repeated member replaces the earlier one, as in the
    // parser.
    bool Member(std::string_view key, ProfileState& out) {
        if (key == "displayName") {
            // Cleared before the value is looked at, so that {"displayName":"A","displayName":5}
            // ends with no name, as the last member decides.
            out.hasName = false;
            out.displayName.clear();
            if (Peek() != '"') return Value(0);
            std::string_view name;
            if (!String(&name)) return false;
            out.hasName = true;
            out.displayName.assign(name);
            return true;
        }
        for (std::size_t m = 0; m < kMembers; ++m) {
            if (key != kRankedMembers[m]) continue;
            // The same reset for numbers: a later null, string or fraction leaves the value empty
            // instead of keeping the earlier one.
            out.values[m].reset();
            if (Peek() != '-' && !Digit(Peek())) return Value(0);
            return Number(&out.values[m]);
        }
        return Value(0);
    }

    bool Value(int depth) {
        // Bounds the recursion between Value and Nested. A top-level member's value has depth 0
        // and each container adds one, so a value at depth 33 sends the text to the parser.
        if (depth > kMaxDepth) return false;
        char c = Peek();
        if (c == '"') return String(nullptr);
        if (c == '-' || Digit(c)) return Number(nullptr);
        if (c == '{' || c == '[') return Nested(depth);
        return Literal("true") || Literal("false") || Literal("null");
    }

    bool Nested(int depth) {
        // Reading *at_ without a bounds check is allowed because Value calls this only after Peek
        // has seen an opening bracket.
        char close = *at_ == '{' ? '}' : ']';
        ++at_;
        Blank();
        if (Eat(close)) return true;
        for (;;) {
            if (close == '}') {
                if (!String(nullptr)) return false;
                Blank();
                if (!Eat(':')) return false;
                Blank();
            }
            if (!Value(depth + 1)) return false;
            Blank();
            if (Eat(close)) return true;
            if (!Eat(',')) return false;
            Blank();
        }
    }

    // A string of valid UTF-8 without control characters. `plain` receives its bytes and then
    // takes no escapes (they are left to the parser); a skipped string may have the simple ones.
    bool String(std::string_view* plain) {
        if (!Eat('"')) return false;
        const char* start = at_;
        while (at_ < end_) {
            auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                // The view points into the scanned text and copies nothing; it must not outlive
                // that text.
                if (plain) *plain = std::string_view(start, static_cast<std::size_t>(at_ - start));
                ++at_;
                return true;
            }
            if (c < 0x20) return false;
            if (c == '\\') {
                // With `plain` set a backslash ends the scan, since the view could not show the
                // decoded text. The second test keeps at_[1] inside the text.
                if (plain || at_ + 1 >= end_) return false;
                char e = at_[1];
                if (e != '"' && e != '\\' && e != '/' && e != 'b' && e != 'f' && e != 'n' &&
                    e != 'r' && e != 't')
                    return false;
                at_ += 2;
                continue;
            }
            if (c < 0x80) {
                ++at_;
                continue;
            }
            std::size_t length = Utf8Length();
            if (length == 0) return false;
            at_ += length;
        }
        return false;
    }

    // The length of the UTF-8 sequence at the cursor, 0 when it is not well formed (overlong,
    // a surrogate, beyond U+10FFFF or cut short).
    std::size_t Utf8Length() const {
        // Bytes past the end read as 0, which no range in `tail` accepts, so a sequence cut short
        // fails without a length test of its own.
        auto byte = [&](std::size_t i) -> unsigned {
            return at_ + i < end_ ? static_cast<unsigned char>(at_[i]) : 0u;
        };
        auto tail = [&](std::size_t i, unsigned low = 0x80, unsigned high = 0xBF) {
            unsigned b = byte(i);
            return b >= low && b <= high;
        };
        unsigned c = byte(0);
        // The lead byte picks the length, and some leads narrow the second byte. ED A0 80 would
        // encode the surrogate U+D800; after ED the second byte may be at most 9F, so the result
        // is 0. C0 and C1 match no case because they could only start overlong forms.
        if (c >= 0xC2 && c <= 0xDF) return tail(1) ? 2 : 0;
        if (c == 0xE0) return tail(1, 0xA0) && tail(2) ? 3 : 0;
        if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return tail(1) && tail(2) ? 3 : 0;
        if (c == 0xED) return tail(1, 0x80, 0x9F) && tail(2) ? 3 : 0;
        if (c == 0xF0) return tail(1, 0x90) && tail(2) && tail(3) ? 4 : 0;
        if (c >= 0xF1 && c <= 0xF3) return tail(1) && tail(2) && tail(3) ? 4 : 0;
        if (c == 0xF4) return tail(1, 0x80, 0x8F) && tail(2) && tail(3) ? 4 : 0;
        return 0;
    }

    // A JSON number; `integer` receives it when it is a whole number in the integer syntax (no
    // fraction, no exponent) and is left empty for the others. A whole number beyond 64 bits is
    // left to the parser.
    bool Number(std::optional<std::int64_t>* integer) {
        bool negative = Eat('-');
        if (!Digit(Peek())) return false;
        std::uint64_t magnitude = 0;
        bool overflow = false;
        if (Eat('0')) {
            // JSON allows no leading zeros: 0 and -0 pass, 01 does not.
            if (Digit(Peek())) return false;
        } else {
            while (Digit(Peek())) {
                auto digit = static_cast<std::uint64_t>(*at_ - '0');
                // Tested before multiplying, as unsigned arithmetic would wrap silently. After
                // 1844674407370955161 a digit 5 still fits (the 64-bit maximum), a 6 does not. The
                // flag is only judged further down, because the digits may yet turn out to belong
                // to a fraction or to a skipped number.
                if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
                    overflow = true;
                magnitude = magnitude * 10 + digit;
                ++at_;
            }
        }
        bool whole = true;
        if (Eat('.')) {
            whole = false;
            if (!Digit(Peek())) return false;
            while (Digit(Peek()))
                ++at_;
        }
        if (Eat('e') || Eat('E')) {
            whole = false;
            if (!Eat('+')) Eat('-');
            if (!Digit(Peek())) return false;
            while (Digit(Peek()))
                ++at_;
        }
        // A skipped number only has to be well formed, whatever its size; a fraction or exponent
        // leaves `integer` empty, so 5.0 and 1e3 do not count as whole.
        if (!integer || !whole) return true;
        constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        // The negative side reaches one further: 9223372036854775808 is accepted only with a minus
        // sign. Negating in unsigned arithmetic avoids the signed overflow that value would cause.
        if (overflow || magnitude > kMax + (negative ? 1 : 0)) return false;
        *integer = negative ? static_cast<std::int64_t>(0 - magnitude)
                            : static_cast<std::int64_t>(magnitude);
        return true;
    }

    // Leaves the cursor alone on a mismatch, so Value can try the next word. Nothing checks what
    // follows: in truex the caller finds x where it needs a comma or a closing bracket.
    bool Literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() ||
            std::string_view(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }
    // The end of the text reads as a NUL, which matches none of the characters the callers look
    // for.
    char Peek() const { return at_ < end_ ? *at_ : '\0'; }
    bool Eat(char c) {
        if (at_ == end_ || *at_ != c) return false;
        ++at_;
        return true;
    }
    void Blank() {
        while (at_ < end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r'))
            ++at_;
    }
    bool End() {
        // Only blanks may follow the object; other trailing text makes the scan fail.
        Blank();
        return at_ == end_;
    }

    const char* at_;
    const char* end_;
};

}  // namespace

std::optional<ProfileState> ScanProfile(std::string_view text) {
    ProfileState state;
    if (!Scanner(text).Profile(state)) return std::nullopt;
    state.present = true;
    return state;
}

ProfileState ParseProfile(std::string_view text) {
    ProfileState state;
    // With exceptions switched off, malformed text gives a discarded value, which is not an
    // object, so the state returned has `present` false.
    Json parsed = Json::parse(text, nullptr, false);
    if (!parsed.is_object()) return state;
    state.present = true;
    auto name = parsed.find("displayName");
    if (name != parsed.end() && name->is_string()) {
        state.hasName = true;
        state.displayName = name->get<std::string>();
    }
    for (std::size_t m = 0; m < kMembers; ++m) {
        auto it = parsed.find(std::string(kRankedMembers[m]));
        // Accepts integer syntax only, in step with the scanner's Number; a float such as 5.0
        // stays empty.
        if (it != parsed.end() && it->is_number_integer())
            state.values[m] = it->get<std::int64_t>();
    }
    return state;
}

ProfileState ReadProfile(std::int64_t version, const std::optional<std::string>& text) {
    ProfileState state;
    if (text) {
        auto scanned = ScanProfile(*text);
        state = scanned ? std::move(*scanned) : ParseProfile(*text);
    }
    // Set last, since assigning the parsed state overwrites the version with -1. A removed profile
    // gets its version too, so the removal can still be compared with older changes.
    state.version = version;
    return state;
}

}  // namespace bulwark::service
