// Stands for an engine source that includes a game header: the build must refuse it.
#include "engine/Log.h"
#include "core/Channels.h"
