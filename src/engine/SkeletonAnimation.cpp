#include "engine/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/Renderer.h"
#include "engine/SkeletonData.h"

namespace engine {

struct SkeletonAnimation::Track {
    std::unique_ptr<TrackEntry> current;
    const AnimationData* animation = nullptr;  // null: a stand-in for a missing animation
    bool completed = false;                    // a play-once entry reached its end
    struct Queued {
        std::unique_ptr<TrackEntry> entry;
        const AnimationData* animation = nullptr;
    };
    std::vector<Queued> queue;
};

struct SkeletonAnimation::Pose {
    struct Bone {
        float x, y, rotation, scaleX, scaleY;
    };
    std::vector<Bone> bones;
    std::vector<Color4B> slotColors;
    std::vector<std::string> slotAttachments;
    std::vector<AffineTransform> world;  // bone -> node space
};

SkeletonAnimation::SkeletonAnimation() : _pose(new Pose()) {}
SkeletonAnimation::~SkeletonAnimation() = default;

SkeletonAnimation* SkeletonAnimation::create(const std::string& json, const std::string& atlas, float scale) {
    auto* s = new SkeletonAnimation();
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
    setToSetupPose();
    return true;
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void SkeletonAnimation::setToSetupPose() {
    if (!_data) return;
    _pose->bones.clear();
    for (const auto& b : _data->bones) _pose->bones.push_back({b.x, b.y, b.rotation, b.scaleX, b.scaleY});
    _pose->slotColors.clear();
    _pose->slotAttachments.clear();
    for (const auto& s : _data->slots) {
        _pose->slotColors.push_back(s.color);
        _pose->slotAttachments.push_back(s.attachment);
    }
    applyPose();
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
    Track& t = *_tracks[size_t(track)];
    if (t.current && _endListener) {
        TrackEntry ended = *t.current;
        _endListener(&ended);
    }
    t.queue.clear();
    // A missing animation still runs as an empty play of no length, so code
    // waiting for its completion goes on instead of waiting forever.
    t.current = std::make_unique<TrackEntry>();
    t.current->trackIndex = track;
    t.current->animationName = name;
    t.current->loop = loop && anim;
    t.current->duration = anim ? anim->duration : 0;
    t.animation = anim;
    t.completed = false;
    TrackEntry* entry = t.current.get();
    if (_startListener) {
        TrackEntry started = *entry;
        _startListener(&started);
    }
    return anim ? entry : nullptr;
}

TrackEntry* SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    if (track < 0 || track > 16) return nullptr;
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
    t.current.reset();
    t.queue.clear();
}

void SkeletonAnimation::clearTracks() {
    for (size_t i = 0; i < _tracks.size(); ++i) clearTrack(int(i));
}

void SkeletonAnimation::update(float dt) {
    dt *= _timeScale;
    // Listeners run after the tracks moved, on copies: they may set new animations.
    std::vector<std::pair<int, TrackEntry>> events;  // 0 complete, 1 end, 2 start
    for (auto& tp : _tracks) {
        if (!tp || !tp->current) continue;
        Track& t = *tp;
        TrackEntry& e = *t.current;
        e.time += dt;
        if (e.loop && e.duration > 0) {
            while (e.time >= (e.loopsCompleted + 1) * e.duration) {
                ++e.loopsCompleted;
                events.push_back({0, e});
            }
        } else if (!t.completed && e.time >= e.duration) {
            t.completed = true;
            ++e.loopsCompleted;
            events.push_back({0, e});
        }
        if (!t.queue.empty()) {
            const TrackEntry& next = *t.queue.front().entry;
            float start;
            if (next.delay > 0) start = next.delay;
            else if (e.duration <= 0) start = 0;
            else if (e.loop) start = e.duration * float(1 + int(std::floor(std::max(0.0f, e.time - dt) / e.duration)));
            else start = std::max(e.duration, 0.0f);
            if (e.time >= start) {
                float over = e.time - start;
                events.push_back({1, e});
                t.current = std::move(t.queue.front().entry);
                t.animation = t.queue.front().animation;
                t.queue.erase(t.queue.begin());
                t.completed = false;
                t.current->time = over;
                events.push_back({2, *t.current});
            }
        }
    }
    applyPose();
    for (auto& [kind, entry] : events) {
        const Listener& l = kind == 0 ? _completeListener : kind == 1 ? _endListener : _startListener;
        if (l) {
            retain();  // a listener may remove this node
            Listener copy = l;
            copy(&entry);
            release();
        }
    }
}

namespace {

// Index of the key at or before `time`.
size_t keyIndex(const std::vector<float>& times, float time) {
    auto it = std::upper_bound(times.begin(), times.end(), time);
    return it == times.begin() ? 0 : size_t(it - times.begin()) - 1;
}

// Where `time` falls on a keyed timeline: the key at or before it, and how far
// it is on the way to the next key (0 to 1). `held` when the value is the
// key's own: before the first key, after the last, or on a stepped key.
struct Segment {
    size_t key = 0;
    float k = 0;
    bool held = true;
};

Segment segmentAt(const std::vector<float>& times, const std::vector<Curve>& curves, float time) {
    if (time <= times.front()) return {};
    Segment seg;
    seg.key = keyIndex(times, time);
    const size_t i = seg.key;
    if (i + 1 >= times.size() || curves[i].stepped) return seg;
    float span = times[i + 1] - times[i];
    seg.k = span <= 0 ? 1 : (time - times[i]) / span;
    seg.held = false;
    return seg;
}

float mix(const std::vector<float>& times, const std::vector<float>& values, const std::vector<Curve>& curves,
          float time) {
    const Segment seg = segmentAt(times, curves, time);
    const size_t i = seg.key;
    if (seg.held) return values[i];
    return values[i] + (values[i + 1] - values[i]) * seg.k;
}

float mixAngle(const std::vector<float>& times, const std::vector<float>& values, const std::vector<Curve>& curves,
               float time) {
    const Segment seg = segmentAt(times, curves, time);
    const size_t i = seg.key;
    if (seg.held) return values[i];
    float d = values[i + 1] - values[i];
    d -= 360 * std::floor((d + 180) / 360);  // the short way round
    return values[i] + d * seg.k;
}

}  // namespace

void SkeletonAnimation::applyPose() {
    if (!_data) return;
    Pose& p = *_pose;
    const SkeletonData& d = *_data;
    for (size_t i = 0; i < d.bones.size(); ++i) {
        const auto& b = d.bones[i];
        p.bones[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
    }
    for (size_t i = 0; i < d.slots.size(); ++i) {
        p.slotColors[i] = d.slots[i].color;
        p.slotAttachments[i] = d.slots[i].attachment;
    }
    // Tracks in order: a higher track overrides what it keys.
    for (auto& tp : _tracks) {
        if (!tp || !tp->current || !tp->animation) continue;
        const AnimationData& a = *tp->animation;
        const TrackEntry& e = *tp->current;
        float time = e.time;
        if (e.loop && a.duration > 0) time = std::fmod(time, a.duration);
        else time = std::min(time, a.duration);
        for (const auto& tl : a.bones) {
            auto& bone = p.bones[size_t(tl.bone)];
            const auto& setup = d.bones[size_t(tl.bone)];
            switch (tl.type) {
                case BoneTimeline::Rotate:
                    bone.rotation = setup.rotation + mixAngle(tl.times, tl.a, tl.curves, time);
                    break;
                case BoneTimeline::Translate:
                    bone.x = setup.x + mix(tl.times, tl.a, tl.curves, time);
                    bone.y = setup.y + mix(tl.times, tl.b, tl.curves, time);
                    break;
                case BoneTimeline::Scale:
                    bone.scaleX = setup.scaleX * mix(tl.times, tl.a, tl.curves, time);
                    bone.scaleY = setup.scaleY * mix(tl.times, tl.b, tl.curves, time);
                    break;
            }
        }
        for (const auto& tl : a.slots) {
            size_t s = size_t(tl.slot);
            if (tl.type == SlotTimeline::AttachmentT) {
                if (time < tl.times.front()) continue;
                size_t i = keyIndex(tl.times, time);
                p.slotAttachments[s] = tl.hasName[i] ? tl.names[i] : "";
            } else {
                const Segment seg = segmentAt(tl.times, tl.curves, time);
                const size_t i = seg.key;
                if (seg.held) {
                    p.slotColors[s] = tl.colors[i];
                    continue;
                }
                const float k = seg.k;
                auto lerp = [k](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (float(y) - x) * k)); };
                const Color4B &c0 = tl.colors[i], &c1 = tl.colors[i + 1];
                p.slotColors[s] = Color4B(lerp(c0.r, c1.r), lerp(c0.g, c1.g), lerp(c0.b, c1.b), lerp(c0.a, c1.a));
            }
        }
    }
    // World transforms, parents first (bones are listed parents first).
    p.world.resize(d.bones.size());
    for (size_t i = 0; i < d.bones.size(); ++i) {
        const auto& b = p.bones[i];
        // Counter-clockwise degrees, y up.
        float r = b.rotation * float(M_PI) / 180.0f, c = std::cos(r), s = std::sin(r);
        AffineTransform local{c * b.scaleX, s * b.scaleX, -s * b.scaleY, c * b.scaleY, b.x, b.y};
        int parent = d.bones[i].parent;
        p.world[i] = parent >= 0 ? local.then(p.world[size_t(parent)]) : local;
    }
}

std::vector<SkeletonAnimation::PosedRegion> SkeletonAnimation::posedRegions() const {
    std::vector<PosedRegion> out;
    if (!_data) return out;
    const SkeletonData& d = *_data;
    for (size_t s = 0; s < d.slots.size(); ++s) {
        const std::string& name = _pose->slotAttachments[s];
        if (name.empty()) continue;
        auto at = d.skin[s].find(name);
        if (at == d.skin[s].end()) continue;
        const RegionAttachmentData& r = at->second;
        float rad = r.rotation * float(M_PI) / 180.0f, c = std::cos(rad), sn = std::sin(rad);
        AffineTransform local{c * r.scaleX, sn * r.scaleX, -sn * r.scaleY, c * r.scaleY, r.x, r.y};
        AffineTransform centre;
        centre.tx = -r.width / 2;
        centre.ty = -r.height / 2;
        PosedRegion pr;
        pr.slot = d.slots[s].name;
        pr.attachment = name;
        pr.region = r.region;
        pr.toNode = centre.then(local).then(_pose->world[size_t(d.slots[s].bone)]);
        pr.size = Size(r.width, r.height);
        const Color4B& sc = _pose->slotColors[s];
        pr.color = Color4B(uint8_t(sc.r * r.color.r / 255), uint8_t(sc.g * r.color.g / 255),
                           uint8_t(sc.b * r.color.b / 255), uint8_t(sc.a * r.color.a / 255));
        out.push_back(pr);
    }
    return out;
}

Rect SkeletonAnimation::getPoseBounds() const {
    auto regions = posedRegions();
    if (regions.empty()) return Rect::ZERO;
    Rect box = regions[0].toNode.applyToRect(Rect(Vec2::ZERO, regions[0].size));
    for (auto& r : regions) box = box.unionWithRect(r.toNode.applyToRect(Rect(Vec2::ZERO, r.size)));
    return box;
}

void SkeletonAnimation::draw(Renderer* renderer, const AffineTransform& toWorld, uint8_t opacity,
                             const Color3B& color) {
    if (!_data || opacity == 0) return;
    const SkeletonData& d = *_data;
    for (const auto& pr : posedRegions()) {
        auto rit = d.atlas.regions.find(pr.region);
        if (rit == d.atlas.regions.end()) {
            reportOnce("atlas of " + _jsonFile + " has no region \"" + pr.region + "\"");
            continue;
        }
        const AtlasRegion& region = rit->second;
        const AtlasPage& page = d.atlas.pages[size_t(region.page)];
        // The packed part of the region inside the attachment's box.
        float kx = pr.size.width / std::max(1.0f, region.original.width);
        float ky = pr.size.height / std::max(1.0f, region.original.height);
        Size packed = region.rotated ? Size(region.rect.size.height, region.rect.size.width) : region.rect.size;
        AffineTransform inner;
        inner.tx = region.offset.x * kx;
        inner.ty = region.offset.y * ky;
        QuadCommand q;
        q.texture = page.path;
        q.source = region.rect;
        q.size = Size(packed.width * kx, packed.height * ky);
        AffineTransform place = inner.then(pr.toNode);
        if (region.rotated) {
            // Stored turned a quarter clockwise in the page: turn the quad back.
            AffineTransform turn{0, -1, 1, 0, 0, q.size.height};
            q.size = Size(q.size.height, q.size.width);
            place = turn.then(place);
        }
        q.transform = place.then(toWorld);
        q.color = Color3B(uint8_t(pr.color.r * color.r / 255), uint8_t(pr.color.g * color.g / 255),
                          uint8_t(pr.color.b * color.b / 255));
        q.opacity = uint8_t(unsigned(pr.color.a) * opacity / 255);
        if (q.opacity) renderer->drawQuad(q);
    }
}

}  // namespace engine
