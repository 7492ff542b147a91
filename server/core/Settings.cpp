/*
 * Describes every option to CLI11, bound directly to a field of one Settings object, and lets the
 * library fill them in from the command line and the config file. Checks on single values belong
 * to the options and run during the parse; the session lifetime and the database URL are dealt
 * with after it. Help and version requests end in nullopt, bad input in std::invalid_argument.
 */
#include "server/core/Settings.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <stdexcept>

namespace bulwark::service {

const char* const kServiceVersion = BULWARK_SERVICE_VERSION;

std::optional<Settings> ParseSettings(int argc, const char* const* argv) {
    // The defaults are the member initialisers of Settings. capture_default_str copies the value a
    // field holds at that moment into the help text, so the fields must not be changed before the
    // options are declared.
    Settings s;
    CLI::App app{"bulwark-server: accounts, cloud database, chat and rankings of the game"};
    // The file is optional, since its default name is empty. A value given on the command line
    // wins over the same one in the file.
    app.set_config("--config", "", "read options from an INI/TOML file (name = value)");
    app.add_option("--listen", s.listenAddress, "address to listen on")->capture_default_str();
    // Needs no range check: a number that does not fit an unsigned short, such as 70000, is
    // already a parse error.
    app.add_option("--port", s.port, "TCP port (0: any free port)")->capture_default_str();
    app.add_option("--database", s.databaseUrl, "sqlite:PATH or postgresql://...")
        ->capture_default_str();
    app.add_option("--secret-file", s.secretFile,
                   "file holding the server secret (created with mode 0600 when missing)")
        ->capture_default_str();
    app.add_option("--developer-id", s.developerId, "account id of the developers' account");
    app.add_option("--store-link", s.storeLink, "link to the game's store page");
    app.add_option("--io-threads", s.ioThreads, "network threads")
        ->check(CLI::Range(1, 64))
        ->capture_default_str();
    app.add_option("--db-threads", s.dbThreads, "storage connections")
        ->check(CLI::Range(1, 64))
        ->capture_default_str();
    app.add_option("--request-threads", s.requestThreads,
                   "threads answering requests (they wait for storage: more of them let more "
                   "writes share one commit)")
        ->check(CLI::Range(1, 1024))
        ->capture_default_str();
    // The option counts in hours but the setting in seconds, so a local variable stands in during
    // the parse. The default of 30 * 24 * 3600 seconds shows as 720 hours.
    int sessionHours = static_cast<int>(s.sessionSeconds / 3600);
    app.add_option("--session-hours", sessionHours, "lifetime of a sign-in session")
        ->check(CLI::Range(1, 24 * 365))
        ->capture_default_str();
    app.add_option("--max-chat-characters", s.maxChatCharacters, "longest chat text")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    app.add_option("--heartbeat-seconds", s.heartbeatSeconds, "keep-alive comment on live streams")
        ->check(CLI::Range(1, 3600))
        ->capture_default_str();
    app.add_option("--streams-per-account", s.streamsPerAccount, "open chat streams of one account")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--resume-children", s.resumeChildren,
                   "children a chat stream resumed with Last-Event-ID gets at most (the newest)")
        ->check(CLI::Range(1, 100000000))
        ->capture_default_str();
    app.add_option("--max-connections", s.maxConnections,
                   "open connections in total, streams included (more: 503)")
        ->check(CLI::Range(1, 10000000))
        ->capture_default_str();
    app.add_option("--connections-per-address", s.connectionsPerAddress,
                   "open connections of one client address (more: 429)")
        ->check(CLI::Range(1, 10000000))
        ->capture_default_str();
    app.add_option("--header-seconds", s.headerSeconds,
                   "time to send a request once begun, and a new connection's first request")
        ->check(CLI::Range(1, 600))
        ->capture_default_str();
    app.add_option("--idle-seconds", s.idleSeconds,
                   "a kept-alive connection waiting for its next request")
        ->check(CLI::Range(1, 3600))
        ->capture_default_str();
    // Unlike the other times, this one may be 0, which leaves requests in flight no time to
    // finish.
    app.add_option("--drain-seconds", s.drainSeconds,
                   "on SIGTERM, time for requests in flight to be answered")
        ->check(CLI::Range(0, 600))
        ->capture_default_str();
    app.add_flag("--log-requests", s.logRequests,
                 "log client address, method, path, status and latency of every request");
    auto& l = s.limits;
    // Everything in RateLimits has to be greater than zero, so a limit cannot be switched off by
    // setting it to 0.
    const auto positive = CLI::PositiveNumber;
    app.add_option("--sign-in-per-minute", l.signInPerMinute, "sign-ins per client address")
        ->check(positive)
        ->capture_default_str();
    app.add_option("--sign-in-burst", l.signInBurst)->check(positive)->capture_default_str();
    app.add_option("--sign-in-failures", l.signInFailuresBeforeLock,
                   "failed sign-ins from one address to one account before that pair is locked")
        ->check(positive)
        ->capture_default_str();
    app.add_option("--sign-in-lock-seconds", l.signInLockSeconds)
        ->check(positive)
        ->capture_default_str();
    app.add_option("--registrations-per-hour", l.registrationsPerHour, "per client address")
        ->check(positive)
        ->capture_default_str();
    app.add_option("--registration-burst", l.registrationBurst)
        ->check(positive)
        ->capture_default_str();
    app.add_option("--chat-per-second", l.chatPerSecond, "chat messages per account")
        ->check(positive)
        ->capture_default_str();
    app.add_option("--chat-burst", l.chatBurst)->check(positive)->capture_default_str();
    // A misspelt line in the config file would otherwise leave its setting at the default.
    app.allow_config_extras(false);
    app.set_version_flag("--version", std::string("bulwark-server ") + kServiceVersion);
    // CLI11 reports help and version requests as exceptions that derive from ParseError, so their
    // handlers must stand before the general one; otherwise --help would end as a bad option.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return std::nullopt;
    } catch (const CLI::CallForVersion& version) {
        std::cout << version.what() << "\n";
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        throw std::invalid_argument(error.what());
    }
    // Converted back only now that the parse has filled in sessionHours. The longest lifetime, 24
    // * 365 = 8760 hours, gives 31536000 seconds.
    s.sessionSeconds = std::int64_t{sessionHours} * 3600;
    // rfind with position 0 can match only at the very start, which makes it a prefix test. It
    // runs after the parse, so a URL from the config file is checked like one from the command
    // line.
    if (s.databaseUrl.rfind("sqlite:", 0) != 0 && s.databaseUrl.rfind("postgresql://", 0) != 0 &&
        s.databaseUrl.rfind("postgres://", 0) != 0)
        throw std::invalid_argument("--database must start with sqlite: or postgresql://");
    return s;
}

}  // namespace bulwark::service
