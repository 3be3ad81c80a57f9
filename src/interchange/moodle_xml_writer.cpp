#include "interchange/moodle_xml_writer.h"

#include <pugixml.hpp>
#include <sstream>

#include "interchange/bank_text.h"
#include "interchange/rich_text.h"
#include "interchange/category_path.h"

namespace testbank {

namespace {

void add_text(pugi::xml_node parent, const char* element, const std::string& text,
              const char* format = nullptr) {
  auto node = parent.append_child(element);
  if (format) node.append_attribute("format") = format;
  node.append_child("text").text() = text.c_str();
}

void add_value(pugi::xml_node parent, const char* element, const char* value) {
  parent.append_child(element).text() = value;
}

// An empty line 1 is a kept space: a break before any text makes no line.
std::string html_question(const ExportQuestion& q) {
  std::string html = q.line1.empty() && !q.line2.empty() ? std::string("&nbsp;") : html_line(q.line1);
  if (!q.line2.empty()) html += "<br>" + html_line(q.line2);
  return html;
}

// A choice as HTML; an empty one is a kept space, for an empty answer
// reads as no choice.
std::string choice_html(std::u32string_view choice) {
  return choice.empty() ? std::string(kEmptyChoice) : html_line(choice);
}

// A blank's answer inside a cloze text: HTML-escaped, and the characters
// that end or part a cloze answer escaped with a backslash.
std::string cloze_answer(std::u32string_view blank) {
  std::string out;
  for (char c : unicode_to_utf8(blank)) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else {
      if (std::string_view("{}~#\\/\"").find(c) != std::string_view::npos) out += '\\';
      out += c;
    }
  }
  return out;
}

pugi::xml_node add_question(pugi::xml_node quiz, const char* type, const std::string& name) {
  auto question = quiz.append_child("question");
  question.append_attribute("type") = type;
  add_text(question, "name", name);
  return question;
}

void add_answer(pugi::xml_node question, int fraction, const std::string& text, const char* format) {
  auto answer = question.append_child("answer");
  answer.append_attribute("fraction") = fraction;
  answer.append_attribute("format") = format;
  answer.append_child("text").text() = text.c_str();
}

void write_question(pugi::xml_node quiz, const ExportQuestion& q) {
  if (!q.data_line.empty()) {
    auto d = add_question(quiz, "description", q.title + " data");
    add_text(d, "questiontext", html_line(q.data_line), "html");
  }
  std::string html = html_question(q);
  switch (q.kind) {
    case ItemKind::true_false: {
      auto t = add_question(quiz, "truefalse", q.title);
      add_text(t, "questiontext", html, "html");
      add_answer(t, q.truth ? 100 : 0, "true", "moodle_auto_format");
      add_answer(t, q.truth ? 0 : 100, "false", "moodle_auto_format");
      break;
    }
    case ItemKind::multiple_choice: {
      auto m = add_question(quiz, "multichoice", q.title);
      add_text(m, "questiontext", html, "html");
      add_value(m, "single", "true");
      add_value(m, "shuffleanswers", "0");
      // Capital letters, as the printed test numbers the choices; "ABCD" is
      // the name Moodle reads for that style.
      add_value(m, "answernumbering", "ABCD");
      for (int i = 0; i < 3; ++i)
        add_answer(m, i == q.right ? 100 : 0, choice_html(q.choices[static_cast<size_t>(i)]), "html");
      break;
    }
    default: {
      if (q.blanks.size() == 1) {
        auto s = add_question(quiz, "shortanswer", q.title);
        add_text(s, "questiontext", html, "html");
        add_value(s, "usecase", "0");
        add_answer(s, 100, unicode_to_utf8(q.blanks.front()), "moodle_auto_format");
        break;
      }
      // A brace of the text itself is an entity, so no reader takes it for a blank.
      std::string text;
      for (char c : html) text += c == '{' ? std::string("&#123;") : c == '}' ? std::string("&#125;") : std::string(1, c);
      if (!text.empty()) text += " ";
      for (size_t i = 0; i < q.blanks.size(); ++i)
        text += (i ? " " : "") + std::string("{1:SHORTANSWER:=") + cloze_answer(q.blanks[i]) + "}";
      auto c = add_question(quiz, "cloze", q.title);
      add_text(c, "questiontext", text, "html");
    }
  }
}

}  // namespace

std::string write_moodle_xml(const std::vector<NumberedRecord>& records, std::vector<SkippedQuestion>& skipped) {
  pugi::xml_document doc;
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  doc.append_child(pugi::node_comment).set_value(" Questions exported by testbank from TESTS.REC ");
  auto quiz = doc.append_child("quiz");
  std::optional<std::u32string> category;
  for (const auto& stored : records) {
    std::string reason;
    auto q = export_view(stored, reason);
    if (!q) {
      skipped.push_back({stored.number, record_title(stored), reason});
      continue;
    }
    if (category != q->name) {
      category = q->name;
      auto c = quiz.append_child("question");
      c.append_attribute("type") = "category";
      add_text(c, "category", unicode_to_utf8(category_path(q->name)));
    }
    write_question(quiz, *q);
  }
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
  return out.str();
}

}  // namespace testbank
