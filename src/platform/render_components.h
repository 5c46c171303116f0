// Data-only components that the renderer and the picker read: meshes, materials, camera, colliders.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/draw_list.h"
#include "platform/material.h"
#include "platform/mesh.h"

namespace bs {

class Scene;

// Holds the (shared) mesh an object shows.
class MeshHolder : public Component {
public:
    MeshPtr mesh;
    const char* kindName() const override { return "MeshHolder"; }
};

// Draws the object's mesh holder with a material.
class MeshRenderer : public Component {
public:
    MaterialPtr material;
    const char* kindName() const override { return "MeshRenderer"; }
};

class Camera : public Component {
public:
    float fieldOfView = 40;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 200;
    Color background{0.55f, 0.78f, 0.95f, 1};
    // Optional point the camera looks at; when unset the object's rotation decides.
    bool hasLookTarget = false;
    Vec3 lookTarget;

    Mat4 view() const;
    Mat4 projection(float aspect) const { return Mat4::perspective(fieldOfView, aspect, nearClip, farClip); }
    // World-space ray through a screen point (pixels, origin top left).
    void screenRay(float x, float y, int width, int height, Vec3& origin, Vec3& direction) const;
    // Screen point (pixels) of a world point; false when it lies behind the camera.
    bool worldToScreen(const Vec3& world, int width, int height, float& x, float& y) const;
    const char* kindName() const override { return "Camera"; }
};

// The camera the scene is seen through: the first active and enabled one, or null.
Camera* activeCamera(Scene& scene);

// An axis-aligned box in the object's own space; taps hit it through camera rays.
class BoxCollider : public Component {
public:
    Vec3 center;
    Vec3 size{1, 1, 1};
    // Distance along the ray to the box, or a negative value when the ray misses.
    float raycast(const Vec3& origin, const Vec3& direction) const;
    const char* kindName() const override { return "BoxCollider"; }
};

// Anything that contributes particles to the frame (the level-end celebration).
class ParticleSource : public Component {
public:
    virtual void collectParticles(std::vector<ParticleDraw>& out) const = 0;
};

}  // namespace bs
