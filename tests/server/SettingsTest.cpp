// The service's settings as an operator gives them: refused ones name what is wrong, and a port
// that cannot be had names the address and port.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "server/core/Service.h"
#include "server/core/Settings.h"
#include "server/core/StorageBackends.h"
#include "tests/server/support/Backends.h"

namespace bulwark::service::test {
namespace {

// Gives the settings parser command lines and config files and checks what is taken and what is
// refused. The helper turns a list of strings into the argc and argv a program receives, so the
// tests write only the options. Bad input is expected as std::invalid_argument with the faulty
// name in its text, while an empty result means there is nothing to start. The last test goes
// further and starts a service on an occupied port.
std::optional<Settings> Parse(std::vector<std::string> args) {
    // Must come before the pointers are collected: inserting moves the strings, and pointers taken
    // earlier would dangle.
    args.insert(args.begin(), "bulwark-server");
    std::vector<const char*> argv;
    for (const auto& arg : args)
        argv.push_back(arg.c_str());
    return ParseSettings(static_cast<int>(argv.size()), argv.data());
}

TEST(SettingsTest, ZeroOrNegativeLimitsAreRefusedByName) {
    // Both zero and negative values appear, for whole numbers and rates alike.
    const std::vector<std::string> refused[] = {
        {"--sign-in-per-minute", "0"},
        {"--sign-in-burst", "-1"},
        {"--sign-in-failures", "0"},
        {"--sign-in-lock-seconds", "-5"},
        {"--registrations-per-hour", "0"},
        {"--registration-burst", "0"},
        {"--chat-per-second", "-1"},
        {"--chat-burst", "0"},
        {"--max-connections", "0"},
        {"--connections-per-address", "-3"},
        {"--header-seconds", "0"},
        {"--streams-per-account", "0"},
        {"--io-threads", "0"},
        {"--idle-seconds", "0"},
    };
    for (const auto& args : refused) {
        try {
            Parse(args);
            // Reached only if Parse returned. An exception of another type is not caught below and
            // fails the test too.
            ADD_FAILURE() << args[0] << " " << args[1] << " was taken";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(args[0]), std::string::npos)
                << args[0] << ": " << error.what();
        }
    }
    // A rate below one is legal: 0.5 allows one message every two seconds. The rule is "more than
    // zero", not "at least one".
    auto taken = Parse({"--chat-per-second", "0.5", "--max-connections", "100"});
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->limits.chatPerSecond, 0.5);
    EXPECT_EQ(taken->maxConnections, 100);
}

TEST(SettingsTest, AConfigFileWithAnUnknownKeyIsRefusedNamingIt) {
    TempFolder folder;
    auto config = (folder.Path() / "bulwark.conf").string();
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before Parse reads it.
    std::ofstream(config) << "port = 9000\nsign-in-failures = 7\n";
    auto taken = Parse({"--config", config});
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->port, 9000);
    EXPECT_EQ(taken->limits.signInFailuresBeforeLock, 7);
    // Opening the file again empties it first, so only the misspelt key, without its final "s", is
    // left beside the port.
    std::ofstream(config) << "port = 9000\nsign-in-failure = 7\n";
    try {
        Parse({"--config", config});
        ADD_FAILURE() << "a misspelt key was taken";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("sign-in-failure"), std::string::npos)
            << error.what();
    }
}

TEST(SettingsTest, VersionIsPrintedInsteadOfStarting) {
    testing::internal::CaptureStdout();
    auto settings = Parse({"--version"});
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(settings);
    EXPECT_EQ(printed, std::string("bulwark-server ") + kServiceVersion + "\n");
}

TEST(SettingsTest, APortInUseIsNamedWithItsAddress) {
    int taken = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in the address is still 0, so the system picks a free one; getsockname then tells
    // which. The socket stays open until the end, keeping that port occupied while the service
    // tries to start.
    ASSERT_EQ(::bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(taken, 1), 0);
    socklen_t length = sizeof address;
    ::getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length);
    unsigned short port = ntohs(address.sin_port);
    TempFolder folder;
    Settings settings = TestSettings(NewDatabaseUrl(Backend::Sqlite, folder), folder);
    settings.port = port;
    Service service(settings, OpenAnyStorage);
    // Only Start is inside the try, so building the service must succeed and the port is claimed
    // on starting.
    try {
        service.Start();
        ADD_FAILURE() << "started on a port in use";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("127.0.0.1 port " + std::to_string(port)),
                  std::string::npos)
            << error.what();
    }
    ::close(taken);
}

}  // namespace
}  // namespace bulwark::service::test
