/*
 * Hands a component's whole object to the current scene, sparing the header's template both class
 * definitions.
 */
#include "platform/core/Singleton.h"

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

void singleton_detail::Keep(Component& self) {
    Scene::Current().KeepAcrossReloads(&self.gameObject());
}

void singleton_detail::Discard(Component& self) {
    Scene::Current().Destroy(&self.gameObject());
}
