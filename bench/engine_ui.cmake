deadstop_bench(bench_engine_ui ${CMAKE_CURRENT_SOURCE_DIR}/engine_ui_bench.cpp DEPS engine_ui)
