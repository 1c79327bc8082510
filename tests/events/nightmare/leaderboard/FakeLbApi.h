#pragma once
// A leaderboard client for tests: records every call and either answers it at once with the
// result scripted for its operation, or holds it until the test answers it (Answer / AnswerAll).
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "events/nightmare/leaderboard/DizivUdedaruveLbApi.h"

class FakeLbApi final : public IDizivUdedaruveLbApi {
  public:
    struct Call {
        std::string op;  // "GetState", "Join", "GetBoard", "StartAttempt", "CompleteAttempt", "GetResult", "UpdateProfile"
        DizivUdedaruveLbPlayer player;
        int32_t level = 0;
        std::string levelId;
        std::string idempotencyKey;
        int32_t seq = 0;
        bool win = false;
        int32_t tokens = 0;
        int64_t durationMs = 0;
        Callback onDone;
    };

    // Installs itself as the current client; uninstalls on destruction.
    FakeLbApi() { DizivUdedaruveLbApi::SetCurrent(this); }
    ~FakeLbApi() override { DizivUdedaruveLbApi::SetCurrent(nullptr); }
    FakeLbApi(const FakeLbApi&) = delete;
    FakeLbApi& operator=(const FakeLbApi&) = delete;

    // Answers of an operation, used in order, each once; without one the call is held.
    void Script(const std::string& op, DizivUdedaruveLbResult result) { scripted_[op].push_back(std::move(result)); }
    // Held calls answer with the result scripted for them from now on.
    void ScriptAlways(const std::string& op, DizivUdedaruveLbResult result) { always_[op] = std::move(result); }
    // Forgets the answers scripted for an operation (both kinds): its next calls are held.
    void Unscript(const std::string& op) {
        scripted_.erase(op);
        always_.erase(op);
    }

    const std::vector<Call>& Calls() const { return calls_; }
    int Count(const std::string& op) const {
        int n = 0;
        for (const auto& call : calls_) n += call.op == op;
        return n;
    }
    // Calls still waiting for an answer, oldest first.
    size_t HeldCount() const { return held_.size(); }
    const Call& Held(size_t index = 0) const { return calls_[held_.at(index)]; }
    // Answers the oldest held call (of op, when given).
    bool Answer(const DizivUdedaruveLbResult& result, const std::string& op = "") {
        for (auto it = held_.begin(); it != held_.end(); ++it) {
            if (!op.empty() && calls_[*it].op != op) continue;
            Callback onDone = calls_[*it].onDone;
            held_.erase(it);
            if (onDone) onDone(result);
            return true;
        }
        return false;
    }
    void AnswerAll(const DizivUdedaruveLbResult& result) {
        while (Answer(result)) {
        }
    }

    void GetState(Callback onDone) override { Take(NewCall("GetState", std::move(onDone))); }
    void Join(const DizivUdedaruveLbPlayer& player, int32_t level, Callback onDone) override {
        Call call = NewCall("Join", std::move(onDone));
        call.player = player;
        call.level = level;
        Take(std::move(call));
    }
    void GetBoard(Callback onDone) override { Take(NewCall("GetBoard", std::move(onDone))); }
    void StartAttempt(const std::string& levelId, const std::string& key, Callback onDone) override {
        Call call = NewCall("StartAttempt", std::move(onDone));
        call.levelId = levelId;
        call.idempotencyKey = key;
        Take(std::move(call));
    }
    void CompleteAttempt(int32_t seq, bool win, const std::string& levelId, int32_t tokens, int64_t durationMs,
                         Callback onDone) override {
        Call call = NewCall("CompleteAttempt", std::move(onDone));
        call.levelId = levelId;
        call.seq = seq;
        call.win = win;
        call.tokens = tokens;
        call.durationMs = durationMs;
        Take(std::move(call));
    }
    void GetResult(Callback onDone) override { Take(NewCall("GetResult", std::move(onDone))); }
    void UpdateProfile(const DizivUdedaruveLbPlayer& player, Callback onDone) override {
        Call call = NewCall("UpdateProfile", std::move(onDone));
        call.player = player;
        Take(std::move(call));
    }

  private:
    static Call NewCall(const char* op, Callback onDone) {
        Call call;
        call.op = op;
        call.onDone = std::move(onDone);
        return call;
    }
    void Take(Call call) {
        calls_.push_back(call);
        auto queue = scripted_.find(call.op);
        if (queue != scripted_.end() && !queue->second.empty()) {
            DizivUdedaruveLbResult result = std::move(queue->second.front());
            queue->second.pop_front();
            if (call.onDone) call.onDone(result);
            return;
        }
        if (auto always = always_.find(call.op); always != always_.end()) {
            if (call.onDone) call.onDone(always->second);
            return;
        }
        held_.push_back(calls_.size() - 1);
    }

    std::vector<Call> calls_;
    std::deque<size_t> held_;
    std::map<std::string, std::deque<DizivUdedaruveLbResult>> scripted_;
    std::map<std::string, DizivUdedaruveLbResult> always_;
};
