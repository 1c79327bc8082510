#include "analytics/Metricove.h"

MetricoveData& Metricove::Data() {
    static MetricoveData data;
    return data;
}

LevelDataInfo* MetricoveData::Find(int32_t level) {
    for (auto& info : LevelDataInfos)
        if (info.Level == level) return &info;
    return nullptr;
}

void MetricoveData::AddLevelData(int32_t level, PlayResult result) {
    LevelDataInfo* info = Find(level);
    if (!info) {
        LevelDataInfos.push_back(LevelDataInfo{level, 0, 0, 0});
        info = &LevelDataInfos.back();
    }
    switch (result) {
        case PlayResult::play:
            ++info->CountPlay;
            break;
        case PlayResult::win:
            ++info->CountWin;
            break;
        case PlayResult::lose:
            ++info->CountLose;
            break;
    }
}

void MetricoveData::CompensateLevelLose(int32_t level) {
    if (LevelDataInfo* info = Find(level); info && info->CountLose > 0) --info->CountLose;
}

int32_t MetricoveData::GetLevelDataCountResult(int32_t level, PlayResult result) {
    LevelDataInfo* info = Find(level);
    if (!info) {
        LevelDataInfos.push_back(LevelDataInfo{level, 0, 0, 0});
        return 0;
    }
    switch (result) {
        case PlayResult::play:
            return info->CountPlay;
        case PlayResult::win:
            return info->CountWin;
        case PlayResult::lose:
            return info->CountLose;
    }
    return 0;
}
