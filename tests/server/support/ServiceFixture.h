#pragma once
// A running service on a free loopback port, on the backend of the test's parameter.
#include <gtest/gtest.h>

#include <memory>

#include "server/core/Service.h"
#include "server/core/StorageBackends.h"
#include "tests/server/support/Backends.h"
#include "tests/server/support/TestHttp.h"

namespace bulwark::service::test {

class ServiceFixture : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        url_ = NewDatabaseUrl(GetParam(), folder_);
        settings_ = TestSettings(url_, folder_);
        Adjust(settings_);
        Restart();
    }
    // Lets a suite change the settings before the service starts.
    virtual void Adjust(Settings&) {}
    // How the service opens its storage (a suite may wrap it).
    virtual StorageOpener Opener() { return OpenAnyStorage; }
    void Restart() {
        service_.reset();
        service_ = std::make_unique<Service>(settings_, Opener());
        service_->Start();
        http_ = std::make_unique<TestHttp>(service_->Port());
    }
    const TestHttp& Http() const { return *http_; }

    TempFolder folder_;
    std::string url_;
    Settings settings_;
    std::unique_ptr<Service> service_;
    std::unique_ptr<TestHttp> http_;
};

}  // namespace bulwark::service::test
