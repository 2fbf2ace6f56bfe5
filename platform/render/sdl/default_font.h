// The face a desktop build draws text in when the game names none. Only the path: nothing is opened here.
#pragma once

namespace platform {

// DejaVu Sans, as Debian's fonts-dejavu-core installs it.
inline constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace platform
