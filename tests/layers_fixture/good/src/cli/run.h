#pragma once
#include "export/sheet.h"
