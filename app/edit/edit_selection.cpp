#include "app/edit/edit_selection.h"

namespace pimo {

void EditSelection::Select(platform::GameObject* object) {
    stack_.clear();
    place_ = 0;
    if (selected_.Get() != object) {
        selected_ = object;
        ++changes_;
    }
}

void EditSelection::Click(const std::vector<platform::GameObject*>& stack) {
    stack_.assign(stack.begin(), stack.end());
    place_ = 0;
    platform::GameObject* top = stack.empty() ? nullptr : stack.front();
    if (selected_.Get() != top) {
        selected_ = top;
        ++changes_;
    }
}

void EditSelection::Cycle() {
    // Objects that went since the click are passed over.
    for (size_t tried = 0; tried < stack_.size(); ++tried) {
        place_ = (place_ + 1) % stack_.size();
        if (platform::GameObject* next = stack_[place_].Get()) {
            if (next != selected_.Get()) {
                selected_ = next;
                ++changes_;
            }
            return;
        }
    }
}

}  // namespace pimo
