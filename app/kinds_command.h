#pragma once

#include <iosfwd>
#include <string>

namespace pimo {

// `pimo kinds [KIND]`: every component kind a scene may use (or the one named), read off the kinds'
// declarations: each setting's name, type, default, range or members and meaning, its state read by
// name, and its operations. 0, or 2 with the nearest names when no kind has that name.
int ListKinds(const std::string& kind, std::ostream& out, std::ostream& problems);

// `pimo schema scene|game`: a JSON Schema of scene files (from the same declarations) or of game files,
// written to `file` (or `out` when it is empty). 0, or 1 when the file cannot be written.
int WriteSchema(const std::string& which, const std::string& file, std::ostream& out, std::ostream& problems);

}  // namespace pimo
