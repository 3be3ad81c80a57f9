// The save prompt: save the question, redo it, quit or go to the main menu.
#include "console/keys.h"
#include "entry/entry_form.h"
#include "entry/entry_ops.h"

namespace testbank {

namespace {

void print_prompt(App& app, const std::string& line10, const std::string& line11, Colour c) {
  print_in(app, {10, 40}, c, line10);
  print_in(app, {11, 40}, c, line11);
}

}  // namespace

Next save_prompt(App& app) {
  TextConsole& con = app.console;
  con.beep();
  print_prompt(app, "   S = SAVE - R = REDO    ", "   Q = QUIT - M = MENU    ", kAlertColour);
  const std::string k = con.wait_any_key();
  con.beep();
  print_prompt(app, std::string(26, ' '), std::string(26, ' '), kValueColour);
  if (is_letter_key(k, 'q')) return {Op::exit_program};
  if (is_letter_key(k, 'm')) return {Op::show_main_menu};
  if (is_letter_key(k, 's')) return {Op::store_question};
  if (is_letter_key(k, 'r')) return step_of(field::database_name);
  con.beep();
  return {Op::save_prompt};
}

}  // namespace testbank
