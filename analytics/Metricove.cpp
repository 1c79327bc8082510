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

LevelDataInfo& MetricoveData::FindOrAdd(int32_t level) {
    if (LevelDataInfo* info = Find(level)) return *info;
    return LevelDataInfos.emplace_back(LevelDataInfo{level, 0, 0, 0});
}

int32_t& LevelDataInfo::Count(PlayResult result) {
    switch (result) {
        case PlayResult::win:
            return CountWin;
        case PlayResult::lose:
            return CountLose;
        case PlayResult::play:
            break;
    }
    return CountPlay;
}

void MetricoveData::AddLevelData(int32_t level, PlayResult result) {
    ++FindOrAdd(level).Count(result);
}

void MetricoveData::CompensateLevelLose(int32_t level) {
    if (LevelDataInfo* info = Find(level); info && info->CountLose > 0) --info->CountLose;
}

int32_t MetricoveData::GetLevelDataCountResult(int32_t level, PlayResult result) {
    return FindOrAdd(level).Count(result);
}

FeatureData* MetricoveData::GetFeatureData(FeatureType type) {
    for (auto& data : ListFeatureData)
        if (data.FeatureType == type) return &data;
    return nullptr;
}
