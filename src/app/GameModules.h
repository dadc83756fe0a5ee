#pragma once

/// Registers every component class of the engine and the game, and their report fields.
/// Safe to call more than once.
void RegisterGameModules();
