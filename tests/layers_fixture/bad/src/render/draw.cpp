#include "model/name.h"

#include "ui/window.h"
