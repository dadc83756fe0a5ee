#pragma once

/// Registers the progress subsystem's component classes and report fields with the engine.
void RegisterProgressModule();
