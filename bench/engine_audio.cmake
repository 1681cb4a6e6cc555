deadstop_bench(bench_engine_audio ${CMAKE_CURRENT_SOURCE_DIR}/engine_audio_bench.cpp DEPS engine_audio)
