/*
 * Pairs the in-run widget pointers with the names they have in the data.
 */
#include "flow/GameMenuUI.h"

#include "platform/core/FieldCodec.h"

void GameMenuUI::DescribeFields(FieldList<GameMenuUI>& f) {
    f.Field("starImage", &GameMenuUI::starImage);
    f.Field("timeText", &GameMenuUI::timeText);
    f.Field("starCountText", &GameMenuUI::starCountText);
}
