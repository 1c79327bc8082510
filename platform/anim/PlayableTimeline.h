#pragma once
// The engine's playable timeline: a timeline asset holds tracks, each track binds one scene
// object and holds clips with time ranges; a clip's asset makes a script behaviour for each
// playback. A `PlayableDirector` owns the playback and its time: at `Play` it builds one
// behaviour per clip (its create handler runs then), on every frame it steps the behaviours
// of the clips whose range holds the time with the clip's local time and the track's bound
// object, and at `Stop` (or at the end of a run that does not loop) it destroys them (their
// destroy handler runs then).
//
// The director steps in its own Update with the scaled frame time, like the other scene
// components that animate with game time.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {

class TrackAsset;

// What the director hands a behaviour on each active frame.
struct PlayableFrame {
    double localTime = 0;   // seconds since the clip's start
    double duration = 0;    // the clip's length in seconds
    Object* boundObject = nullptr;  // the track's binding; nullptr when nothing is bound
};

// A script behaviour of one clip playback. The three handlers are the engine's callbacks.
class PlayableBehaviour {
  public:
    virtual ~PlayableBehaviour() = default;
    virtual void OnPlayableCreate() {}
    virtual void OnPlayableDestroy() {}
    virtual void ProcessFrame(const PlayableFrame& /*frame*/) {}
};

// A clip's asset: makes the behaviour of one playback (a copy of the authored template).
class PlayableAsset {
  public:
    virtual ~PlayableAsset() = default;
    virtual std::unique_ptr<PlayableBehaviour> CreatePlayable() const = 0;
};

struct TimelineClip {
    double start = 0;
    double duration = 0;
    std::shared_ptr<PlayableAsset> asset;
    double end() const { return start + duration; }
};

// A track: the clips of one bound object. A track kind tells which clip assets it accepts
// and what its binding must be.
class TrackAsset {
  public:
    virtual ~TrackAsset() = default;
    // Adds a clip; a clip whose asset the track does not accept (or a missing asset, or a
    // negative duration) is refused: answers nullptr and logs an error.
    TimelineClip* CreateClip(std::shared_ptr<PlayableAsset> asset, double start, double duration);
    const std::vector<TimelineClip>& clips() const { return clips_; }
    virtual bool AcceptsClip(const PlayableAsset& asset) const = 0;
    // Whether the object can be this track's binding.
    virtual bool AcceptsBinding(const Object& object) const = 0;

  private:
    std::vector<TimelineClip> clips_;
};

class TimelineAsset {
  public:
    template <class T>
    T* CreateTrack() {
        auto track = std::make_unique<T>();
        T* raw = track.get();
        tracks_.push_back(std::move(track));
        return raw;
    }
    const std::vector<std::unique_ptr<TrackAsset>>& tracks() const { return tracks_; }
    // The end of the last clip.
    double duration() const;

  private:
    std::vector<std::unique_ptr<TrackAsset>> tracks_;
};

enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };

class PlayableDirector : public Behaviour {
  public:
    ~PlayableDirector() override;

    void SetPlayableAsset(std::shared_ptr<TimelineAsset> asset) { asset_ = std::move(asset); }
    const std::shared_ptr<TimelineAsset>& playableAsset() const { return asset_; }
    // Binds a track to a scene object; an object the track does not accept is refused
    // (logged, the binding left as it was).
    void SetGenericBinding(const TrackAsset* track, Object* object);
    Object* GetGenericBinding(const TrackAsset* track) const;

    DirectorWrapMode extrapolationMode() const { return wrap_; }
    void SetExtrapolationMode(DirectorWrapMode mode) { wrap_ = mode; }

    // Builds the behaviours (create handlers) and steps the clips at time 0.
    void Play();
    // Destroys the behaviours (destroy handlers); the time goes back to 0.
    void Stop();
    bool isPlaying() const { return playing_; }
    double time() const { return time_; }
    // Moves the time and steps the active clips (building the behaviours first when needed).
    void SetTime(double time);
    void Evaluate();
    double duration() const { return asset_ ? asset_->duration() : 0; }

    void Update() override;
    void OnDestroy() override;

  private:
    struct Live {
        const TrackAsset* track;
        const TimelineClip* clip;
        std::unique_ptr<PlayableBehaviour> behaviour;
    };
    void Build();
    void Teardown();

    std::shared_ptr<TimelineAsset> asset_;
    std::map<const TrackAsset*, Ref<Object>> bindings_;
    std::vector<Live> live_;
    DirectorWrapMode wrap_ = DirectorWrapMode::None;
    double time_ = 0;
    bool playing_ = false;
    bool built_ = false;
};

}  // namespace platform
