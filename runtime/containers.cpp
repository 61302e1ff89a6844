// Out-of-line parts of the framework's containers (the string stack's join).
// Depends on: runtime/containers.h.
#include "runtime/containers.h"

String c_StringStack::p_Join(String separator) {
    return separator.Join(p_ToArray());
}
