/*
 * Shows each pushed message as a copy of a template line, which a routine then fades and destroys.
 * Start hides the template, so each copy has to be switched on before it shows. The pickups'
 * message is static and not tied to this object, so the listener added in Awake has to be taken
 * off in OnDestroy.
 */
#include "framework/ui/MessageDisplayer.h"

#include <cctype>

#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "framework/items/ItemPickup.h"

namespace Vardex::UserInterface {

void MessageDisplayer::Awake() {
    ItemPickup::MessagePushed.AddListener({this, &MessageDisplayer::PushMessage});
}

void MessageDisplayer::OnDestroy() {
    ItemPickup::MessagePushed.RemoveListener({this, &MessageDisplayer::PushMessage});
}

void MessageDisplayer::Start() {
    if (engine::GameObject* line = m_MessageTemplate.Get()) line->SetActive(false);
}

void MessageDisplayer::PushMessage(const std::string& message, const engine::Color& color, int lineHeight) {
    engine::GameObject* line = m_MessageTemplate.Get();
    if (!line) return;
    const engine::Color tint = color == engine::Color{0.0f, 0.0f, 0.0f, 0.0f} ? m_BaseMessageColor : color;
    engine::GameObject* copy = engine::Instantiate(line, line->GetTransform().Parent(), false);
    if (!copy) return;
    copy->SetActive(true);
    copy->GetTransform().SetAsLastSibling();
    auto* text = copy->GetComponentInChildren<engine::Text>(true);
    auto* group = copy->GetComponentInChildren<engine::CanvasGroup>(true);
    if (!text || !group) return;
    std::string upper = message;
    // toupper is undefined for negative values, so each char passes through unsigned char first.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    text->SetText(std::move(upper));
    text->color = {tint.r, tint.g, tint.b, 1.0f};
    if (auto* layout = text->GetGameObject().GetComponent<engine::LayoutElement>())
        layout->preferredHeight = static_cast<float>(lineHeight);
    // The group carries the tint's alpha while the text stays opaque: a tint alpha of 0.5 starts
    // the line half faded.
    group->SetAlpha(tint.a);
    StartRoutine(FadeMessage(group));
}

engine::Routine MessageDisplayer::FadeMessage(engine::Ref<engine::CanvasGroup> group) {
    co_await engine::Seconds{m_FadeDelay};
    // The group is looked up again after every wait, so a line destroyed meanwhile ends the loop.
    while (engine::CanvasGroup* live = group.Get()) {
        if (live->Alpha() <= 0.0f) {
            engine::Destroy(&live->GetGameObject());
            break;
        }
        // At the default speed alpha falls by 0.3 a second, so an opaque line needs about 3.3
        // seconds to vanish.
        live->SetAlpha(live->Alpha() - engine::Time::DeltaTime() * m_FadeSpeed);
        co_await engine::NextFrame{};
    }
}

}  // namespace Vardex::UserInterface
