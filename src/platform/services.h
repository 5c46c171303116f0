// The services a host hands to its engine: the vibrator, the analytics sink, the level records, the
// ad network, the remote configuration, the address handler and the services settings. Each engine
// has its own, so two engines in one process (two tests, two level-generator threads) share nothing
// by accident.
//
// Services are found by the interface type they were provided under:
//   host.services().provide<Vibrator>(std::make_shared<SdlVibrator>());
//   if (Vibrator* v = engine().services().find<Vibrator>()) v->vibrate(pulse);
#pragma once

#include <map>
#include <memory>
#include <typeindex>

namespace bs {

class Services {
public:
    // Replaces whatever was provided under T before.
    template <class T>
    void provide(std::shared_ptr<T> service) {
        entries_[std::type_index(typeid(T))] = std::move(service);
    }
    // Null when nothing was provided under T.
    template <class T>
    T* find() const {
        const auto it = entries_.find(std::type_index(typeid(T)));
        return it == entries_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // The same, for callbacks that may outlive the engine: empty once the service is gone.
    template <class T>
    std::weak_ptr<T> findWeak() const {
        const auto it = entries_.find(std::type_index(typeid(T)));
        if (it == entries_.end()) return {};
        return std::static_pointer_cast<T>(it->second);
    }
    // The service under T, made with `make` on first use: the game's own defaults.
    template <class T, class Make>
    T& findOrProvide(Make make) {
        if (T* t = find<T>()) return *t;
        std::shared_ptr<T> made = make();
        T& ref = *made;
        provide<T>(std::move(made));
        return ref;
    }
    void clear() { entries_.clear(); }

private:
    std::map<std::type_index, std::shared_ptr<void>> entries_;
};

}  // namespace bs
