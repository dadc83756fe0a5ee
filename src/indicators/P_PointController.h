#pragma once
#include "indicators/SignCarrier.h"
#include "platform/core/FieldList.h"

// A star: its look, and its edge indicator while it is out of view. The plane collects it.
class P_PointController : public SignCarrier {
public:
    Ref<GameObject> pointSign;

    // Takes a fresh indicator from the pool (left hidden); called right after placement.
    void BasicSettings();

    static void DescribeFields(FieldList<P_PointController>&) {}

private:
    void OnStart() override;
    Ref<GameObject>& Sign() override { return pointSign; }
    CarrierTally& Counts() const override;
};

/// Stars set up and stars taken back (deactivated after a set-up), for the run report.
long StarsPlaced();
long StarsCollected();
