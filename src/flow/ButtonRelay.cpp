/*
 * Forwards clicks from one button to another through a listener bound at start.
 */
#include "flow/ButtonRelay.h"

#include "platform/core/FieldCodec.h"
#include "platform/core/Required.h"

void ButtonRelay::DescribeFields(FieldList<ButtonRelay>& f) {
    f.Field("button", &ButtonRelay::button);
    f.Field("target", &ButtonRelay::target);
}

void ButtonRelay::OnStart() {
    if (!button) button = GetComponent<Button>();
    // The listener holds this Ref rather than the component, and tests it on each click.
    Ref<Button> target(&Required(this->target, "target"));
    Required(button, "button").AddListener([target] {
        if (Button* t = target.get()) t->Click();
    });
}
