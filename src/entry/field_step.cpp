// One field of the entry form: its preamble, the input, and the tests on
// the typed value, in the order that field runs them. The first test that
// holds decides what comes next.
#include <optional>
#include <span>

#include "console/keys.h"
#include "entry/entry_form.h"
#include "entry/entry_ops.h"

namespace testbank {

namespace {

constexpr int kNameField = field::database_name;
constexpr int kKindField = field::question_type;
constexpr int kAnswerField = field::answer;

// What a test decided: go on with the next test, read the field again
// (without its preamble), or leave the step for another operation.
struct Verdict {
  enum Kind { go_on, input_again, leave } kind;
  Next next{Op::field_step};
};
constexpr Verdict kGoOn{Verdict::go_on};
constexpr Verdict kInputAgain{Verdict::input_again};
Verdict leave_to(Next n) { return {Verdict::leave, n}; }

// The values a test works on.
struct Field {
  App& app;
  int n;
  const FieldSpec& layout;
  std::string& value;
  std::string& prev;
};

// ---- Preambles ----------------------------------------------------------

// Runs field n's preamble; a field that hands over to another step instead
// returns that step.
std::optional<Next> preamble(App& app, int n) {
  const SessionState& st = app.state;
  const std::string& kind = st.question.question_type;
  switch (n) {
    case field::database_name:
      if (!in_change_mode(st)) print_record_line(app);
      break;
    case field::line1:
      // The label shows in whatever colour was set last.
      if (std::string_view label = kind_label(kind); !label.empty()) {
        app.console.locate(kKindLabelAt.row, kKindLabelAt.col);
        app.console.print_text(label);
      }
      if (!in_change_mode(st)) print_record_line(app);
      break;
    case field::choice_a:  // the choice routing
      if (kind == "1") return step_of(field::answer);
      if (kind == "3") return step_of(field::blank1);
      break;
    case field::blank1:  // the blank routing
      if (kind == "1" || kind == "2") return step_of(kSavePromptStep);
      break;
  }
  return std::nullopt;
}

void read_value(Field& f) {
  TextConsole& con = f.app.console;
  con.set_colour(kInputColour);
  con.locate(f.layout.input.row, f.layout.input.col, false, 3, 7);
  f.value = con.line_input();
}

// ---- Tests --------------------------------------------------------------

Verdict too_long(Field& f) {
  if (f.layout.longest == 0 || static_cast<int>(f.value.size()) <= f.layout.longest) return kGoOn;
  TextConsole& con = f.app.console;
  con.beep();
  print_in(f.app, f.layout.input, kAlertColour, " TOO LONG ");
  con.pause(2);
  if (f.n != kNameField) con.beep();
  print_in(f.app, f.layout.input, kMaskColour, f.layout.too_long_mask);
  return leave_to(step_of(f.n));
}

void show_need_name(App& app) {
  app.console.beep();
  Place name_at = field_spec(kNameField).input;
  print_in(app, name_at, kAlertColour, "NEED NAME");
  app.console.pause(2);
  print_in(app, name_at, kMaskColour, std::string(kSearchKeyLength, '_'));
}

// S typed as the name while there is no name to save under.
Verdict short_need_name(Field& f) {
  if (!is_letter_key(f.value, 's') || !f.prev.empty()) return kGoOn;
  show_need_name(f.app);
  return leave_to(step_of(f.n));
}

// One space, or Enter alone with no previous name.
Verdict long_need_name(Field& f) {
  if (f.value != " " && !(f.value.empty() && f.prev.empty())) return kGoOn;
  show_need_name(f.app);
  print_in(f.app, f.layout.input, kValueColour, f.prev);
  return leave_to(step_of(f.n));
}

Verdict leave_change_mode(Field& f) {
  if (!ends_change(f.app.state, f.value)) return kGoOn;
  set_mode(f.app.state, Mode::change_left);
  return leave_to({Op::start_retrieval});
}

Verdict help(Field& f) { return is_letter_key(f.value, 'h') ? leave_to({Op::show_help}) : kGoOn; }

int backup_target(const Field& f) {
  if (f.n == kAnswerField && f.app.state.question.question_type == "1") return field::line2;
  return f.layout.backup_to;
}

Verdict back_up(Field& f) {
  if (f.value != "bu" && f.value != "BU") return kGoOn;
  f.value = f.prev;
  if (f.value.empty()) {
    print_in(f.app, f.layout.backup_mask_at, kMaskColour, f.layout.backup_mask);
  } else {
    // The kind and the answer first clear the mask they may be showing.
    if (f.n == kKindField) print_in(f.app, f.layout.erase_at, kMaskColour, "   ");
    if (f.n == kAnswerField) print_in(f.app, f.layout.input, kMaskColour, "  ");
    print_in(f.app, f.layout.input, kValueColour, f.value);
  }
  return leave_to(step_of(backup_target(f)));
}

Verdict quit(Field& f) { return is_letter_key(f.value, 'q') ? leave_to({Op::exit_program}) : kGoOn; }

Verdict menu(Field& f) { return is_letter_key(f.value, 'm') ? leave_to({Op::show_main_menu}) : kGoOn; }

// Enter alone where nothing can be fallen back on.
Verdict refuse_empty(Field& f) {
  if (!f.value.empty() || !f.prev.empty()) return kGoOn;
  f.app.console.beep();
  return kInputAgain;
}

// Enter alone brings back the previous value, and the tests go on with it.
Verdict fall_back(Field& f) {
  if (f.value.empty() && !f.prev.empty()) f.value = f.prev;
  return kGoOn;
}

Verdict blank_answer(Field& f) {
  if (f.value != " " && f.value != "  " && !(f.value.empty() && f.prev.empty())) return kGoOn;
  print_in(f.app, f.layout.erase_at, kAlertColour, " ? ");
  f.app.console.beep();
  f.app.console.pause(2);
  print_in(f.app, f.layout.erase_at, kMaskColour, "___");
  return kInputAgain;
}

Verdict save(Field& f) {
  if (!is_letter_key(f.value, 's')) return kGoOn;
  f.value = f.prev;
  if (f.n == kNameField) {
    print_in(f.app, f.layout.input, kValueColour, "_");
    print_in(f.app, f.layout.input, kValueColour, f.value);
  } else if (f.n == kKindField) {
    print_in(f.app, f.layout.erase_at, kMaskColour, "__");
    print_in(f.app, f.layout.input, kMaskColour, f.value);
  } else {
    print_in(f.app, f.layout.input, kMaskColour, "_");
    print_in(f.app, f.layout.input, kMaskColour, f.value);
  }
  return leave_to({Op::save_prompt});
}

Verdict kind_test(Field& f) {
  if (is_kind(f.value)) return kGoOn;
  f.app.console.beep();
  print_in(f.app, f.layout.erase_at, kMaskColour, "___");
  return kInputAgain;
}

void draw_accepted_kind(Field& f) {
  print_in(f.app, kKindLabelEraseAt, kValueColour, std::string(28, ' '));
  print_in(f.app, f.layout.erase_at, kValueColour, std::string(4, ' '));
  print_in(f.app, f.layout.input, kValueColour, f.value);
  print_in(f.app, kKindLabelAt, kValueColour, kind_label(f.value));
}

Verdict accept(Field& f) {
  f.prev = f.value;
  if (f.n == kKindField) {
    draw_accepted_kind(f);
    kind_reset(f.app, f.value);
  } else {
    print_in(f.app, f.layout.erase_at, kMaskColour, std::string(static_cast<size_t>(f.layout.erase_width), ' '));
    print_in(f.app, f.layout.input, kValueColour, f.value);
  }
  return leave_to(step_of(f.layout.next));
}

// ---- The order of the tests, field by field -------------------------------

using Test = Verdict (*)(Field&);

constexpr Test kNameOrder[] = {too_long, short_need_name, leave_change_mode, help, quit, menu,
                               long_need_name, fall_back, save, accept};
constexpr Test kKindOrder[] = {leave_change_mode, help, back_up, quit, menu, refuse_empty, fall_back,
                               save, kind_test, accept};
constexpr Test kDataLineOrder[] = {too_long, leave_change_mode, help, back_up, quit, menu, refuse_empty,
                                   fall_back, save, accept};
constexpr Test kAnswerOrder[] = {too_long, leave_change_mode, help, back_up, quit, menu, fall_back,
                                 blank_answer, save, accept};
// Lines 1 and 2, the choices and the blanks: an empty value is accepted.
constexpr Test kPlainOrder[] = {too_long, leave_change_mode, help, back_up, quit, menu, fall_back, save,
                                accept};

std::span<const Test> tests_of(int n) {
  switch (n) {
    case kNameField: return kNameOrder;
    case kKindField: return kKindOrder;
    case field::data_line: return kDataLineOrder;
    case kAnswerField: return kAnswerOrder;
    default: return kPlainOrder;
  }
}

}  // namespace

Next field_step(App& app, int n) {
  if (auto other = preamble(app, n)) return *other;
  Field f{app, n, field_spec(n), app.state.question.field(n), app.state.prev.field(n)};
  for (;;) {
    read_value(f);
    for (Test test : tests_of(n)) {
      Verdict v = test(f);
      if (v.kind == Verdict::leave) return v.next;
      if (v.kind == Verdict::input_again) break;
    }
  }
}

}  // namespace testbank
