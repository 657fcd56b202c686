#include "tracking/lookup_settings.h"

int logisticsRetryCount = 5;
int logisticsRetryWaitMs = 2000;
