#pragma once

/// Registers the services subsystem's component classes and report fields with the engine.
void RegisterServicesModule();
