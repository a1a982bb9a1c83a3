#pragma once
// Weak references between scene objects and components. A reference set in a
// scene, or a class-wide instance slot, reads as empty once its target is
// destroyed instead of dangling.
#include <memory>
#include <stdexcept>
#include <string>

namespace outrigger {

// Raised when game code follows a reference that is empty; the engine catches
// it around every hook and reports it in the log, so one bad reference in a
// scene never takes the game down.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Base of everything a Ref can point at: it owns the token that Refs watch.
class Tracked {
public:
    Tracked() : token_(std::make_shared<char>(0)) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() = default;

    std::weak_ptr<void> lifeToken() const { return token_; }

private:
    std::shared_ptr<char> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target) token_ = target->lifeToken();
    }
    Ref(T& target) : Ref(&target) {}

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return token_.expired() ? nullptr : target_; }
    explicit operator bool() const { return get() != nullptr; }

    T& operator*() const { return deref(); }
    T* operator->() const { return &deref(); }

    void reset() {
        target_ = nullptr;
        token_.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T& deref() const {
        T* target = get();
        if (!target) throw MissingReference("a reference that is not set, or whose target is gone, was used");
        return *target;
    }

    T* target_ = nullptr;
    std::weak_ptr<void> token_;
};

}  // namespace outrigger
