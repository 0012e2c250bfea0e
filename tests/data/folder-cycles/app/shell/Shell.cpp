#include "app/shell/Shell.h"
#include "app/window/Window.h"
