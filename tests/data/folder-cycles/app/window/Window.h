#pragma once
#include "app/shell/Shell.h"
