// The page buffer: 28 slots filled in turn, fetched back whole, emptied by
// their first field.
#include <gtest/gtest.h>

#include "printing/page_buffer.h"

using namespace testbank;

namespace {

QuestionRecord numbered_question(int n) {
  QuestionRecord q;
  for (int f = 1; f <= kFieldCount; ++f) q.field(f) = fit_width("", kFieldLayout[f].width);
  q.database_name = fit_width("MATH", 10);
  q.question_type = "2";
  q.line1 = fit_width("QUESTION " + std::to_string(n), 72);
  q.choice_a = fit_width("CHOICE A " + std::to_string(n), 20);
  q.answer = fit_width("A", 4);
  return q;
}

}  // namespace

TEST(PageBuffer, SlotChosenFromTheCount) {
  struct Case {
    int count;
    int slot;
  };
  // After a store the count is the slot just filled: count 27 gives slot 28, while 28 and a count
  // already past the last slot, 29, both give slot 1.
  const Case cases[] = {{0, 1}, {1, 2}, {2, 3}, {27, 28}, {28, 1}, {29, 1}};
  for (const Case& c : cases) {
    SessionState st;
    st.buffer.buffer_count = c.count;
    st.question = numbered_question(c.slot);
    buffer_question(st);
    EXPECT_EQ(st.buffer.buffer_count, c.slot) << "count " << c.count;
    EXPECT_EQ(st.buffer.slots[static_cast<size_t>(c.slot)], st.question) << "count " << c.count;
  }
}

TEST(PageBuffer, SlotsFillInTurnAndThe29thGoesToSlot1) {
  SessionState st;
  st.page.question_sheet.number = 8;  // already past the question just printed
  for (int n = 1; n <= 29; ++n) {
    st.question = numbered_question(n);
    buffer_question(st);
    EXPECT_EQ(st.buffer.buffer_count, n == 29 ? 1 : n);
    // A later store that set the answer number would make it 99, not the 8 - 1 = 7 expected below.
    // The 29th store fills slot 1 again, but from count 28, and must leave the number alone.
    st.page.question_sheet.number = 100;
  }
  EXPECT_EQ(st.answers.answer_sheet.number, 7) << "set by the first store only";
  for (int n = 1; n <= 28; ++n) {
    st.buffer.slot_index = n;
    fetch_slot(st.buffer);
    EXPECT_EQ(st.buffer.work_slot, numbered_question(n == 1 ? 29 : n)) << "slot " << n;
  }
}

TEST(PageBuffer, LoadWorkSlotLeavesThePreviousValuesAlone) {
  SessionState st;
  st.prev = numbered_question(99);
  st.buffer.work_slot = numbered_question(24);
  load_work_slot(st);
  EXPECT_EQ(st.question, numbered_question(24));
  EXPECT_EQ(st.prev, numbered_question(99));
}

TEST(PageBuffer, ClearEmptiesTheFirstFieldOfEverySlot) {
  SessionState st;
  // The first store turns this 2 into answer number 1, so the 0 expected below can come only from
  // the clear.
  st.page.question_sheet.number = 2;
  for (int n = 1; n <= 28; ++n) {
    st.question = numbered_question(n);
    buffer_question(st);
  }
  st.buffer.work_slot = numbered_question(5);
  clear_page_buffer(st);
  EXPECT_EQ(st.buffer.buffer_count, 0);
  EXPECT_EQ(st.answers.answer_sheet.number, 0);
  // Emptied means no characters at all, not ten blanks.
  EXPECT_EQ(st.buffer.work_slot.database_name, "");
  for (int n = 1; n <= 28; ++n) {
    EXPECT_EQ(st.buffer.slots[n].database_name, "") << n;
    EXPECT_EQ(st.buffer.slots[n].line1, numbered_question(n).line1) << "the other fields stay";
  }
}
