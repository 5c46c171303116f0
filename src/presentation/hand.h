// The tutorial's hand image. Its authored animation may report a finished press; that only logs.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"

namespace bs {

class TutorialManager;

class Hand : public Component {
public:
    Hand();

    Ref<TutorialManager> tm;

    void ClickCompleted();

    const char* kindName() const override { return "Hand"; }
};

}  // namespace bs
