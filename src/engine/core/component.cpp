/*
 * Passes a component's requests on to where the state lives: the owning object, the class's
 * reflected info, or the world with its invocations and routines. Only the enabled flag is changed
 * here. Members use owner_ and classInfo_ unchecked, so both must be set before these are called.
 */
#include "shared/core/component.hpp"

#include "engine/core/world.hpp"
#include "shared/core/reflect.hpp"

namespace outrigger {

Transform& Component::transform() const { return owner_->transform(); }
EngineApi& Component::engine() const { return owner_->engine(); }
const std::string& Component::className() const { return classInfo_->name(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the world is told, so that the component already shows its new state during that
    // call.
    enabled_ = enabled;
    worldOf(*owner_).componentStateChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy() && !destroyPending_; }

// Runs the operation at once; an unknown name only gives false, where startRoutine logs a warning.
bool Component::callOperation(std::string_view name, std::int32_t argument) {
    const OperationInfo* operation = classInfo_->operation(name);
    if (!operation) return false;
    operation->call(*this, argument);
    return true;
}

// The name is copied and handed on without being looked up in the class here.
void Component::invoke(std::string_view operation, float delaySeconds) {
    worldOf(*owner_).invocations().add(*this, std::string(operation), delaySeconds);
}

void Component::cancelInvoke() { worldOf(*owner_).invocations().cancel(*this); }
void Component::cancelInvoke(std::string_view operation) { worldOf(*owner_).invocations().cancel(*this, operation); }
bool Component::isInvoking(std::string_view operation) const {
    return worldOf(*owner_).invocations().pending(*this, operation);
}

void Component::startRoutine(std::string_view name) {
    const RoutineInfo* routine = classInfo_->routine(name);
    if (!routine) {
        log().warning(owner_->path() + ": " + className() + " has no routine \"" + std::string(name) + "\"");
        return;
    }
    // An inactive object runs no routines.
    if (!owner_->activeInHierarchy() || destroyPending_) return;
    // The routine is made for this component and handed over with its name, which stopRoutine
    // passes again to stop it.
    worldOf(*owner_).routines().start(*this, std::string(name), routine->make(*this));
}

void Component::stopRoutine(std::string_view name) { worldOf(*owner_).routines().stop(*this, name); }
void Component::stopAllRoutines() { worldOf(*owner_).routines().stopAll(*this); }

void Component::destroy() { worldOf(*owner_).componentDestroyRequested(*this); }

}  // namespace outrigger
