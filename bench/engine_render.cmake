deadstop_bench(bench_engine_render ${CMAKE_CURRENT_SOURCE_DIR}/engine_render_bench.cpp DEPS engine_render engine_platform CLI11::CLI11)
