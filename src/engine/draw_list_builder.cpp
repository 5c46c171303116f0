// Flattens the scene into the frame's draw list: camera, opaque and glass meshes, particles, UI.
#include <algorithm>

#include "engine/engine_host.h"
#include "engine/scene_access.h"
#include "platform/gui.h"
#include "platform/render_components.h"
#include "platform/widgets.h"

namespace bs {

namespace {

// Leaves alpha alone, so a pressed face stays as opaque as before; a channel of 0.5 becomes 0.3.
Color dimmed(Color c) { return {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, c.a}; }

// Walks depth first and adds an object before its children, so a button's face precedes its
// caption in the list. Checking activeSelf is enough, since a hidden parent ends the walk there.
// An object without a rectangle adds nothing itself, yet its children are still visited.
void emitUi(SceneObject* o, int w, int h, float now, float scale, std::vector<UiItem>& out) {
    if (!o->alive() || !o->activeSelf()) return;
    Rect r;
    if (uiScreenRect(*o, w, h, r)) {
        const Button* button = o->getComponent<Button>();
        if (const Image* img = o->getComponent<Image>(); img && img->enabled()) {
            UiItem item;
            item.kind = UiItem::Kind::Quad;
            item.quad.rect = r;
            item.quad.color = img->color;
            // Only the face dims; a caption on the button or under it keeps its own colour.
            if (button && (!button->interactable || button->pressedUntil > now)) item.quad.color = dimmed(img->color);
            item.quad.sprite = img->sprite;
            item.quad.fill = std::clamp(img->fillAmount, 0.0f, 1.0f);
            // Authored in reference pixels, listed in screen pixels: a radius of 45 at scale 0.5
            // becomes 22.5.
            item.quad.cornerRadius = img->cornerRadius * scale;
            if (img->material) item.quad.shine = img->material->value("_ShineLocation", -1);
            out.push_back(item);
        }
        if (const Slider* s = o->getComponent<Slider>(); s && s->enabled()) {
            UiItem track;
            track.quad.rect = r;
            track.quad.color = s->trackColor;
            track.quad.cornerRadius = r.h / 2;
            out.push_back(track);
            // Copied from the track so that rectangle and rounding match; only the colour and the
            // filled share differ.
            UiItem fill = track;
            fill.quad.color = s->fillColor;
            fill.quad.fill = std::clamp(s->normalized(), 0.0f, 1.0f);
            out.push_back(fill);
        }
        if (const TextLabel* t = o->getComponent<TextLabel>(); t && t->enabled() && !t->text.empty()) {
            UiItem item;
            item.kind = UiItem::Kind::Text;
            item.text.rect = r;
            item.text.text = t->text;
            item.text.pixelSize = t->fontSize * scale;
            item.text.color = t->color;
            item.text.align = t->align;
            out.push_back(item);
        }
    }
    for (SceneObject* c : o->children()) emitUi(c, w, h, now, scale, out);
}

}  // namespace

void EngineHost::buildDrawList(DrawList& out) {
    out.clear();
    out.width = width_;
    out.height = height_;
    out.time = time();
    // Divided as floats, with 1 standing in for a window that has no height.
    const float aspect = height_ > 0 ? float(width_) / float(height_) : 1;

    // Has to come before the meshes: the glass depths below are measured from this eye.
    if (const Camera* cam = activeCamera(*scene_)) {
        out.camera.view = cam->view();
        out.camera.projection = cam->projection(aspect);
        out.camera.eye = cam->object().position();
        out.camera.clear = cam->background;
    }

    struct Sorted {
        float depth;
        MeshDraw draw;
    };
    std::vector<Sorted> glass;
    for (const auto& owned : SceneAccess::objects(*scene_)) {
        SceneObject* o = owned.get();
        // Hidden screens are most of the scene: their objects are passed over before any cast.
        if (!o->alive() || !o->activeInHierarchy()) continue;
        const MeshRenderer* r = nullptr;
        const MeshHolder* m = nullptr;
        // One pass over the components picks the first of each kind; an object needs both to be
        // drawn.
        for (const auto& c : o->components()) {
            if (!r) r = dynamic_cast<const MeshRenderer*>(c.get());
            if (!m) m = dynamic_cast<const MeshHolder*>(c.get());
        }
        if (!r || !m || !r->enabled() || !r->material || !m->mesh) continue;
        // Plain pointers: the list owns neither mesh nor material, so both must outlive its use.
        MeshDraw d{m->mesh.get(), r->material.get(), o->worldMatrix()};
        const Shading s = r->material->shading;
        if (s == Shading::Glass || s == Shading::Particle) {
            const Vec3 p = o->position();
            glass.push_back({length(p - out.camera.eye), d});
        } else {
            out.opaque.push_back(d);
        }
    }
    // Blended surfaces need the farther one drawn first: depths 3, 8, 5 become 8, 5, 3. Equal
    // depths keep their scene order, so such objects do not trade places from frame to frame.
    std::stable_sort(glass.begin(), glass.end(), [](const Sorted& a, const Sorted& b) { return a.depth > b.depth; });
    for (const Sorted& g : glass) out.transparent.push_back(g.draw);

    for (ParticleSource* p : scene_->findComponents<ParticleSource>())
        if (p->isActiveAndEnabled()) p->collectParticles(out.particles);

    const float scale = uiScale(width_, height_);
    for (SceneObject* root : scene_->roots()) emitUi(root, width_, height_, time(), scale, out.ui);

    // What the onGui calls draw is collected apart and appended, so it follows the scene's whole
    // UI in the list.
    Gui gui(Gui::Mode::Draw, scale);
    overlays_.forEach(*scene_, [&gui](Component& c) { c.onGui(gui); });
    out.ui.insert(out.ui.end(), gui.items().begin(), gui.items().end());
    out.overlayTexture = gui.overlay();
    out.overlayColor = gui.overlayColor();
    out.overlayImage = gui.overlayImage();
}

}  // namespace bs
