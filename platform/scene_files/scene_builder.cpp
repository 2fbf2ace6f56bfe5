/*
 * Turns a ScenePlan into live objects in two passes over the plan's object list. The first pass
 * creates each object under its parent and attaches its components; the second writes the planned
 * settings, looking references up among the objects the first pass made. Both passes work by
 * index, so the plan's order matters: a parent stands before its children, and a component's place
 * in the plan is its place on the object.
 */
#include "platform/scene_files/scene_builder.h"

#include "platform/runtime/runtime.h"
#include "platform/text/text_format.h"

namespace platform {

namespace {

class Builder {
public:
    Builder(const ScenePlan& plan, Runtime& runtime) : plan_(plan), runtime_(runtime) {}

    std::vector<GameObject*> Build() {
        objects_.reserve(plan_.objects.size());
        for (const PlanObject& planned : plan_.objects) {
            // The parent is looked up among the objects made so far, so its index must be smaller
            // than the child's; -1 marks a root. In the plan [Menu, Play with parent 0], Play
            // finds Menu at objects_[0].
            GameObject* parent =
                planned.parent >= 0 ? objects_[static_cast<size_t>(planned.parent)] : nullptr;
            // A template's children carry isTemplate too, but only the root goes through
            // CreateTemplate; the children are made as ordinary children of it.
            GameObject& object = planned.isTemplate && parent == nullptr
                                     ? runtime_.CreateTemplate(planned.name)
                                     : runtime_.CreateObject(planned.name, parent);
            object.SetTag(planned.tag);
            object.SetLocalPosition(planned.position);
            if (planned.scale != Vector2{1.0f, 1.0f}) {
                object.SetLocalScale(planned.scale);
            }
            if (planned.rotation != 0.0f) {
                object.SetLocalRotation(planned.rotation);
            }
            if (!planned.active) {
                object.SetActive(false);
            }
            for (const PlanComponent& component : planned.components) {
                // Components are attached in plan order with none skipped, because the second pass
                // finds them again by number. The plan must hold a kind for each one.
                Component& made = object.Attach(component.type->Create());
                if (!component.enabled) {
                    made.SetEnabled(false);
                }
            }
            objects_.push_back(&object);
        }
        // Settings once every object exists, so that references reach forward as well as back.
        for (size_t index = 0; index < plan_.objects.size(); ++index) {
            const PlanObject& planned = plan_.objects[index];
            for (size_t number = 0; number < planned.components.size(); ++number) {
                Component& component = objects_[index]->GetComponentAt(number);
                for (const PlanSetting& setting : planned.components[number].settings) {
                    // A refused setting does not stop the loop: the remaining settings are still
                    // written.
                    if (!setting.field->set(component, Resolve(setting.value))) {
                        // The plan was checked against the same declaration, so this is the engine's fault;
                        // the setting keeps its default and the author is told.
                        runtime_.GetLog().Warning(
                            FormatText("{0}: the setting \"{1}\" of {2} on \"{3}\" was refused", plan_.file,
                                       setting.field->name, component.Type().TypeName(), planned.name));
                    }
                }
            }
        }
        // Moves the list out, so a Builder is good for one Build.
        return std::move(objects_);
    }

private:
    // Turns a planned value into one the engine can hold. Plain values pass through, references
    // become the objects, components or assets they name, and lists are resolved item by item,
    // keeping their order.
    Value Resolve(const PlanValue& value) {
        return std::visit(
            [&](const auto& data) -> Value {
                using Data = std::decay_t<decltype(data)>;
                if constexpr (std::is_same_v<Data, Value>) {
                    return data;
                } else if constexpr (std::is_same_v<Data, PlanObjectReference>) {
                    return Value(Ref<GameObject>(objects_[data.object]));
                } else if constexpr (std::is_same_v<Data, PlanComponentReference>) {
                    return Value(Ref<Component>(&objects_[data.object]->GetComponentAt(data.component)));
                } else if constexpr (std::is_same_v<Data, PlanAssetReference>) {
                    Assets& assets = runtime_.GetAssets();
                    // A null asset does not come this way, since the plan holds it as a plain
                    // Value. Kinds other than Sprite are taken as sound clips.
                    if (data.kind == ValueKind::Sprite) {
                        const Sprite* sprite = assets.FindSprite(data.id);
                        return Value(sprite != nullptr ? sprite : assets.AddSprite(data.id));
                    }
                    const SoundClip* clip = assets.FindSoundClip(data.id);
                    return Value(clip != nullptr ? clip : assets.AddSoundClip(data.id));
                } else {
                    ValueList items;
                    items.reserve(data.size());
                    for (const PlanValue& item : data) {
                        items.push_back(Resolve(item));
                    }
                    return Value(std::move(items));
                }
            },
            value.data);
    }

    const ScenePlan& plan_;
    Runtime& runtime_;
    std::vector<GameObject*> objects_;
};

}  // namespace

std::vector<GameObject*> BuildScene(const ScenePlan& plan, Runtime& runtime) {
    return Builder(plan, runtime).Build();
}

}  // namespace platform
