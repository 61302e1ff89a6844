// The data module's path fix-up. Depends on port/data_path.h.
#include "port/data_path.h"

String ko_data_FixDataPath(String path) {
    int colon = path.Find(":/");
    if (colon != -1 && path.Find("/") == colon + 1) return path;
    if (path.StartsWith("./") || path.StartsWith("/")) return path;
    return String("vesper://data/") + path;
}
