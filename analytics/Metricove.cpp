#include "analytics/Metricove.h"

MetricoveData& Metricove::Data() {
    static MetricoveData data;
    return data;
}
