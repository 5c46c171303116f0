// Weak references between scene objects and components: they read as null once the target is destroyed.
#pragma once

#include <memory>

namespace bs {

// Every scene object holds one life token; destroying the object drops it at once.
using LifeToken = std::shared_ptr<const char>;
using WeakLife = std::weak_ptr<const char>;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target);  // defined in scene_object.h, where life tokens are known

    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Ref(); }

private:
    WeakLife life_;
    T* ptr_ = nullptr;
};

}  // namespace bs
