#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/runtime/assets.h"
#include "platform/runtime/runtime.h"
#include "platform/scripts/declaration.h"
#include "platform/scripts/script.h"
#include "platform/scripts/value_traits.h"

// An array of item pictures held by shared ownership, so that the library's setting and the class-wide
// array can be the very same array and the class-wide one still outlives the library's scene.
class SpriteArray {
public:
    using Items = std::vector<const platform::Sprite*>;

    SpriteArray() : items_(std::make_shared<Items>()) {}
    explicit SpriteArray(Items items) : items_(std::make_shared<Items>(std::move(items))) {}

    const Items& Get() const { return *items_; }
    Items& Get() { return *items_; }
    std::shared_ptr<const Items> Share() const { return items_; }

private:
    std::shared_ptr<Items> items_;
};

// A scene file (or a template copy) fills the array as a list of sprites; every fill is a new array.
template <>
struct platform::ValueTraits<SpriteArray> {
    static constexpr ValueKind Kind = ValueKind::List;
    static constexpr ValueKind ItemKind = ValueKind::Sprite;
    static Value ToValue(const SpriteArray& array) {
        return ValueTraits<SpriteArray::Items>::ToValue(array.Get());
    }
    static std::optional<SpriteArray> FromValue(const Value& value) {
        std::optional<SpriteArray::Items> items = ValueTraits<SpriteArray::Items>::FromValue(value);
        if (!items) {
            return std::nullopt;
        }
        return SpriteArray(std::move(*items));
    }
};

// Publishes the scene's item pictures, by index, for whoever builds reward definitions.
class ItemPicturesLibrary : public platform::Script {
    PIMO_COMPONENT(ItemPicturesLibrary)
    static void Declare(platform::Declaration<ItemPicturesLibrary>& declaration) {
        declaration.Field("sprites", &ItemPicturesLibrary::sprites_)
            .Means(
                "the item pictures, by index, that reward definitions pick from; shared with every scene "
                "once published");
    }

    // Class-level reads of the published array (the runtime argument stands for the class): empty before
    // any library has published.
    static std::shared_ptr<const SpriteArray::Items> Sprites(platform::Runtime& runtime);
    static size_t SpriteCount(platform::Runtime& runtime);
    // The picture at `index`, or none when nothing is published there.
    static const platform::Sprite* SpriteAt(platform::Runtime& runtime, size_t index);

protected:
    void OnFirstFrame() override;

private:
    struct ClassWide {
        std::shared_ptr<const SpriteArray::Items> Sprites;
    };

    SpriteArray sprites_;
};
