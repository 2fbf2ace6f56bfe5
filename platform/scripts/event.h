#pragma once

#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace platform {

// A list of callbacks bound to their receivers, called in the order they subscribed.
//
// - The same callback subscribed twice is in the list twice and is called twice.
// - Unsubscribe removes the equal subscription that was added last; one that is not there is ignored.
// - The list is copy-on-write: Subscribe and Unsubscribe put a new list in place as a whole, and Invoke
//   walks the list it found when it began. A subscriber may therefore subscribe or unsubscribe anyone,
//   itself included, from inside its callback: the call under way still reaches everyone who was in
//   the list when it began (also a receiver unsubscribed a moment ago, so a receiver must not be
//   destroyed from inside a call it is part of), and the change applies to later calls.
//
// Arguments are handed to every subscriber as `const Arguments&...`, so one object is shared by all
// of them: an event of `const std::vector<WonReward>&` passes the caller's list itself, and an event of
// a value type copies only where a subscriber's own parameter is a value. Rvalue-reference arguments
// are refused, as a value moved into the first subscriber would reach the others moved from.
//
// Invoke does not allocate (it copies one shared_ptr). Main thread only: there is no locking.
template <typename... Arguments>
class Event {
    static_assert((!std::is_rvalue_reference_v<Arguments> && ...),
                  "an event shares its arguments with every subscriber; pass by value or reference");

public:
    // Identity of a subscription made at run time (from a scene file, or a lambda in a test).
    struct Key {
        const void* receiver = nullptr;
        uintptr_t id = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };

    // A member function (or any callable taking Receiver* first) bound to a receiver. The pair
    // (receiver, Method) is the identity that Unsubscribe compares; unsubscribe through the same
    // Receiver type, as a pointer converted to a base class may differ in address and thunk.
    template <auto Method, typename Receiver>
    void Subscribe(Receiver* receiver) {
        static_assert(std::is_invocable_v<decltype(Method), Receiver*, const Arguments&...>,
                      "Method cannot be called on this receiver with the event's arguments");
        assert(receiver != nullptr && "a bound subscription needs a receiver");
        Add(Entry{receiver, &MethodThunk<Method, Receiver>, 0, {}});
    }
    template <auto Method, typename Receiver>
    void Unsubscribe(Receiver* receiver) {
        RemoveLast(Entry{receiver, &MethodThunk<Method, Receiver>, 0, {}});
    }

    // A free or static function; the function itself is the identity.
    template <auto Function>
    void Subscribe() {
        static_assert(std::is_invocable_v<decltype(Function), const Arguments&...>,
                      "Function cannot be called with the event's arguments");
        Add(Entry{nullptr, &FunctionThunk<Function>, 0, {}});
    }
    template <auto Function>
    void Unsubscribe() {
        RemoveLast(Entry{nullptr, &FunctionThunk<Function>, 0, {}});
    }

    // A callable with an explicit identity: (key.receiver, key.id). An empty callback is not added.
    void Subscribe(Key key, std::function<void(Arguments...)> callback) {
        if (!callback) {
            return;
        }
        Add(Entry{key.receiver, nullptr, key.id, std::move(callback)});
    }
    void Unsubscribe(Key key) { RemoveLast(Entry{key.receiver, nullptr, key.id, {}}); }

    void Invoke(const Arguments&... arguments) const {
        // The local copy keeps this snapshot alive even if a subscriber replaces the list, clears it,
        // or destroys the event itself.
        const std::shared_ptr<const std::vector<Entry>> snapshot = entries_;
        if (!snapshot) {
            return;
        }
        for (const Entry& entry : *snapshot) {
            if (entry.thunk != nullptr) {
                entry.thunk(entry.receiver, arguments...);
            } else {
                entry.callback(arguments...);
            }
        }
    }

    bool Empty() const { return Count() == 0; }
    size_t Count() const { return entries_ ? entries_->size() : 0; }
    void Clear() { entries_.reset(); }

private:
    using Thunk = void (*)(const void* receiver, const Arguments&... arguments);

    struct Entry {
        const void* receiver;
        // Set for the template-bound forms; each (Method, Receiver) or Function has its own thunk, so
        // the thunk's address is the function half of the identity.
        Thunk thunk;
        // Identity of the run-time keyed form, whose thunk is null.
        uintptr_t id;
        std::function<void(Arguments...)> callback;

        bool SameSubscription(const Entry& other) const {
            return receiver == other.receiver && thunk == other.thunk && id == other.id;
        }
    };

    template <auto Method, typename Receiver>
    static void MethodThunk(const void* receiver, const Arguments&... arguments) {
        // The receiver was stored without its type; this restores exactly the Receiver* given to
        // Subscribe (const if it was const).
        auto* typed = static_cast<Receiver*>(const_cast<void*>(receiver));
        std::invoke(Method, typed, arguments...);
    }

    template <auto Function>
    static void FunctionThunk(const void*, const Arguments&... arguments) {
        std::invoke(Function, arguments...);
    }

    void Add(Entry entry) {
        auto next = std::make_shared<std::vector<Entry>>();
        next->reserve(Count() + 1);
        if (entries_) {
            next->insert(next->end(), entries_->begin(), entries_->end());
        }
        next->push_back(std::move(entry));
        entries_ = std::move(next);
    }

    void RemoveLast(const Entry& probe) {
        if (!entries_) {
            return;
        }
        const std::vector<Entry>& current = *entries_;
        for (size_t index = current.size(); index-- > 0;) {
            if (!current[index].SameSubscription(probe)) {
                continue;
            }
            if (current.size() == 1) {
                entries_.reset();
                return;
            }
            auto next = std::make_shared<std::vector<Entry>>();
            next->reserve(current.size() - 1);
            next->insert(next->end(), current.begin(), current.begin() + static_cast<std::ptrdiff_t>(index));
            next->insert(next->end(), current.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                         current.end());
            entries_ = std::move(next);
            return;
        }
    }

    std::shared_ptr<const std::vector<Entry>> entries_;
};

}  // namespace platform
