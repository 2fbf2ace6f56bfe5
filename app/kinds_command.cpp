/*
 * Lists component kinds as text, with their settings, state and operations, and writes the JSON
 * schema of a game or scene file to a stream or a file. Both commands fill a registry of their own
 * through RegisterGameKinds on each call, so they describe the kinds the program itself registers.
 * Results go to out or the named file and complaints to problems. The return value is 0 on
 * success, 2 for an unknown kind and 1 for a schema that could not be written.
 */
#include "app/kinds_command.h"

#include <filesystem>
#include <fstream>
#include <ostream>

#include "app/declared_values.h"
#include "app/kinds.h"
#include "app/scene_schema.h"
#include "platform/scene_files/json_document.h"
#include "platform/scene_files/nearest_name.h"
#include "platform/scripts/kind_registry.h"
#include "platform/text/text_format.h"

namespace pimo {

namespace {

std::string Number(float number) {
    return platform::ToText(number);
}

void ListKind(const platform::TypeInfo& type, std::ostream& out) {
    out << type.TypeName() << "\n";
    // The fields are walked once for each access, so settings come before state in whatever order
    // the type declares them.
    for (const platform::FieldAccess access :
         {platform::FieldAccess::Setting, platform::FieldAccess::State}) {
        bool any = false;
        for (const platform::FieldInfo& field : type.Fields()) {
            if (field.access != access) {
                continue;
            }
            // The heading waits for the first matching field, so a kind without settings or
            // without state gets no empty section.
            if (!any) {
                out << (access == platform::FieldAccess::Setting ? "  settings:\n"
                                                                 : "  state (read by name, never set):\n");
                any = true;
            }
            out << "    " << field.name << ": " << TypeText(field.kind, field.itemKind, &field.enumNames);
            if (field.range) {
                out << ", " << Number(field.range->first) << " to " << Number(field.range->second);
            }
            if (field.namesScene) {
                out << ", a scene's name";
            }
            out << ", default " << DefaultJson(field).dump();
            if (!field.meaning.empty()) {
                out << " - " << field.meaning;
            }
            out << "\n";
        }
    }
    if (!type.Operations().empty()) {
        out << "  operations:\n";
        for (const platform::OperationInfo& operation : type.Operations()) {
            // An operation that takes no argument prints with empty parentheses.
            out << "    " << operation.name << "("
                << (operation.argument == platform::ValueKind::None ? "" : TypeText(operation.argument))
                << ")";
            if (operation.isRoutine) {
                out << ", runs over frames";
            }
            if (!operation.meaning.empty()) {
                out << " - " << operation.meaning;
            }
            out << "\n";
        }
    }
}

}  // namespace

int ListKinds(const std::string& kind, std::ostream& out, std::ostream& problems) {
    platform::KindRegistry kinds;
    RegisterGameKinds(kinds);
    if (kind.empty()) {
        for (const platform::TypeInfo* type : kinds.Kinds()) {
            ListKind(*type, out);
        }
        return 0;
    }
    const platform::TypeInfo* type = kinds.Find(kind);
    if (type == nullptr) {
        const std::vector<std::string_view> names = kinds.Names();
        problems << "pimo: no component kind " << platform::Quoted(kind) << platform::DidYouMean(kind, names)
                 << "; `pimo kinds` lists them all\n";
        return 2;
    }
    ListKind(*type, out);
    return 0;
}

int WriteSchema(const std::string& which, const std::string& file, std::ostream& out,
                std::ostream& problems) {
    platform::KindRegistry kinds;
    RegisterGameKinds(kinds);
    // Any value but game selects the scene file's schema, which is the one that depends on the
    // registered kinds.
    const std::string text = (which == "game" ? GameFileSchema() : SceneFileSchema(kinds)).dump(2) + "\n";
    if (file.empty()) {
        out << text;
        return 0;
    }
    // Written beside its place and moved there whole, so an editor never reads half a schema and a
    // failed write leaves the old one.
    const std::string partial = file + ".partial";
    {
        std::ofstream stream(partial, std::ios::binary | std::ios::trunc);
        stream << text;
        // Flushing sends the buffered text out now, so that a full disk shows in the check below;
        // left to the destructor, the failure would go unnoticed. A file that did not open fails
        // the same check.
        stream.flush();
        if (!stream) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            problems << "pimo: cannot write the schema to " << platform::Quoted(file) << "\n";
            return 1;
        }
    }
    std::error_code error;
    // The block above has closed the stream by now. The partial file lies in the same directory as
    // its target, which keeps the move within one file system, and rename replaces a file already
    // there.
    std::filesystem::rename(partial, file, error);
    if (error) {
        std::filesystem::remove(partial, error);
        problems << "pimo: cannot write the schema to " << platform::Quoted(file) << ": " << error.message()
                 << "\n";
        return 1;
    }
    return 0;
}

}  // namespace pimo
