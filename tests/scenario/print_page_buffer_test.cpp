// The page buffer: 28 slots filled in turn, fetched back whole, emptied by
// their first field.
#include <gtest/gtest.h>

#include "print_fixture.h"
#include "printing/page_buffer.h"

using namespace testbank;
using namespace testbank::testing;

namespace {

// The number goes into both line1 and choice A, so comparing a whole slot tells which store filled
// it.
QuestionRecord numbered_question(int n) {
  return multiple_choice("QUESTION " + std::to_string(n), "", "CHOICE A " + std::to_string(n),
                         "", "", "A");
}

}  // namespace

TEST(PageBuffer, SlotsFillInTurnAndThe29thGoesToSlot1) {
  Scenario s;
  SessionState& st = s.state();
  st.page.question_sheet.number = 8;  // already past the question just printed
  for (int n = 1; n <= 29; ++n) {
    st.question = numbered_question(n);
    buffer_question(st);
    EXPECT_EQ(st.buffer.buffer_count, std::to_string(n == 29 ? 1 : n));
    // The number is moved far off after each store. If a later store read it again, the answer
    // sheet would no longer start at 7, which is 8 - 1 from the first store.
    st.page.question_sheet.number = 100;
  }
  EXPECT_EQ(st.answers.answer_sheet.number, 7) << "set by the first store only";
  for (int n = 1; n <= 28; ++n) {
    st.buffer.slot_index = n;
    fetch_slot(st.buffer);
    // Slot 1 is expected to hold question 29, because the 29th store wrapped round and overwrote
    // question 1; slots 2 to 28 still hold their own.
    EXPECT_EQ(st.buffer.work_slot, numbered_question(n == 1 ? 29 : n)) << "slot " << n;
  }
}

TEST(PageBuffer, LoadWorkSlotLeavesThePreviousValuesAlone) {
  Scenario s;
  SessionState& st = s.state();
  // prev gets a value unlike the work slot's, so an overwrite would show.
  st.prev = true_false("PREVIOUS");
  st.buffer.work_slot = numbered_question(24);
  load_work_slot(st);
  EXPECT_EQ(st.question, numbered_question(24));
  EXPECT_EQ(st.prev, true_false("PREVIOUS"));
}

TEST(PageBuffer, ClearEmptiesTheFirstFieldOfEverySlot) {
  Scenario s;
  SessionState& st = s.state();
  // With 2 here the first store sets the answer sheet's number to 1, so the 0 expected below can
  // come only from the clearing.
  st.page.question_sheet.number = 2;
  for (int n = 1; n <= 28; ++n) {
    st.question = numbered_question(n);
    buffer_question(st);
  }
  st.buffer.work_slot = numbered_question(5);
  clear_page_buffer(st);
  EXPECT_EQ(st.buffer.buffer_count, "");
  EXPECT_EQ(st.answers.answer_sheet.number, 0);
  EXPECT_EQ(st.buffer.work_slot.database_name, "");
  for (int n = 1; n <= 28; ++n) {
    EXPECT_EQ(st.buffer.slots[n].database_name, "") << n;
    EXPECT_EQ(st.buffer.slots[n].line1, numbered_question(n).line1) << "the other fields stay";
  }
}
