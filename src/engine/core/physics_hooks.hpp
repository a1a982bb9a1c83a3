#pragma once
// What the world and a physics engine know of each other. The world steps
// whatever it was given once per fixed step and delivers the trigger events
// raised meanwhile; the physics engine reports them here and knows nothing
// else of the world. The host wires the two together.
namespace outrigger {

class SceneObject;

// One fixed step of the simulation, called by the frame loop after the fixed updates.
class FixedStepHook {
public:
    virtual void fixedStep(float seconds) = 0;

protected:
    ~FixedStepHook() = default;
};

// Trigger overlaps raised during a step; the world dispatches them after it.
class TriggerSink {
public:
    virtual void queueTrigger(SceneObject& receiver, SceneObject& other, bool entered) = 0;

protected:
    ~TriggerSink() = default;
};

}  // namespace outrigger
