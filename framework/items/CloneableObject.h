#pragma once
// The base of settings records that can be duplicated (a weapon's recoil module, a motion module, a melee
// swing): GetMemberwiseClone() is a shallow copy of the record as its own type. Members that are shared
// pointers or Refs are shared with the copy, not copied.
//
//   struct SwingSettings : CloneableObject<SwingSettings> { float m_Duration = 0.5f; };
//   SwingSettings faster = swing.GetMemberwiseClone();

namespace Vardex {

template <class T>
class CloneableObject {
public:
    T GetMemberwiseClone() const { return static_cast<const T&>(*this); }

protected:
    CloneableObject() = default;
    CloneableObject(const CloneableObject&) = default;
    CloneableObject& operator=(const CloneableObject&) = default;
    ~CloneableObject() = default;
};

}  // namespace Vardex
