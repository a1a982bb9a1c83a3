#pragma once
// How two opposite keys of one motion are read in a frame. Every reader of
// the bindings goes through these, so the crane's motions all resolve a
// conflict between keys the same way.
#include "shared/input/input.hpp"
#include "shared/input/key_code.hpp"

namespace outrigger {

// A: the group's _A key, or the first key of a single pair. B: the other one.
enum class PairDirection { None, A, B };

// A group of three (_A, _B, _AB): it runs only while the enabling key is held
// together with _A or _B. The enabling key alone, or _A or _B without it, does
// nothing; with both directions held, _A wins.
inline PairDirection enabledGroupDirection(const Input& input, KeyCode keyA, KeyCode keyB, KeyCode enablingKey) {
    if (!input.held(enablingKey)) return PairDirection::None;
    if (input.held(keyA)) return PairDirection::A;
    if (input.held(keyB)) return PairDirection::B;
    return PairDirection::None;
}

// Two keys for opposite directions with no enabling key (slew left / right,
// luff up / down): the first one wins when both are held.
inline PairDirection firstHeldDirection(const Input& input, KeyCode firstKey, KeyCode secondKey) {
    if (input.held(firstKey)) return PairDirection::A;
    if (input.held(secondKey)) return PairDirection::B;
    return PairDirection::None;
}

}  // namespace outrigger
