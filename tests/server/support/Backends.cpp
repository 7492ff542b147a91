/*
 * Gives each server test surroundings of its own: a temporary folder, a new database on the chosen
 * backend and settings that tie them together. The folder has to outlive the service that uses it,
 * since the SQLite file and the secret file lie inside.
 */
#include "tests/server/support/Backends.h"

#include <cstdlib>

#include "tests/server/support/PostgresCluster.h"

namespace bulwark::service::test {

std::string BackendName(const testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

TempFolder::TempFolder() {
    // mkdtemp replaces the six X characters in place with a unique ending, so the pattern becomes
    // the path.
    std::string pattern = (std::filesystem::temp_directory_path() / "bulwark-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The error code overload does not throw on file system errors, which matters in a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string NewDatabaseUrl(Backend backend, const TempFolder& folder) {
    if (backend == Backend::Sqlite)
        return "sqlite:" + (folder.Path() / "data/bulwark.sqlite").string();
    return SharedPostgres().CreateDatabase();
}

Settings TestSettings(const std::string& databaseUrl, const TempFolder& folder) {
    Settings settings;
    // Port 0 lets the system pick a free port, so several services can run side by side.
    settings.port = 0;
    settings.databaseUrl = databaseUrl;
    settings.secretFile = (folder.Path() / "secret").string();
    settings.developerId = "DevDevDevDevDevDevDevDevDev0";
    settings.storeLink = "https://store.example/bulwark";
    settings.ioThreads = 2;
    settings.dbThreads = 3;
    settings.maxConnections = 2000;
    // High limits keep rate limiting out of tests that post or register a lot.
    settings.limits.signInPerMinute = 100000;
    settings.limits.signInBurst = 100000;
    settings.limits.registrationsPerHour = 1000000;
    settings.limits.registrationBurst = 100000;
    settings.limits.chatPerSecond = 1000;
    settings.limits.chatBurst = 1000;
    return settings;
}

}  // namespace bulwark::service::test
