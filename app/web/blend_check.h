#pragma once

#include <string>

namespace pimo {

// The page's blend check (?check=blend): one sprite of each blend mode, of a known colour and alpha, over a
// known background, drawn by the game's renderer into the page's canvas and read back at its centre. Each
// case is printed as a line "blend mode M alpha A: R G B" (bytes), then "blend check done", for the
// browser tests to hold against the desktop's formulas. Returns false, with the reason, when the canvas
// cannot draw.
bool RunBlendCheck(const char* canvasSelector, std::string& problem);

}  // namespace pimo
