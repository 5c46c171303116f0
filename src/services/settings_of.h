// The services settings this engine's host read (unit ids, test devices, the package id...), or
// the built-in defaults when it read none.
#pragma once

#include <memory>

#include "platform/engine.h"
#include "platform/services_settings.h"

namespace bs {

inline const ServicesSettings& servicesSettingsOf(Engine& engine) {
    return engine.services().findOrProvide<ServicesSettings>([] { return std::make_shared<ServicesSettings>(); });
}

}  // namespace bs
