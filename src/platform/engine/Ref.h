#pragma once
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace dp {

class Object;

// Shared between an object and every Ref to it; cleared when the object is destroyed.
struct Life {
    Object* target;
};

// Thrown when code reaches through a Ref whose target is gone; the engine logs it as an error line and
// carries on with the next component.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Base of everything a Ref can point at: game objects and components.
class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Life>& LifeBlock() const { return life; }
    bool IsAlive() const { return life->target != nullptr; }

protected:
    Object();
    void MarkDead() { life->target = nullptr; }

private:
    std::shared_ptr<Life> life;
    friend class Engine;
};

// The one way to hold an object or component across frames: false once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr(target) {
        if (target) life = target->LifeBlock();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return life && life->target ? ptr : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &operator*(); }
    T& operator*() const {
        T* p = get();
        if (!p)
            throw MissingReference(life ? "the object behind a reference has been destroyed"
                                        : "a reference is not set");
        return *p;
    }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() {
        life.reset();
        ptr = nullptr;
    }

private:
    std::shared_ptr<Life> life;
    T* ptr = nullptr;
};

} // namespace dp
