#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"

/// Makes the Button on its object end the program. Where the program may not end itself (a
/// web page), the object hides at start.
class QuitButton : public Component {
public:
    static void DescribeFields(FieldList<QuitButton>&) {}

private:
    void OnStart() override;
};
