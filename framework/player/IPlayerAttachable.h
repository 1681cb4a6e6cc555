#pragma once
// Something that must be connected to the scene's player once it is loaded: the framework's user
// interface (its UI manager) implements it, and the GameManager calls it after every scene load.

namespace Vardex {

class Player;

class IPlayerAttachable {
public:
    virtual ~IPlayerAttachable() = default;
    virtual void AttachToPlayer(Player& player) = 0;
};

}  // namespace Vardex
