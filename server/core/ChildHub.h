#pragma once
// Live "child added" streams of one node (a region's chat): every subscriber gets the children it
// asked for from storage, read in pages as it takes them, then every child committed afterwards,
// each exactly once and in key order, however the two overlap.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/core/Storage.h"

namespace bulwark::service {

// The receiving end of a stream (an open HTTP connection). Deliver is called from any thread and
// must not block.
class StreamSubscriber {
public:
    virtual ~StreamSubscriber() = default;
    // `backlog` is true for children read from storage (never dropped for being behind: a page is
    // read only when the subscriber has room for it); live children may make a slow subscriber
    // drop its connection.
    virtual void Deliver(std::shared_ptr<const std::string> event, bool backlog) = 0;
    // Closed subscribers are not taken on again.
    virtual bool Closed() const = 0;
};

class ChildHub {
public:
    // Children of the node after a key, ascending, at most `limit`: a page of a backlog.
    using LoadPage =
        std::function<std::vector<StoredChild>(const std::string& afterKey, std::size_t limit)>;

    // Sends the subscriber the next page of its backlog, the children after `cursor` (at most
    // `pageSize`). When that page is the last one (not full), the subscriber then gets what was
    // committed while it was read and every child committed afterwards, and nullopt is returned;
    // otherwise the key that the next page is read after.
    std::optional<std::string> SendPage(const std::shared_ptr<StreamSubscriber>& subscriber,
                                        const LoadPage& load, const std::string& cursor,
                                        std::size_t pageSize);
    void Leave(const StreamSubscriber* subscriber);
    void Publish(const std::string& key, const std::string& value);
    std::size_t SubscriberCount();
    // Forgets every subscriber and takes no more (the service is stopping).
    void Close();
    // Where a catch-up after missed notifications reads from: the smallest of the streams' own
    // positions (a live stream's last key sent, a joining one's backlog position), so that each
    // gets what it missed and no stream's backlog read moves another's. Nullopt: no streams.
    std::optional<std::string> CatchUpAfter();

    // "id: KEY\nevent: child_added\ndata: {...}\n\n"
    static std::string FormatEvent(const std::string& key, const std::string& value);

private:
    struct Live {
        std::shared_ptr<StreamSubscriber> subscriber;
        std::string lastKey;  // the greatest key it has been sent
    };
    struct Waiting {
        std::shared_ptr<StreamSubscriber> subscriber;
        std::string cursor;  // the page being read comes after this key
        std::vector<std::pair<std::string, std::shared_ptr<const std::string>>> buffered;
    };

    std::mutex mutex_;
    bool closed_ = false;
    std::unordered_map<const StreamSubscriber*, Live> live_;
    std::unordered_map<const StreamSubscriber*, Waiting> waiting_;
};

// One hub per region node, made on first use.
class ChildHubs {
public:
    std::shared_ptr<ChildHub> Get(const std::string& region, const std::string& node);
    void Publish(const ChildChange& change);
    std::size_t SubscriberCount();
    void Close();
    // Publishes to each hub's streams what was committed after their positions (after missed
    // notifications).
    void CatchUp(Storage& storage);

private:
    std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<ChildHub>> hubs_;
};

}  // namespace bulwark::service
