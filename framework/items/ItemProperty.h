#pragma once
// The numeric properties of items ("Ammo", the rounds in a magazine; "FireMode"). A definition of an item
// lists default values; every concrete item carries its own copies, so changing one item's ammunition never
// touches another made from the same definition. A value announces every change through Changed.
//
//   auto ammo = item->GetProperty("Ammo");
//   ammo->AdjustValue(-1.0f, 0.0f, ammo->Val().Default());   // one round fired; Changed is sent
//
// Property values are shared (std::shared_ptr) like the items that hold them: a weapon may keep the
// property it reads while the item lives in an inventory slot.

#include <memory>
#include <string>

#include "framework/core/Message.h"
#include "framework/core/ReorderableArray.h"

namespace Vardex {

class ItemProperty {
public:
    // One name in the database's list of known properties.
    struct Definition {
        std::string m_Name;
        const std::string& Name() const noexcept { return m_Name; }
    };

    struct Float {
        float m_Current = 0.0f;
        float m_Default = 0.0f;

        float Current() const noexcept { return m_Current; }
        void SetCurrent(float current) noexcept { m_Current = current; }
        float Default() const noexcept { return m_Default; }
        // Current / Default (infinite or NaN for a default of 0, as the division gives).
        float Ratio() const noexcept { return m_Current / m_Default; }
        // The text of Current, culture-invariant and as short as reads back the same ("30", "12.5").
        std::string ToString() const;

        friend bool operator==(const Float&, const Float&) = default;
    };

    class Value {
    public:
        // Sent with the value itself after every SetValue (and so every AdjustValue).
        Message<Value> Changed;

        Value() = default;
        Value(std::string name, Float value) : m_Name(std::move(name)), m_Float(value) {}
        // A copy holds the same name and value and none of the listeners.
        Value(const Value& other) : m_Name(other.m_Name), m_Float(other.m_Float) {}
        Value& operator=(const Value&) = delete;

        const std::string& Name() const noexcept { return m_Name; }
        const Float& Val() const noexcept { return m_Float; }

        // A new value with the same name and value and listeners of its own.
        std::shared_ptr<Value> GetClone() const { return std::make_shared<Value>(*this); }
        // Stores it and sends Changed, also when nothing changed.
        void SetValue(const Float& value);
        // Current + amount, clamped to [min, max] with min applied last (min wins when min > max); the
        // default stays. Changed is always sent.
        void AdjustValue(float amount, float min, float max);

        std::string ToString() const { return m_Float.ToString(); }

    private:
        std::string m_Name;
        Float m_Float;
    };
};

using ItemPropertyList = ReorderableArray<std::shared_ptr<ItemProperty::Value>>;

}  // namespace Vardex
