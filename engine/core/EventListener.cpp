#include "engine/core/EventListener.h"

// The base has no behaviour of its own; the dispatcher fills in its bookkeeping.
