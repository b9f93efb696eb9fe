#pragma once
// Intrusive reference counting. create() hands back an autoreleased object
// (count 1, released when the pool drains after the frame); whoever keeps it
// retains it. A parent retains its children.
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    void retain();
    void release();
    // Queues one release for the end of the frame; returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

    // Live objects, for leak checks in tests.
    static size_t liveObjectCount();

protected:
    Ref();
    virtual ~Ref();

private:
    unsigned _referenceCount = 1;
};

// Holds a strong reference: retains what it points at, releases on reset.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : _p(p) {
        if (_p) _p->retain();
    }
    RefPtr(const RefPtr& o) : _p(o._p) {
        if (_p) _p->retain();
    }
    RefPtr(RefPtr&& o) noexcept : _p(o._p) { o._p = nullptr; }
    ~RefPtr() {
        if (_p) _p->release();
    }
    RefPtr& operator=(const RefPtr& o) {
        reset(o._p);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            T* old = _p;
            _p = o._p;
            o._p = nullptr;
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* p) {
        reset(p);
        return *this;
    }
    void reset(T* p = nullptr) {
        if (p) p->retain();
        T* old = _p;
        _p = p;
        if (old) old->release();
    }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    operator T*() const { return _p; }

private:
    T* _p = nullptr;
};

// The objects waiting for their end-of-frame release.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();
    void addObject(Ref* object);
    // Releases every queued object once (objects queued while draining wait for the next clear).
    void clear();
    bool contains(Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
    std::vector<Ref*> _draining;
};

}  // namespace engine
