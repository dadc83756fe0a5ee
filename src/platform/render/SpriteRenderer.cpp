/*
 * Pairs member pointers with string names, so renaming a member leaves its field name unchanged;
 * size_ is listed as "size".
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/FieldCodec.h"

void SpriteRenderer::DescribeFields(FieldList<SpriteRenderer>& f) {
    f.Field("sprite", &SpriteRenderer::sprite);
    f.Field("color", &SpriteRenderer::color);
    f.Field("sortingOrder", &SpriteRenderer::sortingOrder);
    f.Field("size", &SpriteRenderer::size_);
}
