#include "server/core/ChildHub.h"

#include <stdexcept>

#include "server/core/PushKey.h"

namespace bulwark::service {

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

void ChildHub::Join(const std::shared_ptr<StreamSubscriber>& subscriber, const LoadBacklog& load,
                    const std::optional<std::string>& afterKey) {
    {
        std::lock_guard lock(mutex_);
        if (closed_) throw std::runtime_error("the service is stopping");
        waiting_[subscriber.get()] = Waiting{subscriber, {}};
    }
    std::vector<StoredChild> backlog;
    try {
        backlog = load();
    } catch (...) {
        std::lock_guard lock(mutex_);
        waiting_.erase(subscriber.get());
        throw;
    }
    std::lock_guard lock(mutex_);
    auto it = waiting_.find(subscriber.get());
    if (it == waiting_.end()) return;  // left while loading
    std::string lastKey = afterKey.value_or(std::string());
    for (const auto& child : backlog) {
        if (child.key > lastKey_) lastKey_ = child.key;
        if (child.key <= lastKey) continue;
        subscriber->Deliver(
            std::make_shared<const std::string>(FormatEvent(child.key, child.value)), true);
        lastKey = child.key;
    }
    for (auto& [key, event] : it->second.buffered) {
        if (key <= lastKey) continue;
        subscriber->Deliver(event, false);
        lastKey = key;
    }
    waiting_.erase(it);
    live_[subscriber.get()] = Live{subscriber, lastKey};
}

void ChildHub::Leave(const StreamSubscriber* subscriber) {
    std::lock_guard lock(mutex_);
    live_.erase(subscriber);
    waiting_.erase(subscriber);
}

void ChildHub::Publish(const std::string& key, const std::string& value) {
    auto event = std::make_shared<const std::string>(FormatEvent(key, value));
    std::lock_guard lock(mutex_);
    if (key > lastKey_) lastKey_ = key;
    for (auto& [raw, live] : live_) {
        if (key <= live.lastKey) continue;
        live.lastKey = key;
        live.subscriber->Deliver(event, false);
    }
    for (auto& [raw, waiting] : waiting_)
        waiting.buffered.emplace_back(key, event);
}

void ChildHub::Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    live_.clear();
    waiting_.clear();
}

std::string ChildHub::LastKey() {
    std::lock_guard lock(mutex_);
    return lastKey_;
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
        hubs.assign(hubs_.begin(), hubs_.end());
    }
    for (auto& [name, hub] : hubs) {
        std::string after = hub->LastKey();
        for (;;) {
            auto page = storage.ChildrenAfterKey(name.first, name.second, after, 1000);
            for (const auto& child : page)
                hub->Publish(child.key, child.value);
            if (page.size() < 1000) break;
            after = page.back().key;
        }
    }
}

void ChildHubs::Close() {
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
