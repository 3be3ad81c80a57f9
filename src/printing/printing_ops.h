#pragma once
#include "session/app.h"
#include "session/ops.h"

namespace testbank {

Next print_question(App& app);
Next end_page(App& app);

}  // namespace testbank
