#include "platform/files/problem.h"

#include "platform/text/text_format.h"

namespace platform {

std::string Quoted(std::string_view text) {
    constexpr size_t kLongest = 80;
    std::string inner;
    for (char character : text.substr(0, kLongest)) {
        if (character == '"' || character == '\\') {
            inner += '\\';
        }
        inner += character;
    }
    std::string quoted = "\"" + EscapeControlCharacters(inner);
    if (text.size() > kLongest) {
        quoted += "...";
    }
    return quoted + "\"";
}

std::string FormatProblem(const Problem& problem) {
    // The file name and the path into the file may hold anything the file's author wrote.
    std::string text = EscapeControlCharacters(problem.file);
    // Appended piece by piece: GCC 12 warns falsely about "literal" + std::string in optimised builds.
    if (problem.line > 0) {
        text += ':';
        text += std::to_string(problem.line);
        text += ':';
        text += std::to_string(problem.column);
    }
    text += ": ";
    // Messages quote the file's text escaped already; escaping again leaves that as it is and catches
    // any message that quoted raw bytes.
    text += EscapeControlCharacters(problem.message);
    if (!problem.where.empty()) {
        text += " (at ";
        text += EscapeControlCharacters(problem.where);
        text += ')';
    }
    return text;
}

std::string FormatProblems(const std::vector<Problem>& problems) {
    std::string text;
    for (const Problem& problem : problems) {
        text += FormatProblem(problem);
        text += '\n';
    }
    return text;
}

std::string PointerChild(std::string_view pointer, std::string_view key) {
    std::string child(pointer);
    child += '/';
    for (char character : key) {
        if (character == '~') {
            child += "~0";
        } else if (character == '/') {
            child += "~1";
        } else {
            child += character;
        }
    }
    return child;
}

std::string PointerChild(std::string_view pointer, size_t index) {
    std::string child(pointer);
    child += '/';
    child += std::to_string(index);
    return child;
}

}  // namespace platform
