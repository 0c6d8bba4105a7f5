#pragma once
#include <string>
#include <vector>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

class Label;
class MinimapRoute;

// The direction chevron above the body in play: turns level toward the target each frame and is shown only
// while there is one. The target is the one set here, or else the destination the minimap route is showing,
// so that story levels and map picks are pointed to alike.
class ArrowRotation : public Component {
public:
    static inline Ref<ArrowRotation> instance;
    Ref<GameObject> target;
    Ref<GameObject> arrowContent;

    void SetTarget(GameObject* point) { target = Ref<GameObject>(point); }
    void RemoveTarget() { target = nullptr; }
    GameObject* Target() const;
    // How far the player still has to go: along the route when it has one, else in a straight line; flat.
    float DistanceToTarget() const;
    static void Describe(TypeInfo<ArrowRotation>& t);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    MinimapRoute* Route() const;
    mutable Ref<MinimapRoute> route;
};

// The distance to the target on the HUD, "240 m"; `shown` (a child, as this one keeps running) shows only
// while there is a target and none of the panels that take its place is up.
class TargetDistance : public Component {
public:
    Ref<Label> label; // the Label of the same object when unset
    Ref<GameObject> shown;
    std::vector<Ref<GameObject>> hideWhile;

    // "240 m": whole metres below 100, tens of metres from there, so the figure does not flicker.
    static std::string Text(float metres);
    static void Describe(TypeInfo<TargetDistance>& t);

protected:
    void OnLateUpdate() override;
};

} // namespace dp
