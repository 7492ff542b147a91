// A path in the system's temporary folder that belongs to this test process alone: the test's
// suite, name and process id are in it, so cases of one suite run side by side (and two test runs
// on one machine) never write the same file.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace bulwark::test {

inline std::filesystem::path TempPath(std::string_view name) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string folder = "bulwark-" + std::to_string(::getpid());
    if (info != nullptr) folder += std::string("-") + info->test_suite_name() + "-" + info->name();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / folder;
    std::filesystem::create_directories(dir);
    return dir / name;
}

}  // namespace bulwark::test
