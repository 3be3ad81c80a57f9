#include "interchange/gift_writer.h"

#include "interchange/bank_text.h"
#include "interchange/refusal_text.h"
#include "interchange/rich_text.h"
#include "interchange/category_path.h"

namespace testbank {

namespace {

std::string escaped(std::string_view utf8) {
  std::string out;
  for (char c : utf8) {
    if (std::string_view("~=#{}:\\").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

// How a text is written: HTML with its spaces kept ([html]), in Moodle's
// own format, which shows HTML (no prefix: & < > escaped), or [plain].
enum class Form { html, automatic, plain };

std::string gift_text(std::u32string_view text, Form form) {
  switch (form) {
    case Form::html: return escaped(html_line(text));
    case Form::automatic: return escaped(html_escaped(text));
    default: return escaped(unicode_to_utf8(text));
  }
}

// HTML when spaces must be kept; a text that itself starts like a format
// prefix is plain, so the prefix stays part of it.
Form form_of(bool keep_spaces, std::u32string_view first) {
  if (keep_spaces) return Form::html;
  return gift_format_prefix(first).empty() ? Form::automatic : Form::plain;
}

std::string format_prefix(Form form) {
  return form == Form::html ? "[html]" : form == Form::plain ? "[plain]" : "";
}

// A choice names its format only when its text starts like a prefix. An
// empty choice is a kept space, for an empty one reads as no choice.
std::string choice_text(std::u32string_view choice, Form form) {
  if (choice.empty()) return kEmptyChoice;
  if (gift_format_prefix(choice).empty()) return gift_text(choice, form);
  Form own = form == Form::html ? Form::html : Form::plain;
  return format_prefix(own) + gift_text(choice, own);
}

// The mark of a choice or a short answer; a text that starts with '%' would
// read as a weight, so its own weight goes first.
std::string answer_mark(bool right, bool short_answer, const std::string& text) {
  if (text.empty() || text[0] != '%') return right ? "=" : "~";
  if (short_answer) return "=%100%";
  return right ? "~%100%" : "~%0%";
}

std::string question_text(const ExportQuestion& q, Form form) {
  std::string text = gift_text(q.line1, form);
  if (!q.line2.empty()) text += "\\n" + gift_text(q.line2, form);
  return format_prefix(form) + text;
}

std::string answer_block(const ExportQuestion& q, Form form) {
  switch (q.kind) {
    case ItemKind::true_false:
      return q.truth ? "{T}" : "{F}";
    case ItemKind::multiple_choice: {
      std::string block = "{";
      for (int i = 0; i < 3; ++i) {
        if (i) block += ' ';
        std::string text = choice_text(q.choices[static_cast<size_t>(i)], form);
        block += answer_mark(i == q.right, false, text) + text;
      }
      return block + "}";
    }
    default: {
      std::string text = escaped(unicode_to_utf8(q.blanks.front()));
      return "{" + answer_mark(true, true, text) + text + "}";
    }
  }
}

bool wants_html(const ExportQuestion& q) {
  bool html = needs_hard_spaces(q.line1) || needs_hard_spaces(q.line2);
  if (q.kind == ItemKind::multiple_choice)
    for (const auto& c : q.choices) html |= needs_hard_spaces(c) || c.empty();
  return html;
}

void write_question(std::string& out, const ExportQuestion& q) {
  if (!q.data_line.empty()) {
    Form form = form_of(needs_hard_spaces(q.data_line), q.data_line);
    out += "::" + escaped(q.title) + " data::" + format_prefix(form) + gift_text(q.data_line, form) + "\n\n";
  }
  Form form = form_of(wants_html(q), q.line1);
  std::string text = question_text(q, form);
  out += "::" + escaped(q.title) + "::" + text + (text.empty() ? "" : " ") + answer_block(q, form) + "\n\n";
}

}  // namespace

std::string write_gift(const std::vector<NumberedRecord>& records, std::vector<SkippedQuestion>& skipped) {
  std::string out = "// Questions exported by testbank from TESTS.REC\n\n";
  std::optional<std::u32string> category;
  for (const auto& stored : records) {
    std::string reason;
    auto q = export_view(stored, reason);
    if (q && q->kind == ItemKind::fill_in && q->blanks.size() > 1)
      reason = refusal_text::blanks_not_in_gift(q->blanks.size());
    else if (q && q->kind == ItemKind::fill_in && q->blanks.front().find(U"->") != std::u32string::npos)
      reason = refusal_text::arrow_blank_not_in_gift();
    if (!reason.empty()) {
      skipped.push_back({stored.number, record_title(stored), reason});
      continue;
    }
    if (category != q->name) {
      category = q->name;
      out += "$CATEGORY: " + unicode_to_utf8(category_path(q->name)) + "\n\n";
    }
    write_question(out, *q);
  }
  return out;
}

}  // namespace testbank
