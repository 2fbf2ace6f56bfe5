/*
 * Cuts values out of a scene text's lists and splices them in by byte offset. An edit finds the
 * list's node, changes a copy of the text at the offsets the nodes hold, and passes the copy to
 * Take, which indexes it and keeps it only when it reads as JSON. The offsets and node references
 * describe the text before the edit, so nothing may use them once Take has run. To move an item,
 * take its fragment before removing it: the fragment carries the text and the column that
 * insertion needs.
 */
#include <algorithm>

#include "app/edit/scene_text.h"

// The edits that move whole values in and out of lists: objects among their parents' children,
// components on an object. Each keeps the file's own way of writing: an item joins a list with the
// separator its items already use, and its lines are shifted to the indentation of its new place.

namespace pimo {

namespace {

std::string Spaces(size_t count) {
    return std::string(count, ' ');
}

// The value's later lines moved by the difference between its old column and its new one.
std::string Reindented(const SceneText::Fragment& item, size_t column) {
    std::string out;
    out.reserve(item.text.size());
    for (size_t at = 0; at < item.text.size(); ++at) {
        out += item.text[at];
        if (item.text[at] != '\n') {
            continue;
        }
        // An item cut at column 4 and put at column 8 gets four more spaces after each line break;
        // put at column 2 it loses at most two. Comparing first keeps the unsigned subtraction
        // from wrapping.
        if (column > item.column) {
            out += Spaces(column - item.column);
        } else {
            size_t drop = item.column - column;
            while (drop > 0 && at + 1 < item.text.size() && item.text[at + 1] == ' ') {
                ++at;
                --drop;
            }
        }
    }
    return out;
}

}  // namespace

size_t SceneText::ColumnOf(size_t at) const {
    if (at == 0) {
        return 0;
    }
    // The search starts one byte back, so a line break at `at` itself still belongs to the line it
    // ends. In "ab\ncd", byte 4 finds the break at 2 and has column 1.
    const size_t newline = text_.rfind('\n', at - 1);
    return newline == std::string::npos ? at : at - newline - 1;
}

size_t SceneText::IndentOf(size_t at) const {
    size_t start = at - ColumnOf(at);
    size_t count = 0;
    while (start + count < text_.size() && text_[start + count] == ' ') {
        ++count;
    }
    return count;
}

std::string SceneText::Take(std::string edited) {
    std::swap(edited, text_);
    if (std::string problem = Index(); !problem.empty()) {
        // The old text returns, but the nodes may describe the rejected one, so they are read
        // again to match.
        std::swap(edited, text_);
        Index();
        return "the edit would break the file: " + problem;
    }
    return {};
}

std::optional<SceneText::Fragment> SceneText::FragmentAt(std::string_view pointer) const {
    const std::optional<size_t> node = Find(pointer);
    if (!node) {
        return std::nullopt;
    }
    const Node& value = nodes_[*node];
    return Fragment{text_.substr(value.begin, value.end - value.begin), ColumnOf(value.begin)};
}

std::string SceneText::RemoveItem(std::string_view list, size_t index) {
    const std::optional<size_t> node = Find(list);
    if (!node || nodes_[*node].type != Type::List || index >= nodes_[*node].items.size()) {
        return "the scene has no item " + std::to_string(index) + " at " + std::string(list);
    }
    const Node& items = nodes_[*node];
    std::string edited = text_;
    if (items.items.size() == 1) {
        edited.replace(items.begin, items.end - items.begin, "[]");
    } else if (index + 1 < items.items.size()) {
        // Erasing up to the next item's first byte takes the separator along: "[1, 2, 3]" without
        // item 0 is "[2, 3]".
        const size_t from = nodes_[items.items[index]].begin;
        edited.erase(from, nodes_[items.items[index + 1]].begin - from);
    } else {
        // The last item goes with the separator before it; the spacing before the closing bracket
        // stays.
        const size_t from = nodes_[items.items[index - 1]].end;
        edited.erase(from, nodes_[items.items[index]].end - from);
    }
    return Take(std::move(edited));
}

std::string SceneText::InsertItem(std::string_view list, size_t index, const Fragment& item) {
    size_t parent = nodes_.size();
    std::string missing;
    const std::optional<size_t> node = Find(list, &parent, &missing);
    std::string edited = text_;
    if (!node) {
        // `parent` keeps its out-of-range start value unless Find reached a container. The new
        // member is written after a last member, so an object without members is refused too.
        if (parent >= nodes_.size() || nodes_[parent].members.empty()) {
            return "the scene has no place " + std::string(list);
        }
        // A new list member on lines of its own, under the object's first member, its items indented
        // two further.
        const Node& object = nodes_[parent];
        const size_t column = ColumnOf(object.begin) + 1;
        const std::string member = ",\n" + Spaces(column) + OneLine(nlohmann::json(missing)) + ": [\n" +
                                   Spaces(column + 2) + Reindented(item, column + 2) + "\n" + Spaces(column) +
                                   "]";
        edited.insert(nodes_[object.members.back().value].end, member);
        return Take(std::move(edited));
    }
    const Node& items = nodes_[*node];
    if (items.type != Type::List) {
        return std::string(list) + " is not a list";
    }
    if (items.items.empty()) {
        const size_t indent = IndentOf(items.begin);
        edited.replace(
            items.begin, items.end - items.begin,
            "[\n" + Spaces(indent + 2) + Reindented(item, indent + 2) + "\n" + Spaces(indent) + "]");
        return Take(std::move(edited));
    }
    const Node& first = nodes_[items.items.front()];
    std::string separator;
    if (items.items.size() >= 2) {
        separator = text_.substr(first.end, nodes_[items.items[1]].begin - first.end);
    } else {
        // One item shows no separator to copy, so the spacing after the bracket serves: "[\n  1"
        // gives ",\n  ".
        const std::string before = text_.substr(items.begin + 1, first.begin - items.begin - 1);
        separator = before.find('\n') != std::string::npos ? "," + before : ", ";
    }
    index = std::min(index, items.items.size());
    if (index < items.items.size()) {
        const Node& next = nodes_[items.items[index]];
        edited.insert(next.begin, Reindented(item, ColumnOf(next.begin)) + separator);
    } else {
        const Node& last = nodes_[items.items.back()];
        edited.insert(last.end, separator + Reindented(item, ColumnOf(last.begin)));
    }
    return Take(std::move(edited));
}

}  // namespace pimo
