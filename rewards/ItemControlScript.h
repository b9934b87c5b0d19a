#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "framework/ItemObjScript.h"

namespace Velmora {

// One cell of the skin collection's grid: the skin's icon, in colour when owned and greyed when
// not, and a frame while it is the selected skin. Touching an owned skin selects it (with the
// SoundEmitter of the cell as its sound); a skin not owned ignores the touch.
//
// Template fields (objects): "ImgSelect" (the frame), "ImgItem" (an ImageWidget).
class ItemControlScript : public engine::Behaviour {
public:
    static constexpr engine::Color NOT_OWNED_COLOR{0.3f, 0.3f, 0.3f, 0.5f};
    static constexpr engine::Color OWNED_COLOR{1.0f, 1.0f, 1.0f, 1.0f};

    void ReadFields(engine::FieldReader& fields) override;

    void Init(std::shared_ptr<ItemObjScript> itemObj);
    // Frame on the selected skin; an owned skin turns white (nothing turns it grey again).
    void UpdateItem();
    void PointerUpSelectItem();

    const std::shared_ptr<ItemObjScript>& ItemObj() const { return _itemObj; }

    engine::ObjectRef ImgSelect;
    engine::ObjectRef ImgItem;

private:
    void Tint(const engine::Color& color);

    std::shared_ptr<ItemObjScript> _itemObj;
};

}  // namespace Velmora
