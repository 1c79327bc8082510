#include "analytics/SessionPlayData.h"

SessionPlayData& SessionPlayData::Current() {
    static SessionPlayData current;
    return current;
}

void SessionPlayData::RecordHoldPiece() {
    ++HoldPieceCount;
}

void SessionPlayData::Reset() {
    *this = SessionPlayData{};
}
