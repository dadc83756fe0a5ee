#include "flow/UIObjects.h"

#include "config/ManageVariables.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Singleton.h"

void UIObjects::DescribeFields(FieldList<UIObjects>& f) {
    f.Field("mainMenuUI", &UIObjects::mainMenuUI);
    f.Field("shopMenuUI", &UIObjects::shopMenuUI);
    f.Field("gameMenuUI", &UIObjects::gameMenuUI);
    f.Field("gameOverMenuUI", &UIObjects::gameOverMenuUI);
    f.Field("mainFont", &UIObjects::mainFont);
    f.Field("secondFont", &UIObjects::secondFont);
}

void UIObjects::OnCreate() {
    RegisterSingleton(instance, *this, SingletonLifetime::Scene);
    audioS = GetComponent<AudioSource>();
}

void UIObjects::OnEnable() {
    vars = LoadManageVariables();
}

void UIObjects::OnStart() {
    buttonClick = vars->buttonSound;
}

void UIObjects::ButtonPress() {
    // Before the start hook the clip is still empty: that press is silent. An object
    // without an audio source stays silent too rather than failing the button's handler.
    if (audioS && buttonClick) audioS->PlayOneShot(buttonClick);
}
