#pragma once
#include <cli/run.h>
