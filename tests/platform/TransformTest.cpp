/*
 * Checks how transforms combine through parents, how they move between parents and how objects are
 * found by path. Tests write the local values directly and read world values back, which pins the
 * conventions: forward is +z, up is +y, and a parent scales, then turns, then shifts its children.
 * Results are compared with a tolerance, since the same placement reached by another route differs
 * in its last digits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Reflect.h"
#include "platform/EngineFixture.h"

using namespace dp;
using dptest::TakeCalls;

// Notes only activation changes, to see re-parenting switch a subtree on and off.
class TfProbe : public Component {
public:
    void OnEnable() override { dptest::Note(gameObject()->name, "enable"); }
    void OnDisable() override { dptest::Note(gameObject()->name, "disable"); }
};
DP_COMPONENT(TfProbe);

namespace {

class TransformTest : public dptest::EngineTest {};

// A failure is reported at the lines in here, so the text in `what` is what tells the calling
// checks apart.
void ExpectNear(glm::vec3 a, glm::vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

void ExpectSameRotation(glm::quat a, glm::quat b, const std::string& what) {
    // For unit quaternions the dot product is the cosine of half the angle between the turns, so
    // this tolerance lets about half a degree through.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << what; // q and -q are the same turn
}

// Takes degrees; glm builds the quaternion from angles in radians.
glm::quat Euler(float x, float y, float z) {
    return glm::quat(glm::radians(glm::vec3(x, y, z)));
}

TEST_F(TransformTest, WorldPlacementComposesThroughParents) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    child->transform.SetParent(&parent->transform, false);
    parent->transform.localPosition = {10, 0, 0};
    parent->transform.localRotation = Euler(0, 90, 0);
    parent->transform.localScale = glm::vec3(2.0f);
    child->transform.localPosition = {0, 0, 1};

    // +z turned 90 degrees about y is +x; the parent's scale doubles the offset.
    ExpectNear(child->transform.position(), {12, 0, 0}, "position");
    ExpectNear(child->transform.forward(), {1, 0, 0}, "forward");
    ExpectNear(child->transform.lossyScale(), glm::vec3(2.0f), "scale");
    ExpectNear(parent->transform.InverseTransformPoint(child->transform.position()), {0, 0, 1}, "inverse");

    // The target lies (0, 4, 0) from the parent. The turn about y leaves that as it is, and the
    // parent's scale of 2 halves it to (0, 2, 0).
    child->transform.SetPosition({10, 4, 0});
    ExpectNear(child->transform.localPosition, {0, 2, 0}, "local from world");
}

TEST_F(TransformTest, ReparentKeepsWorldPlacementUnderRotatedScaledParents) {
    struct Case {
        const char* name;
        glm::vec3 parentPos;
        glm::quat parentRot;
        glm::vec3 parentScale;
    };
    // No case joins a rotation with an uneven scale in the parent. In the mirrored one, world (1,
    // 2, 3) becomes local (-5, 2/3, 4): x is (1 + 4) / -1, y is 2 / 3 and z is (3 - 1) / 0.5.
    const std::vector<Case> cases = {
        {"translated", {5, -2, 3}, Euler(0, 0, 0), {1, 1, 1}},
        {"rotated and uniformly scaled", {1, 2, 3}, Euler(30, 45, 10), {2, 2, 2}},
        {"mirrored and stretched", {-4, 0, 1}, Euler(0, 0, 0), {-1, 3, 0.5f}},
    };
    for (const Case& c : cases) {
        // Clears the objects of the case before. Pointers from an earlier round must not be used
        // after this.
        Engine::Get().Reset();
        GameObject* parent = GameObject::Create("Parent");
        parent->transform.localPosition = c.parentPos;
        parent->transform.localRotation = c.parentRot;
        parent->transform.localScale = c.parentScale;
        GameObject* obj = GameObject::Create("Obj");
        obj->transform.localPosition = {1, 2, 3};
        obj->transform.localRotation = Euler(10, 20, 30);
        obj->transform.localScale = {1, 2, 4};
        const glm::vec3 pos = obj->transform.position();
        const glm::quat rot = obj->transform.rotation();

        // Without a second argument the world placement is kept and the local values are worked
        // out again; passing false does the opposite.
        obj->transform.SetParent(&parent->transform);
        EXPECT_EQ(obj->transform.parent(), &parent->transform) << c.name;
        ExpectNear(obj->transform.position(), pos, std::string(c.name) + " position");
        ExpectSameRotation(obj->transform.rotation(), rot, std::string(c.name) + " rotation");
        ExpectNear(obj->transform.lossyScale(), {1, 2, 4}, std::string(c.name) + " scale");

        // And back out to the root, still in place.
        obj->transform.SetParent(nullptr);
        // At the root local and world values are the same, so the local ones can be compared with
        // the world position saved earlier.
        ExpectNear(obj->transform.localPosition, pos, std::string(c.name) + " back to root");
        ExpectNear(obj->transform.localScale, {1, 2, 4}, std::string(c.name) + " scale at root");
        // An object that returns to the root goes to the end of the list of roots.
        EXPECT_EQ(Engine::Get().ActiveScene()->Roots().back(), obj) << c.name;
    }
}

TEST_F(TransformTest, ReparentWithoutKeepingWorldKeepsLocalValues) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform.localPosition = {0, 10, 0};
    GameObject* obj = GameObject::Create("Obj");
    obj->transform.localPosition = {1, 0, 0};
    obj->transform.SetParent(&parent->transform, false);
    ExpectNear(obj->transform.localPosition, {1, 0, 0}, "local");
    ExpectNear(obj->transform.position(), {1, 10, 0}, "world");
}

TEST_F(TransformTest, ReparentRefusesCyclesAndFindsByPath) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    b->transform.SetParent(&a->transform);
    c->transform.SetParent(&b->transform);
    a->transform.SetParent(&c->transform); // would loop
    // The refused call must change nothing: A stays a root and the chain below it is still whole.
    EXPECT_EQ(a->transform.parent(), nullptr);
    EXPECT_EQ(c->Path(), "A/B/C");
    EXPECT_EQ(a->transform.Find("B/C"), &c->transform);
    // Find follows a path from the direct children and does not search deeper, so the grandchild C
    // is not found by its bare name.
    EXPECT_EQ(a->transform.Find("C"), nullptr);
    EXPECT_EQ(Engine::Get().FindPath("A/B/C"), c);
    EXPECT_EQ(Engine::Get().FindPath("A/B/C/D"), nullptr);
    GameObject* d = GameObject::Create("D");
    d->transform.SetParent(&a->transform);
    // B was attached first, so D joins behind it at index 1.
    EXPECT_EQ(d->transform.GetSiblingIndex(), 1);
    EXPECT_EQ(a->transform.GetChild(1), &d->transform);
}

TEST_F(TransformTest, ReparentUnderAnInactiveParentSwitchesTheSubtreeOff) {
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    GameObject* mover = GameObject::Create("Mover");
    GameObject* child = GameObject::Create("Kid");
    child->transform.SetParent(&mover->transform);
    mover->AddComponent<TfProbe>();
    child->AddComponent<TfProbe>();
    // Adding the probes to active objects notes their enables, which are dropped here.
    TakeCalls();

    mover->transform.SetParent(&off->transform);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Mover.disable", "Kid.disable"}));
    // Moving under an inactive parent leaves the object's own flag on; what changes is the state
    // worked out through its ancestors. That is why the move back to the root can switch the
    // subtree on again.
    EXPECT_TRUE(mover->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    mover->transform.SetParent(nullptr);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Mover.enable", "Kid.enable"}));
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    GameObject* cam = GameObject::Create("Cam");
    cam->transform.localPosition = {0, 5, -10};
    cam->transform.LookAt({0, 5, 10});
    ExpectNear(cam->transform.forward(), {0, 0, 1}, "ahead");
    cam->transform.LookAt({10, 5, -10});
    ExpectNear(cam->transform.forward(), {1, 0, 0}, "right");
    ExpectNear(cam->transform.up(), {0, 1, 0}, "up stays up");
    // The offset is (0, 15, 0), parallel to the usual up, so their cross product is zero and gives
    // no sideways axis.
    cam->transform.LookAt({0, 20, -10}); // straight up: needs another up hint
    ExpectNear(cam->transform.forward(), {0, 1, 0}, "straight up");
}

} // namespace
