#pragma once
#include <cstddef>

/// Where game objects and components live: blocks of whole 64-byte cache lines, each
/// starting on a line, handed out from large chunks in the order they are asked for, one
/// run of chunks per block size. Objects made one after another (a sky of missiles cloned
/// in turn) so lie side by side in memory, in the order the engine's passes walk them, and
/// a small component takes one line instead of straddling two. Freed blocks are reused,
/// newest first; chunks are never given back. For the main thread only, as the scene is.
/// Under AddressSanitizer every block comes from the ordinary heap, so that use after free
/// is still caught.
namespace ObjectMemory {
/// A block of at least `bytes` (> 0), aligned to 64.
void* Allocate(std::size_t bytes);
/// Gives back a block that Allocate(bytes) returned.
void Free(void* block, std::size_t bytes);
}  // namespace ObjectMemory
