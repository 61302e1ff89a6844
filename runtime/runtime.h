// The whole runtime core in one include: strings and arrays, collected objects and the
// collector, runtime errors and debug output, maps and stacks.
// Depends on: the runtime/ headers below.
#pragma once

#include "runtime/gc.h"
#include "runtime/strings.h"
#include "runtime/errors.h"
#include "runtime/containers.h"
