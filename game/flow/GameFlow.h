#pragma once
// The game flow module's registration: what its components make callable by name (the loading scene's
// buttons). Called once from main after engine::RegisterSystems(), and from the flow tests' fixture.

void RegisterGameFlow();
