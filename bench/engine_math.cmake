deadstop_bench(bench_engine_math ${CMAKE_CURRENT_SOURCE_DIR}/engine_math_bench.cpp DEPS engine_math)
