// Multicast notifications: order, equal-handler removal, and changes made during a raise.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Event.h"

namespace {

// Listeners are subscribed to an engine::Event, each appends its id to one shared vector, and the
// tests compare that vector after a raise, so who ran and in what order are checked together. A
// bool value is logged as a sign: id for true, -id for false. Listener only borrows the log, so
// the vector must outlive the raises. The last test counts calls instead.
struct Listener {
    std::vector<int>* log;
    int id;
    void OnRaise() { log->push_back(id); }
    void OnValue(bool v) { log->push_back(v ? id : -id); }
};

TEST(EventTest, RaisesInSubscriptionOrderAndNothingWithoutSubscribers) {
    engine::Event<> e;
    e.Raise();  // nothing happens
    std::vector<int> log;
    Listener a{&log, 1}, b{&log, 2};
    e.Subscribe(&a, &Listener::OnRaise);
    e.Subscribe(&b, &Listener::OnRaise);
    e.Raise();
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

TEST(EventTest, UnsubscribeRemovesOneEqualHandler) {
    engine::Event<> e;
    std::vector<int> log;
    Listener a{&log, 1}, b{&log, 2}, never{&log, 3};
    e.Subscribe(&a, &Listener::OnRaise);
    e.Subscribe(&b, &Listener::OnRaise);
    e.Subscribe(&a, &Listener::OnRaise);
    e.Unsubscribe(&a, &Listener::OnRaise);      // the first of the two goes
    e.Unsubscribe(&never, &Listener::OnRaise);  // not subscribed: nothing changes
    e.Raise();
    // The subscriptions were 1, 2, 1. Taking out the first 1 leaves 2, 1; taking out the last
    // would leave 1, 2.
    EXPECT_EQ(log, (std::vector<int>{2, 1}));
}

TEST(EventTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    engine::Event<bool> e;
    std::vector<int> log;
    Listener late{&log, 9};
    Listener b{&log, 2};
    int key = 0;
    // The address of key identifies the lambda, so that Unsubscribe(&key) can find it again later.
    e.Subscribe(&key, [&](bool) {
        log.push_back(1);
        e.Subscribe(&late, &Listener::OnValue);
        e.Unsubscribe(&b, &Listener::OnValue);
    });
    e.Subscribe(&b, &Listener::OnValue);
    e.Raise(true);
    // b still runs although it was removed before its turn, and late does not run although it was
    // already added.
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    log.clear();
    e.Unsubscribe(&key);
    e.Raise(false);
    // Only late is left. It logs once because the lambda that subscribed it ran once, and false
    // turns its 9 into -9.
    EXPECT_EQ(log, (std::vector<int>{-9}));
}

TEST(EventTest, HandlerMayUnsubscribeItselfWhileRunning) {
    engine::Event<> e;
    int calls = 0;
    int key = 0;
    e.Subscribe(&key, [&] {
        ++calls;
        e.Unsubscribe(&key);
    });
    e.Raise();
    e.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(e.HasSubscribers());
}

TEST(EventTest, ANestedRaiseSeesWhatWasRemovedBeforeItBegan) {
    engine::Event<int> e;
    std::vector<int> log;
    int first = 0, second = 0;
    e.Subscribe(&first, [&](int depth) {
        log.push_back(10 + depth);
        if (depth == 0) {
            e.Unsubscribe(&second);
            e.Raise(1);  // begun after the removal: the second handler is not called
        }
    });
    e.Subscribe(&second, [&](int depth) { log.push_back(20 + depth); });
    e.Raise(0);
    // The outer raise began before the removal, so it still calls the second handler.
    EXPECT_EQ(log, (std::vector<int>{10, 11, 20}));
    EXPECT_EQ(e.SubscriberCount(), 1u);
}

TEST(EventTest, AnEventDestroyedByItsHandlerEndsTheRaise) {
    struct Owner {
        engine::Event<> changed;
    };
    auto* owner = new Owner;
    int later = 0;
    int a = 0, b = 0;
    owner->changed.Subscribe(&a, [&] { delete owner; });
    owner->changed.Subscribe(&b, [&] { ++later; });
    owner->changed.Raise();  // must not walk the freed list (the sanitizers catch it)
    EXPECT_EQ(later, 0);
}

}  // namespace
