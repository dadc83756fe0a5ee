#pragma once
#include "indicators/SignCarrier.h"
#include "platform/core/FieldList.h"

// A speed or shield pick-up: its look by template, and its edge indicator while it is out
// of view. The plane takes it.
class P_PickUpController : public SignCarrier {
public:
    Ref<GameObject> pickUpSign;

    // Takes a fresh indicator from the pool (left hidden); called right after placement.
    void BasicSettings();

    static void DescribeFields(FieldList<P_PickUpController>&) {}

private:
    void OnStart() override;
    Ref<GameObject>& Sign() override { return pickUpSign; }
    CarrierTally& Counts() const override;
};

/// Pick-ups set up and pick-ups taken back (deactivated after a set-up), for the run report.
long PickUpsPlaced();
long PickUpsTaken();
