#pragma once
// The primgen command: `primgen <generator> [--<setting> value ...] [--flat] [-o FILE]
// [--format obj|ply|glb|gltf|stl] [--clean] [--stats]`, and `primgen --list`. Every setting of every
// generator is a flag named after the setting, defaulting to the component's value; `--segments N` sets
// all segment counts of a generator at once. Settings a build would change or cannot use (negative sizes,
// too few segments, non-numbers) are rejected with a message naming the flag, and so is a mesh that
// does not fit in float numbers (naming the setting to change). `--headless` and `--seed N`, which every
// program takes, are accepted and change nothing. Files are written crash-safely (a new file renamed over
// the old one).
//
// Exit codes: 0 done, 1 the file could not be written, 2 bad command line or settings.

#include <iosfwd>

int RunPrimgen(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
