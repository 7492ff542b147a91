/*
 * Turns script text into a list of typed commands and refuses the whole script at the first bad
 * line. ParseScript goes line by line: Tokenize splits a line into words, the first word picks the
 * command, and the rest pass through number checks, ParseTarget or ParseCondition. The parsing
 * helpers return false or an empty result with a bare reason in `error`, and ParseScript puts the
 * file and line number in front. Nothing is kept between calls, but the result also depends on the
 * disk, because screenshot paths are checked while parsing.
 */
#include "game/driver/Script.h"

#include <unistd.h>

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace game::driver {
namespace {

// The whole string has to be used up, so "12s" is refused even though `out` may already hold 12;
// read `out` only after true. from_chars takes no leading plus, so that is stepped over first. It
// does take "inf" and "nan", which is why callers that need a finite value test for it themselves.
bool ToNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    const char* begin = s.data();
    if (*begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

// A finite number of seconds from 0 to the bound.
bool IsDuration(double x) {
    return std::isfinite(x) && x >= 0.0 && x <= kMaxScriptSeconds;
}

// A normalised screen coordinate (0 to 1 from the top left).
bool IsScreenCoordinate(double x) {
    return std::isfinite(x) && x >= 0.0 && x <= 1.0;
}

// Where a screenshot is written must be a file in a folder the game can write into.
bool CanWriteFile(const std::string& file, std::string& why) {
    namespace fs = std::filesystem;
    // Passing an error code keeps the filesystem calls from throwing on a failed lookup. Its value
    // is not read, since a failed lookup simply answers false.
    std::error_code ec;
    const fs::path path(file);
    if (fs::is_directory(path, ec)) {
        why = "\"" + file + "\" is a folder";
        return false;
    }
    // A bare name such as "shot.png" has no parent path, so the current directory is checked
    // instead.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) {
        why = "the folder of \"" + file + "\" does not exist";
        return false;
    }
    // A new file needs only a writable folder, while one that already exists must be writable
    // itself as well. Nothing is created or opened by the check.
    if (::access(folder.c_str(), W_OK) != 0 ||
        (fs::exists(path, ec) && ::access(path.c_str(), W_OK) != 0)) {
        why = "\"" + file + "\" cannot be written";
        return false;
    }
    return true;
}

// Prints a limit for an error message without decimals: 1000000 rather than the "1000000.000000"
// that std::to_string would give for a double.
std::string Bound(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", x);
    return buf;
}

bool IsComparison(const std::string& s) {
    return s == "==" || s == "!=" || s == ">=" || s == "<=" || s == ">" || s == "<";
}

}  // namespace

// Index 0 is left out, so a target written `Type[0].field` reads back as `Type.field`, which
// parses to the same target.
std::string Target::Text() const {
    std::string out = type;
    if (any) {
        out += "[*]";
    } else if (index != 0) {
        out += "[" + std::to_string(index) + "]";
    }
    return out + "." + field;
}

// Clears `words` first, so the caller can reuse one vector for every line. On false it still holds
// the words read before the open quote.
bool Tokenize(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // The carriage return counts as a blank because getline strips only the newline; without
        // it, files with CRLF line ends would carry it into their last word.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A "#" starts a comment only where a word would begin. Inside a word, as in `a#b`, or
        // inside quotes it is an ordinary character.
        if (c == '#') break;
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size() &&
                    (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    word += line[i + 1];
                    i += 2;
                    continue;
                }
                if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                word += line[i++];
            }
            if (!closed) {
                error = "a quoted argument is not closed";
                return false;
            }
        } else {
            // A plain word ends only at a blank, so a quote in its middle does not group anything:
            // `a"b c"` becomes the two words `a"b` and `c"`.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                word += line[i++];
            }
        }
        // Empty words are kept on purpose of the syntax: `""` reaches here as an empty string and
        // still counts as an argument.
        words.push_back(std::move(word));
    }
    return true;
}

// Splits at the first dot, so later dots belong to the field: `A[2].b.c` gives type A, index 2 and
// field `b.c`. The index stays 0 when there are no brackets.
std::optional<Target> ParseTarget(const std::string& text, bool allowAny, std::string& error) {
    Target t;
    size_t dot = text.find('.');
    // Both sides of the dot must have at least one character. This also makes sure that `head` is
    // not empty when its last character is read below.
    if (dot == std::string::npos || dot == 0 || dot + 1 >= text.size()) {
        error = "\"" + text + "\" is not a Type.field target";
        return std::nullopt;
    }
    std::string head = text.substr(0, dot);
    t.field = text.substr(dot + 1);
    size_t bracket = head.find('[');
    if (bracket != std::string::npos) {
        if (head.back() != ']' || bracket == 0) {
            error = "\"" + text + "\" has a malformed index";
            return std::nullopt;
        }
        // Takes what stands between the brackets. For `Button[12]` the bracket is at 6 and the
        // length is 10, so 10 - 6 - 2 = 2 characters from position 7 give "12". Empty brackets
        // give an empty string, which ToNumber refuses.
        std::string index = head.substr(bracket + 1, head.size() - bracket - 2);
        t.type = head.substr(0, bracket);
        if (index == "*") {
            if (!allowAny) {
                error = "\"" + text + "\": [*] is only allowed in conditions";
                return std::nullopt;
            }
            t.any = true;
        } else {
            double n = 0;
            // The range and finiteness tests must come before the cast to int, because converting
            // a double that does not fit is undefined behaviour.
            if (!ToNumber(index, n) || !std::isfinite(n) || n < 0 || n > INT_MAX ||
                n != std::floor(n)) {
                error = "\"" + text + "\" has an index that is not a whole number from 0 to " +
                        std::to_string(INT_MAX);
                return std::nullopt;
            }
            t.index = static_cast<int>(n);
        }
    } else {
        t.type = head;
    }
    return t;
}

// Reads the words from `start` up to but not including `end`. The caller must keep start <= end <=
// w.size(): the count is unsigned and would wrap otherwise, and the words are indexed without a
// bounds check.
std::optional<Condition> ParseCondition(const std::vector<std::string>& w, size_t start, size_t end,
                                        std::string& error) {
    size_t n = end - start;
    if (n == 0) {
        error = "a condition is missing";
        return std::nullopt;
    }
    Condition c;
    const std::string& kind = w[start];
    auto arg = [&](size_t i) -> const std::string& { return w[start + i]; };
    // The count includes the condition's own word, so `state NAME` needs 2. On a mismatch it fills
    // in `error`, and the caller only has to return.
    auto need = [&](size_t count, const char* form) {
        if (n != count) {
            error = "the condition should read: " + std::string(form);
            return false;
        }
        return true;
    };
    if (kind == "state") {
        if (!need(2, "state NAME")) return std::nullopt;
        c.kind = Condition::Kind::State;
        c.name = arg(1);
    } else if (kind == "save") {
        // The word count tells the two forms apart: `save gold 5` compares with a text, `save gold
        // >= 5` compares numbers.
        if (n == 3) {
            c.kind = Condition::Kind::Save;
            c.name = arg(1);
            c.operand = arg(2);
        } else if (n == 4 && IsComparison(arg(2))) {
            double x;
            // The number is parsed only to check it; the operand is stored as the text from the
            // script.
            if (!ToNumber(arg(3), x)) {
                error = "\"" + arg(3) + "\" is not a number";
                return std::nullopt;
            }
            c.kind = Condition::Kind::SaveCompare;
            c.name = arg(1);
            c.op = arg(2);
            c.operand = arg(3);
        } else {
            error = "the condition should read: save KEY VALUE, or save KEY OP NUMBER";
            return std::nullopt;
        }
    } else if (kind == "text") {
        // Only four words with a "~" in third place ask for a partial match. With three words,
        // `text T.f ~` expects the text to be exactly "~". For other shapes need() supplies the
        // error message.
        bool contains = n == 4 && arg(2) == "~";
        if (!contains && !need(3, "text TARGET \"VALUE\" or text TARGET ~ \"PART\"")) {
            return std::nullopt;
        }
        // Conditions may use [*], hence the true. ParseScript passes false for the targets of
        // commands.
        auto t = ParseTarget(arg(1), true, error);
        if (!t) return std::nullopt;
        c.kind = contains ? Condition::Kind::TextContains : Condition::Kind::Text;
        c.target = *t;
        c.operand = contains ? arg(3) : arg(2);
    } else if (kind == "active" || kind == "inactive" || kind == "interactable") {
        if (!need(2, "active|inactive|interactable TARGET")) return std::nullopt;
        auto t = ParseTarget(arg(1), true, error);
        if (!t) return std::nullopt;
        c.kind = kind == "active"     ? Condition::Kind::Active
                 : kind == "inactive" ? Condition::Kind::Inactive
                                      : Condition::Kind::Interactable;
        c.target = *t;
    } else if (kind == "glowing" || kind == "unlit") {
        // The tutorial's glow on a button (or anything under the target) is on, or is off.
        if (!need(2, "glowing|unlit TARGET")) return std::nullopt;
        auto t = ParseTarget(arg(1), true, error);
        if (!t) return std::nullopt;
        c.kind = kind == "glowing" ? Condition::Kind::Glowing : Condition::Kind::Unlit;
        c.target = *t;
    } else if (kind == "log") {
        if (!need(2, "log \"PART\"")) return std::nullopt;
        c.kind = Condition::Kind::Log;
        c.name = arg(1);
    } else if (kind == "fits") {
        // Every text on screen inside its box, no word broken across lines, every button at
        // least 48 px at 540 wide.
        if (!need(1, "fits")) return std::nullopt;
        c.kind = Condition::Kind::Fits;
    } else if (kind == "exists") {
        if (!need(2, "exists TYPE")) return std::nullopt;
        c.kind = Condition::Kind::Exists;
        c.name = arg(1);
    } else if (kind == "value") {
        if (!need(4, "value Type.field OP NUMBER")) return std::nullopt;
        auto t = ParseTarget(arg(1), true, error);
        if (!t) return std::nullopt;
        if (!IsComparison(arg(2))) {
            error = "\"" + arg(2) + "\" is not a comparison (== != >= <= > <)";
            return std::nullopt;
        }
        double x;
        // An ordering needs a number, while == and != also take a value name: `value T.f == high`
        // passes and `value T.f >= high` is refused. The operand is stored as text in both cases.
        if (!ToNumber(arg(3), x) && arg(2) != "==" && arg(2) != "!=") {
            error = "\"" + arg(3) + "\" is not a number (value names go with == and != only)";
            return std::nullopt;
        }
        c.kind = Condition::Kind::Value;
        c.target = *t;
        c.op = arg(2);
        c.operand = arg(3);
    } else {
        error = "unknown condition \"" + kind + "\"";
        return std::nullopt;
    }
    return c;
}

// Names must match exactly, including upper and lower case.
bool IsKnownKey(const std::string& name) {
    static const char* const kNamed[] = {
        "Backspace", "Delete", "Return", "Enter", "KeypadEnter", "Escape", "Back",  "Tab",
        "Left",      "Right",  "Up",     "Down",  "Home",        "End",    "Space", "SelectAll"};
    for (const char* k : kNamed) {
        if (name == k) return true;
    }
    // Function keys F1 to F12, and single letters and digits.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int n = 0;
        auto [ptr, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
        // The pointer test refuses trailing characters, as in "F1x", and the last test refuses a
        // leading zero, since "F01" would otherwise count as F1. A lone "F" is too short for this
        // branch and passes below as a letter.
        return ec == std::errc() && ptr == name.data() + name.size() && n >= 1 && n <= 12 &&
               name[1] != '0';
    }
    // The cast is needed because isalnum is undefined for negative values, which a plain char may
    // hold for bytes outside ASCII.
    return name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]));
}

// Stops at the first error and returns nothing, dropping the commands already read. Text with only
// blank lines and comments gives a valid script without commands.
std::optional<Script> ParseScript(const std::string& text, const std::string& file,
                                  std::string& error) {
    Script script;
    script.file = file;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    std::vector<std::string> w;
    while (std::getline(in, line)) {
        // Counted before blank lines are skipped, so the number in a message is the line's place
        // in the file, starting from 1.
        ++number;
        std::string why;
        auto fail = [&](const std::string& what) {
            error = file + ":" + std::to_string(number) + ": " + what;
            return std::nullopt;
        };
        if (!Tokenize(line, w, why)) return fail(why);
        if (w.empty()) continue;
        Command cmd;
        cmd.line = number;
        cmd.source = line;
        const std::string& name = w[0];
        // Takes the words after the command name as exactly `count` finite numbers and appends
        // them to the command. A failure can leave some of them behind, so a caller must give up
        // the command on false and call this at most once with success.
        auto numbers = [&](size_t count, const char* form) {
            if (w.size() != count + 1) return false;
            for (size_t i = 1; i <= count; ++i) {
                double x;
                if (!ToNumber(w[i], x) || !std::isfinite(x)) return false;
                cmd.numbers.push_back(x);
            }
            (void)form;
            return true;
        };
        if (name == "wait") {
            cmd.kind = Command::Kind::Wait;
            // The order of the two tests matters: numbers[0] exists only once numbers() has
            // succeeded. The other numeric commands rely on the same short circuit.
            if (!numbers(1, "") || !IsDuration(cmd.numbers[0]))
                return fail("should read: wait SECONDS (0 to " + Bound(kMaxScriptSeconds) + ")");
        } else if (name == "frames") {
            cmd.kind = Command::Kind::Frames;
            if (!numbers(1, "") || cmd.numbers[0] < 0 || cmd.numbers[0] > kMaxScriptFrames ||
                cmd.numbers[0] != std::floor(cmd.numbers[0])) {
                return fail("should read: frames N (a whole number from 0 to " +
                            Bound(kMaxScriptFrames) + ")");
            }
        } else if (name == "until" || name == "expect") {
            cmd.kind = name == "until" ? Command::Kind::Until : Command::Kind::Expect;
            size_t end = w.size();
            // Splits off a trailing time limit, for `until` only; `expect` leaves such words in
            // the condition. `until state Menu within 5` has 5 words, so `end` becomes 3 and the
            // condition is `state Menu`. With `until within 5` nothing is left, and ParseCondition
            // reports a missing condition. Without a limit the default in Command stands.
            if (cmd.kind == Command::Kind::Until && w.size() >= 3 && w[w.size() - 2] == "within") {
                double s;
                if (!ToNumber(w.back(), s) || !IsDuration(s))
                    return fail("\"within\" needs seconds (0 to " + Bound(kMaxScriptSeconds) + ")");
                cmd.within = s;
                end = w.size() - 2;
            }
            auto c = ParseCondition(w, 1, end, why);
            if (!c) return fail(why);
            cmd.condition = *c;
        } else if (name == "tap") {
            cmd.kind = Command::Kind::Tap;
            // "anyway": tap a locked or covered widget, to show that nothing happens.
            cmd.anyway = w.size() == 3 && w[2] == "anyway";
            if (w.size() != 2 && !cmd.anyway) return fail("should read: tap TARGET [anyway]");
            auto t = ParseTarget(w[1], false, why);
            if (!t) return fail(why);
            cmd.target = *t;
        } else if (name == "click") {
            // A press and release in one frame, as a quick mouse click gives them.
            cmd.kind = Command::Kind::Click;
            if (w.size() != 2) return fail("should read: click TARGET");
            auto t = ParseTarget(w[1], false, why);
            if (!t) return fail(why);
            cmd.target = *t;
        } else if (name == "tap-screen") {
            cmd.kind = Command::Kind::TapScreen;
            if (!numbers(2, "") || !IsScreenCoordinate(cmd.numbers[0]) ||
                !IsScreenCoordinate(cmd.numbers[1])) {
                return fail("should read: tap-screen X Y (each from 0 to 1)");
            }
        } else if (name == "drag") {
            cmd.kind = Command::Kind::Drag;
            const char* form =
                "should read: drag X1 Y1 X2 Y2 SECONDS or drag TARGET X2 Y2 SECONDS (points from "
                "0 to 1, seconds from 0 to 1000000)";
            double first;
            // Five words whose first argument is not a number mean the target form. The form with
            // two points has six words, so five words starting with a number fall through to
            // numbers(5) and get the usage message.
            cmd.onTarget = w.size() == 5 && !ToNumber(w[1], first);
            if (cmd.onTarget) {
                auto t = ParseTarget(w[1], false, why);
                if (!t) return fail(why);
                cmd.target = *t;
                // With the target copied and its word removed, the three remaining numbers stand
                // where numbers() expects them. `name` refers to w[0], ahead of the erased word,
                // and so stays valid.
                w.erase(w.begin() + 1);
                if (!numbers(3, "")) return fail(form);
            } else if (!numbers(5, "")) {
                return fail(form);
            }
            // Everything but the last number is a coordinate: two of them after a target, four in
            // the form with two points. The last is the duration.
            const size_t points = cmd.numbers.size() - 1;
            for (size_t i = 0; i < points; ++i) {
                if (!IsScreenCoordinate(cmd.numbers[i])) return fail(form);
            }
            if (!IsDuration(cmd.numbers.back())) return fail(form);
        } else if (name == "pinch") {
            cmd.kind = Command::Kind::Pinch;
            const char* form =
                "should read: pinch X Y FROM TO SECONDS (points and spreads from 0 "
                "to 1, seconds from 0 to 1000000)";
            if (!numbers(5, "")) return fail(form);
            // The spreads FROM and TO are held to the same 0 to 1 range as the point.
            for (size_t i = 0; i < 4; ++i) {
                if (!IsScreenCoordinate(cmd.numbers[i])) return fail(form);
            }
            if (!IsDuration(cmd.numbers[4])) return fail(form);
        } else if (name == "type") {
            cmd.kind = Command::Kind::Type;
            // The text must be a single word, so text with blanks has to be quoted; `""` is
            // accepted as empty text.
            if (w.size() != 3) return fail("should read: type TARGET TEXT");
            auto t = ParseTarget(w[1], false, why);
            if (!t) return fail(why);
            cmd.target = *t;
            cmd.text = w[2];
        } else if (name == "key") {
            cmd.kind = Command::Kind::Key;
            if (w.size() != 2) return fail("should read: key NAME");
            if (!IsKnownKey(w[1])) {
                return fail("\"" + w[1] +
                            "\" is not a key name (Backspace, Delete, Return, Escape, Back, Tab, "
                            "Left, Right, Up, Down, Home, End, Space, SelectAll, F1 to F12, a "
                            "letter or a digit)");
            }
            cmd.text = w[1];
        } else if (name == "clock") {
            cmd.kind = Command::Kind::Clock;
            // "+S": time away from the game; "-S": the device's clock set back.
            const bool sign = w.size() == 2 && !w[1].empty() && (w[1][0] == '+' || w[1][0] == '-');
            // The sign is required, so a bare `clock 60` is refused. It stays in the number, +60
            // or -60, and the bound applies to the size in either direction.
            if (!sign || !numbers(1, "") || !IsDuration(std::fabs(cmd.numbers[0]))) {
                return fail("should read: clock +SECONDS or clock -SECONDS (up to " +
                            Bound(kMaxScriptSeconds) + ")");
            }
        } else if (name == "screenshot") {
            cmd.kind = Command::Kind::Screenshot;
            if (w.size() != 2) return fail("should read: screenshot FILE");
            // Checked at load, so a wrong path is reported before any command of the script has
            // run.
            if (!CanWriteFile(w[1], why)) return fail("screenshot: " + why);
            cmd.text = w[1];
        } else if (name == "restart") {
            cmd.kind = Command::Kind::Restart;
            if (w.size() != 1) return fail("restart takes no arguments");
        } else if (name == "goto") {
            cmd.kind = Command::Kind::Goto;
            if (w.size() != 2) return fail("should read: goto STATE");
            cmd.text = w[1];
        } else if (name == "timescale") {
            cmd.kind = Command::Kind::TimeScale;
            // The game speed as the battle's pause and speed buttons set it (0 pauses).
            if (!numbers(1, "") || cmd.numbers[0] < 0.0 || cmd.numbers[0] > 100.0)
                return fail("should read: timescale N (from 0, paused, to 100)");
        } else {
            return fail("unknown command \"" + name + "\"");
        }
        // Reached only when every check for the line has passed, so no half-filled command gets
        // into the script.
        script.commands.push_back(std::move(cmd));
    }
    return script;
}

}  // namespace game::driver
