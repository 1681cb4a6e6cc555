deadstop_bench(bench_engine_io ${CMAKE_CURRENT_SOURCE_DIR}/engine_io_bench.cpp DEPS engine_io)
