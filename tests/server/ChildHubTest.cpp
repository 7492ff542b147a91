// The live fan-out of a chat node against a real storage: streams joined by backlog reads, a
// notification connection that lost changes, and the catch-up after it.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/core/ChildHub.h"
#include "server/core/StorageBackends.h"
#include "tests/server/support/Backends.h"

namespace bulwark::service::test {
namespace {

// Records the keys of the events it is given, in order.
class RecordingSubscriber final : public StreamSubscriber {
public:
    void Deliver(std::shared_ptr<const std::string> event, bool) override {
        // "id: KEY\n..."
        std::lock_guard lock(mutex_);
        keys_.push_back(event->substr(4, event->find('\n') - 4));
    }
    bool Closed() const override { return false; }
    std::vector<std::string> Keys() {
        std::lock_guard lock(mutex_);
        return keys_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> keys_;
};

class ChildHubTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override { storage_ = OpenAnyStorage(NewDatabaseUrl(GetParam(), folder_), 2); }

    // A message committed to storage whose notification never reached the hub.
    std::string PostUnnoticed() {
        now_ += 10;
        return storage_->PushChild("US", "chatMessage", R"({"message":"hi"})", now_).key;
    }
    // Reads the subscriber's backlog after `cursor`, page by page, until it is live.
    void Join(ChildHub& hub, const std::shared_ptr<StreamSubscriber>& subscriber,
              std::string cursor, std::size_t pageSize) {
        auto load = [this](const std::string& after, std::size_t limit) {
            return storage_->ChildrenAfterKey("US", "chatMessage", after, limit);
        };
        while (auto next = hub.SendPage(subscriber, load, cursor, pageSize))
            cursor = *next;
    }

    TempFolder folder_;
    std::unique_ptr<Storage> storage_;
    std::uint64_t now_ = 1'800'000'000'000;
};

// A stream that joins while notifications are lost reads the lost children from storage; that
// must not make the catch-up skip them for the streams that were already live.
TEST_P(ChildHubTest, ACatchUpGivesLiveStreamsWhatALaterStreamReadFromStorage) {
    for (std::size_t pageSize : {1u, 2u, 256u}) {
        ChildHubs hubs;
        auto hub = hubs.Get("US", "chatMessage");
        std::vector<std::string> keys = {PostUnnoticed()};
        auto early = std::make_shared<RecordingSubscriber>();
        Join(*hub, early, "", 256);
        const std::size_t before = early->Keys().size();  // with the earlier rounds' children

        keys.push_back(PostUnnoticed());
        keys.push_back(PostUnnoticed());
        auto late = std::make_shared<RecordingSubscriber>();
        Join(*hub, late, keys[0], pageSize);
        EXPECT_EQ(late->Keys(), std::vector<std::string>(keys.begin() + 1, keys.end()))
            << "page size " << pageSize;

        hubs.CatchUp(*storage_);
        auto got = early->Keys();
        EXPECT_EQ(std::vector<std::string>(got.begin() + static_cast<long>(before), got.end()),
                  std::vector<std::string>(keys.begin() + 1, keys.end()))
            << "page size " << pageSize << ": the live stream missed what was lost";
        EXPECT_EQ(late->Keys().size(), 2u) << "page size " << pageSize << ": nothing twice";
    }
}

BULWARK_ALL_BACKENDS(ChildHubTest);

}  // namespace
}  // namespace bulwark::service::test
