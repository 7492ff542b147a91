#pragma once
// Reading the comma-separated configuration tables.
//
// A table's text is split into lines at each line feed; the first line is a header. A line feed
// at the very end of the text ends the last line and does not start another one. Nothing is
// trimmed, so a carriage return stays part of the last column. A record line is split at every
// comma into columns numbered from 0; there is no quoting.
//
// Each table has one of three line rules:
//   Skip — an empty line, or one containing ",,,,", is skipped;
//   Stop — reading ends at the first empty or blank line;
//   All  — every line after the header is a record.
//
// A malformed line (too few columns, a duplicate key, a value not of its column's form or out
// of its column's bounds, text that is not UTF-8) ends the
// reading with a TableError naming the table, the line (1-based, as an editor shows it) and the
// column (0-based, as the table layouts number them).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

enum class LineRule { Skip, Stop, All };

struct TableError {
    std::string table;   // the table's name, e.g. "WeaponData"
    std::string source;  // where its text came from (a content path), may be empty
    int line = 0;        // 1-based line of the file; 0 when the error is about the whole table
    int column = -1;     // 0-based column; -1 when the error is about the whole line
    std::string columnName;
    std::string message;

    // "WeaponData (data/tables/WeaponData.csv) line 6, column 4 (damage): ..."
    std::string Text() const;
};

// The form a column's text must have.
enum class ValueForm {
    Text,      // anything
    Integer,   // 32-bit signed decimal
    Unsigned,  // 64-bit unsigned decimal
    Number,    // decimal with a point
    Name,      // a name: not empty
    WeaponCategory,
    AIType,
};

// Explains why `text` is not of `form`, or nothing when it is.
std::optional<std::string> CheckValue(std::string_view text, ValueForm form);

struct TableLine {
    int line = 0;  // 1-based line of the file
    std::vector<std::string_view> columns;
};

// Splits a record line at every comma.
std::vector<std::string_view> SplitColumns(std::string_view line);

// Walks the record lines of `text` under `rule`, in order, calling `onLine` for each; stops early
// when `onLine` returns false.
void ForEachRecordLine(std::string_view text, LineRule rule,
                       const std::function<bool(const TableLine&)>& onLine);

// Reads one table's lines into records. Holds the table's name and source for error messages.
class TableReader {
public:
    TableReader(std::string table, std::string source)
        : table_(std::move(table)), source_(std::move(source)) {}

    const std::string& Table() const { return table_; }

    // A line error: sets the reader's error (first one wins) and returns false.
    bool Fail(int line, int column, std::string columnName, std::string message);
    bool Fail(int line, std::string message) { return Fail(line, -1, {}, std::move(message)); }

    // Requires `count` columns on the line.
    bool RequireColumns(const TableLine& line, size_t count);
    // Copies column `index` into `out` after checking its form and, for a number, its bounds
    // (TableBounds.h; an absent column gives "").
    bool Take(const TableLine& line, size_t index, std::string_view name, ValueForm form,
              std::string& out);

    // Why a number of this table's column `name` is out of its bounds, or nothing.
    std::optional<std::string> CheckNumberBounds(std::string_view text, ValueForm form,
                                                 std::string_view name) const;

    const std::optional<TableError>& Error() const { return error_; }

private:
    std::string table_;
    std::string source_;
    std::optional<TableError> error_;
};

}  // namespace game
