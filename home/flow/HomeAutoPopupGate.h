#pragma once
// Holds back the start of the home auto-popup flow while home widgets play their collection
// animations. Each hold carries a tag ("token_flow", "master_pass", "halloween_flow",
// "anniversary", "win_streak"); when the last hold is released the stored action fires.
#include <functional>
#include <map>
#include <string>

class HomeAutoPopupGate {
  public:
    // Releases its tag when disposed (once); movable, not copyable.
    class GateHandle {
      public:
        GateHandle() = default;
        explicit GateHandle(std::string tag) : Tag(std::move(tag)), live_(true) {}
        GateHandle(GateHandle&& other) noexcept;
        GateHandle& operator=(GateHandle&& other) noexcept;
        GateHandle(const GateHandle&) = delete;
        GateHandle& operator=(const GateHandle&) = delete;
        ~GateHandle() { Dispose(); }
        void Dispose();
        bool IsHeld() const { return live_; }
        std::string Tag;

      private:
        bool live_ = false;
    };

    // On every home show: stores the action, clears the resolved flag and forgets every hold.
    static void Init(std::function<void()> fireAutoPopup);
    static GateHandle Acquire(const std::string& tag);
    // Nothing while no hold is counted; else one hold fewer (and one of the tag's, never below
    // 0); at 0 the gate resolves and fires. A tag that holds nothing still counts down the total.
    static void Release(const std::string& tag);
    // With no hold, resolves and fires.
    static void FireIfIdle();
    static bool IsInitialAutoPopupResolved() { return _initialAutoPopupResolved; }
    static int TotalHolds() { return _totalHolds; }
    static int TagHolds(const std::string& tag);

  private:
    static void Fire();
    static inline int _totalHolds = 0;
    static inline bool _initialAutoPopupResolved = false;
    static inline std::map<std::string, int> _tagHolds;
    static inline std::function<void()> _fireAutoPopup;
};
