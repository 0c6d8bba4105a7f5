#include "platform/packages/CarController.h"
#include <algorithm>
#include <cmath>
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/packages/CarVehicle.h"
#include "platform/packages/Cutscene.h"
#include "platform/packages/VehicleSettings.h"
#include "platform/physics/Physics.h"

namespace dp {

namespace {
// Cars in the order they were enabled, which is the order Live searches. The pointers are not
// owned: OnDisable has to take a car out before it goes away.
std::vector<CarController*>& Enabled() {
    static std::vector<CarController*> cars;
    return cars;
}
} // namespace

namespace {
// A parked car moving less than this for kSettleTime goes to sleep. Bullet's own test cannot judge it: the
// springs' pushes after each move read as a steady speed on a car that stands still.
constexpr float kRestingSpeed = 0.02f, kRestingSpin = 0.02f, kSettleTime = 1.0f;
// The damage figure of a hit that costs crashDamage for each metre per second over the crash speed.
constexpr float kStandardHit = 50.0f;

// Moves a control from `now` towards `want`: out at `out` per second, back towards the middle (or across it)
// at `back` per second.
float Shape(float now, float want, float out, float back, float dt) {
    const bool returning = now * want < 0 || std::abs(want) < std::abs(now);
    const float goal = now * want < 0 ? 0.0f : want;
    const float step = (returning ? back : out) * dt;
    return now + std::clamp(goal - now, -step, step);
}

// A raycast vehicle that rests with its chassis: while the body sleeps no wheel ray is cast and no spring
// pushes it, so nothing piles up to throw it when it wakes.
class RestingVehicle : public btRaycastVehicle {
public:
    using btRaycastVehicle::btRaycastVehicle;
    void updateAction(btCollisionWorld* world, btScalar step) override {
        if (getRigidBody()->isActive()) btRaycastVehicle::updateAction(world, step);
    }
};
} // namespace

// The suspension and grip values are copied into the wheels here, so changing them on a built car
// does nothing until its body is built again. Engine, brake and steering values are read afresh by
// Control at each step.
std::unique_ptr<btRaycastVehicle> BuildCarVehicle(const CarController& car, btRigidBody& chassis,
                                                  btVehicleRaycaster& raycaster) {
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = car.suspensionStiffness;
    tuning.m_suspensionCompression = car.suspensionCompression;
    // Bullet's "damping" is the value used while the spring lengthens; compression has its own
    // field above.
    tuning.m_suspensionDamping = car.suspensionRelaxation;
    // Bullet wants centimetres: a travel of 0.25 m becomes 25.
    tuning.m_maxSuspensionTravelCm = car.maxSuspensionTravel * 100.0f;
    tuning.m_frictionSlip = car.frictionSlip;
    tuning.m_maxSuspensionForce = 1e6f;
    auto ray = std::make_unique<RestingVehicle>(tuning, &chassis, &raycaster);
    // Right is x, up is y and forward is z. Bullet takes the sign of the vehicle's speed from the
    // forward axis, and Control relies on that sign to tell braking from reversing.
    ray->setCoordinateSystem(0, 1, 2);
    // Only the car itself puts its body to sleep (see the vehicle's step).
    chassis.setActivationState(DISABLE_DEACTIVATION);
    for (size_t i = 0; i < car.wheelPositions.size(); ++i) {
        // Each ray points straight down from its suspension point. The first two positions count
        // as front wheels, as they do in Control, so reordering wheelPositions changes which
        // wheels steer.
        btWheelInfo& w =
            ray->addWheel(physics::ToBt(car.wheelPositions[i]), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                          car.suspensionRestLength, car.wheelRadius, tuning, i < 2);
        // Roll influence is not part of Bullet's tuning, so it is set on the new wheel itself.
        w.m_rollInfluence = car.rollInfluence;
    }
    return ray;
}

// The raycast vehicle, built whenever the car's body is and stepped with it.
struct CarController::Vehicle : physics::Attachment {
    CarController& car;
    Ref<Rigidbody> body;
    // The vehicle keeps a plain pointer to its raycaster, so the raycaster must outlive it: it is
    // declared first, and Detach frees it last.
    std::unique_ptr<physics::WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> ray;
    explicit Vehicle(CarController& c) : car(c) {}

    void Attach(btDiscreteDynamicsWorld& world, btRigidBody& chassis) override {
        raycaster = std::make_unique<physics::WheelRaycaster>(world, &chassis);
        ray = BuildCarVehicle(car, chassis, *raycaster);
        chassis.setRestitution(car.bodyBounce);
        chassis.setFriction(car.bodyFriction);
        world.addAction(ray.get());
    }
    void Detach(btDiscreteDynamicsWorld& world) override {
        if (ray) world.removeAction(ray.get());
        ray.reset();
        raycaster.reset();
    }
    // A car with its engine off falls asleep once it has stood still a while; one being driven never does.
    // Woken by a knock or a move from outside, it stays awake until it has settled again.
    float still = 0;
    void PreStep(float dt) override {
        btRigidBody* chassis = ray->getRigidBody();
        car.stepStartVelocity = physics::ToGlm(chassis->getLinearVelocity());
        if (car.engineRunning && !chassis->isActive()) chassis->activate(true);
        if (!chassis->isActive()) return;
        if (chassis->getActivationState() != DISABLE_DEACTIVATION) {
            chassis->forceActivationState(DISABLE_DEACTIVATION);
            still = 0;
        }
        car.Control(dt);
        const Rigidbody* rb = body.get();
        const bool settled = !car.engineRunning && rb && glm::length(rb->velocity) < kRestingSpeed &&
                             glm::length(rb->angularVelocity) < kRestingSpin;
        still = settled ? still + dt : 0;
        if (still < kSettleTime) return;
        chassis->setLinearVelocity(btVector3(0, 0, 0));
        chassis->setAngularVelocity(btVector3(0, 0, 0));
        chassis->forceActivationState(ISLAND_SLEEPING);
    }
    bool Resting() const { return ray && !ray->getRigidBody()->isActive(); }
    int grounded = 0;
    void PostStep() override {
        if (Resting()) return; // the wheels are where they were
        // Updating a wheel's transform clears its contact, so count the wheels on the ground first.
        grounded = 0;
        for (int i = 0; i < ray->getNumWheels(); ++i)
            grounded += ray->getWheelInfo(i).m_raycastInfo.m_isInContact;
        // The chassis has its new place by now: put the wheel models where the wheels are.
        for (int i = 0; i < ray->getNumWheels() && i < static_cast<int>(car.wheelModels.size()); ++i) {
            GameObject* model = car.wheelModels[i].get();
            if (!model) continue;
            ray->updateWheelTransform(i, true);
            const btTransform& t = ray->getWheelTransformWS(i);
            model->transform.SetPosition(physics::ToGlm(t.getOrigin()));
            model->transform.SetRotation(glm::normalize(physics::ToGlm(t.getRotation())));
        }
    }
};

// Defined here because the header only declares Vehicle, and unique_ptr needs the full type to
// delete it.
CarController::CarController() = default;
CarController::~CarController() = default;

// Without a Rigidbody no vehicle is made; the methods that use it test for null, so the component
// then stays idle.
void CarController::OnCreate() {
    auto* rb = GetComponent<Rigidbody>();
    if (!rb) {
        Log::Error("CarController on '" + gameObject()->Path() + "' needs a Rigidbody on the same object");
        return;
    }
    vehicle = std::make_unique<Vehicle>(*this);
    vehicle->body = Ref<Rigidbody>(rb);
    physics::AddAttachment(*rb, vehicle.get());
}

// Physics was given a plain pointer to the vehicle, so it is unhooked before being freed. An empty
// body reference skips the unhooking.
void CarController::OnDestroy() {
    if (vehicle && vehicle->body) physics::RemoveAttachment(*vehicle->body, vehicle.get());
    vehicle.reset();
}

void CarController::OnEnable() {
    Enabled().push_back(this);
}

void CarController::OnDisable() {
    std::erase(Enabled(), this);
    throttle = steer = wantThrottle = wantSteer = direct[0] = direct[1] = appliedThrottle = 0;
    handbrake = false;
}

CarController* CarController::Live() {
    for (CarController* c : Enabled())
        if (c->engineRunning) return c;
    return nullptr;
}

// Only sets flags; a sleeping body is woken by the next PreStep, which sees the engine running.
void CarController::StartEngine() {
    engineRunning = true;
    parkingBrake = false;
}
void CarController::KillEngine() {
    engineRunning = false;
}

void CarController::SetExternalInput(float t, float s) {
    external[0] = std::clamp(t, -1.0f, 1.0f);
    external[1] = std::clamp(s, -1.0f, 1.0f);
}

void CarController::SetDriverInput(float t, float s) {
    driver[0] = std::clamp(t, -1.0f, 1.0f);
    driver[1] = std::clamp(s, -1.0f, 1.0f);
}

void CarController::SetMobileInput(float t, float s, bool hb) {
    mobile[0] = std::clamp(t, -1.0f, 1.0f);
    mobile[1] = std::clamp(s, -1.0f, 1.0f);
    mobileHandbrake = hb;
}

// Only the part of the velocity along the car's nose counts: a car sliding purely sideways reads
// 0.
float CarController::Speed() const {
    const auto* rb = GetComponent<Rigidbody>();
    return rb ? glm::dot(rb->velocity, transform().forward()) : 0.0f;
}

int CarController::WheelsOnGround() const {
    return vehicle && vehicle->ray ? vehicle->grounded : 0;
}

bool CarController::IsResting() const {
    return vehicle && vehicle->Resting();
}

uint64_t CarController::WheelRaysCast() const {
    return vehicle && vehicle->raycaster ? vehicle->raycaster->casts : 0;
}

void CarController::OnPhysicsStep() {
    if (!engineRunning) {
        throttle = steer = wantThrottle = wantSteer = direct[0] = direct[1] = appliedThrottle = 0;
        handbrake = false;
        return;
    }
    // While a cutscene has the screen the driver cannot see the road: the controls are let go and the car
    // is brought to a stop where it is.
    if (Cutscene::OwnsCamera()) {
        throttle = steer = wantThrottle = wantSteer = direct[0] = direct[1] = appliedThrottle = 0;
        handbrake = true;
        return;
    }
    wantThrottle = std::clamp(Input::GetAxis("Vertical") + mobile[0] + driver[0], -1.0f, 1.0f);
    wantSteer = std::clamp(Input::GetAxis("Horizontal") + mobile[1] + driver[1], -1.0f, 1.0f);
    direct[0] = external[0];
    direct[1] = external[1];
    handbrake = Input::GetKey("space") || mobileHandbrake;
}

void CarController::Control(float dt) {
    btRaycastVehicle* ray = vehicle ? vehicle->ray.get() : nullptr;
    if (!ray) return;
    const bool driven = engineRunning && isActiveAndEnabled();
    if (driven) {
        throttle = Shape(throttle, wantThrottle, 1.0f / pedalRampTime, 1.0f / pedalReleaseTime, dt);
        steer = Shape(steer, wantSteer, 1.0f / steerRampTime, 1.0f / steerReturnTime, dt);
    } else {
        throttle = steer = 0;
    }
    // The runner's own controls go straight through, as its recorded drives were made with them.
    const float t = driven ? std::clamp(throttle + direct[0], -1.0f, 1.0f) : 0.0f;
    const float s = driven ? std::clamp(steer + direct[1], -1.0f, 1.0f) : 0.0f;
    appliedThrottle = t;
    const float speed = ray->getCurrentSpeedKmHour() / 3.6f;
    // Standing means not moving at all: a car sliding sideways along a wall is not held on its brakes.
    const bool standing = std::abs(speed) < 0.3f && ray->getRigidBody()->getLinearVelocity().length() < 0.5f;
    const float power = IsWrecked() ? wreckedPower : 1.0f;

    float engine = 0, brake = 0;
    if (t > 0.05f) {
        if (speed < -0.5f)
            brake = maxBrakeForce * t;
        else if (speed < maxSpeed * power)
            engine = maxEngineForce * power * t;
    } else if (t < -0.05f) {
        if (speed > 0.5f)
            brake = maxBrakeForce * -t;
        else if (speed > -maxReverseSpeed * power)
            engine = maxEngineForce * power * 0.6f * t;
    } else {
        brake = standing ? holdBrake : coastingBrake;
    }
    if (!driven && standing) brake = holdBrake;
    if (!driven && parkingBrake) brake = std::max(brake, parkingBrakeForce);

    const float target = s * SteerLock();
    const float stepMax = steerSpeed * dt;
    steerAngle += std::clamp(target - steerAngle, -stepMax, stepMax);

    const int wheels = ray->getNumWheels();
    for (int i = 0; i < wheels; ++i) {
        const bool front = i < 2;
        ray->setSteeringValue(front ? glm::radians(steerAngle) : 0.0f, i);
        ray->applyEngineForce(engine / wheels, i);
        ray->setBrake(!front && (handbrake && driven) ? std::max(brake, handbrakeForce) : brake, i);
    }
}

float CarController::SteerLock() const {
    const float speed = std::abs(Speed());
    const float byTopSpeed = glm::mix(maxSteerAngle, highSpeedSteerAngle,
                                      std::clamp(speed / std::max(maxSpeed, 1.0f), 0.0f, 1.0f));
    if (wheelPositions.size() < 4 || speed < 1.0f) return byTopSpeed;
    // A wheelbase L turned by a makes a curve of radius L / tan(a): the pull at speed v is v² tan(a) / L.
    const float wheelbase = std::abs(wheelPositions[0].z - wheelPositions[2].z);
    const float held = glm::degrees(std::atan(wheelbase * cornering * frictionSlip / (speed * speed)));
    return std::min(byTopSpeed, held);
}

void CarController::Tune(const CarSettings& car) {
    if (auto* rb = GetComponent<Rigidbody>()) rb->mass = car.mass;
    maxEngineForce = car.maxEngineForce;
    maxSpeed = car.maxSpeed;
    frictionSlip = car.frictionSlip;
    maxSteerAngle = car.maxSteerAngle;
    highSpeedSteerAngle = car.highSpeedSteerAngle;
    steerSpeed = car.steerSpeed;
    maxHealth = health = car.health;
    damage = car.damage;
    Rebuild();
}

void CarController::Rebuild() {
    if (!vehicle || !vehicle->body) return;
    physics::RemoveAttachment(*vehicle->body, vehicle.get());
    physics::AddAttachment(*vehicle->body, vehicle.get());
}

void CarController::OnContactEnter(Collision& contact) {
    const auto* other = contact.gameObject ? contact.gameObject->GetComponent<CarController>() : nullptr;
    glm::vec3 otherVelocity(0.0f);
    if (other)
        otherVelocity = other->stepStartVelocity;
    else if (contact.rigidbody)
        otherVelocity = contact.rigidbody->velocity;
    // The normal points from the other side towards this car: a positive closing speed is a hit.
    const float closing = glm::dot(otherVelocity - stepStartVelocity, contact.normal);
    if (closing > 1.0f) {
        const auto listeners = impactListeners; // a listener may remove itself
        for (auto& [id, listener] : listeners)
            listener(*this, closing);
    }
    if (closing <= crashSpeed) return;
    const float hardness = (other ? other->damage : sceneryDamage) / kStandardHit;
    TakeDamage((closing - crashSpeed) * crashDamage * hardness);
}

int CarController::AddImpactListener(ImpactListener listener) {
    impactListeners.emplace_back(nextImpactListener, std::move(listener));
    return nextImpactListener++;
}

void CarController::RemoveImpactListener(int id) {
    std::erase_if(impactListeners, [id](const auto& l) { return l.first == id; });
}

void CarController::TakeDamage(float amount) {
    if (!(amount > 0) || IsWrecked()) return;
    health = std::max(0.0f, health - amount);
    if (!IsWrecked()) return;
    if (smoke) smoke->SetActive(true);
    Log::Info(gameObject()->name + " is wrecked: it smokes and runs on " +
              std::to_string(static_cast<int>(std::lround(wreckedPower * 100))) + "% of its power");
}

void CarController::Describe(TypeInfo<CarController>& t) {
    t.Field("maxEngineForce", &CarController::maxEngineForce);
    t.Field("maxBrakeForce", &CarController::maxBrakeForce);
    t.Field("handbrakeForce", &CarController::handbrakeForce);
    t.Field("coastingBrake", &CarController::coastingBrake);
    t.Field("holdBrake", &CarController::holdBrake);
    t.Field("maxSpeed", &CarController::maxSpeed);
    t.Field("maxReverseSpeed", &CarController::maxReverseSpeed);
    t.Field("parkingBrakeForce", &CarController::parkingBrakeForce);
    t.Field("maxSteerAngle", &CarController::maxSteerAngle);
    t.Field("highSpeedSteerAngle", &CarController::highSpeedSteerAngle);
    t.Field("steerSpeed", &CarController::steerSpeed);
    t.Field("cornering", &CarController::cornering);
    t.Field("steerRampTime", &CarController::steerRampTime);
    t.Field("steerReturnTime", &CarController::steerReturnTime);
    t.Field("pedalRampTime", &CarController::pedalRampTime);
    t.Field("pedalReleaseTime", &CarController::pedalReleaseTime);
    t.Field("wheelPositions", &CarController::wheelPositions);
    t.Field("wheelRadius", &CarController::wheelRadius);
    t.Field("suspensionRestLength", &CarController::suspensionRestLength);
    t.Field("suspensionStiffness", &CarController::suspensionStiffness);
    t.Field("suspensionCompression", &CarController::suspensionCompression);
    t.Field("suspensionRelaxation", &CarController::suspensionRelaxation);
    t.Field("maxSuspensionTravel", &CarController::maxSuspensionTravel);
    t.Field("frictionSlip", &CarController::frictionSlip);
    t.Field("rollInfluence", &CarController::rollInfluence);
    t.Field("bodyBounce", &CarController::bodyBounce);
    t.Field("bodyFriction", &CarController::bodyFriction);
    t.Field("wheelModels", &CarController::wheelModels);
    t.Field("maxHealth", &CarController::maxHealth);
    t.Field("health", &CarController::health);
    t.Field("damage", &CarController::damage);
    t.Field("crashSpeed", &CarController::crashSpeed);
    t.Field("crashDamage", &CarController::crashDamage);
    t.Field("sceneryDamage", &CarController::sceneryDamage);
    t.Field("wreckedPower", &CarController::wreckedPower);
    t.Field("smoke", &CarController::smoke);
    t.Field("engineRunning", &CarController::engineRunning);
    t.Field("parkingBrake", &CarController::parkingBrake);
    t.Method("StartEngine", &CarController::StartEngine);
    t.Method("KillEngine", &CarController::KillEngine);
}

DP_COMPONENT(CarController);

} // namespace dp
