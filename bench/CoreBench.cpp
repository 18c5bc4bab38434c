// Core runtime costs: the countdown tick every component pays, raising an event, and one
// frame of 10,000 components. The frame benchmark counts heap allocations per frame; the
// steady state must show zero.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "game/core/vorlan/Timer.h"

namespace {
std::atomic<long long> allocations{0};
}

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer the allocator is the sanitizer's; it reports every allocation to a hook.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                        void (*)(const volatile void*));
namespace {
void CountMalloc(const volatile void*, std::size_t) { ++allocations; }
void IgnoreFree(const volatile void*) {}
const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(CountMalloc, IgnoreFree);
}  // namespace
#else
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

void TimerTick(benchmark::State& state) {
    Vorlan::Timer::Timer timer(1.0e9f);
    int ends = 0;
    timer.OnTimerEnd.Add(&ends, [&ends] { ++ends; });
    for (auto _ : state) {
        timer.Tick(0.016f);
        benchmark::DoNotOptimize(timer.tempoRestante);
    }
}
BENCHMARK(TimerTick);

struct Sink {
    int total = 0;
    void On(int v) { total += v; }
};

void EventRaise(benchmark::State& state) {
    engine::Event<int> event;
    Sink sinks[4];
    for (auto& s : sinks) event.Add(&s, &Sink::On);
    const long long before = allocations.load();
    for (auto _ : state) event.Invoke(1);
    state.counters["allocs_per_raise"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(sinks[0].total);
}
BENCHMARK(EventRaise);

class Empty : public engine::Component {
public:
    void Update() override {}
};

void FrameOf10kComponents(benchmark::State& state) {
    engine::Runtime runtime;
    for (int i = 0; i < 10000; ++i) runtime.CreateGameObject("c").AddComponent<Empty>();
    runtime.Run(10);  // past Start and the first fixed steps
    const long long before = allocations.load();
    for (auto _ : state) runtime.Step();
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(FrameOf10kComponents)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
