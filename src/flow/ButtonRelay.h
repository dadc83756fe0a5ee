#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"

// Scene wiring for a second button that does what another one does: the game-over panel's
// Rate button clicks the menu's rate button, whose handler the game flow binds.
class ButtonRelay : public Component {
public:
    // The button to listen to; empty: the Button on this object.
    Button* button = nullptr;
    // The button clicked in turn.
    Button* target = nullptr;

    static void DescribeFields(FieldList<ButtonRelay>& f);

private:
    void OnStart() override;
};
