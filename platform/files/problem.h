#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One thing wrong with a scene, game or replay file, told the way an author fixes it: which file, where
// in it, and what was expected there.
struct Problem {
    std::string file;
    int line = 0;       // from 1; 0 when the place is only known as a path
    int column = 0;     // from 1, in characters
    std::string where;  // JSON pointer to the value, "/objects/0/components/1/settings/speed"; may be empty
    std::string message;
};

// Text from a file, fit to be quoted in a message: in double quotes, control characters escaped, long texts
// cut short.
std::string Quoted(std::string_view text);

// "file:12:7: message (at /objects/0/name)", or "file: message (at ...)" without a line.
std::string FormatProblem(const Problem& problem);
// Every problem, one a line, in the order found.
std::string FormatProblems(const std::vector<Problem>& problems);

// A JSON pointer one step deeper, with the pointer's escapes ("~0" for "~", "~1" for "/").
std::string PointerChild(std::string_view pointer, std::string_view key);
std::string PointerChild(std::string_view pointer, size_t index);

}  // namespace platform
