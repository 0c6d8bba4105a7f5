#pragma once
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Routine.h"
#include "platform/nav/NavMesh.h"

namespace dp {

class LineRenderer;

// A top-down view of the map centred on its target (its own object when unset), `size` metres from the
// centre to each edge, turning with the target when rotateWithTarget is on.
class MinimapCamera : public Component {
public:
    Ref<GameObject> target;
    float size = 40.0f;
    float height = 80.0f; // where it looks down from, above the target
    bool rotateWithTarget = true;

    glm::vec3 Centre() const;
    float Heading() const; // radians of the view's up direction from world +z, clockwise seen from above
    // A world point in the view: -1..1 on each axis inside it, x to the right and y up the view.
    glm::vec2 WorldToView(const glm::vec3& world) const;
    static void Describe(TypeInfo<MinimapCamera>& t);
};

// A marker for its object on the minimap: an icon, drawn while the component is enabled.
class MapItem : public Component {
public:
    std::string icon; // picture content name
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    float size = 48.0f; // pixels
    bool rotateWithObject = true;

    static const std::vector<MapItem*>& AllEnabled();
    static void Describe(TypeInfo<MapItem>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The minimap on screen: shows what one minimap camera sees, inside its object's rect, with a frame drawn
// around it and an "N" on its rim that turns to where north is in the view.
class MinimapView : public Component {
public:
    struct Marker {
        MapItem* item;
        glm::vec2 screen; // pixel position of the icon's centre
        float angle;      // degrees the icon is turned, clockwise
    };
    Ref<MinimapCamera> minimapCamera;
    std::string framePicture = "ui/minimap_ring"; // none when empty
    float frameBorder = 22.0f / 256.0f;           // the share of the frame picture's side that is border
    bool northMarker = true;

    void SetMinimapCamera(MinimapCamera* camera) { minimapCamera = Ref<MinimapCamera>(camera); }
    // The same for a scene hook, which names the camera by its object.
    void SetMinimapCameraObject(GameObject* go);
    // Shows something only with an enabled camera.
    bool IsShowing() const;
    // The screen pixel of a world point on this view, and whether it falls inside it.
    bool WorldToScreen(const glm::vec3& world, glm::vec2& screen) const;
    // Every enabled marker inside the view.
    std::vector<Marker> Markers() const;
    // Where the north marker sits, from the view's centre in its own units: on the rim, `inset` inside it.
    glm::vec2 NorthOnRim(float inset) const;
    GameObject* North() const { return north.get(); }
    static void Describe(TypeInfo<MinimapView>& t);

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    Ref<GameObject> frame;
    Ref<GameObject> north;
};

// Guides the player: the navigation path from the starting point to the destination point, drawn by its
// route line and worked out again every updateInterval seconds while shown, so it follows both ends.
class MinimapRoute : public Component {
public:
    Ref<GameObject> startingPoint;
    Ref<GameObject> destinationPoint;
    Ref<LineRenderer> routeLine; // the LineRenderer of the same object when unset
    float updateInterval = 0.5f; // seconds of game time
    float lineHeight = 0.3f;     // above the ground, so the line is not hidden in it
    int32_t areaMask = kAllAreas;
    bool isRouteShown = false; // set by StartRoute and StopRoute

    void SetStartingPoint(GameObject* point) { startingPoint = Ref<GameObject>(point); }
    void SetDestinationPoint(GameObject* point) { destinationPoint = Ref<GameObject>(point); }
    // Starts calculating and showing the route to the destination.
    void StartRoute();
    // Stops calculating and hides the route.
    void StopRoute();
    const NavMeshPath& Path() const { return path; }
    static void Describe(TypeInfo<MinimapRoute>& t);

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void Refresh();
    void Schedule();
    NavMeshPath path;
    RoutineHandle timer;
};

} // namespace dp
