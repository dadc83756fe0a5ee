#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/core/Object.h"
#include "platform/core/Vec.h"

/// Closes up a column of UI objects when some of them are switched off (a button that does
/// not apply on this platform), so no empty room is left where one was. `items` are children
/// of this object, listed top to bottom as the scene places them with all of them shown,
/// `spacing` canvas units apart. Each item switched off takes its height and one spacing out:
/// the items below it move up by that much, and this object's rectangle loses it, its pivot
/// staying where it stands, so a centred panel stays centred and what is anchored to its
/// edges moves with them. With every item shown, nothing moves.
/// Lays out at each activation and at its start (after the items' own creation hooks have
/// had their say).
class Column : public Component {
public:
    Column() = default;
    /// A copy takes the scene fields only; it measures its own scene placement.
    Column(const Column& other);

    std::vector<GameObject*> items;
    float spacing = 0;

    static void DescribeFields(FieldList<Column>& f);

private:
    void OnEnable() override;
    void OnStart() override;
    void Layout();

    // The scene's placement, taken before the first layout: the items' anchored positions
    // and this object's size.
    bool measured_ = false;
    std::vector<Vec2> placedAt_;
    Vec2 size_{};
};
