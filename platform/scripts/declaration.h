#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scripts/field_place.h"
#include "platform/scripts/name.h"
#include "platform/scripts/routine.h"
#include "platform/scripts/script_list.h"
#include "platform/scripts/value_traits.h"

namespace platform {

class Component;
class Script;
class TypeInfo;
template <typename T>
const TypeInfo& TypeOf();
namespace detail {
template <typename T>
TypeInfo BuildTypeInfo();
}  // namespace detail

// Settings are filled from the scene and carried over when a template is copied; state is the script's
// own, readable by name (a named state read) but never set from outside.
enum class FieldAccess { Setting, State };

struct FieldInfo {
    std::string name;
    Name id;
    FieldAccess access = FieldAccess::Setting;
    ValueKind kind = ValueKind::None;
    ValueKind itemKind = ValueKind::None;          // for lists
    Value defaultValue;                            // read off a freshly made instance
    std::optional<std::pair<float, float>> range;  // inclusive, for numbers
    std::vector<std::string> enumNames;            // by value, for enumerations
    std::string meaning;                           // one line for designers; may be empty
    bool namesScene = false;                       // a text that is the name of one of the game's scenes
    std::function<Value(const Component&)> get;
    FieldPlace place;                                   // the same field read with no type-erased call
    std::function<bool(Component&, const Value&)> set;  // false: the value has the wrong kind
    // For a component reference, or a list of them: whether a component of that kind may be set here, so a
    // scene file's reference is checked against the field before anything is built.
    ComponentAcceptor acceptsComponent = nullptr;
};

struct OperationInfo {
    std::string name;
    Name id;
    ValueKind argument = ValueKind::None;  // the one argument it takes, or None
    // For a component-reference argument: whether a component of that kind may be passed, so a scene
    // file's call is checked against the operation as a setting is against its field.
    ComponentAcceptor acceptsComponent = nullptr;
    std::string meaning;  // one line for designers; may be empty
    bool isRoutine = false;
    void (*call)(Component&, const Value&) = nullptr;            // plain operations
    Routine (*makeRoutine)(Component&, const Value&) = nullptr;  // routines, started by the caller
};

// A script kind's per-frame hooks as runs of a hook list (see ScriptList): loops compiled for the kind
// that call its own overrides with no virtual call, so the hook of each script in a stretch of one kind is
// a known, inlinable function. They hold only for a script whose type is exactly the kind (`exactType`):
// a subclass that did not declare itself may override a hook again.
struct ScriptHookCalls {
    const std::type_info* exactType = nullptr;
    ScriptList::Run frame = nullptr;
    ScriptList::Run lateFrame = nullptr;
    ScriptList::Run overlay = nullptr;
};

// Everything the engine knows about one kind of component, built once from its Declare function: the
// single list of its fields and named operations that messages, delayed calls, routines by name, state
// reads, template copies and scene files all read.
class TypeInfo {
public:
    std::string_view TypeName() const { return name_; }
    std::span<const FieldInfo> Fields() const { return fields_; }
    std::span<const OperationInfo> Operations() const { return operations_; }
    const FieldInfo* FindField(const Name& id) const { return Find(fields_, fieldKeys_, id); }
    // Where the field of that name lies in a component of this kind and how to read it; null when the
    // kind has no such field. Reads only the small array of keys.
    const FieldPlace* FindFieldPlace(const Name& id) const {
        const FieldKey* key = FindKey(fieldKeys_, id);
        return key != nullptr ? &key->place : nullptr;
    }
    const OperationInfo* FindOperation(const Name& id) const { return Find(operations_, operationKeys_, id); }
    std::unique_ptr<Component> Create() const;
    bool RunsWhileEditing() const { return runsWhileEditing_; }
    // Empty (no exactType) for kinds that are not scripts.
    const ScriptHookCalls& HookCalls() const { return hookCalls_; }

private:
    template <typename T>
    friend class Declaration;
    template <typename T>
    friend TypeInfo detail::BuildTypeInfo();

    // One name's hash and the place of its item, in a table open by hash (one probe, as a rule, and
    // never a string compared): a lookup reads only the table and then the one item it found.
    static constexpr uint32_t kNoItem = UINT32_MAX;  // an empty place of the table
    struct Key {
        uint64_t hash = 0;
        uint32_t index = kNoItem;
    };
    // A field's key also carries what a read needs, so that it never reaches the field itself.
    struct FieldKey : Key {
        FieldPlace place;
    };
    // Places of a table, a power of two with at least one of them empty, so that a probe always ends.
    template <typename K>
    struct KeyTable {
        std::vector<K> places;
        uint64_t mask = 0;
    };
    static size_t FirstPlace(uint64_t hash) { return static_cast<size_t>(hash ^ (hash >> 31)); }
    template <typename K>
    static const K* FindKey(const KeyTable<K>& table, const Name& id) {
        const uint64_t hash = id.Hash();
        const K* places = table.places.data();
        for (size_t place = FirstPlace(hash);; ++place) {
            const K& key = places[place & table.mask];
            if (key.hash == hash) [[likely]] {
                return key.index != kNoItem ? &key : nullptr;  // an empty place ends the probe
            }
            if (key.index == kNoItem) {
                return nullptr;
            }
        }
    }
    template <typename Info, typename K>
    static const Info* Find(const std::vector<Info>& items, const KeyTable<K>& keys, const Name& id) {
        const K* key = FindKey(keys, id);
        return key != nullptr ? &items[key->index] : nullptr;
    }
    template <typename Items, typename Table, typename MakeKey>
    static void FillTable(const Items& items, Table& table, MakeKey makeKey, const char* what,
                          const std::string& type);
    void BuildIndex();

    std::string name_;
    std::vector<FieldInfo> fields_;          // in declaration order
    std::vector<OperationInfo> operations_;  // in declaration order
    KeyTable<FieldKey> fieldKeys_;
    KeyTable<Key> operationKeys_;
    std::unique_ptr<Component> (*create_)() = nullptr;
    bool runsWhileEditing_ = false;
    ScriptHookCalls hookCalls_;
};

namespace detail {
template <typename Method>
struct MethodTraits;
template <typename Result, typename Class, typename... Arguments>
struct MethodTraits<Result (Class::*)(Arguments...)> {
    using ResultType = Result;
    using ClassType = Class;
    static constexpr size_t Arity = sizeof...(Arguments);
    using First = std::tuple_element_t<0, std::tuple<Arguments..., void>>;
};
}  // namespace detail

// Handed to `static void Declare(Declaration<T>&)` of each component kind T.
template <typename T>
class Declaration {
public:
    explicit Declaration(TypeInfo& info) : info_(info) {}

    // A setting or state field. Returns the field so that a range or enum names can be added.
    template <typename Member, typename Owner>
    requires std::is_base_of_v<Owner, T> Declaration& Field(std::string name, Member Owner::*member,
                                                            FieldAccess access = FieldAccess::Setting) {
        using Traits = ValueTraits<Member>;
        FieldInfo& field = info_.fields_.emplace_back();
        field.name = std::move(name);
        field.id = Name(field.name);
        field.access = access;
        field.kind = Traits::Kind;
        if constexpr (Traits::Kind == ValueKind::List) {
            field.itemKind = Traits::ItemKind;
        }
        field.acceptsComponent = ComponentAcceptorOf<Traits>();
        field.get = [member](const Component& component) {
            return Traits::ToValue(static_cast<const T&>(component).*member);
        };
        field.set = [member](Component& component, const Value& value) {
            std::optional<Member> converted = Traits::FromValue(value);
            if (!converted) {
                return false;
            }
            static_cast<T&>(component).*member = std::move(*converted);
            return true;
        };
        const T& prototype = Prototype();
        field.place.offset = reinterpret_cast<const std::byte*>(&(prototype.*member)) -
                             reinterpret_cast<const std::byte*>(static_cast<const Component*>(&prototype));
        field.place.typeTag = &kTypeTag<Member>;
        field.place.heldAsIs = HeldAsIsOf<Member>();
        field.place.valueAt = [](const void* address) {
            return Traits::ToValue(*static_cast<const Member*>(address));
        };
        field.defaultValue = field.get(Prototype());
        lastIsOperation_ = false;
        return *this;
    }
    template <typename Member, typename Owner>
    Declaration& State(std::string name, Member Owner::*member) {
        return Field(std::move(name), member, FieldAccess::State);
    }
    // Limits of the last declared number field, inclusive.
    Declaration& Range(float minimum, float maximum) {
        info_.fields_.back().range = std::make_pair(minimum, maximum);
        return *this;
    }
    // Names of the last declared enumeration field's members, by value from 0.
    Declaration& EnumNames(std::vector<std::string> names) {
        info_.fields_.back().enumNames = std::move(names);
        return *this;
    }
    // What the last declared field or operation is for, in one line a designer reads in `pimo kinds` and
    // in the editor's hints.
    Declaration& Means(std::string meaning) {
        (lastIsOperation_ ? info_.operations_.back().meaning : info_.fields_.back().meaning) =
            std::move(meaning);
        return *this;
    }
    // The last declared text field names a scene of the game, so the scene checker can tell a name the
    // game lacks before the game runs.
    Declaration& NamesScene() {
        info_.fields_.back().namesScene = true;
        return *this;
    }

    // An operation reachable by name: with no argument or one, returning nothing or a Routine.
    template <auto Method>
    Declaration& Operation(std::string name) {
        using Traits = detail::MethodTraits<decltype(Method)>;
        static_assert(Traits::Arity <= 1, "a named operation takes at most one argument");
        OperationInfo& operation = info_.operations_.emplace_back();
        operation.name = std::move(name);
        operation.id = Name(operation.name);
        if constexpr (Traits::Arity == 1) {
            using ArgumentTraits = ValueTraits<std::decay_t<typename Traits::First>>;
            operation.argument = ArgumentTraits::Kind;
            operation.acceptsComponent = ComponentAcceptorOf<ArgumentTraits>();
        }
        if constexpr (std::is_same_v<typename Traits::ResultType, Routine>) {
            operation.isRoutine = true;
            operation.makeRoutine = &MakeRoutine<Method>;
        } else {
            operation.call = &Call<Method>;
        }
        lastIsOperation_ = true;
        return *this;
    }

    // Everything the base kind declared, for a component kind that extends another.
    template <typename Base>
    requires std::is_base_of_v<Base, T> Declaration& Inherit() {
        Declaration<Base> base(info_);
        Base::Declare(base);
        return *this;
    }

    // The component also runs while the scene is being edited.
    Declaration& RunsWhileEditing() {
        info_.runsWhileEditing_ = true;
        return *this;
    }

private:
    template <typename>
    friend TypeInfo detail::BuildTypeInfo();

    // Qualified calls, so the override of T itself runs with no virtual dispatch; Declaration is a friend
    // of T, which lets it name T's protected hooks.
    static void CallFrame(Script& script) { static_cast<T&>(script).T::OnFrame(); }
    static void CallLateFrame(Script& script) { static_cast<T&>(script).T::OnLateFrame(); }
    static void CallOverlay(Script& script) { static_cast<T&>(script).T::OnOverlayDraw(); }

    static const T& Prototype() {
        static const T prototype{};
        return prototype;
    }

    template <auto Method>
    static void Call(Component& component, const Value& argument) {
        using Traits = detail::MethodTraits<decltype(Method)>;
        auto& self = static_cast<typename Traits::ClassType&>(static_cast<T&>(component));
        if constexpr (Traits::Arity == 0) {
            (self.*Method)();
        } else {
            using Argument = std::decay_t<typename Traits::First>;
            if (std::optional<Argument> converted = ValueTraits<Argument>::FromValue(argument)) {
                (self.*Method)(*converted);
            }
        }
    }
    template <auto Method>
    static Routine MakeRoutine(Component& component, const Value& argument) {
        using Traits = detail::MethodTraits<decltype(Method)>;
        auto& self = static_cast<typename Traits::ClassType&>(static_cast<T&>(component));
        if constexpr (Traits::Arity == 0) {
            return (self.*Method)();
        } else {
            using Argument = std::decay_t<typename Traits::First>;
            return (self.*Method)(ValueTraits<Argument>::FromValue(argument).value_or(Argument{}));
        }
    }

    TypeInfo& info_;
    bool lastIsOperation_ = false;  // what Means describes
};

namespace detail {
template <typename T>
inline constinit std::atomic<const TypeInfo*> builtTypeInfo{nullptr};

// The first use of a kind builds its TypeInfo; out of line, so that TypeOf itself stays one load, a test
// and a return: it runs on every named read, message and delayed call, which would otherwise save and
// restore registers that only the first call uses.
template <typename T>
[[gnu::noinline]] const TypeInfo& FirstTypeOf() {
    static const TypeInfo info = BuildTypeInfo<T>();
    builtTypeInfo<T>.store(&info, std::memory_order_release);
    return info;
}
}  // namespace detail

// The TypeInfo of component kind T, built on first use and never changed afterwards.
template <typename T>
const TypeInfo& TypeOf() {
    if (const TypeInfo* info = detail::builtTypeInfo<T>.load(std::memory_order_acquire)) [[likely]] {
        return *info;
    }
    return detail::FirstTypeOf<T>();
}

template <typename T>
TypeInfo detail::BuildTypeInfo() {
    TypeInfo built;
    built.name_ = std::string(T::TypeName);
    built.create_ = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    Declaration<T> declaration(built);
    T::Declare(declaration);
    built.BuildIndex();
    if constexpr (std::is_base_of_v<Script, T>) {
        built.hookCalls_ = {&typeid(T), &ScriptList::RunOf<&Declaration<T>::CallFrame>,
                            &ScriptList::RunOf<&Declaration<T>::CallLateFrame>,
                            &ScriptList::RunOf<&Declaration<T>::CallOverlay>};
    }
    return built;
}

}  // namespace platform

// Placed first in the body of every component kind (built-in or script). It names the kind and ties it to
// its TypeInfo; the class then defines `static void Declare(platform::Declaration<Class>&)`. Leaves the
// access at public.
#define PIMO_COMPONENT(Class)                            \
public:                                                  \
    static constexpr std::string_view TypeName = #Class; \
    const ::platform::TypeInfo& Type() const override {  \
        return ::platform::TypeOf<Class>();              \
    }                                                    \
    template <typename>                                  \
    friend class ::platform::Declaration;                \
    template <typename>                                  \
    friend ::platform::TypeInfo(::platform::detail::BuildTypeInfo)();
