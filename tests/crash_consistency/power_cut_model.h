#pragma once

// What a device may hold after a power cut, given the file calls a program made before it. Each folder
// and file is modelled as the device holds it durably and as the program sees it; a flush (fsync of a
// file, of a folder, or a whole sync) makes the one the other. At a cut:
// - a file's unflushed contents are lost, whole or in part: it holds what was last flushed, nothing,
//   the first half of what was written, or all of it;
// - a folder's unflushed changes (a file made, a rename, a removal, a folder made) survive only as the
//   first few of them, any number from none to all, in the order they were made: each folder on its
//   own, as a journal that commits in order but may not have reached any given entry;
// - what hangs off a folder that did not survive is gone with it.

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pimo_test {

// A folder's tree: each path relative to the folder, with a file's contents, or nothing for a folder.
using FolderImage = std::map<std::string, std::optional<std::string>>;

FolderImage ScanFolder(const std::filesystem::path& folder);
void WriteFolder(const FolderImage& image, const std::filesystem::path& folder);
std::string DescribeImage(const FolderImage& image);

// One recorded call, as the recording library writes it.
struct FileOperation {
    std::string line;
};

std::vector<FileOperation> ReadOperationLog(const std::filesystem::path& log);

// A tree the device may hold after a cut, and how that came about.
struct PowerCutOutcome {
    FolderImage image;
    std::string how;
};

class PowerCutModel {
public:
    // Starts from a tree that is all on the device.
    explicit PowerCutModel(const FolderImage& durable);

    // Applies one call, or returns why the model cannot follow it (a path it does not know, a call the
    // library could not record), in which case the test cannot vouch for anything after it.
    std::string Apply(const FileOperation& operation);

    // The tree as the running program sees it.
    FolderImage Visible() const;
    // Every distinct tree a cut now could leave. Empty, with `problem` set, when there are too many.
    std::vector<PowerCutOutcome> Outcomes(std::string& problem) const;

private:
    struct Node {
        bool folder = false;
        std::string durableData;
        std::string data;
        // Folder entries: name to node.
        std::map<std::string, int> durableEntries;
        std::map<std::string, int> entries;
        // Unflushed entry changes of a folder, each a group made at once (a rename within one folder
        // removes and adds together); a node of -1 removes the name.
        std::vector<std::vector<std::pair<std::string, int>>> pending;
        std::vector<std::string> pendingWhat;
    };
    struct Handle {
        int node = 0;
        size_t offset = 0;
        bool append = false;
    };

    // The folder holding `path` and the name in it; false when a folder on the way is missing.
    bool Locate(const std::string& path, int& folder, std::string& name) const;
    int NewNode(bool folder);
    void Change(int folder, std::vector<std::pair<std::string, int>> changes, std::string what);
    void Flush(int node);

    std::vector<Node> nodes_;
    std::map<int, Handle> handles_;
};

}  // namespace pimo_test
