#pragma once
// Automation scripts: one command per line, "#" starts a comment, an argument with blanks is
// double-quoted. A script is checked completely when it loads: an unknown command, a malformed
// condition or a wrong number of arguments is an error naming the file and line.
#include <optional>
#include <string>
#include <vector>

namespace game::driver {

// A `Type.field`, `Type[i].field` or `Type[*].field` target.
struct Target {
    std::string type;
    std::string field;
    int index = 0;     // i-th live one in hierarchy order
    bool any = false;  // [*]: any live one
    std::string Text() const;
};

struct Condition {
    enum class Kind {
        State,
        Save,
        SaveCompare,
        Text,
        TextContains,
        Active,
        Inactive,
        Interactable,
        Glowing,
        Unlit,
        Log,
        Exists,
        Value,
        Fits
    };
    Kind kind = Kind::State;
    std::string name;     // state name, save key, log part, type name
    std::string op;       // comparison: == != >= <= > <
    std::string operand;  // expected text, number or value name
    Target target;
};

struct Command {
    enum class Kind {
        Wait,
        Frames,
        Until,
        Expect,
        Tap,
        Click,
        TapScreen,
        Drag,
        Pinch,
        Type,
        Key,
        Clock,
        Screenshot,
        Restart,
        Goto,
        TimeScale
    };
    Kind kind = Kind::Wait;
    int line = 0;
    std::string source;  // the line as written
    std::vector<double> numbers;
    std::string text;
    Target target;
    bool onTarget = false;  // drag: starts at the target's centre
    bool anyway = false;    // tap: presses the target's centre without waiting for it
    Condition condition;
    double within = 60.0;
};

struct Script {
    std::string file;
    std::vector<Command> commands;
};

// Splits a line into words; quotes group words. False on an unterminated quote.
bool Tokenize(const std::string& line, std::vector<std::string>& words, std::string& error);
std::optional<Target> ParseTarget(const std::string& text, bool allowAny, std::string& error);
std::optional<Condition> ParseCondition(const std::vector<std::string>& words, size_t start,
                                        size_t end, std::string& error);
// Bounds a script may ask for: longer waits or more frames than these cannot be meant.
inline constexpr double kMaxScriptSeconds = 1'000'000.0;
inline constexpr double kMaxScriptFrames = 10'000'000.0;
// Key names the game and its text fields understand.
bool IsKnownKey(const std::string& name);
// Parses a whole script; errors read "file:line: what is wrong".
std::optional<Script> ParseScript(const std::string& text, const std::string& file,
                                  std::string& error);

}  // namespace game::driver
