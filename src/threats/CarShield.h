#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"

// The plane's shield: destroys the first missile that touches it, then switches itself off
// until the next shield pick-up.
class CarShield : public Component {
public:
    static void DescribeFields(FieldList<CarShield>&) {}

private:
    void OnTrigger(Collider2D& other) override;
};
