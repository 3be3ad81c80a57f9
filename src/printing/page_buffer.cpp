/*
 * Printed questions are copied from the session into numbered slots and come back one at a time
 * through work_slot. An empty database_name marks an unused slot, so clearing blanks that field
 * and leaves the rest.
 */
#include "printing/page_buffer.h"

#include <utility>

namespace testbank {

namespace {

// The slot that follows buffer_count: 0 -> 1, 1..27 -> one more, 28 (the
// buffer full) -> 1.
int next_slot(int count) { return count >= 1 && count < kPageBufferSlots ? count + 1 : 1; }

}  // namespace

void buffer_question(SessionState& s) {
  int& answer_number = s.answers.answer_sheet.number;
  // The sheet's number has already moved on: 8 here means 7 was just printed.
  if (answer_number == 0) answer_number = s.page.question_sheet.number - 1;
  int slot = next_slot(s.buffer.buffer_count);
  s.buffer.buffer_count = slot;
  s.buffer.slots[slot] = s.question;
  // Taking the pending mark also resets it, so one slot gets it.
  s.buffer.new_test_at[slot] = std::exchange(s.buffer.new_test_pending, false);
}

void fetch_slot(PageBuffer& b) { b.work_slot = b.slots[b.slot_index]; }

void load_work_slot(SessionState& s) { s.question = s.buffer.work_slot; }

void clear_page_buffer(SessionState& s) {
  s.buffer.work_slot.database_name.clear();
  for (int n = 1; n <= kPageBufferSlots; ++n) s.buffer.slots[n].database_name.clear();
  s.buffer.buffer_count = 0;
  s.buffer.new_test_pending = false;
  s.buffer.new_test_at.fill(false);
  s.answers.answer_sheet.number = 0;
}

}  // namespace testbank
