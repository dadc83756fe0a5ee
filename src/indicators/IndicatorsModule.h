#pragma once

/// Registers the indicators subsystem's component classes and report fields with the engine.
void RegisterIndicatorsModule();
