/*
 * Registers the label's fields by name with the field list, tying each name to its member.
 */
#include "platform/ui/Text.h"

#include "platform/core/FieldCodec.h"

void Text::DescribeFields(FieldList<Text>& f) {
    f.Field("text", &Text::text);
    f.Field("fontSize", &Text::fontSize);
    f.Field("color", &Text::color);
    f.Field("alignment", &Text::alignment);
    f.Field("bold", &Text::bold);
    f.Field("shrinkToFit", &Text::shrinkToFit);
}
