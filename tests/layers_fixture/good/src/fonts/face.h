#pragma once
#include "model/name.h"
