#pragma once
struct Name {};
