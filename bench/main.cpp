// The benchmarks' entry point. SIGTERM and SIGINT end the run as they end
// any program: SDL would otherwise turn them into a quit event that no
// benchmark reads, and a run that hangs could not be stopped.
#include <benchmark/benchmark.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
