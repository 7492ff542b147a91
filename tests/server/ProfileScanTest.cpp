// The rankings' scanner of profile texts against the full JSON parse: on every text it decides
// alone it must read what the parser reads, and what it leaves to the parser must still be read
// right.
#include <gtest/gtest.h>

#include <random>

#include "server/core/Json.h"
#include "server/core/ProfileScan.h"

namespace bulwark::service::test {
namespace {

// Checks three readers of a profile text against each other: ScanProfile, which returns nothing
// when it leaves the text to the parser, ParseProfile, which is the reference, and ReadProfile,
// which must give the right result either way. One test uses a fixed table that also states which
// texts the scanner has to decide, the other uses generated and damaged texts.
TEST(ProfileScanTest, ReadsWhatTheParserReads) {
    struct Case {
        const char* text;
        bool scanned;  // decided by the scanner alone
    };
    const Case cases[] = {
        {R"({"displayName":"Kim","email":"a@b","goldCoin":300,"gem":-2,"waveLevel":0})", true},
        {R"( { "displayName" : "김철수" , "food" : 9223372036854775807 } )", true},
        {R"({"food":-9223372036854775808,"gem":2147483648,"goldCoin":-2147483648})", true},
        {R"({})", true},
        {R"({"gem":1.5,"food":1e3,"population":-0,"waveLevel":"7","soldierNumber":true})", true},
        {R"({"displayName":7,"minerNumber":null,"farmerNumber":[1,{"a":[]}]})", true},
        {R"({"idCode":{"gem":5},"email":"x\"y\\z\/\n","gem":4})", true},
        {R"({"gem":1,"gem":"two","displayName":"a","displayName":"b"})", true},
        {R"({"displayName":"\u00e9t\u00e9","gem":3})", false},
        {R"({"email":"\ud83d\ude00","gem":3})", false},
        {R"({"gem":18446744073709551615})", false},
        {R"({"gem":99999999999999999999999})", false},
        {R"({"gem":01})", false},
        {R"({"gem":1,})", false},
        {R"({"gem":1} x)", false},
        {R"([1,2])", false},
        {R"("text")", false},
        {"", false},
        {"{\"displayName\":\"\xC0\xAF\"}", false},
        {"{\"displayName\":\"\xED\xA0\x80\"}", false},
        {"{\"displayName\":\"a\x01\"}", false},
        {"\xEF\xBB\xBF{\"gem\":2}", false},
        {R"({"gem":2)", false},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        auto scanned = ScanProfile(text);
        EXPECT_EQ(scanned.has_value(), c.scanned) << text;
        if (scanned) {
            EXPECT_EQ(*scanned, ParseProfile(text)) << text;
        }
        ProfileState read = ReadProfile(3, text);
        ProfileState parsed = ParseProfile(text);
        // ReadProfile stores the version it is given while ParseProfile takes only the text, so
        // the version is filled in before the two are compared.
        parsed.version = 3;
        EXPECT_EQ(read, parsed) << text;
    }
    // No text at all, unlike an empty one, stands for a profile that is not there.
    EXPECT_FALSE(ReadProfile(4, std::nullopt).present);
}

TEST(ProfileScanTest, AgreesWithTheParserOnRandomTexts) {
    // Profiles with members of every kind, then cut, doubled or with one byte changed.
    std::mt19937 random(5);
    // Keys are drawn with repetition, so a text can name the same member twice with values of
    // different kinds.
    const char* keys[] = {"displayName", "email", "gem", "food", "goldCoin", "idCode", "x"};
    const char* values[] = {"1",    "-17",   "3000000000", "1.25",       "2e2",     "\"Kim\"",
                            "null", "false", "[1,\"a\"]",  "{\"b\":{}}", "\"\\t\"", "\"é\""};
    const std::string noise = "{}[],:\"\\ -01eE.\x80\xC3";
    int scannedCount = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string text = "{";
        int members = static_cast<int>(random() % 6);
        for (int i = 0; i < members; ++i) {
            if (i) text += random() % 3 ? "," : " , ";
            text += std::string("\"") + keys[random() % 7] + "\":" + values[random() % 12];
        }
        text += "}";
        // About a third of the texts get one byte overwritten. The last two noise bytes are a lone
        // UTF-8 continuation byte and a lead byte.
        if (random() % 3 == 0 && !text.empty())
            text[random() % text.size()] = noise[random() % noise.size()];
        if (random() % 8 == 0) text.resize(random() % (text.size() + 1));
        auto scanned = ScanProfile(text);
        if (scanned) {
            ++scannedCount;
            EXPECT_EQ(*scanned, ParseProfile(text)) << text;
        }
        // Runs for undecided texts too, so the path through the parser is covered. Only the values
        // are compared, because ReadProfile also sets version 1.
        EXPECT_EQ(ReadProfile(1, text).values, ParseProfile(text).values) << text;
    }
    // A scanner that declined everything would pass the checks above. About 4000 * 2/3 * 7/8 =
    // 2333 texts stay undamaged, so 1000 leaves a wide margin.
    EXPECT_GT(scannedCount, 1000) << "the scanner should decide the ordinary texts itself";
}

}  // namespace
}  // namespace bulwark::service::test
