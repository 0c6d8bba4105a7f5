/*
 * Turns world positions into places on a map view and keeps the pieces shown there up to date. The
 * camera gives centre, heading and scale; the view spreads its -1..1 result over its own screen
 * rect, lists the enabled items that fall inside and puts a north mark on the rim. Items enter and
 * leave a shared list as they are enabled and disabled. The route works apart from these: while
 * shown, it recalculates a navigation path on a timer and copies the corners into a line renderer.
 */
#include "platform/packages/Minimap.h"
#include <algorithm>
#include <cmath>
#include "platform/engine/GameObject.h"
#include "platform/graphics/Renderers.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Widgets.h"

namespace dp {

// ---------------------------------------------------------------- camera

glm::vec3 MinimapCamera::Centre() const {
    return (target ? target->transform : transform()).position();
}

// Measured from +z towards +x: a target facing +x gives a quarter turn. Without rotateWithTarget
// it is 0, so +z stays up the view.
float MinimapCamera::Heading() const {
    if (!rotateWithTarget) return 0;
    const glm::vec3 f = (target ? target->transform : transform()).forward();
    return std::atan2(f.x, f.z);
}

// Height is ignored. With the target facing +x and size 40, a point 20 metres ahead has d = (20,
// 0, 0), cosine 0 and sine 1, which gives right 0 and up 20, so (0, 0.5) in the view.
glm::vec2 MinimapCamera::WorldToView(const glm::vec3& world) const {
    const glm::vec3 d = world - Centre();
    const float h = Heading(), c = std::cos(h), s = std::sin(h);
    // Turn the map so the heading points up the view.
    const float right = d.x * c - d.z * s;
    const float up = d.x * s + d.z * c;
    // The floor keeps a size of zero or less from dividing by zero or mirroring the map.
    return glm::vec2(right, up) / std::max(size, 0.01f);
}

void MinimapCamera::Describe(TypeInfo<MinimapCamera>& t) {
    t.Field("target", &MinimapCamera::target);
    t.Field("size", &MinimapCamera::size);
    t.Field("height", &MinimapCamera::height);
    t.Field("rotateWithTarget", &MinimapCamera::rotateWithTarget);
}

// ---------------------------------------------------------------- markers

namespace {
std::vector<MapItem*>& Items() {
    static std::vector<MapItem*> items;
    return items;
}
} // namespace

// This is the live list, not a copy: enabling or disabling an item while looping over it upsets
// the loop.
const std::vector<MapItem*>& MapItem::AllEnabled() {
    return Items();
}
void MapItem::OnEnable() {
    Items().push_back(this);
}
void MapItem::OnDisable() {
    std::erase(Items(), this);
}

void MapItem::Describe(TypeInfo<MapItem>& t) {
    t.Field("icon", &MapItem::icon);
    t.Field("color", &MapItem::color);
    t.Field("size", &MapItem::size);
    t.Field("rotateWithObject", &MapItem::rotateWithObject);
}

// ---------------------------------------------------------------- view

void MinimapView::SetMinimapCameraObject(GameObject* go) {
    SetMinimapCamera(go ? go->GetComponent<MinimapCamera>() : nullptr);
}

bool MinimapView::IsShowing() const {
    return minimapCamera && minimapCamera->isActiveAndEnabled();
}

// `screen` is also filled in for a point outside the view, where the result is false; it is left
// untouched when nothing is showing or the object has no layout.
bool MinimapView::WorldToScreen(const glm::vec3& world, glm::vec2& screen) const {
    if (!IsShowing()) return false;
    const auto* layout = GetComponent<RectLayout>();
    if (!layout) return false;
    const Rect r = layout->ScreenRect();
    const glm::vec2 v = minimapCamera->WorldToView(world);
    // Half the size, because the view runs from -1 to 1: on a rect 200 pixels wide, 0.5 lands 50
    // pixels right of the centre.
    screen = r.center() + v * r.size * 0.5f;
    return std::abs(v.x) <= 1.0f && std::abs(v.y) <= 1.0f;
}

std::vector<MinimapView::Marker> MinimapView::Markers() const {
    std::vector<Marker> out;
    if (!IsShowing()) return out;
    for (MapItem* item : MapItem::AllEnabled()) {
        glm::vec2 screen;
        if (!WorldToScreen(item->transform().position(), screen)) continue;
        const glm::vec3 f = item->transform().forward();
        // The map's own turn is taken off, so an item facing the same way as the map points
        // straight up. The difference is not wrapped: headings of 170 and -170 degrees give 340.
        const float angle =
            item->rotateWithObject ? glm::degrees(std::atan2(f.x, f.z) - minimapCamera->Heading()) : 0.0f;
        out.push_back({item, screen, angle});
    }
    return out;
}

namespace {
GameObject* UiChild(GameObject& parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                    glm::vec2 size) {
    GameObject* go = GameObject::Create(name, parent.scene());
    go->transform.SetParent(&parent.transform, false);
    auto* layout = go->AddComponent<RectLayout>();
    layout->anchorMin = anchorMin;
    layout->anchorMax = anchorMax;
    layout->sizeDelta = size;
    return go;
}
} // namespace

// The frame and the marker are the view's own pieces, made here so that every minimap has them alike.
void MinimapView::OnStart() {
    auto* layout = GetComponent<RectLayout>();
    if (!layout) return;
    if (!framePicture.empty() && !frame) {
        // The map fills the rect; the frame's border lies over its edge and reaches as far outside it.
        const float e = std::clamp(frameBorder, 0.0f, 0.45f);
        // The picture's opening is 1 - 2e of its side and must equal the map's side. For a map of
        // 212 and a border of 22/256, the whole picture is 256 and reaches 22 beyond each edge.
        // The clamp above keeps the divisor at 0.1 or more.
        const glm::vec2 pad = layout->sizeDelta * (e / (1.0f - 2.0f * e));
        GameObject* go = UiChild(*gameObject(), "Frame", {0, 0}, {1, 1}, 2.0f * pad);
        auto* image = go->AddComponent<Image>();
        image->sprite = framePicture;
        image->raycastTarget = false;
        frame = Ref<GameObject>(go);
    }
    if (northMarker && !north) {
        GameObject* go = UiChild(*gameObject(), "North", {0.5f, 0.5f}, {0.5f, 0.5f}, {46, 46});
        auto* disc = go->AddComponent<Image>();
        disc->sprite = "ui/circle";
        disc->color = {0.09f, 0.1f, 0.14f, 1.0f};
        disc->raycastTarget = false;
        GameObject* text = UiChild(*go, "Text", {0, 0}, {1, 1}, {0, 0});
        auto* label = text->AddComponent<Label>();
        label->text = "N";
        label->fontSize = 30;
        label->bold = true;
        label->color = {1.0f, 0.32f, 0.28f, 1.0f};
        north = Ref<GameObject>(go);
    }
    // Places the new pieces and sets their visibility now instead of waiting for the next late
    // update.
    OnLateUpdate();
}

// Follows the edge of the rect, not a circle: the direction is stretched until the nearer side
// stops it. With a half size of 94 after the inset, a heading of 90 degrees puts north at (-94, 0)
// and one of 45 degrees in the corner (-94, 94). An axis the direction hardly moves along gets a
// huge reach, so it never decides.
glm::vec2 MinimapView::NorthOnRim(float inset) const {
    const auto* layout = GetComponent<RectLayout>();
    if (!layout || !minimapCamera) return {0, 0};
    // North in the view is the heading turned back: straight up when the map does not turn.
    const float h = minimapCamera->Heading();
    const glm::vec2 dir(-std::sin(h), std::cos(h));
    // Held at zero, so an inset larger than the view puts the mark in the centre, not on the
    // opposite side.
    const glm::vec2 half = glm::max(layout->sizeDelta * 0.5f - inset, glm::vec2(0.0f));
    // Out along that direction to the square's edge.
    const float reach = std::min(std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e9f,
                                 std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e9f);
    return dir * reach;
}

void MinimapView::OnLateUpdate() {
    if (!north) return;
    const bool showing = IsShowing();
    // Switches only on a change, not on every frame.
    if (north->activeSelf() != showing) north->SetActive(showing);
    if (frame && frame->activeSelf() != showing) frame->SetActive(showing);
    if (!showing) return;
    if (auto* layout = north->GetComponent<RectLayout>()) layout->anchoredPosition = NorthOnRim(12.0f);
}

void MinimapView::Describe(TypeInfo<MinimapView>& t) {
    t.Field("minimapCamera", &MinimapView::minimapCamera);
    t.Field("framePicture", &MinimapView::framePicture);
    t.Field("frameBorder", &MinimapView::frameBorder);
    t.Field("northMarker", &MinimapView::northMarker);
    t.Method("SetMinimapCamera", &MinimapView::SetMinimapCameraObject);
}

// ---------------------------------------------------------------- route

void MinimapRoute::OnCreate() {
    if (!routeLine) routeLine = Ref<LineRenderer>(GetComponent<LineRenderer>());
    if (routeLine && !isRouteShown) routeLine->SetEnabled(false);
}

void MinimapRoute::OnEnable() {
    // The flag is a described field and also survives disabling, so a route may already be shown
    // here without StartRoute having been called again.
    if (isRouteShown) Schedule();
}

// Drops the old timer first, so repeated calls never leave two running.
void MinimapRoute::Schedule() {
    StopRoutine(timer);
    timer = {};
    if (!gameObject()->activeInHierarchy() || !isActiveAndEnabled()) return; // starts again when enabled
    // An interval of zero or below becomes 0.02 seconds.
    const float every = std::max(updateInterval, 0.02f);
    timer = Every(every, every, [this] { Refresh(); });
}

void MinimapRoute::StartRoute() {
    // Must be set before Refresh, which does nothing without it.
    isRouteShown = true;
    Refresh();
    Schedule();
}

void MinimapRoute::StopRoute() {
    isRouteShown = false;
    StopRoutine(timer);
    timer = {};
    path.Clear();
    if (routeLine) {
        routeLine->SetPositionCount(0);
        routeLine->SetEnabled(false);
    }
}

void MinimapRoute::Refresh() {
    if (!isRouteShown) return;
    if (startingPoint && destinationPoint)
        NavMesh::CalculatePath(startingPoint->transform.position(), destinationPoint->transform.position(),
                               areaMask, path);
    else
        path.Clear();
    // The path is worked out even without a line, so Path still has it for callers.
    if (!routeLine) return;
    routeLine->useWorldSpace = true;
    // Sets the number of points before they are filled in; a cleared path gives 0 and so wipes the
    // old line.
    routeLine->SetPositionCount(static_cast<int>(path.corners.size()));
    for (size_t i = 0; i < path.corners.size(); ++i)
        routeLine->SetPosition(static_cast<int>(i), path.corners[i] + glm::vec3(0, lineHeight, 0));
    routeLine->SetEnabled(true);
}

void MinimapRoute::Describe(TypeInfo<MinimapRoute>& t) {
    t.Field("startingPoint", &MinimapRoute::startingPoint);
    t.Field("destinationPoint", &MinimapRoute::destinationPoint);
    t.Field("routeLine", &MinimapRoute::routeLine);
    t.Field("updateInterval", &MinimapRoute::updateInterval);
    t.Field("lineHeight", &MinimapRoute::lineHeight);
    t.Field("areaMask", &MinimapRoute::areaMask);
    t.Field("isRouteShown", &MinimapRoute::isRouteShown);
    t.Method("StartRoute", &MinimapRoute::StartRoute);
    t.Method("StopRoute", &MinimapRoute::StopRoute);
    t.Method("SetStartingPoint", &MinimapRoute::SetStartingPoint);
    t.Method("SetDestinationPoint", &MinimapRoute::SetDestinationPoint);
}

DP_COMPONENT(MinimapCamera);
DP_COMPONENT(MapItem);
DP_COMPONENT(MinimapView);
DP_COMPONENT(MinimapRoute);

} // namespace dp
