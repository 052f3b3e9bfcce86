#pragma once
// The mouse pointer shapes the grid asks its host for.

enum class CursorShape { kArrow = 0, kIBeam = 1, kWait = 2, kColumnResize = 3 };
