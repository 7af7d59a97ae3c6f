#include "render/draw.h"

#include <QString>
#include "fonts/face.h"
