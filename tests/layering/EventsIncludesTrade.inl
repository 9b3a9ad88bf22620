// A scene source may use the trade rules: the layers allow it.
#include "events/CongressSO.h"
#include "trade/MissionDataSO.h"
