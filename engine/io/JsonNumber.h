#pragma once
// Floating-point numbers in JSON documents. A float is stored as the double nearest to its shortest
// decimal form, so the text shows 0.1 rather than 0.10000000149011612 (integral values keep ".0": 2.0);
// reading turns the double back into that shortest decimal and rounds it to float once, which gives back
// the identical 32-bit value. Rounding the double straight to float would round twice and miss for a few
// values (7.038531e-26 is one).

#include "engine/io/JsonText.h"

namespace engine {

class JsonNumber {
public:
    // NaN and infinities have no JSON form: they are written as null.
    static ordered_json FromFloat(float value);

    // False when `json` is not a number or is finite but too large for a float; numbers too small
    // for a float become zero of the same sign.
    static bool ToFloat(const ordered_json& json, float& out);

    // False when `json` is not a finite number.
    static bool ToDouble(const ordered_json& json, double& out);
};

}  // namespace engine
