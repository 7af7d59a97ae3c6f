#pragma once
#include "export/sheet.h"
#include "pinyin/pinyin.h"
