/*
 * Records, in call order, which operations of a script ran, so a test can compare one vector of
 * strings with what it expects. AddReceiver attaches the script to an object and gives it a label
 * and the caller's journal; the public operations then go through Note, which adds the entry.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/runtime.h"
#include "platform/text/text_format.h"

namespace platform::testing {

// A script whose named operations write "label:what" into a shared journal, so one vector shows the order
// of everything a callback list reached.
class CallbackReceiver final : public Script {
    PIMO_COMPONENT(CallbackReceiver)
    static void Declare(Declaration<CallbackReceiver>& declaration) {
        declaration.Operation<&CallbackReceiver::Ping>("Ping");
        declaration.Operation<&CallbackReceiver::TakeText>("TakeText");
        declaration.Operation<&CallbackReceiver::TakeNumber>("TakeNumber");
        declaration.Operation<&CallbackReceiver::TakeObject>("TakeObject");
        declaration.Operation<&CallbackReceiver::Wave>("Wave");
    }

    std::string label;
    // Borrowed, not owned; while it is null, Note drops what it is told.
    std::vector<std::string>* journal = nullptr;
    std::function<void()> onPing;  // runs inside Ping, after it is noted

    void Ping() {
        Note("ping");
        if (onPing) {
            onPing();
        }
    }
    void TakeText(std::string text) { Note("text " + text); }
    void TakeNumber(float number) { Note("number " + ToText(number)); }
    void TakeObject(Ref<GameObject> object) { Note("object " + (object ? object->Name() : "none")); }
    // Writes its second entry only when the routine is resumed after the frame wait, so a journal
    // holding just "wave begins" shows a routine started but not carried on.
    Routine Wave() {
        Note("wave begins");
        co_await NextFrame{};
        Note("wave ends");
    }

private:
    void Note(const std::string& what) {
        if (journal != nullptr) {
            journal->push_back(label + ":" + what);
        }
    }
};

inline CallbackReceiver& AddReceiver(GameObject& object, std::string label,
                                     std::vector<std::string>& journal) {
    auto& receiver = object.AddComponent<CallbackReceiver>();
    receiver.label = std::move(label);
    // Keeps the address, so the journal must outlive the receiver's last operation.
    receiver.journal = &journal;
    return receiver;
}

}  // namespace platform::testing
