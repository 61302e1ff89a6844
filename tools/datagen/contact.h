// contact.h: the contact sheet, one review picture showing every frame of every sheet with its
// slot and frame number. Depends on canvas.h, sheets.h.
#pragma once

#include <vector>

#include "tools/datagen/canvas.h"
#include "tools/datagen/sheets.h"

namespace datagen {

Canvas ContactSheet(const std::vector<Sheet>& sheets);

}  // namespace datagen
