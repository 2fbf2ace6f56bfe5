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
}

}  // namespace
}  // namespace pimo
