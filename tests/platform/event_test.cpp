/*
 * Checks how an Event keeps its subscribers and calls them. Subscriptions come in three forms: a
 * method bound to a receiver, a free function, and a callback under a key of receiver and id. Most
 * tests let subscribers append to one vector and compare it with the expected order. Several
 * change the event from inside a call, where the rule is that the running call finishes with the
 * subscribers it started with and changes count from the next one.
 */
#include "platform/scripts/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Receivers write their name into a shared call record, so one vector shows the order of a whole call.
struct Recorder {
    // Borrowed, so the vector has to outlive the recorder's last call.
    std::vector<std::string>* calls;
    std::string name;
    void OnValue(int value) { calls->push_back(name + ":" + std::to_string(value)); }
    void OnOther(int) { calls->push_back(name + ":other"); }
};

TEST(EventTest, CallsSubscribersInOrderAndTwiceWhenSubscribedTwice) {
    std::vector<std::string> calls;
    Recorder a{&calls, "A"};
    Recorder b{&calls, "B"};
    Event<int> event;
    event.Subscribe<&Recorder::OnValue>(&a);
    event.Subscribe<&Recorder::OnValue>(&b);
    event.Subscribe<&Recorder::OnValue>(&a);

    event.Invoke(7);

    EXPECT_EQ(calls, (std::vector<std::string>{"A:7", "B:7", "A:7"}));
    EXPECT_EQ(event.Count(), 3u);
}

TEST(EventTest, UnsubscribeRemovesTheMostRecentEqualSubscription) {
    std::vector<std::string> calls;
    Recorder a{&calls, "A"};
    Recorder b{&calls, "B"};
    Event<int> event;
    event.Subscribe<&Recorder::OnValue>(&a);
    event.Subscribe<&Recorder::OnValue>(&b);
    event.Subscribe<&Recorder::OnOther>(&a);
    event.Subscribe<&Recorder::OnValue>(&a);

    // Equality is receiver and function together: A's OnOther and B's OnValue stay.
    event.Unsubscribe<&Recorder::OnValue>(&a);
    event.Invoke(1);
    // The order shows which of A's two equal subscriptions went. Had the older one been removed,
    // A:1 would come last, after B:1 and A:other.
    EXPECT_EQ(calls, (std::vector<std::string>{"A:1", "B:1", "A:other"}));

    calls.clear();
    event.Unsubscribe<&Recorder::OnValue>(&a);
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"B:2", "A:other"}));
}

TEST(EventTest, UnsubscribingWhatIsNotSubscribedChangesNothing) {
    std::vector<std::string> calls;
    Recorder a{&calls, "A"};
    Recorder b{&calls, "B"};
    Event<int> event;
    event.Unsubscribe<&Recorder::OnValue>(&a);  // on an empty list
    event.Subscribe<&Recorder::OnValue>(&a);
    event.Unsubscribe<&Recorder::OnValue>(&b);  // same function, other receiver
    event.Unsubscribe<&Recorder::OnOther>(&a);  // same receiver, other function
    event.Unsubscribe({&a, 0});                 // keyed form never equals a bound method

    event.Invoke(3);

    EXPECT_EQ(calls, (std::vector<std::string>{"A:3"}));
}

// A receiver that unsubscribes itself when called, like a one-shot reward listener.
struct OneShot {
    Event<int>* event;
    std::vector<std::string>* calls;
    std::string name;
    void OnValue(int value) {
        calls->push_back(name + ":" + std::to_string(value));
        // Removes one subscription per run, so a receiver subscribed twice needs both of its runs
        // to be rid of itself.
        event->Unsubscribe<&OneShot::OnValue>(this);
    }
};

TEST(EventTest, UnsubscribingDuringACallAppliesFromTheNextCall) {
    std::vector<std::string> calls;
    Event<int> event;
    OneShot first{&event, &calls, "first"};
    Recorder later{&calls, "later"};
    event.Subscribe<&OneShot::OnValue>(&first);
    // The first run already removes this later one of the pair, yet it must still be called in the
    // same Invoke, which gives the two first:1 entries.
    event.Subscribe<&OneShot::OnValue>(&first);
    // Removes the subscriber after it from inside the call; that one must still be reached this time.
    event.Subscribe({&later, 1}, [&](int) { event.Unsubscribe<&Recorder::OnValue>(&later); });
    event.Subscribe<&Recorder::OnValue>(&later);

    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:1", "first:1", "later:1"}));
    EXPECT_EQ(event.Count(), 1u);  // only the keyed lambda is left

    calls.clear();
    event.Invoke(2);
    // The keyed lambda does run again, but it finds nothing left to remove and records nothing.
    EXPECT_TRUE(calls.empty());
}

TEST(EventTest, ClearingDuringACallFinishesTheCall) {
    std::vector<std::string> calls;
    Recorder a{&calls, "A"};
    Event<int> event;
    // Clears the list while its own callback is running, and A, next in line, must still be
    // reached. A null receiver is an accepted part of a key.
    event.Subscribe({nullptr, 1}, [&](int) { event.Clear(); });
    event.Subscribe<&Recorder::OnValue>(&a);

    event.Invoke(5);

    EXPECT_EQ(calls, (std::vector<std::string>{"A:5"}));
    EXPECT_TRUE(event.Empty());
}

TEST(EventTest, SubscribingDuringACallAppliesFromTheNextCall) {
    std::vector<std::string> calls;
    Recorder a{&calls, "A"};
    Event<int> event;
    event.Subscribe({&a, 1}, [&](int value) {
        calls.push_back("adder:" + std::to_string(value));
        event.Subscribe<&Recorder::OnValue>(&a);
    });

    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"adder:1"}));

    calls.clear();
    event.Invoke(2);
    // The adder runs again and subscribes A a second time, but that one waits for a third call, so
    // A:2 appears once.
    EXPECT_EQ(calls, (std::vector<std::string>{"adder:2", "A:2"}));
}

void FreeFirst(std::vector<std::string>& calls) {
    calls.push_back("first");
}
void FreeSecond(std::vector<std::string>& calls) {
    calls.push_back("second");
}

TEST(EventTest, FreeFunctionsAreTheirOwnIdentity) {
    Event<std::vector<std::string>&> event;
    event.Subscribe<&FreeFirst>();
    event.Subscribe<&FreeSecond>();
    event.Subscribe<&FreeFirst>();
    event.Unsubscribe<&FreeSecond>();
    // Of first, second, first, the line above took out second and this one takes the later first,
    // which leaves one.
    event.Unsubscribe<&FreeFirst>();

    std::vector<std::string> calls;
    event.Invoke(calls);

    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST(EventTest, KeyedSubscriptionsCompareReceiverAndId) {
    std::vector<std::string> calls;
    int ownerA = 0;
    int ownerB = 0;
    Event<int> event;
    // The name is captured by copy because the parameter is gone once record returns; the vector
    // is captured by reference because the callbacks must fill the test's own.
    auto record = [&](std::string name) { return [&calls, name](int) { calls.push_back(name); }; };
    event.Subscribe({&ownerA, 1}, record("A1 first"));
    event.Subscribe({&ownerA, 2}, record("A2"));
    event.Subscribe({&ownerB, 1}, record("B1"));
    event.Subscribe({&ownerA, 1}, record("A1 second"));
    event.Subscribe({&ownerA, 3}, {});  // an empty callback is not added

    // Only a match of both parts counts: A2 shares the receiver and B1 shares the id, and both
    // stay. Of the two full matches the later one goes.
    event.Unsubscribe({&ownerA, 1});
    event.Invoke(0);

    EXPECT_EQ(calls, (std::vector<std::string>{"A1 first", "A2", "B1"}));
    // Five Subscribe calls, less the empty callback and the one removed.
    EXPECT_EQ(event.Count(), 3u);
}

struct Reward {
    std::string item;
    int amount;
};

struct RewardListener {
    const std::vector<Reward>* seen = nullptr;
    // Keeps the address, not the contents, so the test can tell the caller's own list from an
    // equal copy of it.
    void OnRewards(const std::vector<Reward>& rewards) { seen = &rewards; }
};

TEST(EventTest, ReferenceArgumentsReachEverySubscriberAsTheSameObject) {
    const std::vector<Reward> rewards = {{"Trout", 2}, {"Amethyst", 1}};
    RewardListener bound;
    const std::vector<Reward>* seenByKeyed = nullptr;
    Event<const std::vector<Reward>&> event;
    event.Subscribe<&RewardListener::OnRewards>(&bound);
    event.Subscribe({nullptr, 1}, [&](const std::vector<Reward>& list) { seenByKeyed = &list; });

    event.Invoke(rewards);

    EXPECT_EQ(bound.seen, &rewards);
    EXPECT_EQ(seenByKeyed, &rewards);
}

TEST(EventTest, ConstReceiversAndSeveralArguments) {
    struct Sum {
        int base;
        // A const method, so it can be subscribed through a pointer to a const receiver. The
        // second argument is a reference that carries the sum back to the caller of Invoke: 10 + 5
        // = 15.
        void Add(int x, int& out) const { out = base + x; }
    };
    const Sum sum{10};
    Event<int, int&> event;
    event.Subscribe<&Sum::Add>(&sum);
    int result = 0;

    event.Invoke(5, result);
    EXPECT_EQ(result, 15);

    event.Unsubscribe<&Sum::Add>(&sum);
    // Reset so that a leftover 15 from the first call cannot be mistaken for a new one.
    result = 0;
    event.Invoke(5, result);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(event.Empty());
}

}  // namespace
}  // namespace platform
