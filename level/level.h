// The level: its in-memory record and the reading and writing of level files.
#pragma once

#include "level/level_file.h"    // IWYU pragma: export
#include "level/level_record.h"  // IWYU pragma: export
