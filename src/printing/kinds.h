#pragma once
// The question kinds as the printing sees them.
#include <string>

#include "form/question_kinds.h"

namespace testbank {

// An empty line 2 as stored: 72 spaces.
inline const std::string kEmptyLine2(72, ' ');

}  // namespace testbank
