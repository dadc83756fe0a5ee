// Once warm, the frame loop itself allocates nothing: passes, activation, timed calls and
// routines reuse what they have.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/core/Engine.h"
#include "support/TestDriver.h"

namespace {
bool g_counting = false;
long g_allocations = 0;

void* Allocate(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

// Busy without allocating: steps, frames, a repeating timed call, a routine that waits both
// ways, and a child switched on and off every frame like a pooled object.
class Busy : public Component {
public:
    int frames = 0, steps = 0, ticks = 0, wakes = 0, enables = 0;
    static void DescribeFields(FieldList<Busy>& f) { f.Invokable("Tick", &Busy::Tick); }
    void Tick() { ++ticks; }

private:
    static Routine Loop(Busy* self) {
        for (;;) {
            co_await WaitForSeconds(0.05f);
            ++self->wakes;
            co_await WaitForEndOfFrame();
        }
    }
    void OnEnable() override { ++enables; }
    void OnStart() override {
        if (gameObject().ChildCount() == 0) return;
        InvokeRepeating("Tick", 0.1f, 0.1f);
        StartRoutine(Loop(this));
    }
    void OnPhysicsStep() override { ++steps; }
    void OnFrame() override {
        ++frames;
        if (gameObject().ChildCount() > 0) {
            GameObject* kid = gameObject().Child(0);
            kid->SetActive(!kid->ActiveSelf());
        }
    }
};
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// The non-throwing forms too, so that every block the replaced deletes free came from
// malloc (a sanitizer's own non-throwing new would not pair with free).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting) ++g_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting) ++g_allocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

TEST(FrameAllocation, WarmFrameLoopAllocatesNothing) {
    ComponentRegistry::Register<Busy>("Busy");
    TestDriver driver;
    std::string objects;
    for (int i = 0; i < 50; ++i)
        objects += std::string(i ? "," : "") + R"({"name": "B)" + std::to_string(i) +
                   R"(", "components": [{"type": "Busy"}],
                       "children": [{"name": "Kid", "components": [{"type": "Busy"}]}]})";
    driver.LoadSceneText(R"({"objects": [)" + objects + "]}");
    driver.Step(1.0f / 60, 30);

    g_allocations = 0;
    g_counting = true;
    driver.Step(1.0f / 60, 300);
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);

    // The loop really did the work it claims to do without allocating.
    Busy* b = driver.Get<Busy>("B0");
    EXPECT_EQ(b->frames, 330);
    EXPECT_GE(b->steps, 270);
    EXPECT_GE(b->ticks, 50);
    EXPECT_GE(b->wakes, 80);
    EXPECT_GE(driver.Get<Busy>("B0/Kid")->enables, 150);
}
