#include "results/FinalResultUI.h"
