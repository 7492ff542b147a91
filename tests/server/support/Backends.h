#pragma once
// The storage backends every shared test runs against, and a temporary folder per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "server/core/Settings.h"

namespace bulwark::service::test {

enum class Backend { Sqlite, Postgres };

std::string BackendName(const testing::TestParamInfo<Backend>& info);

// A folder removed when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A database URL for a new, empty database of the backend (SQLite file in `folder`).
std::string NewDatabaseUrl(Backend backend, const TempFolder& folder);

// Settings for a service on a free loopback port with generous limits.
Settings TestSettings(const std::string& databaseUrl, const TempFolder& folder);

#define BULWARK_ALL_BACKENDS(Suite)                                                        \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite,                                              \
                             testing::Values(::bulwark::service::test::Backend::Sqlite,    \
                                             ::bulwark::service::test::Backend::Postgres), \
                             ::bulwark::service::test::BackendName)

}  // namespace bulwark::service::test
