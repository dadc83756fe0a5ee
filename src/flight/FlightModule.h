#pragma once

/// Registers the flight subsystem's component classes and report fields with the engine.
void RegisterFlightModule();
