// Stands for a trade source that includes a scene's header, against the direction of the layers.
#include "trade/MissionDataSO.h"
#include "events/CongressSO.h"
