// Setting a label's text or an object's active flag through a reference that may read as empty
// (never authored, or its object destroyed): then nothing happens.
#pragma once

#include <string>

#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/widgets.h"

namespace bs {

inline void setText(const Ref<TextLabel>& label, const std::string& text) {
    if (TextLabel* l = label.get()) l->text = text;
}

inline void setActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.get()) o->setActive(active);
}

}  // namespace bs
