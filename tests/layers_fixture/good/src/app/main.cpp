#include "ui/window.h"
#include "cli/run.h"
#include <model/name.h>
