/*
 * Logs a warning the first time a field is reported and stays silent for that field afterwards,
 * comparing the stored names by their text in a linear search of the list.
 */
#include "timing_bar/required_reference.h"

#include <algorithm>

#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"
#include "platform/scripts/script.h"
#include "platform/text/text_format.h"

void RequiredReferences::Report(const platform::Script& owner, std::string_view field) {
    if (std::find(reported_.begin(), reported_.end(), field) != reported_.end()) {
        return;
    }
    reported_.push_back(field);
    owner.GetRuntime().GetLog().Warning(
        platform::FormatText("{0} on \"{1}\" has no {2} set; the steps that need it are skipped",
                             owner.Type().TypeName(), owner.Object().Name(), field));
}
