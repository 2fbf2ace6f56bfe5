#include "app/transcript.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pimo {
namespace {

TEST(TranscriptTest, EachEntryStaysOneLineWhateverTheNamesInTheGameHold) {
    std::ostringstream out;
    Transcript transcript(out);
    transcript.SetStamp(3, 0.05);
    transcript.Write({platform::LogLevel::Warning, "Toy on \"Ball\nfake line\x1b[2J\" has no sprite"});
    EXPECT_EQ(out.str(), "frame 3 (0.050 s): warning: Toy on \"Ball\\x0afake line\\x1b[2J\" has no sprite\n");
    out.str("");
    // Bytes outside UTF-8 too: 0x9B alone opens a control sequence on an 8-bit terminal.
    transcript.Line(
        "link opened: \"\x9b"
        "2J\xc3\"");
    EXPECT_EQ(out.str(), "frame 3 (0.050 s): link opened: \"\\x9b2J\\xc3\"\n");
}

}  // namespace
}  // namespace pimo
