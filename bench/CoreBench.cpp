// Core runtime costs: the countdown tick every component pays, raising an event, and one
// frame of 10,000 components. The frame benchmark counts heap allocations per frame; the
// steady state must show zero.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "game/core/vorlan/Timer.h"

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
    const long long before = bench::AllocationCount();
    for (auto _ : state) event.Invoke(1);
    state.counters["allocs_per_raise"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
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
    const long long before = bench::AllocationCount();
    for (auto _ : state) runtime.Step();
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(FrameOf10kComponents)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
