#include "shared/core/component.hpp"

#include "engine/core/world.hpp"
#include "shared/core/reflect.hpp"

namespace outrigger {

Transform& Component::transform() const { return owner_->transform(); }
EngineApi& Component::engine() const { return owner_->engine(); }
const std::string& Component::className() const { return classInfo_->name(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    owner_->world().componentStateChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy() && !destroyPending_; }

bool Component::callOperation(std::string_view name) {
    const OperationInfo* operation = classInfo_->operation(name);
    if (!operation) return false;
    operation->call(*this);
    return true;
}

void Component::invoke(std::string_view operation, float delaySeconds) {
    owner_->world().invocations().add(*this, std::string(operation), delaySeconds);
}

void Component::cancelInvoke() { owner_->world().invocations().cancel(*this); }
void Component::cancelInvoke(std::string_view operation) { owner_->world().invocations().cancel(*this, operation); }
bool Component::isInvoking(std::string_view operation) const {
    return owner_->world().invocations().pending(*this, operation);
}

void Component::startRoutine(std::string_view name) {
    const RoutineInfo* routine = classInfo_->routine(name);
    if (!routine) {
        log().warning(owner_->path() + ": " + className() + " has no routine \"" + std::string(name) + "\"");
        return;
    }
    // An inactive object runs no routines.
    if (!owner_->activeInHierarchy() || destroyPending_) return;
    owner_->world().routines().start(*this, std::string(name), routine->make(*this));
}

void Component::stopRoutine(std::string_view name) { owner_->world().routines().stop(*this, name); }
void Component::stopAllRoutines() { owner_->world().routines().stopAll(*this); }

void Component::destroy() { owner_->world().componentDestroyRequested(*this); }

}  // namespace outrigger
