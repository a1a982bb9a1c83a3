#pragma once
// One entry per component class: how to make one, its fields (name -> member)
// and its public operations and routines (name -> member function). The scene
// loader, the scenario runner, UI buttons and timed invocations all go through
// these entries, so a class lists each of them exactly once:
//
//   static void describe(ClassBuilder<Spinner>& c) {
//       c.field("degreesPerSecond", &Spinner::degreesPerSecond);
//       c.operation("Reverse", &Spinner::Reverse);
//       c.routine("Wobble", &Spinner::Wobble);
//       c.instanceSlot("current", &Spinner::current);  // a static Ref<Spinner>
//   }
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "shared/audio/audio_clip.hpp"
#include "shared/core/component.hpp"
#include "shared/input/key_code.hpp"
#include "shared/math.hpp"
#include "shared/core/ref.hpp"
#include "shared/core/routine.hpp"

namespace outrigger {

class SceneObject;
class Transform;

enum class FieldKind {
    Bool, Int, Float, String, Vec3, Quat, Color, Key, Clip, ObjectRef, TransformRef, ComponentRef, Array
};

// How to read and write one kind of value through an untyped address.
struct FieldType {
    FieldKind kind;
    // Component references: the class a slot accepts, and typed access to it.
    std::type_index componentType = std::type_index(typeid(void));
    bool (*assignComponent)(void* slot, Component* target) = nullptr;  // false if of the wrong class
    Component* (*readComponent)(const void* slot) = nullptr;
    // Arrays: the element's type and access to the vector.
    const FieldType* element = nullptr;
    std::size_t (*arraySize)(const void* array) = nullptr;
    void (*arrayResize)(void* array, std::size_t size) = nullptr;
    void* (*arrayAt)(void* array, std::size_t index) = nullptr;
};

template <class T>
struct FieldTraits;  // only the kinds below can be fields

template <>
struct FieldTraits<bool> { static constexpr FieldKind kind = FieldKind::Bool; };
template <>
struct FieldTraits<std::int32_t> { static constexpr FieldKind kind = FieldKind::Int; };
template <>
struct FieldTraits<float> { static constexpr FieldKind kind = FieldKind::Float; };
template <>
struct FieldTraits<std::string> { static constexpr FieldKind kind = FieldKind::String; };
template <>
struct FieldTraits<Vec3> { static constexpr FieldKind kind = FieldKind::Vec3; };
template <>
struct FieldTraits<Quat> { static constexpr FieldKind kind = FieldKind::Quat; };
template <>
struct FieldTraits<Color32> { static constexpr FieldKind kind = FieldKind::Color; };
template <>
struct FieldTraits<KeyCode> { static constexpr FieldKind kind = FieldKind::Key; };
template <>
struct FieldTraits<AudioClip> { static constexpr FieldKind kind = FieldKind::Clip; };
template <>
struct FieldTraits<Ref<SceneObject>> { static constexpr FieldKind kind = FieldKind::ObjectRef; };
template <>
struct FieldTraits<Ref<Transform>> { static constexpr FieldKind kind = FieldKind::TransformRef; };
template <class C>
    requires std::derived_from<C, Component>
struct FieldTraits<Ref<C>> { static constexpr FieldKind kind = FieldKind::ComponentRef; };
template <class E>
struct FieldTraits<std::vector<E>> { static constexpr FieldKind kind = FieldKind::Array; };

template <class T>
const FieldType& fieldTypeOf();

namespace detail {
template <class T>
FieldType makeFieldType() {
    FieldType type{FieldTraits<T>::kind};
    if constexpr (FieldTraits<T>::kind == FieldKind::ComponentRef) {
        using Target = std::remove_cvref_t<decltype(*std::declval<T>().get())>;
        type.componentType = std::type_index(typeid(Target));
        type.assignComponent = [](void* slot, Component* target) {
            auto* typed = dynamic_cast<Target*>(target);
            if (target && !typed) return false;
            *static_cast<T*>(slot) = Ref<Target>(typed);
            return true;
        };
        type.readComponent = [](const void* slot) -> Component* { return static_cast<const T*>(slot)->get(); };
    }
    if constexpr (FieldTraits<T>::kind == FieldKind::Array) {
        using Element = typename T::value_type;
        type.element = &fieldTypeOf<Element>();
        type.arraySize = [](const void* array) { return static_cast<const T*>(array)->size(); };
        type.arrayResize = [](void* array, std::size_t size) { static_cast<T*>(array)->resize(size); };
        type.arrayAt = [](void* array, std::size_t index) -> void* {
            return &(*static_cast<T*>(array))[index];
        };
    }
    return type;
}
}  // namespace detail

template <class T>
const FieldType& fieldTypeOf() {
    static const FieldType type = detail::makeFieldType<T>();
    return type;
}

// The physically sensible values of a number field: each part of a vector,
// each element of an array. A scene or script giving one outside it is refused.
struct FieldRange {
    double low, high;
};

struct FieldInfo {
    std::string name;
    const FieldType* type;
    std::function<void*(Component&)> address;
    std::optional<FieldRange> range;
};

// A value a component shows without it being a field (a body's velocity, a
// wheel's rpm): read-only, printed by the runner like a field.
struct ReadoutInfo {
    std::string name;
    const FieldType* type;
    // Reads the value into a fresh object of its type and hands its address to use.
    std::function<void(const Component&, const std::function<void(const void*)>& use)> read;
};

// A class-wide reference a class keeps to one of its instances (a static
// Ref<T>): read-only, printed by the runner ("$instance.CLASS.SLOT").
struct InstanceSlotInfo {
    std::string name;
    const FieldType* type;  // a component reference
    const void* slot;
};

// An operation takes nothing or one whole number. The argument is what the
// caller gives (a button's `argument`); 0 when it gives none (a timed
// invocation, a script's call). Operations without a parameter ignore it.
struct OperationInfo {
    std::string name;
    std::function<void(Component&, std::int32_t argument)> call;
    bool takesInt = false;
};

struct RoutineInfo {
    std::string name;
    std::function<Routine(Component&)> make;
};

class ClassInfo {
public:
    ClassInfo(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> create)
        : name_(std::move(name)), type_(type), create_(std::move(create)) {}

    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    std::unique_ptr<Component> create() const { return create_(); }

    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<OperationInfo>& operations() const { return operations_; }
    const std::vector<RoutineInfo>& routines() const { return routines_; }
    const std::vector<ReadoutInfo>& readouts() const { return readouts_; }
    const std::vector<InstanceSlotInfo>& instanceSlots() const { return instanceSlots_; }
    const FieldInfo* field(std::string_view name) const;
    const ReadoutInfo* readout(std::string_view name) const;
    const OperationInfo* operation(std::string_view name) const;
    const RoutineInfo* routine(std::string_view name) const;
    const InstanceSlotInfo* instanceSlot(std::string_view name) const;

    void addField(FieldInfo field) { fields_.push_back(std::move(field)); }
    // The field added last, to give it a range (ClassBuilder::within).
    FieldInfo& lastField() {
        if (fields_.empty()) throw std::logic_error("a range for no field of " + name_);
        return fields_.back();
    }
    void addOperation(OperationInfo operation) { operations_.push_back(std::move(operation)); }
    void addRoutine(RoutineInfo routine) { routines_.push_back(std::move(routine)); }
    void addReadout(ReadoutInfo readout) { readouts_.push_back(std::move(readout)); }
    void addInstanceSlot(InstanceSlotInfo slot) { instanceSlots_.push_back(std::move(slot)); }

private:
    std::string name_;
    std::type_index type_;
    std::function<std::unique_ptr<Component>()> create_;
    std::vector<FieldInfo> fields_;
    std::vector<OperationInfo> operations_;
    std::vector<RoutineInfo> routines_;
    std::vector<ReadoutInfo> readouts_;
    std::vector<InstanceSlotInfo> instanceSlots_;
};

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    // Owner may be T or a base of T, so a class can list the fields it inherits.
    template <class M, class Owner>
        requires std::derived_from<T, Owner>
    ClassBuilder& field(std::string name, M Owner::*member) {
        info_.addField({std::move(name), &fieldTypeOf<M>(), [member](Component& component) -> void* {
                            return &(static_cast<T&>(component).*member);
                        },
                        std::nullopt});
        return *this;
    }
    // The range of values that make physical sense for the field just listed.
    ClassBuilder& within(double low, double high) {
        info_.lastField().range = FieldRange{low, high};
        return *this;
    }
    // A member of a member, listed flat ("forwardExtremumSlip" for forwardFriction.extremumSlip).
    template <class M, class Inner, class Owner>
        requires std::derived_from<T, Owner>
    ClassBuilder& field(std::string name, Inner Owner::*outer, M Inner::*inner) {
        info_.addField({std::move(name), &fieldTypeOf<M>(), [outer, inner](Component& component) -> void* {
                            return &((static_cast<T&>(component).*outer).*inner);
                        },
                        std::nullopt});
        return *this;
    }
    template <class Owner>
        requires std::derived_from<T, Owner>
    ClassBuilder& operation(std::string name, void (Owner::*member)()) {
        info_.addOperation({std::move(name),
                            [member](Component& component, std::int32_t) { (static_cast<T&>(component).*member)(); },
                            false});
        return *this;
    }
    template <class Owner>
        requires std::derived_from<T, Owner>
    ClassBuilder& operation(std::string name, void (Owner::*member)(std::int32_t)) {
        info_.addOperation({std::move(name),
                            [member](Component& component, std::int32_t argument) {
                                (static_cast<T&>(component).*member)(argument);
                            },
                            true});
        return *this;
    }
    template <class V, class Owner>
        requires std::derived_from<T, Owner>
    ClassBuilder& readout(std::string name, V (Owner::*getter)() const) {
        info_.addReadout({std::move(name), &fieldTypeOf<V>(),
                          [getter](const Component& component, const std::function<void(const void*)>& use) {
                              const V value = (static_cast<const T&>(component).*getter)();
                              use(&value);
                          }});
        return *this;
    }
    template <class C>
        requires std::derived_from<C, Component>
    ClassBuilder& instanceSlot(std::string name, const Ref<C>* slot) {
        info_.addInstanceSlot({std::move(name), &fieldTypeOf<Ref<C>>(), slot});
        return *this;
    }
    template <class Owner>
        requires std::derived_from<T, Owner>
    ClassBuilder& routine(std::string name, Routine (Owner::*member)()) {
        info_.addRoutine({std::move(name), [member](Component& component) {
                              return (static_cast<T&>(component).*member)();
                          }});
        return *this;
    }

private:
    ClassInfo& info_;
};

class ClassRegistry {
public:
    template <class T>
        requires std::derived_from<T, Component>
    ClassInfo& add(std::string name) {
        auto info = std::make_unique<ClassInfo>(std::move(name), std::type_index(typeid(T)),
                                                [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
        ClassBuilder<T> builder(*info);
        if constexpr (requires { T::describe(builder); }) T::describe(builder);
        return insert(std::move(info));
    }

    const ClassInfo* find(std::string_view name) const;
    const ClassInfo* find(std::type_index type) const;
    const std::vector<std::unique_ptr<ClassInfo>>& classes() const { return classes_; }

private:
    ClassInfo& insert(std::unique_ptr<ClassInfo> info);
    std::vector<std::unique_ptr<ClassInfo>> classes_;
};

}  // namespace outrigger
