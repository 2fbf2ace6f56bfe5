/*
 * Keeps one weakly held selection and the stack of the last click, with place_ as the index Cycle
 * last reached in it. Select and Click replace the stack even when the selection stays the same;
 * Changed, which drops the focus and raises the count, runs just when the object differs.
 */
#include "app/edit/edit_selection.h"

namespace pimo {

void EditSelection::Select(platform::GameObject* object) {
    stack_.clear();
    place_ = 0;
    if (selected_.Get() != object) {
        selected_ = object;
        Changed();
    }
}

void EditSelection::Click(const std::vector<platform::GameObject*>& stack) {
    stack_.assign(stack.begin(), stack.end());
    place_ = 0;
    platform::GameObject* top = stack.empty() ? nullptr : stack.front();
    if (selected_.Get() != top) {
        selected_ = top;
        Changed();
    }
}

void EditSelection::Cycle() {
    // Objects that went since the click are passed over.
    for (size_t tried = 0; tried < stack_.size(); ++tried) {
        // Steps before it looks: with three objects, place_ 2 wraps to 0.
        place_ = (place_ + 1) % stack_.size();
        if (platform::GameObject* next = stack_[place_].Get()) {
            if (next != selected_.Get()) {
                selected_ = next;
                Changed();
            }
            return;
        }
    }
}

void EditSelection::FocusSetting(std::optional<size_t> componentIndex, std::string setting) {
    focus_ = SettingFocus{componentIndex, std::move(setting)};
    ++changes_;
}

void EditSelection::Changed() {
    focus_.reset();
    ++changes_;
}

}  // namespace pimo
