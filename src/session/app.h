#pragma once
// Everything one run of the program works with: the console, the image
// library, the question file, the printer and the session state.
#include "printer/printer_channel.h"
#include "console/screen_image.h"
#include "console/text_console.h"
#include "session/session_state.h"
#include "store/question_file.h"

namespace testbank {

struct App {
  App(TextConsole& console, ImageLibrary images, std::filesystem::path workdir,
      std::unique_ptr<PrinterPort> printer_port)
      : console(console), images(std::move(images)), files(workdir),
        printer(std::move(printer_port)) {
    // What was printed on the screen shows before any wait on the printer.
    printer.set_before_wait([c = &console] { c->present(); });
  }

  TextConsole& console;
  ImageLibrary images;
  QuestionFile files;
  PrinterChannel printer;
  SessionState state;
};

}  // namespace testbank
