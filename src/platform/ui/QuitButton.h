#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"

/// Makes the Button on its object end the program. Where the program may not end itself (a
/// web page), the object hides as it is first shown.
class QuitButton : public Component {
public:
    static void DescribeFields(FieldList<QuitButton>&) {}

private:
    void OnCreate() override;
    void OnStart() override;
};
