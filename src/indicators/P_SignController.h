#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"

class SpriteRenderer;
class ManageVariables;

// An edge indicator: picks its sprite by the clone name of its template and stands where
// the indicator rule puts it, in front of the play plane.
class P_SignController : public Component {
public:
    SpriteRenderer* signImg = nullptr;
    ManageVariables* vars = nullptr;

    // Puts the indicator at (xPos, yPos, 10).
    void SetPos(float xPos, float yPos);

    static void DescribeFields(FieldList<P_SignController>&) {}

private:
    void OnEnable() override;
    void OnStart() override;
};
