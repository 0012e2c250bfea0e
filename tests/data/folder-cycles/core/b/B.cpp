#include "core/b/B.h"
#include "../a/A.h"
