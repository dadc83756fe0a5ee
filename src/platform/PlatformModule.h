#pragma once

/// Registers the engine's own component classes (renderers, bodies, colliders, widgets...)
/// and the engine's report fields.
void RegisterPlatformModule();
