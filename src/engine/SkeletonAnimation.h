#pragma once
// A skeleton from a JSON file and a text atlas (the common skeletal-animation
// export formats, the subset the engine README lists). Animations
// play on tracks, looping or once; the complete listener is called at each
// end and the event listener at each keyed event passed. A missing file or
// animation, and what the file holds beyond the subset, is reported once on
// stderr and the node keeps running (drawing nothing, or keeping its last pose).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/SkeletonPose.h"

namespace engine {

struct TrackEntry {
    int trackIndex = 0;
    std::string animationName;
    bool loop = false;
    float time = 0;      // seconds into the animation
    float duration = 0;  // of one play
    float delay = 0;     // before a queued entry starts
    int loopsCompleted = 0;
};

class SkeletonAnimation : public Node {
public:
    using Listener = std::function<void(TrackEntry* entry)>;
    using EventListener = std::function<void(TrackEntry* entry, const SkeletonEvent& event)>;
    static SkeletonAnimation* create(const std::string& jsonFile, const std::string& atlasFile, float scale = 1);
    static SkeletonAnimation* createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                                 float scale = 1) {
        return create(jsonFile, atlasFile, scale);
    }
    bool initWithFiles(const std::string& jsonFile, const std::string& atlasFile, float scale);
    bool isLoaded() const { return _data != nullptr; }

    // Replaces whatever plays on the track. Null when there is no such animation.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    // Plays after the current entry of the track ends (or at once on an empty track).
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    TrackEntry* getCurrent(int track = 0) const;
    void clearTracks();
    void clearTrack(int track = 0);
    void setToSetupPose();
    void setTimeScale(float s) { _timeScale = s; }
    float getTimeScale() const { return _timeScale; }
    // Mixing between animations is not blended: the new animation starts at once.
    void setMix(const std::string& from, const std::string& to, float duration) {
        (void)from;
        (void)to;
        (void)duration;
    }
    void setStartListener(const Listener& l) { _startListener = l; }
    void setEndListener(const Listener& l) { _endListener = l; }
    void setCompleteListener(const Listener& l) { _completeListener = l; }
    void setEventListener(const EventListener& l) { _eventListener = l; }
    // A named skin over the default one ("default": that alone). False, with
    // the skin unchanged, when the file has no such skin.
    bool setSkin(const std::string& name);
    std::vector<std::string> getSkinNames() const;
    std::vector<std::string> getAnimationNames() const;
    bool hasAnimation(const std::string& name) const;
    float getAnimationDuration(const std::string& name) const;
    // The attachments drawn in the current pose, as world-space boxes (tests, dumps).
    using PosedRegion = engine::PosedRegion;
    std::vector<PosedRegion> posedRegions() const;
    // The box of the current pose in node space.
    Rect getPoseBounds() const;

    void update(float dt) override;
    void onEnter() override;
    const char* getKind() const override { return "SkeletonAnimation"; }
    void draw(Renderer* renderer, const AffineTransform& toWorld, uint8_t opacity, const Color3B& color) override;

protected:
    SkeletonAnimation();
    ~SkeletonAnimation() override;
    struct Track;
    // Takes the tracks' animations and times as they stand now; the bones
    // follow when the pose is next looked at (drawn, measured or listed), so
    // a game that draws nothing, as the headless one, never poses at all.
    void applyPose();
    void posePending() const;
    void reportOnce(const std::string& message);
    std::shared_ptr<const SkeletonData> _data;
    std::vector<std::unique_ptr<Track>> _tracks;
    std::unique_ptr<SkeletonPose> _pose;
    struct PosedTrack {
        const AnimationData* animation;
        float time;
    };
    mutable std::vector<PosedTrack> _posedTracks;  // what applyPose took, the buffer kept
    mutable bool _poseStale = false;
    float _timeScale = 1;
    Listener _startListener, _endListener, _completeListener;
    EventListener _eventListener;
    enum PendingKind { Complete, End, Start, Event };
    struct Pending {
        PendingKind kind;
        TrackEntry entry;
        SkeletonEvent event;
    };
    std::vector<Pending> _pending;  // listener calls of a frame, the buffer kept
    std::vector<std::string> _reported;
    std::vector<std::string> _missing;  // atlas regions the pose lacked, each once
    size_t _missingReported = 0;
    std::string _jsonFile;
};

}  // namespace engine
