// Line rules, column splitting and value forms of the configuration table reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/TableReader.h"
#include "game/data/TableValues.h"

namespace {

using game::LineRule;
using game::ValueForm;

struct RuleCase {
    const char* name;
    LineRule rule;
    std::string text;
    std::vector<std::string> expected;  // "line:col0|col1|..." per record, in order
};

// Turns each visited record into one string so that a whole walk can be compared at once. The
// callback always returns true, so only the rule or the end of the text ends the walk.
std::vector<std::string> Walk(const std::string& text, LineRule rule) {
    std::vector<std::string> out;
    game::ForEachRecordLine(text, rule, [&](const game::TableLine& line) {
        std::string joined = std::to_string(line.line) + ":";
        for (size_t i = 0; i < line.columns.size(); ++i) {
            if (i) joined += "|";
            joined += std::string(line.columns[i]);
        }
        out.push_back(joined);
        return true;
    });
    return out;
}

TEST(TableLineRules, EachRuleAcceptsTheLinesItShould) {
    const RuleCase cases[] = {
        {"skip passes over empty lines and lines with four commas",
         LineRule::Skip,
         "head\na,1\n\nb,2\nc,,,,x\nd,4",
         {"2:a|1", "4:b|2", "6:d|4"}},
        {"skip keeps a line with three commas in a row",
         LineRule::Skip,
         "head\na,,,b",
         {"2:a|||b"}},
        {"stop ends at the first empty line", LineRule::Stop, "head\na,1\n\nb,2", {"2:a|1"}},
        {"stop ends at a line of blanks", LineRule::Stop, "head\na,1\n \t \nb,2", {"2:a|1"}},
        {"stop ends at a line holding only a carriage return",
         LineRule::Stop,
         "head\na,1\n\r\nb,2",
         {"2:a|1"}},
        {"stop does not skip four commas", LineRule::Stop, "head\na,,,,b\nc", {"2:a||||b", "3:c"}},
        {"all reads empty lines as records",
         LineRule::All,
         "head\na,1\n\nb,2",
         {"2:a|1", "3:", "4:b|2"}},
        {"a line feed at the end starts no further line", LineRule::All, "head\na,1\n", {"2:a|1"}},
        {"a carriage return stays in the last column",
         LineRule::All,
         "head\r\na,1\r\nb,2\r",
         {"2:a|1\r", "3:b|2\r"}},
        {"the header alone holds no record", LineRule::Skip, "a,1", {}},
        {"an empty text holds no record", LineRule::All, "", {}},
        {"blanks around values are kept", LineRule::Skip, "head\n a , b ", {"2: a | b "}},
    };
    for (const RuleCase& c : cases) {
        EXPECT_EQ(Walk(c.text, c.rule), c.expected) << c.name;
    }
}

TEST(TableLineRules, WalkStopsWhenTheReaderSaysSo) {
    std::vector<int> seen;
    game::ForEachRecordLine("h\na\nb\nc", LineRule::All, [&](const game::TableLine& line) {
        seen.push_back(line.line);
        return line.line < 3;
    });
    EXPECT_EQ(seen, (std::vector<int>{2, 3}));
}

// The valid flag says whether CheckValue should accept the text; its reason for a refusal is not
// compared here.
struct ValueCase {
    std::string text;
    ValueForm form;
    bool valid;
};

// The integer cases sit on both sides of the largest signed 32-bit value, and the unsigned one is
// the largest 64-bit value. Signs, blanks, a trailing carriage return and exponents are refused
// where a more lenient parser would take them. Category and type names must match exactly:
// "Shotgun" passes and "shotgun" does not, "Exprosive" passes and "Explosive" does not. An empty
// text is valid for Text but not for Name or the numeric forms.
TEST(TableValueForms, ColumnsAcceptOnlyTheirForm) {
    const ValueCase cases[] = {
        {"12", ValueForm::Integer, true},
        {"-3", ValueForm::Integer, true},
        {"2147483647", ValueForm::Integer, true},
        {"2147483648", ValueForm::Integer, false},
        {"+3", ValueForm::Integer, false},
        {" 3", ValueForm::Integer, false},
        {"3\r", ValueForm::Integer, false},
        {"3.0", ValueForm::Integer, false},
        {"", ValueForm::Integer, false},
        {"0", ValueForm::Unsigned, true},
        {"18446744073709551615", ValueForm::Unsigned, true},
        {"-1", ValueForm::Unsigned, false},
        {"1", ValueForm::Number, true},
        {"0.25", ValueForm::Number, true},
        {"-3.5", ValueForm::Number, true},
        {".5", ValueForm::Number, true},
        {"1e5", ValueForm::Number, false},
        {"nan", ValueForm::Number, false},
        {"inf", ValueForm::Number, false},
        {"1,5", ValueForm::Number, false},
        {"-", ValueForm::Number, false},
        {"", ValueForm::Number, false},
        {"Shotgun", ValueForm::WeaponCategory, true},
        {"shotgun", ValueForm::WeaponCategory, false},
        {"Exprosive", ValueForm::AIType, true},
        {"Explosive", ValueForm::AIType, false},
        {"Rank_01", ValueForm::Name, true},
        {"", ValueForm::Name, false},
        {"", ValueForm::Text, true},
    };
    for (const ValueCase& c : cases) {
        // CheckValue returns a reason only when it refuses, so an empty result means that the
        // value is valid.
        EXPECT_EQ(!game::CheckValue(c.text, c.form).has_value(), c.valid)
            << "\"" << c.text << "\" as form " << static_cast<int>(c.form);
    }
}

TEST(TableValueForms, NumbersParseToTheirValues) {
    EXPECT_EQ(game::ParseTableInt("-42"), -42);
    EXPECT_EQ(game::ParseTableUnsigned("25750"), 25750u);
    EXPECT_FLOAT_EQ(*game::ParseTableNumber("0.35"), 0.35f);
    EXPECT_FLOAT_EQ(*game::ParseTableNumber("-2.5"), -2.5f);
    // The second character is the letter O, so a parser that stopped after the leading 1 would
    // fail here.
    EXPECT_FALSE(game::ParseTableInt("1O"));
}

// The first error has every part and prints them all, with line and column as stored.
TEST(TableErrors, MessageNamesTableSourceLineAndColumn) {
    game::TableError e{"WeaponData", "data/tables/WeaponData.csv",   6, 4,
                       "damage",     "\"abc\" is not a whole number"};
    EXPECT_EQ(e.Text(),
              "WeaponData (data/tables/WeaponData.csv) line 6, column 4 (damage): \"abc\" is not "
              "a whole number");
    game::TableError whole{"MineWorkerData", "", 0, -1, "", "needs a second line"};
    EXPECT_EQ(whole.Text(), "MineWorkerData: needs a second line");
}

// A raw carriage return would be invisible in a log, so the message must hold a backslash followed
// by the letter r.
TEST(TableErrors, CarriageReturnIsShownInTheMessage) {
    auto why = game::CheckValue("7\r", ValueForm::Integer);
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("\\r"), std::string::npos) << *why;
}

}  // namespace
