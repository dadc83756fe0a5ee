#pragma once

/// Registers the shop subsystem's component classes and report fields with the engine.
void RegisterShopModule();
