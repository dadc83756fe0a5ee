/*
 * Connects one button to a panel switch: the start hook finds the button and subscribes Toggle to
 * its clicks, with the Button on the same object as fallback.
 */
#include "flow/PanelToggle.h"

#include "flow/UIObjects.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Required.h"

void PanelToggle::DescribeFields(FieldList<PanelToggle>& f) {
    f.Field("button", &PanelToggle::button);
    f.Field("show", &PanelToggle::show);
    f.Field("hide", &PanelToggle::hide);
}

void PanelToggle::OnStart() {
    if (!button) button = GetComponent<Button>();
    Required(button, "button").AddListener([this] { Toggle(); });
}

void PanelToggle::Toggle() {
    if (UIObjects* ui = UIObjects::instance.get()) ui->ButtonPress();
    // Hiding comes first, so an object in both lists ends up active.
    for (GameObject* o : hide)
        if (o) o->SetActive(false);
    for (GameObject* o : show)
        if (o) o->SetActive(true);
}
