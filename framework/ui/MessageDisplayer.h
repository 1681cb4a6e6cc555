#pragma once
// Pushed text lines (pickups, hints): each is a copy of the template line, written in capitals, that
// stays m_FadeDelay seconds, then fades out and is destroyed. Lines stack in creation order. Listens to
// the item pickups' messages; reached as a scene service through Singleton.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/CanvasGroup.h"

namespace Vardex::UserInterface {

class MessageDisplayer : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> m_MessageTemplate;
    engine::Color m_BaseMessageColor{1.0f, 0.9215686f, 0.0156863f, 1.0f};
    float m_FadeDelay = 3.0f;
    float m_FadeSpeed = 0.3f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The all-zero colour means the base colour.
    void PushMessage(const std::string& message, const engine::Color& color, int lineHeight);

private:
    engine::Routine FadeMessage(engine::Ref<engine::CanvasGroup> group);
};

}  // namespace Vardex::UserInterface
