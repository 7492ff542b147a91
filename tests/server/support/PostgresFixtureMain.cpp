// Starts or stops the PostgreSQL server shared by a run of the service tests:
//   bulwark-test-postgres start STATEFILE | stop STATEFILE
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/server/support/PostgresCluster.h"

int main(int argc, char** argv) {
    using bulwark::service::test::PostgresCluster;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s start|stop STATEFILE\n", argv[0]);
        return 2;
    }
    std::string command = argv[1];
    std::string state = argv[2];
    try {
        if (command == "start") {
            if (std::filesystem::exists(state)) {
                // A run that was cut short left its server behind.
                PostgresCluster::Attach(state)->Stop();
                std::filesystem::remove(state);
            }
            auto cluster = PostgresCluster::Start();
            cluster->WriteState(state);
            std::printf("PostgreSQL for the service tests in %s\n", cluster->Folder().c_str());
            cluster->Keep();  // runs on for the tests; stopped by "stop"
            return 0;
        }
        if (command == "stop") {
            if (!std::filesystem::exists(state)) return 0;
            PostgresCluster::Attach(state)->Stop();
            std::filesystem::remove(state);
            return 0;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bulwark-test-postgres: %s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "unknown command %s\n", command.c_str());
    return 2;
}
