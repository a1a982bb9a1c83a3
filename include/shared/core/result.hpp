#pragma once
// The outcome of a call that can fail: success (with a value, for Result<T>)
// or the one message that reaches the user, naming the file and the place.
// Both are [[nodiscard]]: a failure is never dropped by accident.
#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace outrigger {

// What went wrong, as the user reads it.
struct Failure {
    std::string message;
};

inline Failure fail(std::string message) { return Failure{std::move(message)}; }

class [[nodiscard]] Status {
public:
    Status() = default;  // success
    Status(Failure failure) : message_(std::move(failure.message)) {}

    static Status success() { return {}; }

    bool ok() const { return !message_; }
    explicit operator bool() const { return ok(); }
    // The failure's message; empty on success.
    const std::string& error() const {
        static const std::string none;
        return message_ ? *message_ : none;
    }
    // The failure alone, to pass on from a function of another result type.
    Failure failure() const { return Failure{error()}; }

private:
    std::optional<std::string> message_;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure.message)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return std::get<0>(state_);
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(state_);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(state_));
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    // The failure's message; empty on success.
    const std::string& error() const {
        static const std::string none;
        return ok() ? none : std::get<1>(state_);
    }
    // The failure alone, to pass on from a function of another result type.
    Failure failure() const { return Failure{error()}; }
    Status status() const { return ok() ? Status() : Status(failure()); }

private:
    std::variant<T, std::string> state_;
};

}  // namespace outrigger
