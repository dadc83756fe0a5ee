#pragma once
#include <memory>
#include <utility>
#include <vector>

/// What happened in one run, for the run report (`--report`): each subsystem keeps its
/// tallies in a block of its own type (a plain struct of counters), made at its first use
/// and gone with the engine that owns the report, so no count outlives its run.
class RunReport {
public:
    /// The block of type T, made (value-initialised) at the first call.
    template <class T>
    T& Get() {
        for (auto& [tag, block] : blocks_)
            if (tag == &kTag<T>) return static_cast<Holder<T>&>(*block).value;
        blocks_.emplace_back(&kTag<T>, std::make_unique<Holder<T>>());
        return static_cast<Holder<T>&>(*blocks_.back().second).value;
    }

private:
    struct Block {
        virtual ~Block() = default;
    };
    template <class T>
    struct Holder : Block {
        T value{};
    };
    // One address per block type, to find its block by.
    template <class T>
    static constexpr char kTag = 0;

    std::vector<std::pair<const void*, std::unique_ptr<Block>>> blocks_;
};
