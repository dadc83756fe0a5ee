#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/ui/Button.h"

// Scene wiring for a button that switches panels (the menu's Shop button, the shop's Back
// button): a click plays the menu click, hides `hide` and then shows `show`.
class PanelToggle : public Component {
public:
    // The button to listen to; empty: the Button on this object.
    Button* button = nullptr;
    std::vector<GameObject*> show;
    std::vector<GameObject*> hide;

    void Toggle();

    static void DescribeFields(FieldList<PanelToggle>& f);

private:
    void OnStart() override;
};
