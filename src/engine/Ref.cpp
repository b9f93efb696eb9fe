#include "engine/Ref.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

namespace engine {

static size_t g_liveObjects = 0;

Ref::Ref() { ++g_liveObjects; }
Ref::~Ref() { --g_liveObjects; }
size_t Ref::liveObjectCount() { return g_liveObjects; }

void Ref::retain() { ++_referenceCount; }

void Ref::release() {
    assert(_referenceCount > 0);
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return &pool;
}

void AutoreleasePool::addObject(Ref* object) { _objects.push_back(object); }

bool AutoreleasePool::contains(Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

void AutoreleasePool::clear() {
    // Releasing may free objects whose destructors autorelease others: those
    // land in _objects and wait for the next drain.
    _draining.swap(_objects);
    for (Ref* r : _draining) r->release();
    _draining.clear();
}

}  // namespace engine
