deadstop_bench(bench_procedural ${CMAKE_CURRENT_SOURCE_DIR}/procedural_bench.cpp DEPS procedural)
