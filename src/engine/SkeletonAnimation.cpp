/*
 * Plays a skeleton's animations on numbered tracks and tells listeners how the plays go. Each
 * update moves the track times, collects the listener calls of the frame, swaps in queued entries
 * whose turn has come, and then records which animations stand at which times. Bones are computed
 * from that record only when the pose is drawn, measured, listed or about to change skin. The
 * calls collected in update run last, on copies; setAnimation and clearTrack call their listeners
 * at once. The skeleton data is shared and read-only, while each node has its own pose and tracks.
 */
#include "engine/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/Renderer.h"
#include "engine/SkeletonData.h"

namespace engine {

// The animation pointers lead into _data, so they hold only while that same data stays loaded.
struct SkeletonAnimation::Track {
    std::unique_ptr<TrackEntry> current;
    const AnimationData* animation = nullptr;  // null: a stand-in for a missing animation
    bool completed = false;                    // a play-once entry reached its end
    float lastTime = -1;                       // of the current entry when events were last looked for
    struct Queued {
        std::unique_ptr<TrackEntry> entry;
        const AnimationData* animation = nullptr;
    };
    std::vector<Queued> queue;
};

SkeletonAnimation::SkeletonAnimation() = default;
SkeletonAnimation::~SkeletonAnimation() = default;

SkeletonAnimation* SkeletonAnimation::create(const std::string& json, const std::string& atlas, float scale) {
    auto* s = new SkeletonAnimation();
    // The result of loading is not checked: a node whose files failed is still returned, and the
    // methods below cope with a null _data.
    s->initWithFiles(json, atlas, scale);
    s->autorelease();
    return s;
}

void SkeletonAnimation::reportOnce(const std::string& message) {
    // Once per process: many nodes share one missing file.
    static std::set<std::string> reported;
    if (!reported.insert(message).second) return;
    std::fprintf(stderr, "engine: %s\n", message.c_str());
}

bool SkeletonAnimation::initWithFiles(const std::string& json, const std::string& atlas, float scale) {
    _jsonFile = json;
    std::string error;
    _data = loadSkeletonData(json, atlas, scale, error);
    if (!_data) {
        reportOnce(error + "; the skeleton draws nothing");
        return false;
    }
    if (!_data->unsupported.empty()) {
        std::string list;
        for (const auto& line : _data->unsupported) list += "; " + line;
        reportOnce("skeleton " + json + " holds what is not drawn, skipped" + list);
    }
    _pose = std::make_unique<SkeletonPose>(*_data);
    setToSetupPose();
    return true;
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void SkeletonAnimation::setToSetupPose() {
    if (!_data) return;
    _pose->setToSetupPose();
    applyPose();
}

bool SkeletonAnimation::setSkin(const std::string& name) {
    if (!_data) return false;
    posePending();  // the new skin's attachments go where the pose has them
    if (!_pose->setSkin(name)) {
        reportOnce("skeleton " + _jsonFile + " has no skin \"" + name + "\"; keeping " + _pose->skinName());
        return false;
    }
    applyPose();
    return true;
}

std::vector<std::string> SkeletonAnimation::getSkinNames() const {
    std::vector<std::string> names;
    if (_data)
        for (const auto& s : _data->skins) names.push_back(s.name);
    return names;
}

std::vector<std::string> SkeletonAnimation::getAnimationNames() const {
    std::vector<std::string> names;
    if (_data)
        for (const auto& kv : _data->animations) names.push_back(kv.first);
    return names;
}

bool SkeletonAnimation::hasAnimation(const std::string& name) const {
    return _data && _data->animations.count(name) > 0;
}

float SkeletonAnimation::getAnimationDuration(const std::string& name) const {
    if (!_data) return 0;
    auto it = _data->animations.find(name);
    return it == _data->animations.end() ? 0 : it->second.duration;
}

TrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    if (track < 0 || track > 16) return nullptr;
    const AnimationData* anim = nullptr;
    if (_data) {
        auto it = _data->animations.find(name);
        if (it != _data->animations.end()) anim = &it->second;
        else reportOnce("skeleton " + _jsonFile + " has no animation \"" + name + "\"; keeping the last pose");
    }
    if (size_t(track) >= _tracks.size()) _tracks.resize(size_t(track) + 1);
    if (!_tracks[size_t(track)]) _tracks[size_t(track)] = std::make_unique<Track>();
    // Each Track is held by pointer, so t stays valid if a listener plays something on a higher
    // track and _tracks grows.
    Track& t = *_tracks[size_t(track)];
    if (t.current && _endListener) {
        // The listener gets a copy, so what it writes to the entry changes nothing here.
        TrackEntry ended = *t.current;
        _endListener(&ended);
    }
    t.queue.clear();
    // A missing animation still runs as an empty play of no length, so code
    // waiting for its completion goes on instead of waiting forever.
    t.current = std::make_unique<TrackEntry>();
    t.current->trackIndex = track;
    t.current->animationName = name;
    // A missing animation never loops: it has no length, so it completes once, on the next update.
    t.current->loop = loop && anim;
    t.current->duration = anim ? anim->duration : 0;
    t.animation = anim;
    t.completed = false;
    t.lastTime = -1;
    TrackEntry* entry = t.current.get();
    if (_startListener) {
        TrackEntry started = *entry;
        _startListener(&started);
    }
    return anim ? entry : nullptr;
}

TrackEntry* SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    if (track < 0 || track > 16) return nullptr;
    // With nothing current there is nothing to wait for, so the delay is dropped and the entry
    // starts now.
    if (size_t(track) >= _tracks.size() || !_tracks[size_t(track)] || !_tracks[size_t(track)]->current)
        return setAnimation(track, name, loop);
    const AnimationData* anim = nullptr;
    if (_data) {
        auto it = _data->animations.find(name);
        if (it != _data->animations.end()) anim = &it->second;
        else reportOnce("skeleton " + _jsonFile + " has no animation \"" + name + "\"; keeping the last pose");
    }
    Track& t = *_tracks[size_t(track)];
    Track::Queued q;
    q.entry = std::make_unique<TrackEntry>();
    q.entry->trackIndex = track;
    q.entry->animationName = name;
    q.entry->loop = loop && anim;
    q.entry->duration = anim ? anim->duration : 0;
    q.entry->delay = delay;
    q.animation = anim;
    // The pointer outlives the move from queue to current, as only the owning unique_ptr moves; it
    // dies with the entry when the track is cleared or replaced.
    TrackEntry* e = q.entry.get();
    t.queue.push_back(std::move(q));
    return anim ? e : nullptr;
}

TrackEntry* SkeletonAnimation::getCurrent(int track) const {
    if (track < 0 || size_t(track) >= _tracks.size() || !_tracks[size_t(track)]) return nullptr;
    return _tracks[size_t(track)]->current.get();
}

void SkeletonAnimation::clearTrack(int track) {
    if (track < 0 || size_t(track) >= _tracks.size() || !_tracks[size_t(track)]) return;
    Track& t = *_tracks[size_t(track)];
    if (t.current && _endListener) {
        TrackEntry ended = *t.current;
        _endListener(&ended);
    }
    // The pose is not touched here: what the track last showed stays until applyPose is called
    // again, as update does.
    t.current.reset();
    t.queue.clear();
}

void SkeletonAnimation::clearTracks() {
    for (size_t i = 0; i < _tracks.size(); ++i) clearTrack(int(i));
}

void SkeletonAnimation::update(float dt) {
    dt *= _timeScale;
    // Listeners run after the tracks moved, on copies: they may set new
    // animations. The list is kept between frames (a listener that updates
    // this node again gets a fresh one).
    std::vector<Pending> pending;
    pending.swap(_pending);
    for (auto& tp : _tracks) {
        if (!tp || !tp->current) continue;
        Track& t = *tp;
        TrackEntry& e = *t.current;
        e.time += dt;
        if (t.animation) {
            for (const SkeletonEvent* ev : eventsBetween(*t.animation, t.lastTime, e.time, e.loop))
                pending.push_back({Event, e, *ev});
            t.lastTime = e.time;
        }
        if (e.loop && e.duration > 0) {
            // One long step may finish several plays: with a duration of 1 s and a time going from
            // 0.9 to 3.1, three Complete calls are queued, whose copies count 1, 2 and 3 loops.
            while (e.time >= (e.loopsCompleted + 1) * e.duration) {
                ++e.loopsCompleted;
                pending.push_back({Complete, e, {}});
            }
        } else if (!t.completed && e.time >= e.duration) {
            // Also the path of a looping entry without length, for which the loop above would
            // never end.
            t.completed = true;
            ++e.loopsCompleted;
            pending.push_back({Complete, e, {}});
        }
        if (!t.queue.empty()) {
            const TrackEntry& next = *t.queue.front().entry;
            // The queued entry's start, on the current entry's clock. A positive delay counts from
            // the current entry's start; without one, a loop ends with the play that was running
            // when the frame began. With a 1 s loop going from 0.95 to 1.05 that is 1 x (1 + 0) =
            // 1, so the new entry starts now, 0.05 s in.
            float start;
            if (next.delay > 0) start = next.delay;
            else if (e.duration <= 0) start = 0;
            else if (e.loop) start = e.duration * float(1 + int(std::floor(std::max(0.0f, e.time - dt) / e.duration)));
            else start = std::max(e.duration, 0.0f);
            if (e.time >= start) {
                float over = e.time - start;
                // Queued before t.current is replaced, since e refers to the entry that the next
                // line destroys.
                pending.push_back({End, e, {}});
                t.current = std::move(t.queue.front().entry);
                t.animation = t.queue.front().animation;
                t.queue.erase(t.queue.begin());
                t.completed = false;
                t.lastTime = -1;
                // The time past the start carries over, so a chain of entries keeps in step
                // whatever the frame rate.
                t.current->time = over;
                pending.push_back({Start, *t.current, {}});
            }
        }
    }
    applyPose();
    if (pending.empty()) {
        pending.swap(_pending);
        return;
    }
    retain();  // a listener may remove this node
    for (auto& p : pending) {
        if (p.kind == Event) {
            if (!_eventListener) continue;
            // A listener may set another listener while it runs; the copy keeps the running one
            // alive.
            EventListener copy = _eventListener;
            copy(&p.entry, p.event);
            continue;
        }
        const Listener& l = p.kind == Complete ? _completeListener : p.kind == End ? _endListener : _startListener;
        if (l) {
            Listener copy = l;
            copy(&p.entry);
        }
    }
    pending.clear();
    // A listener that updated this node may have left a buffer in _pending; the larger of the two
    // is kept.
    if (pending.capacity() > _pending.capacity()) pending.swap(_pending);
    release();
}

void SkeletonAnimation::applyPose() {
    if (!_data) return;
    _posedTracks.clear();
    // Tracks in order: a higher track overrides what it keys.
    for (auto& tp : _tracks) {
        if (!tp || !tp->current || !tp->animation) continue;
        const AnimationData& a = *tp->animation;
        const TrackEntry& e = *tp->current;
        float time = e.time;
        // Wraps the running time into one play: 2.5 s of a 1 s loop is posed at 0.5. A play-once
        // entry keeps its growing time past the end.
        if (e.loop && a.duration > 0) time = std::fmod(time, a.duration);
        _posedTracks.push_back({&a, time});
    }
    _poseStale = true;
}

void SkeletonAnimation::posePending() const {
    if (!_poseStale) return;
    _poseStale = false;
    // Each pose starts from the setup pose, so a bone that no track keys any more returns to its
    // setup place.
    _pose->setToSetupPose();
    for (const PosedTrack& t : _posedTracks) _pose->apply(*t.animation, t.time);
    _pose->updateWorldTransform();
}

std::vector<SkeletonAnimation::PosedRegion> SkeletonAnimation::posedRegions() const {
    if (!_data) return {};
    posePending();
    return _pose->regions();
}

Rect SkeletonAnimation::getPoseBounds() const {
    if (!_data) return Rect::ZERO;
    posePending();
    return _pose->bounds();
}

void SkeletonAnimation::draw(Renderer* renderer, const AffineTransform& toWorld, uint8_t opacity,
                             const Color3B& color) {
    if (!_data || opacity == 0) return;
    posePending();
    _pose->draw(*renderer, toWorld, opacity, color, &_missing);
    // The count remembers how far the list was reported, so a frame only looks at names added
    // since.
    for (; _missingReported < _missing.size(); ++_missingReported)
        reportOnce("atlas of " + _jsonFile + " has no region \"" + _missing[_missingReported] + "\"");
}

}  // namespace engine
