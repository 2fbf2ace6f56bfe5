#pragma once

#include <cstddef>
#include <string_view>

#include "platform/objects/entity.h"
#include "platform/runtime/assets.h"
#include "platform/scripts/event.h"
#include "platform/scripts/script.h"
#include "timing_bar/slider_minigame.h"
#include "timing_bar/won_reward.h"

// What the starters share: item pictures by index and the subscription of their WonItemsReceiver.
namespace starter_support {

// The published item picture at `index`. A scene that published too few pictures still starts its
// minigame; the reward then shows no picture, and a warning says which one.
const platform::Sprite* ItemPicture(const platform::Script& starter, size_t index, std::string_view itemName);

// The subscription's identity: the receiver and its WonItemsReceiver operation.
inline SliderMinigame::ItemsWinEvent::Key ReceiverKey(const platform::Script& receiver) {
    return {&receiver, 1};
}

// Subscribes `receiver.WonItemsReceiver`. The minigame may outlive the starter (they are separate scene
// objects), so the subscription holds the receiver weakly: a call that finds it destroyed does nothing.
template <typename Receiver>
void SubscribeReceiver(SliderMinigame& minigame, Receiver& receiver) {
    platform::Ref<Receiver> weak = &receiver;
    minigame.OnMinigameItemsWin().Subscribe(ReceiverKey(receiver),
                                            [weak](const SharedWonRewards& wonRewards) {
                                                if (Receiver* alive = weak.Get()) {
                                                    alive->WonItemsReceiver(wonRewards);
                                                }
                                            });
}

inline void UnsubscribeReceiver(SliderMinigame* minigame, const platform::Script& receiver) {
    if (minigame != nullptr) {
        minigame->OnMinigameItemsWin().Unsubscribe(ReceiverKey(receiver));
    }
}

}  // namespace starter_support
