// The region node comes from the device language unless it is forced; sign-in addresses are the
// stored name and the suffix without blanks or line ends; the registration entry's end character
// is one whole character, however many bytes it takes.
#include <gtest/gtest.h>

#include "engine/core/Services.h"
#include "game/frontend/FirebaseManager.h"
#include "tests/online/OnlineWorld.h"

namespace online_test {
namespace {

using Server = game::FirebaseManager::Server;

// The configured region is what the manager holds before it wakes, and the expected one is what it
// must hold afterwards. The node is the matching database name.
struct RegionCase {
    const char* language;
    bool forceServer;
    Server configured;
    Server expected;
    const char* node;
};

void PrintTo(const RegionCase& c, std::ostream* out) {
    *out << '"' << c.language << '"' << (c.forceServer ? " forced" : "");
}

class RegionChoice : public OnlineWorld, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(RegionChoice, TheDeviceLanguageChoosesTheRegionNode) {
    const RegionCase& c = GetParam();
    // The language has to be set before the manager is made, because the region is already read
    // right after MakeManager, without a frame in between. It replaces the "en" from SetUp.
    engine::Services::Get().systemLanguage = c.language;
    game::FirebaseManager* manager = MakeManager([&](game::FirebaseManager& m) {
        m.forceServer = c.forceServer;
        m.server = c.configured;
    });
    EXPECT_EQ(manager->server, c.expected) << c.language;
    EXPECT_EQ(manager->databaseReference, c.node);
}

// In each unforced case the configured region differs from the expected one, so a manager that
// left the field alone would fail. The forced cases work the other way round: "ko" would lead to
// KOREA but must stay at RUSSIA. "en-GB" and "KO_kr" show that neither the country part nor the
// letter case matters, and languages without a node of their own, as well as an empty one, end at
// OTHER.
INSTANTIATE_TEST_SUITE_P(
    Languages, RegionChoice,
    ::testing::Values(RegionCase{"ko", false, Server::US, Server::KOREA, "KOREA"},
                      RegionCase{"en", false, Server::OTHER, Server::US, "US"},
                      RegionCase{"ru", false, Server::US, Server::RUSSIA, "RUSSIA"},
                      RegionCase{"de", false, Server::US, Server::OTHER, "OTHER"},
                      RegionCase{"ja", false, Server::KOREA, Server::OTHER, "OTHER"},
                      RegionCase{"en-GB", false, Server::KOREA, Server::US, "US"},
                      RegionCase{"KO_kr", false, Server::US, Server::KOREA, "KOREA"},
                      RegionCase{"", false, Server::US, Server::OTHER, "OTHER"},
                      RegionCase{"ko", true, Server::RUSSIA, Server::RUSSIA, "RUSSIA"},
                      RegionCase{"de", true, Server::US, Server::US, "US"}));

struct AddressCase {
    const char* userName;
    bool forceLogin;
    const char* expected;
};

void PrintTo(const AddressCase& c, std::ostream* out) {
    *out << c.userName;
}

class LoginAddress : public OnlineWorld, public ::testing::WithParamInterface<AddressCase> {};

// The fixed loginID is set in each case, so the unforced ones also prove that it is ignored unless
// forceLogin is on.
TEST_P(LoginAddress, IsTheNameAndSuffixWithoutBlanksOrLineEnds) {
    const AddressCase& c = GetParam();
    game::FirebaseManager* manager = MakeManager([&](game::FirebaseManager& m) {
        m.forceLogin = c.forceLogin;
        m.loginID = "dev@bulwark.test";
    });
    EXPECT_EQ(manager->LoginAddress(c.userName), c.expected);
}

// Blanks go from inside the name too, not only from its ends: " K i m\r\n" becomes Kim. With a
// forced sign-in the name plays no part, so even an empty one gives the fixed address.
INSTANTIATE_TEST_SUITE_P(Names, LoginAddress,
                         ::testing::Values(AddressCase{"Kim", false, "Kim@bulwark.test"},
                                           AddressCase{"Kim\n", false, "Kim@bulwark.test"},
                                           AddressCase{" K i m\r\n", false, "Kim@bulwark.test"},
                                           AddressCase{"김철수", false, "김철수@bulwark.test"},
                                           AddressCase{"Kim", true, "dev@bulwark.test"},
                                           AddressCase{"", true, "dev@bulwark.test"}));

// Needs no game world, since the function is called without a manager. The character must be
// removed by its UTF-8 length: taking one byte off the zero-width space would leave two stray
// bytes behind the name. The function does not check which character it drops, so "Kim!" also
// becomes "Kim", and empty text stays empty.
TEST(EntryEndCharacter, IsDroppedAsOneWholeCharacter) {
    struct Case {
        const char* displayed;
        const char* typed;
    } cases[] = {
        {"Kim\xE2\x80\x8B", "Kim"},        // zero-width space: three bytes
        {"김철수\xE2\x80\x8B", "김철수"},  // Hangul before it
        {"Kim!", "Kim"},                   // any last character
        {"김", ""},                        // a three-byte character alone
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::FirebaseManager::WithoutLastCharacter(c.displayed), c.typed) << c.displayed;
}

}  // namespace
}  // namespace online_test
