#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"

// The plane's shield: destroys the first missile that touches it, then switches itself off
// until the next shield pick-up.
class CarShield : public Component {
public:
    static void DescribeFields(FieldList<CarShield>&) {}

    // The shield raised on `plane` (an active child carrying a CarShield), or nullptr.
    static CarShield* RaisedOn(const GameObject& plane);
    // Stops `missile`: it goes back to its pool, an explosion goes off at the shield and the
    // shield switches off.
    void Stop(GameObject& missile);

private:
    void OnTrigger(Collider2D& other) override;
};
