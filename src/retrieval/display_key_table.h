#pragma once
#include <optional>
#include <string>

#include "session/app.h"
#include "session/ops.h"

namespace testbank {

// Acts on a key read by the display command loop (already stored in mode).
// Returns the operation to go to, or nothing when the loop goes on.
std::optional<Next> act_on_display_key(App& app, const std::string& key);

}  // namespace testbank
