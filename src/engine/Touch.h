/*
 * Carries a finger's id with its current, previous and starting position, and an event object
 * whose stop flag is merely stored here, for the code that dispatches it to read.
 */
#pragma once
// One finger on the screen, in world coordinates.
#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);
    int getID() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }
    // Frame (window pixel) coordinates, y down.
    Vec2 getLocationInView() const;
    // Shifts the current position into the previous one, so getDelta covers only the latest step:
    // from (10, 10) to (14, 9) it is (4, -1). The start position is left alone.
    void setLocation(const Vec2& p) {
        _previous = _location;
        _location = p;
    }

private:
    Touch() = default;
    int _id = 0;
    Vec2 _location, _previous, _start;
};

class Event {
public:
    enum class Type { TOUCH };
    explicit Event(Type t) : _type(t) {}
    Type getType() const { return _type; }
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }

private:
    Type _type;
    bool _stopped = false;
};

using EventTouch = Event;

}  // namespace engine
