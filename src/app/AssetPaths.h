#pragma once
// The asset prefixes and settings keys live with the data floor, which uses
// them first; this name stays for the code above it that includes it.
#include "data/AssetPaths.h"
