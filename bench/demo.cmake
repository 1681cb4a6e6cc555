deadstop_bench(bench_demo ${CMAKE_CURRENT_SOURCE_DIR}/demo_bench.cpp DEPS demo)
