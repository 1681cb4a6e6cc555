deadstop_bench(bench_engine_core ${CMAKE_CURRENT_SOURCE_DIR}/engine_core_bench.cpp DEPS engine_core)
