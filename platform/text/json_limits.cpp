/*
 * Tracks bracket depth in one loop without recursion, so deeply nested input cannot exhaust the
 * stack here.
 */
#include "platform/text/json_limits.h"

#include <algorithm>

namespace platform {

size_t JsonNestingDepth(std::string_view text) {
    size_t depth = 0;
    size_t deepest = 0;
    bool inString = false;
    for (size_t index = 0; index < text.size(); ++index) {
        const char character = text[index];
        if (inString) {
            if (character == '\\') {
                // Steps over the escaped character, so an escaped quote does not end the string.
                ++index;
            } else if (character == '"') {
                inString = false;
            }
            continue;
        }
        if (character == '"') {
            inString = true;
        } else if (character == '{' || character == '[') {
            deepest = std::max(deepest, ++depth);
        } else if ((character == '}' || character == ']') && depth > 0) {
            // The guard ignores stray closers, as decrementing zero would wrap the unsigned depth.
            --depth;
        }
    }
    return deepest;
}

}  // namespace platform
