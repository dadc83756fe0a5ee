#pragma once

/// Registers the threats subsystem's component classes and report fields with the engine.
void RegisterThreatsModule();
