/*
 * Binds four of Image's members to string names in the field list it is given.
 */
#include "platform/ui/Image.h"

#include "platform/core/FieldCodec.h"

void Image::DescribeFields(FieldList<Image>& f) {
    f.Field("sprite", &Image::sprite);
    f.Field("color", &Image::color);
    f.Field("preserveAspect", &Image::preserveAspect);
    f.Field("blocksPointer", &Image::blocksPointer);
}
