#pragma once
// The page buffer: the questions printed on the current page, kept in
// slots 1-28 of the session state for the page's copies and answer sheet.
#include "session/session_state.h"

namespace testbank {

// Copies the current question into the slot after buffer_count (slot 1 when
// the buffer is empty or full) and, first on a page, sets answer_number to
// the number just printed.
void buffer_question(SessionState& s);
// work_slot = slot slot_index.
void fetch_slot(PageBuffer& b);
// The current question = work_slot (the previous values stay as they are).
void load_work_slot(SessionState& s);
// Empties work_slot, every slot and buffer_count (by their first field) and
// sets answer_number to 0.
void clear_page_buffer(SessionState& s);

}  // namespace testbank
