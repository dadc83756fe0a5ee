#include "platform/core/ObjectMemory.h"

#include <new>

namespace {
constexpr std::size_t kLine = 64;
// Blocks of up to this many lines come from the pool; larger ones (rare) from the heap.
constexpr std::size_t kMaxLines = 16;
constexpr std::size_t kChunkBytes = 64 * 1024;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

struct FreeBlock {
    FreeBlock* next;
};

// The blocks of one size: those given back, then the rest of the newest chunk.
struct Run {
    FreeBlock* freed = nullptr;
    char* next = nullptr;
    char* end = nullptr;
};

Run& RunOf(std::size_t lines) {
    // Never freed, so that objects that outlive static destruction can still be freed.
    static Run* runs = new Run[kMaxLines + 1];
    return runs[lines];
}

std::size_t LinesOf(std::size_t bytes) {
    return (bytes + kLine - 1) / kLine;
}
}  // namespace

void* ObjectMemory::Allocate(std::size_t bytes) {
    const std::size_t lines = LinesOf(bytes);
    if (!kPooled || lines > kMaxLines) return ::operator new(bytes, std::align_val_t(kLine));
    Run& run = RunOf(lines);
    if (FreeBlock* b = run.freed) {
        run.freed = b->next;
        return b;
    }
    const std::size_t size = lines * kLine;
    if (run.next == run.end) {
        const std::size_t chunk = kChunkBytes / size * size;
        run.next = static_cast<char*>(::operator new(chunk, std::align_val_t(kLine)));
        run.end = run.next + chunk;
    }
    void* block = run.next;
    run.next += size;
    return block;
}

void ObjectMemory::Free(void* block, std::size_t bytes) {
    const std::size_t lines = LinesOf(bytes);
    if (!kPooled || lines > kMaxLines) return ::operator delete(block, std::align_val_t(kLine));
    Run& run = RunOf(lines);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = run.freed;
    run.freed = b;
}
