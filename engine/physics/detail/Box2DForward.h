#pragma once
// Box2D's types that the physics headers name by pointer or reference only: Box2D's own headers
// stay inside the engine's sources.
class b2Body;
class b2Contact;
class b2Fixture;
class b2RevoluteJoint;
class b2Shape;
class b2World;
struct b2MassData;
