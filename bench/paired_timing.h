// Times a piece of work and its floor alternately in one run, so that both
// see the same machine load, and reports the ratio of their medians: on a
// shared, noisy machine a same-run ratio says more than either time.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

class PairedTiming {
public:
    // Runs `work`, records its time as the iteration's time, then runs
    // `floor` untimed by the framework but recorded here.
    template <typename Work, typename Floor>
    void run(benchmark::State& state, Work&& work, Floor&& floor) {
        auto t0 = clock::now();
        work();
        auto t1 = clock::now();
        floor();
        auto t2 = clock::now();
        double w = seconds(t1 - t0), f = seconds(t2 - t1);
        m_work.push_back(w);
        m_floor.push_back(f);
        state.SetIterationTime(w);
    }

    // For work and floor timed by the caller, each with its own untimed
    // preparation: their seconds, in the same round.
    void record(benchmark::State& state, double work_seconds, double floor_seconds) {
        m_work.push_back(work_seconds);
        m_floor.push_back(floor_seconds);
        state.SetIterationTime(work_seconds);
    }

    // Counters: the floor's median in microseconds and work / floor.
    void report(benchmark::State& state) {
        if (m_work.empty()) return;
        double w = median(m_work), f = median(m_floor);
        state.counters["floor_us"] = f * 1e6;
        state.counters["work_us"] = w * 1e6;
        state.counters["ratio"] = f > 0 ? w / f : 0;
    }

private:
    using clock = std::chrono::steady_clock;
    static double seconds(clock::duration d) { return std::chrono::duration<double>(d).count(); }
    static double median(std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    }
    std::vector<double> m_work, m_floor;
};

}  // namespace bench
