// The data module's path fix-up: the framework's image and sound loaders turn every name they
// are given into a game path with it before they ask the port for the file, and the port maps
// game paths to its own files. Depends on runtime/ (String).
#pragma once

#include "runtime/runtime.h"

// Gives a bare file name the "vesper://data/" prefix; paths with a scheme, "./" or "/" pass.
String ko_data_FixDataPath(String path);
