#pragma once
// A rag doll of 11 bodies and 10 joints, as a character's death pose is built: pelvis (box), spine and
// limbs (capsules), head (sphere), ball joints at hips, shoulders, neck and waist, hinges at knees and
// elbows, each bone a child of the one it hangs from. Shared by the physics tests and benchmark.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BallJoint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::testing {

struct RagDollBuilder {
    static GameObject* Limb(const char* name, Transform* parent, const Vector3& position, float radius,
                            float length) {
        GameObject* go = GameObject::Create(name, parent);
        go->GetTransform().SetPosition(position);
        go->AddComponent<CapsuleCollider>(radius, length, 1, Vector3{0, -0.5f * length, 0});
        go->AddComponent<Rigidbody>()->SetMass(3.0f);
        return go;
    }

    static void Join(GameObject* child, GameObject* parent, bool hinge) {
        Joint* joint = nullptr;
        if (hinge) {
            auto* h = child->AddComponent<HingeJoint>();
            h->SetAxis(Vector3::right);
            h->SetUseLimits(true);
            h->SetLimits({-5, 120});
            joint = h;
        } else {
            auto* b = child->AddComponent<BallJoint>();
            b->SetAxis(Vector3::down);
            b->SetTwistLimits(-20, 20);
            b->SetSwingLimits(60, 40);
            joint = b;
        }
        joint->SetConnectedBody(parent->GetComponent<Rigidbody>());
    }

    // Standing with the pelvis at `at`; returns the pelvis, the root of the bones.
    static GameObject* Build(const Vector3& at) {
        GameObject* pelvis = GameObject::Create("Pelvis");
        pelvis->GetTransform().SetPosition(at);
        pelvis->AddComponent<BoxCollider>(Vector3::zero, Vector3{0.35f, 0.2f, 0.2f});
        pelvis->AddComponent<Rigidbody>()->SetMass(10.0f);
        GameObject* spine = GameObject::Create("Spine", &pelvis->GetTransform());
        spine->GetTransform().SetPosition(at + Vector3{0, 0.1f, 0});
        spine->AddComponent<CapsuleCollider>(0.15f, 0.5f, 1, Vector3{0, 0.25f, 0});
        spine->AddComponent<Rigidbody>()->SetMass(15.0f);
        Join(spine, pelvis, false);
        GameObject* head = GameObject::Create("Head", &spine->GetTransform());
        head->GetTransform().SetPosition(at + Vector3{0, 0.75f, 0});
        head->AddComponent<SphereCollider>(0.12f, Vector3{0, 0.1f, 0});
        head->AddComponent<Rigidbody>()->SetMass(4.0f);
        Join(head, spine, false);
        for (float side : {-1.0f, 1.0f}) {
            GameObject* upper =
                Limb("UpperArm", &spine->GetTransform(), at + Vector3{0.25f * side, 0.55f, 0}, 0.05f, 0.3f);
            Join(upper, spine, false);
            GameObject* fore =
                Limb("Forearm", &upper->GetTransform(), at + Vector3{0.25f * side, 0.25f, 0}, 0.04f, 0.28f);
            Join(fore, upper, true);
            GameObject* thigh =
                Limb("Thigh", &pelvis->GetTransform(), at + Vector3{0.1f * side, -0.1f, 0}, 0.07f, 0.42f);
            Join(thigh, pelvis, false);
            GameObject* shin =
                Limb("Shin", &thigh->GetTransform(), at + Vector3{0.1f * side, -0.52f, 0}, 0.05f, 0.42f);
            Join(shin, thigh, true);
        }
        return pelvis;
    }
};

}  // namespace engine::testing
