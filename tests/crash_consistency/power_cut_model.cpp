/*
 * Keeps a small file tree in memory as a vector of nodes that refer to each other by index, node 0
 * being the root, and works out what a power cut could leave of it. The constructor fills both the
 * seen and the durable side of each node from a starting tree. Apply then takes one logged call at
 * a time, in the order they were made, changing only the seen side until a flush copies it across.
 * Outcomes reads both sides, combines each choice a cut could make, and builds one tree per
 * combination. The free functions move such trees to and from a real folder and put them into
 * words.
 */
#include "tests/crash_consistency/power_cut_model.h"

#include <fcntl.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <system_error>

namespace pimo_test {

namespace fs = std::filesystem;

namespace {

// Past this many trees a cut could leave, the case is too large to check one by one.
constexpr size_t kMostOutcomes = 100000;

std::string ReadFileText(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Turns pairs of lowercase hex digits back into bytes, so "6e6577" gives "new". Capital letters
// are not understood, and an odd digit at the end is dropped.
std::string Unhex(std::string_view text) {
    std::string bytes;
    const auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    for (size_t index = 0; index + 1 < text.size(); index += 2) {
        bytes += static_cast<char>(digit(text[index]) * 16 + digit(text[index + 1]));
    }
    return bytes;
}

// Empty and "." parts are skipped, so "./d//s" gives d and s, while "." gives no parts at all,
// which callers take to mean the root.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream stream(path);
    std::string part;
    while (std::getline(stream, part, '/')) {
        if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
    }
    return parts;
}

}  // namespace

FolderImage ScanFolder(const fs::path& folder) {
    FolderImage image;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        // Keys are relative and use forward slashes, the form SplitPath cuts up, so a scanned tree
        // can be handed straight to the model and compared with what it returns.
        const std::string relative = fs::relative(entry.path(), folder).generic_string();
        if (entry.is_directory()) {
            image[relative] = std::nullopt;
        } else {
            image[relative] = ReadFileText(entry.path());
        }
    }
    return image;
}

void WriteFolder(const FolderImage& image, const fs::path& folder) {
    // The folder is emptied first: a file left from an earlier tree would otherwise be read as
    // part of this one.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Map order puts a folder before what it holds.
    for (const auto& [path, contents] : image) {
        if (!contents) {
            fs::create_directory(folder / path);
        } else {
            std::ofstream(folder / path, std::ios::binary) << *contents;
        }
    }
}

std::string DescribeImage(const FolderImage& image) {
    if (image.empty()) {
        return "\n    an empty folder";
    }
    std::string text;
    for (const auto& [path, contents] : image) {
        text += "\n    " + path;
        if (!contents) {
            // Contents are quoted only when they fit on one line of a message: 80 bytes without a
            // line break are shown, 81 are only counted.
            text += "/";
        } else if (contents->size() > 80 || contents->find('\n') != std::string::npos) {
            text += " (" + std::to_string(contents->size()) + " bytes)";
        } else {
            text += " \"" + *contents + "\"";
        }
    }
    return text;
}

std::vector<FileOperation> ReadOperationLog(const fs::path& log) {
    std::vector<FileOperation> operations;
    std::ifstream stream(log);
    std::string line;
    while (std::getline(stream, line)) {
        operations.push_back({line});
    }
    return operations;
}

PowerCutModel::PowerCutModel(const FolderImage& durable) {
    // The root has to be the first node made, since Locate and the walks start from index 0.
    NewNode(true);
    for (const auto& [path, contents] : durable) {
        int folder = 0;
        std::string name;
        // This finds the parent because the map gives "d" before "d/s", so the folder's node and
        // entry already exist when its contents come up.
        Locate(path, folder, name);
        const int node = NewNode(!contents.has_value());
        if (contents) {
            nodes_[node].data = nodes_[node].durableData = *contents;
        }
        nodes_[folder].entries[name] = node;
        nodes_[folder].durableEntries[name] = node;
    }
}

// Nodes are added and never taken out, so an index stays valid for as long as the model lives,
// even once no name leads to it. A reference does not: growing the vector may move the nodes,
// which is why entries and handles hold indices.
int PowerCutModel::NewNode(bool folder) {
    nodes_.push_back(Node{});
    nodes_.back().folder = folder;
    return static_cast<int>(nodes_.size()) - 1;
}

// Walks the entries the program sees, not the durable ones. The last name is not looked up, so
// true means only that its folder exists, and callers check the name themselves. The root has no
// name within a folder and gives false.
bool PowerCutModel::Locate(const std::string& path, int& folder, std::string& name) const {
    std::vector<std::string> parts = SplitPath(path);
    if (parts.empty()) {
        return false;
    }
    name = parts.back();
    parts.pop_back();
    folder = 0;
    for (const std::string& part : parts) {
        const auto found = nodes_[folder].entries.find(part);
        if (found == nodes_[folder].entries.end() || !nodes_[found->second].folder) {
            return false;
        }
        folder = found->second;
    }
    return true;
}

// Makes the changes visible at once and queues them as one group that a cut keeps or loses
// together. The durable entries stay as they were until a flush. A group and its description are
// pushed together, so the same index in both lists means the same change.
void PowerCutModel::Change(int folder, std::vector<std::pair<std::string, int>> changes, std::string what) {
    for (const auto& [name, node] : changes) {
        if (node < 0) {
            nodes_[folder].entries.erase(name);
        } else {
            nodes_[folder].entries[name] = node;
        }
    }
    nodes_[folder].pending.push_back(std::move(changes));
    nodes_[folder].pendingWhat.push_back(std::move(what));
}

// Serves files and folders alike, since a file has no entries and a folder no data. It covers this
// node alone: flushing a file does not make its name durable, which takes a flush of the folder
// holding it.
void PowerCutModel::Flush(int node) {
    Node& flushed = nodes_[node];
    flushed.durableData = flushed.data;
    flushed.durableEntries = flushed.entries;
    flushed.pending.clear();
    flushed.pendingWhat.clear();
}

std::string PowerCutModel::Apply(const FileOperation& operation) {
    std::istringstream stream(operation.line);
    std::string kind;
    stream >> kind;
    // Takes the remainder of the line whole, so a path with spaces in it is not cut short.
    const auto rest = [&] {
        std::string text;
        std::getline(stream >> std::ws, text);
        return text;
    };
    const auto handle = [&](int descriptor) -> Handle* {
        const auto found = handles_.find(descriptor);
        return found == handles_.end() ? nullptr : &found->second;
    };
    if (kind == "open") {
        int descriptor = 0;
        unsigned flags = 0;
        // The flags are logged in octal and the descriptor in decimal, so the base is switched for
        // the one number and then put back.
        stream >> descriptor >> std::oct >> flags >> std::dec;
        const std::string path = rest();
        int folder = 0;
        std::string name;
        int node = 0;
        // The root is asked about before Locate, which would refuse it; opening it is how a
        // program gets a descriptor to flush the top folder with.
        if (SplitPath(path).empty()) {
            node = 0;
        } else if (!Locate(path, folder, name)) {
            return "a folder on the way to \"" + path + "\" is not known";
        } else if (const auto found = nodes_[folder].entries.find(name);
                   found != nodes_[folder].entries.end()) {
            node = found->second;
            // Truncating on open empties only what the program sees. The flushed contents remain
            // one of the things a cut may leave.
            if ((flags & O_TRUNC) != 0) {
                nodes_[node].data.clear();
            }
        } else if ((flags & O_CREAT) != 0) {
            node = NewNode(false);
            Change(folder, {{name, node}}, "made " + path);
        } else {
            return "\"" + path + "\" was opened but is not known";
        }
        // The handle holds the node and not the path, so a later rename or removal does not
        // disturb writes through it. A descriptor number used again simply gets a new handle.
        handles_[descriptor] = Handle{node, 0, (flags & O_APPEND) != 0};
        return {};
    }
    if (kind == "write" || kind == "truncate" || kind == "fsync" || kind == "fdatasync" || kind == "close") {
        int descriptor = 0;
        stream >> descriptor;
        Handle* open = handle(descriptor);
        if (open == nullptr) {
            return "descriptor " + std::to_string(descriptor) + " is not open";
        }
        Node& node = nodes_[open->node];
        if (kind == "write") {
            long long offset = 0;
            stream >> offset;
            const std::string bytes = Unhex(rest());
            // An offset of zero or more is where the bytes go. A negative one means the
            // descriptor's own position, or the current end of the file if it was opened for
            // appending.
            size_t at = offset >= 0    ? static_cast<size_t>(offset)
                        : open->append ? node.data.size()
                                       : open->offset;
            // Growing first keeps the replace within the string, and fills a gap with zeros: 2
            // bytes at offset 5 of a 3-byte file make it 7 long, with bytes 3 and 4 zero.
            if (node.data.size() < at + bytes.size()) {
                node.data.resize(at + bytes.size(), '\0');
            }
            node.data.replace(at, bytes.size(), bytes);
            // A write at a given offset leaves the descriptor's position where it was.
            if (offset < 0) {
                open->offset = at + bytes.size();
            }
        } else if (kind == "truncate") {
            size_t length = 0;
            stream >> length;
            node.data.resize(length, '\0');
        } else if (kind == "close") {
            // Closing flushes nothing: unflushed contents stay with the node and can still be
            // lost.
            handles_.erase(descriptor);
        } else {
            Flush(open->node);
        }
        return {};
    }
    if (kind == "sync") {
        for (size_t node = 0; node < nodes_.size(); ++node) {
            Flush(static_cast<int>(node));
        }
        return {};
    }
    if (kind == "mkdir" || kind == "unlink" || kind == "rmdir") {
        const std::string path = rest();
        int folder = 0;
        std::string name;
        if (!Locate(path, folder, name)) {
            return "a folder on the way to \"" + path + "\" is not known";
        }
        if (kind == "mkdir") {
            Change(folder, {{name, NewNode(true)}}, "made the folder " + path);
        } else if (!nodes_[folder].entries.contains(name)) {
            return "\"" + path + "\" was removed but is not known";
        } else {
            Change(folder, {{name, -1}}, "removed " + path);
        }
        return {};
    }
    if (kind == "rename") {
        const std::string paths = rest();
        // A tab parts the two paths, as either may hold spaces. Without one the second path is
        // empty, which Locate refuses.
        const size_t tab = paths.find('\t');
        const std::string from = paths.substr(0, tab);
        const std::string to = tab == std::string::npos ? std::string() : paths.substr(tab + 1);
        int fromFolder = 0;
        int toFolder = 0;
        std::string fromName;
        std::string toName;
        if (!Locate(from, fromFolder, fromName) || !Locate(to, toFolder, toName) ||
            !nodes_[fromFolder].entries.contains(fromName)) {
            return "the rename of \"" + from + "\" to \"" + to + "\" names what is not known";
        }
        const int node = nodes_[fromFolder].entries[fromName];
        const std::string what = "renamed " + from + " to " + to;
        if (fromFolder == toFolder) {
            // The removal stands before the addition, so renaming a name to itself leaves it in
            // place. As one group, no cut can fall between the two.
            Change(fromFolder, {{fromName, -1}, {toName, node}}, what);
        } else {
            // Across folders the change becomes two groups in two queues that survive separately,
            // so a cut may leave the file under both names, or under neither.
            Change(toFolder, {{toName, node}}, what);
            Change(fromFolder, {{fromName, -1}}, what);
        }
        return {};
    }
    return "the call \"" + operation.line + "\" cannot be modelled";
}

FolderImage PowerCutModel::Visible() const {
    FolderImage image;
    const std::function<void(int, const std::string&)> walk = [&](int folder, const std::string& prefix) {
        for (const auto& [name, node] : nodes_[folder].entries) {
            const std::string path = prefix + name;
            if (nodes_[node].folder) {
                image[path] = std::nullopt;
                walk(node, path + "/");
            } else {
                image[path] = nodes_[node].data;
            }
        }
    };
    walk(0, "");
    return image;
}

std::vector<PowerCutOutcome> PowerCutModel::Outcomes(std::string& problem) const {
    // The choices a cut makes: how many of each folder's unflushed changes survive, and which of each
    // file's possible contents it holds.
    std::vector<int> folders;
    std::vector<int> files;
    std::map<int, std::vector<std::pair<std::string, std::string>>> fileChoices;
    for (size_t index = 0; index < nodes_.size(); ++index) {
        const Node& node = nodes_[index];
        if (node.folder && !node.pending.empty()) {
            folders.push_back(static_cast<int>(index));
        } else if (!node.folder && node.data != node.durableData) {
            // With "old" flushed and "new" written, the half is 3 / 2 = 1 byte, giving "old", "",
            // "n" and "new".
            const size_t unflushed = node.data.size();
            std::vector<std::pair<std::string, std::string>> choices = {
                {"what was last flushed", node.durableData},
                {"nothing", ""},
                {"the first " + std::to_string(unflushed / 2) + " of " + std::to_string(unflushed) +
                     " unflushed bytes",
                 node.data.substr(0, unflushed / 2)},
                {"all its unflushed bytes", node.data}};
            std::vector<std::pair<std::string, std::string>> distinct;
            std::set<std::string> seen;
            for (auto& choice : choices) {
                // Equal contents are kept once, under the first description. A file never flushed
                // has "" both as its flushed contents and as nothing, so three choices remain.
                if (seen.insert(choice.second).second) {
                    distinct.push_back(std::move(choice));
                }
            }
            fileChoices[static_cast<int>(index)] = std::move(distinct);
            files.push_back(static_cast<int>(index));
        }
    }

    std::vector<PowerCutOutcome> outcomes;
    std::set<FolderImage> seen;
    std::map<int, size_t> kept;     // folder: how many of its changes survive
    std::map<int, size_t> holding;  // file: which choice
    const auto build = [&] {
        FolderImage image;
        std::string how;
        const std::function<void(int, const std::string&)> walk = [&](int folder, const std::string& prefix) {
            const Node& node = nodes_[folder];
            // Begins with the flushed entries and replays the first surviving groups over them in
            // order, just as Change did to the visible ones.
            std::map<std::string, int> entries = node.durableEntries;
            const size_t survive = kept.contains(folder) ? kept.at(folder) : 0;
            for (size_t change = 0; change < survive; ++change) {
                for (const auto& [name, child] : node.pending[change]) {
                    if (child < 0) {
                        entries.erase(name);
                    } else {
                        entries[name] = child;
                    }
                }
            }
            if (!node.pending.empty()) {
                how += "\n    the folder \"" +
                       (prefix.empty() ? std::string(".") : prefix.substr(0, prefix.size() - 1)) +
                       "\" keeps " + std::to_string(survive) + " of its " +
                       std::to_string(node.pending.size()) + " unflushed changes";
                // The last group that survived is at survive - 1, as the groups count from 0.
                if (survive > 0) {
                    how += " (up to: " + node.pendingWhat[survive - 1] + ")";
                }
            }
            for (const auto& [name, child] : entries) {
                const std::string path = prefix + name;
                if (nodes_[child].folder) {
                    image[path] = std::nullopt;
                    walk(child, path + "/");
                } else if (holding.contains(child)) {
                    const auto& choice = fileChoices.at(child)[holding.at(child)];
                    image[path] = choice.second;
                    how += "\n    " + path + " holds " + choice.first;
                } else {
                    image[path] = nodes_[child].durableData;
                }
            }
        };
        walk(0, "");
        // Different choices can give the same tree, for instance when a file's contents vary but
        // its name did not survive. Only the first is kept, with its explanation.
        if (seen.insert(image).second) {
            outcomes.push_back({std::move(image), how.empty() ? "\n    everything was flushed" : how});
        }
    };
    const std::function<bool(size_t)> chooseFile = [&](size_t at) {
        if (at == files.size()) {
            build();
            // The limit counts distinct trees, not combinations tried. False travels up through
            // both recursions and ends the search.
            return outcomes.size() <= kMostOutcomes;
        }
        for (size_t choice = 0; choice < fileChoices.at(files[at]).size(); ++choice) {
            holding[files[at]] = choice;
            if (!chooseFile(at + 1)) {
                return false;
            }
        }
        return true;
    };
    const std::function<bool(size_t)> chooseFolder = [&](size_t at) {
        if (at == folders.size()) {
            return chooseFile(0);
        }
        // The bound is included because all changes may survive: 2 queued changes give 3 choices,
        // each tried with every choice of file contents.
        for (size_t survive = 0; survive <= nodes_[folders[at]].pending.size(); ++survive) {
            kept[folders[at]] = survive;
            if (!chooseFolder(at + 1)) {
                return false;
            }
        }
        return true;
    };
    if (!chooseFolder(0)) {
        problem = "more than " + std::to_string(kMostOutcomes) + " trees could follow a cut here";
        return {};
    }
    return outcomes;
}

}  // namespace pimo_test
