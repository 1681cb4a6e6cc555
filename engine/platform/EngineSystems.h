#pragma once
// Joins every engine system to the frame: input, interface, physics, outside services, tweens,
// navigation, animation, rendering and audio (their order within each phase is engine/core/SystemOrder.h).
// Every program calls it once at the start of main, before Run; game and framework modules add their own
// registration calls after it. Registering is explicit so no system depends on a static initialiser that
// a static library may leave out, and none joins in the middle of a frame.

namespace engine {

void RegisterSystems();

}  // namespace engine
