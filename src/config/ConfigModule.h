#pragma once

/// Registers the config subsystem's component classes and report fields with the engine.
void RegisterConfigModule();
