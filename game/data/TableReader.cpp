/*
 * Splits a table's text into record lines and checks their columns, keeping the first failure as a
 * TableError. ForEachRecordLine hands each record to a callback, which can use a TableReader to
 * require a column count and take columns one by one; returning false from it ends the walk. Take
 * tests the form, then the bounds, and only then copies the text out. Split columns are views into
 * the table's text, so that text must outlive them.
 */
#include "game/data/TableReader.h"

#include "game/core/Enums.h"
#include "game/data/TableBounds.h"
#include "game/data/TableValues.h"

namespace game {
namespace {

// True for an empty line too. The carriage return is in the set so that a blank line in a file
// with CR LF endings, which arrives here as "\r", still counts as blank.
bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t\r\v\f") == std::string_view::npos;
}

// Shows a value in a message: quoted, with control characters spelled out so that a stray
// carriage return is visible.
std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

std::string TableError::Text() const {
    std::string out = table;
    if (!source.empty()) out += " (" + source + ")";
    if (line > 0) out += " line " + std::to_string(line);
    // Column 0 is a real column, so only a negative number means that none is named; lines start
    // at 1, which leaves 0 free for errors about the whole table.
    if (column >= 0) {
        out += ", column " + std::to_string(column);
        if (!columnName.empty()) out += " (" + columnName + ")";
    }
    return out + ": " + message;
}

std::optional<std::string> CheckValue(std::string_view text, ValueForm form) {
    switch (form) {
        case ValueForm::Text:
            return std::nullopt;
        case ValueForm::Integer:
            // Tests whether a value came back, not what it is, so "0" passes.
            if (ParseTableInt(text)) return std::nullopt;
            return Quote(text) + " is not a whole number";
        case ValueForm::Unsigned:
            if (ParseTableUnsigned(text)) return std::nullopt;
            return Quote(text) + " is not a whole number of 0 or more";
        case ValueForm::Number:
            if (ParseTableNumber(text)) return std::nullopt;
            return Quote(text) + " is not a decimal number";
        case ValueForm::Name:
            if (!text.empty()) return std::nullopt;
            return "the name is empty";
        case ValueForm::WeaponCategory:
            if (ParseEnum<WeaponCategory>(text)) return std::nullopt;
            return Quote(text) + " is not a weapon category";
        case ValueForm::AIType:
            if (ParseEnum<AIType>(text)) return std::nullopt;
            return Quote(text) + " is not an attack type";
    }
    // Reached only for a value outside the enumeration, since each case above returns.
    return std::nullopt;
}

// Empty columns are kept: "a,,b" gives three and "a," gives two. An empty line gives one empty
// column, so the result is never empty.
std::vector<std::string_view> SplitColumns(std::string_view line) {
    std::vector<std::string_view> out;
    while (true) {
        size_t comma = line.find(',');
        out.push_back(line.substr(0, comma));
        // Must come before the next step: npos + 1 wraps to 0, which would take the same line
        // again for ever.
        if (comma == std::string_view::npos) break;
        line = line.substr(comma + 1);
    }
    return out;
}

void ForEachRecordLine(std::string_view text, LineRule rule,
                       const std::function<bool(const TableLine&)>& onLine) {
    int lineIndex = 0;  // 0 is the header
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Header and skipped lines are counted as well, so after the increment lineIndex is the
        // current line's 1-based number; the first line below the header is reported as 2.
        if (lineIndex++ == 0) continue;
        switch (rule) {
            case LineRule::Skip:
                // Here continue goes on to the next line of text, while break merely leaves the
                // switch. A line holding only a carriage return is not empty and goes on as a
                // record of one column.
                if (line.empty() || line.find(",,,,") != std::string_view::npos) continue;
                break;
            case LineRule::Stop:
                if (IsBlank(line)) return;
                break;
            case LineRule::All:
                break;
        }
        TableLine record{lineIndex, SplitColumns(line)};
        if (!onLine(record)) return;
    }
}

std::optional<std::string> TableReader::CheckNumberBounds(std::string_view text, ValueForm form,
                                                          std::string_view name) const {
    // Other forms must leave here, because CheckBounds would refuse their text as not being a
    // number.
    if (form != ValueForm::Integer && form != ValueForm::Unsigned && form != ValueForm::Number) {
        return std::nullopt;
    }
    auto bounds = BoundsOf(table_, name);
    if (!bounds) return std::nullopt;
    return CheckBounds(text, *bounds);
}

// Always returns false, so a check can report and give up in one statement. Later errors are
// dropped, which keeps the message on the first cause.
bool TableReader::Fail(int line, int column, std::string columnName, std::string message) {
    if (!error_) {
        error_ =
            TableError{table_, source_, line, column, std::move(columnName), std::move(message)};
    }
    return false;
}

bool TableReader::RequireColumns(const TableLine& line, size_t count) {
    // Extra columns are accepted; only a shortage is an error.
    if (line.columns.size() >= count) return true;
    return Fail(line.line, "has " + std::to_string(line.columns.size()) + " column" +
                               (line.columns.size() == 1 ? "" : "s") + ", the table needs " +
                               std::to_string(count));
}

bool TableReader::Take(const TableLine& line, size_t index, std::string_view name, ValueForm form,
                       std::string& out) {
    // A missing column reads as empty text, which the Text form accepts and the others refuse.
    std::string_view text = index < line.columns.size() ? line.columns[index] : std::string_view{};
    if (auto why = CheckValue(text, form)) {
        return Fail(line.line, static_cast<int>(index), std::string(name), *why);
    }
    // Runs after the form check, as CheckBounds expects a number. A WeaponData damage of "0" is a
    // whole number but fails here, its least being 1. On either failure `out` keeps its old
    // content.
    if (auto why = CheckNumberBounds(text, form, name)) {
        return Fail(line.line, static_cast<int>(index), std::string(name), *why);
    }
    out = std::string(text);
    return true;
}

}  // namespace game
