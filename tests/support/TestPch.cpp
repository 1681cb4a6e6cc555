// The program that builds the GoogleTest precompiled header the test programs share (see
// cmake/Deadstop.cmake); it has no tests of its own.
