#pragma once
#include <vector>
#include <glm/glm.hpp>
#include "level/AmbientView.h"
#include "platform/engine/Component.h"

namespace dp {

// What the traffic and pedestrian spawners share: a look every checkInterval seconds that takes away what
// has gone off (too far and unseen, or done) and, while fewer than wanted are in view, tries a few spots
// within a ring around the player and places at most one, so that they never arrive in a crowd.
class AmbientSpawner : public Component {
public:
    float checkInterval = 0.25f; // seconds between the spawner's looks

    // One look: take away and place as the player's place asks. Runs every checkInterval.
    void Refresh();

protected:
    void OnStart() override;
    void OnUpdate() override;

    // Whatever it places on (the road graph, the navigation mesh) is there.
    virtual bool Ready() const = 0;
    // Takes away what should go; answers how many of the rest are in view.
    virtual int TakeAway(const glm::vec3& focus) = 0;
    virtual int Wanted() const = 0;
    virtual int Tries() const = 0;
    // One spot tried; true when something was placed there.
    virtual bool TryPlace(const glm::vec3& focus) = 0;

    // Of `all`, takes away those `gone(thing, at, flatDistance)` picks (out of the lists at once, the objects
    // at the end of the frame); answers how many of the rest are nearer than `viewDistance`.
    template <class T, class Gone>
    static int Thin(const std::vector<T*>& all, const glm::vec3& focus, float viewDistance, Gone&& gone) {
        std::vector<T*> away;
        int inView = 0;
        for (T* thing : all) {
            const glm::vec3 at = thing->transform().position();
            const float d = ambient::FlatDistance(at, focus);
            if (gone(*thing, at, d))
                away.push_back(thing);
            else
                inView += d < viewDistance;
        }
        for (T* thing : away)
            Remove(*thing);
        return inView;
    }
    // How many of `all` are nearer the player than `viewDistance`.
    template <class T>
    static int NearerThan(const std::vector<T*>& all, float viewDistance) {
        glm::vec3 focus;
        if (!ambient::Focus(focus)) return 0;
        int n = 0;
        for (const T* thing : all)
            n += ambient::FlatDistance(thing->transform().position(), focus) < viewDistance;
        return n;
    }
    int made = 0; // names its objects

private:
    static void Remove(Component& thing);
    double nextLook = 0;
};

} // namespace dp
