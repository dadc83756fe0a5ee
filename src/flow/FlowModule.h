#pragma once

/// Registers the flow subsystem's component classes and report fields with the engine.
void RegisterFlowModule();
