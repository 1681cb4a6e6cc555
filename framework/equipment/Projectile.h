#pragma once
// Something a weapon sets flying: told who launched it, it does the rest (hits, damage, sticking).

namespace Vardex {

class LivingEntity;

class Projectile {
public:
    virtual ~Projectile() = default;
    virtual void Launch(LivingEntity* launcher) = 0;
};

}  // namespace Vardex
