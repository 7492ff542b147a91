/*
 * Delivers newly added children of a node to its stream subscribers without gaps or repeats. A
 * subscriber first pages through the backlog with SendPage, during which Publish buffers new
 * events for it; the last page hands over the buffer and makes it live. Each subscriber's last key
 * filters duplicates, so keys must sort in the order they are sent. ChildHubs keeps one hub per
 * region and node and can replay stored children through CatchUp.
 */
#include "server/core/ChildHub.h"

#include <stdexcept>

#include "server/core/PushKey.h"

namespace bulwark::service {

// The value is pasted in unescaped, so it must be JSON text without line breaks, which would end
// the data field early. A reconnecting client sends the id back as Last-Event-ID.
std::string ChildHub::FormatEvent(const std::string& key, const std::string& value) {
    std::string event;
    event.reserve(key.size() * 2 + value.size() + 80);
    event += "id: ";
    event += key;
    event += "\nevent: child_added\ndata: {\"key\":\"";
    event += key;
    event += "\",\"time\":";
    event += std::to_string(PushKeyTime(key));
    event += ",\"value\":";
    event += value;
    event += "}\n\n";
    return event;
}

// Returns the cursor for the next call while pages come back full, and nothing once the subscriber
// is live or gone. The lock is released during the load, so a slow read does not hold up Publish.
std::optional<std::string> ChildHub::SendPage(const std::shared_ptr<StreamSubscriber>& subscriber,
                                              const LoadPage& load, const std::string& cursor,
                                              std::size_t pageSize) {
    {
        std::lock_guard lock(mutex_);
        if (closed_) throw std::runtime_error("the service is stopping");
        if (subscriber->Closed()) return std::nullopt;
        // Children committed while the page is read are kept for the subscriber.
        waiting_[subscriber.get()] = Waiting{subscriber, cursor, {}};
    }
    std::vector<StoredChild> page;
    try {
        page = load(cursor, pageSize);
    } catch (...) {
        std::lock_guard lock(mutex_);
        waiting_.erase(subscriber.get());
        throw;
    }
    std::lock_guard lock(mutex_);
    auto it = waiting_.find(subscriber.get());
    if (it == waiting_.end()) return std::nullopt;  // left while the page was read
    std::string lastKey = cursor;
    for (const auto& child : page) {
        if (child.key <= lastKey) continue;
        subscriber->Deliver(
            std::make_shared<const std::string>(FormatEvent(child.key, child.value)), true);
        lastKey = child.key;
    }
    if (page.size() >= pageSize) {
        // More to read: what was committed meanwhile comes in the later pages.
        waiting_.erase(it);
        return lastKey;
    }
    for (auto& [key, event] : it->second.buffered) {
        // Drops buffered events that the page already contained.
        if (key <= lastKey) continue;
        subscriber->Deliver(event, false);
        lastKey = key;
    }
    waiting_.erase(it);
    live_[subscriber.get()] = Live{subscriber, lastKey};
    return std::nullopt;
}

void ChildHub::Leave(const StreamSubscriber* subscriber) {
    std::lock_guard lock(mutex_);
    live_.erase(subscriber);
    waiting_.erase(subscriber);
}

void ChildHub::Publish(const std::string& key, const std::string& value) {
    auto event = std::make_shared<const std::string>(FormatEvent(key, value));
    std::lock_guard lock(mutex_);
    for (auto& [raw, live] : live_) {
        if (key <= live.lastKey) continue;
        live.lastKey = key;
        live.subscriber->Deliver(event, false);
    }
    for (auto& [raw, waiting] : waiting_)
        waiting.buffered.emplace_back(key, event);
}

// Later SendPage calls throw; one in the middle of a read finds its entry gone and returns
// nothing.
void ChildHub::Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    live_.clear();
    waiting_.clear();
}

std::optional<std::string> ChildHub::CatchUpAfter() {
    std::lock_guard lock(mutex_);
    std::optional<std::string> after;
    auto keep = [&](const std::string& key) {
        // Keeps the smallest position, so that a replay reaches the subscriber furthest behind.
        if (!after || key < *after) after = key;
    };
    for (const auto& [raw, live] : live_)
        keep(live.lastKey);
    for (const auto& [raw, waiting] : waiting_)
        keep(waiting.cursor);
    return after;
}

std::size_t ChildHub::SubscriberCount() {
    std::lock_guard lock(mutex_);
    return live_.size() + waiting_.size();
}

std::shared_ptr<ChildHub> ChildHubs::Get(const std::string& region, const std::string& node) {
    std::lock_guard lock(mutex_);
    auto& hub = hubs_[{region, node}];
    if (!hub) hub = std::make_shared<ChildHub>();
    return hub;
}

void ChildHubs::Publish(const ChildChange& change) {
    if (!change.pushed || !change.value) return;
    Get(change.region, change.node)->Publish(change.key, *change.value);
}

void ChildHubs::CatchUp(Storage& storage) {
    std::vector<std::pair<std::pair<std::string, std::string>, std::shared_ptr<ChildHub>>> hubs;
    {
        std::lock_guard lock(mutex_);
        // Copies the list so that storage is read without holding the lock that Get needs.
        hubs.assign(hubs_.begin(), hubs_.end());
    }
    for (auto& [name, hub] : hubs) {
        auto position = hub->CatchUpAfter();
        if (!position) continue;
        std::string after = *position;
        for (;;) {
            auto page = storage.ChildrenAfterKey(name.first, name.second, after, 1000);
            // With subscribers at b and d, replay starts after b; the one at d skips c and d in
            // Publish. A page of exactly 1000 leads to another read.
            for (const auto& child : page)
                hub->Publish(child.key, child.value);
            if (page.size() < 1000) break;
            after = page.back().key;
        }
    }
}

void ChildHubs::Close() {
    // Locks are taken registry first, then hub; the reverse order elsewhere could deadlock.
    std::lock_guard lock(mutex_);
    for (auto& [name, hub] : hubs_)
        hub->Close();
}

std::size_t ChildHubs::SubscriberCount() {
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (auto& [name, hub] : hubs_)
        count += hub->SubscriberCount();
    return count;
}

}  // namespace bulwark::service
