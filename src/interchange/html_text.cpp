// Question HTML as text, read with gumbo, an HTML5 parser: it knows every
// named and numeric entity and mends HTML as a browser does.
#include <gumbo.h>

#include <initializer_list>
#include <memory>
#include <utility>

#include "base/cp437.h"
#include "interchange/bank_text.h"
#include "interchange/rich_text.h"

namespace testbank {

namespace {

// The readers' marks travel through the parser as private-use characters of
// plane 16; so do a raw no-break space, which stays a character while &nbsp;
// becomes a kept space, and the control characters, which an HTML parser may
// drop or replace but a refusal names. Such characters in the text itself become
// U+FFFD.
constexpr char32_t kStandIns = 0x10FF00;  // + a control character
constexpr char32_t kBreakStandIn = 0x10FFF0;
constexpr char32_t kBlockStandIn = 0x10FFF1;
constexpr char32_t kNoBreakStandIn = 0x10FFF2;

bool is_control(char32_t c) { return (c < 0x20 && c != U'\t' && c != U'\n' && c != U'\r') || c == 0x7F; }

std::string parser_input(std::u32string_view html, bool tags) {
  std::string out = "<html><body>";
  for (char32_t c : html) {
    if (c >= kStandIns && c <= 0x10FFFF) c = 0xFFFD;
    else if (c == kBreakMark) c = kBreakStandIn;
    else if (c == kBlockMark) c = kBlockStandIn;
    else if (c == kHardSpace) c = 0xA0;
    else if (c == 0xA0) c = kNoBreakStandIn;
    else if (is_control(c)) c = kStandIns + c;
    if (c == U'<' && !tags) out += "&lt;";
    else append_utf8(out, c);
  }
  return out;
}

char32_t from_parser(char32_t c) {
  switch (c) {
    case 0xA0: return kHardSpace;
    case kBreakStandIn: return kBreakMark;
    case kBlockStandIn: return kBlockMark;
    case kNoBreakStandIn: return 0xA0;
    default: return c >= kStandIns && c < kStandIns + 0x80 ? c - kStandIns : c;
  }
}

bool is_text(const GumboNode* node) {
  return node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA;
}

bool named(const GumboNode* node, std::initializer_list<GumboTag> tags) {
  if (node->type != GUMBO_NODE_ELEMENT) return false;
  for (GumboTag t : tags)
    if (node->v.element.tag == t) return true;
  return false;
}

const GumboVector& children_of(const GumboNode* node) {
  return node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
}

const GumboNode* child(const GumboVector& children, unsigned i) {
  return static_cast<const GumboNode*>(children.data[i]);
}

bool hidden(const GumboNode* node) {
  return named(node, {GUMBO_TAG_SCRIPT, GUMBO_TAG_STYLE, GUMBO_TAG_HEAD, GUMBO_TAG_TITLE, GUMBO_TAG_TEMPLATE});
}
// Their end is a line break.
bool ends_line(const GumboNode* node) {
  return named(node, {GUMBO_TAG_P, GUMBO_TAG_DIV, GUMBO_TAG_LI, GUMBO_TAG_H1, GUMBO_TAG_H2, GUMBO_TAG_H3,
                      GUMBO_TAG_H4, GUMBO_TAG_H5, GUMBO_TAG_H6, GUMBO_TAG_TR});
}
// They part the words around them; inline elements (<b>, <span>) do not.
bool parts_words(const GumboNode* node) {
  return ends_line(node) || named(node, {GUMBO_TAG_UL, GUMBO_TAG_OL, GUMBO_TAG_TD, GUMBO_TAG_TH, GUMBO_TAG_TABLE,
                                         GUMBO_TAG_BLOCKQUOTE, GUMBO_TAG_PRE});
}

// Nothing shows in it but white space and no-break spaces.
bool blank(const GumboNode* node) {
  if (is_text(node)) {
    auto text = utf8_to_unicode(node->v.text.text);
    if (!text) return false;
    for (char32_t c : *text)
      if (!is_white_space(c) && c != 0xA0) return false;
    return true;
  }
  if (node->type != GUMBO_NODE_ELEMENT || hidden(node)) return true;
  if (named(node, {GUMBO_TAG_IMG})) return false;
  const GumboVector& children = children_of(node);
  for (unsigned i = 0; i < children.length; ++i)
    if (!blank(child(children, i))) return false;
  return true;
}

bool blank_after(const GumboNode* node) {
  for (; node->parent; node = node->parent) {
    const GumboVector& siblings = children_of(node->parent);
    for (unsigned i = static_cast<unsigned>(node->index_within_parent) + 1; i < siblings.length; ++i)
      if (!blank(child(siblings, i))) return false;
  }
  return true;
}

struct Walk {
  std::u32string out;
  bool image = false;

  bool nothing_yet() const {
    for (char32_t c : out)
      if (!is_white_space(c)) return false;
    return true;
  }

  void text(const GumboNode* node) {
    auto text = utf8_to_unicode(node->v.text.text);
    if (text)
      for (char32_t c : *text) out += from_parser(c);
  }

  void element(const GumboNode* node) {
    if (hidden(node)) return;
    if (named(node, {GUMBO_TAG_IMG})) {
      image = true;
      return;
    }
    if (named(node, {GUMBO_TAG_BR})) {
      // A break before any text makes no line.
      if (!nothing_yet()) out += kBreakMark;
      return;
    }
    // An empty paragraph before or after the text is no line.
    if (parts_words(node) && blank(node) && (nothing_yet() || blank_after(node))) return;
    if (parts_words(node)) out += U' ';
    children(node);
    if (ends_line(node)) out += kBreakMark;
  }

  void children(const GumboNode* node) {
    const GumboVector& children = children_of(node);
    for (unsigned i = 0; i < children.length; ++i) {
      const GumboNode* c = child(children, i);
      if (is_text(c)) text(c);
      else if (c->type == GUMBO_NODE_ELEMENT || c->type == GUMBO_NODE_TEMPLATE) element(c);
    }
  }
};

struct OutputFree {
  void operator()(GumboOutput* output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

// Text with no tag and no entity needs no parser: it shows as it is, but
// that each line end (CR LF, or CR alone) becomes one LF, as the parser
// makes it. C1 controls and characters from U+FDD0 on (noncharacters, which
// the parser replaces, and the stand-ins' range) still go through it.
bool needs_parser(std::u32string_view html, bool tags) {
  for (char32_t c : html)
    if (c == U'&' || (c == U'<' && tags) || (c >= 0x80 && c < 0xA0) || (c >= 0xFDD0 && c < kBreakMark) ||
        c > kHardSpace)
      return true;
  return false;
}

// In place: the text only ever grows shorter.
void join_line_ends(std::u32string& text) {
  size_t out = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != U'\r') text[out++] = text[i];
    else if (i + 1 == text.size() || text[i + 1] != U'\n') text[out++] = U'\n';
  }
  text.resize(out);
}

Walk walk(std::u32string_view html, bool tags) {
  if (!needs_parser(html, tags)) {
    Walk w{std::u32string(html)};
    join_line_ends(w.out);
    return w;
  }
  std::string input = parser_input(html, tags);
  std::unique_ptr<GumboOutput, OutputFree> output(
      gumbo_parse_with_options(&kGumboDefaultOptions, input.data(), input.size()));
  Walk w;
  if (output) w.children(output->document);
  return w;
}

}  // namespace

std::u32string html_to_text(std::u32string_view html) {
  bool image = false;
  return html_to_text(html, image);
}

std::u32string html_to_text(std::u32string_view html, bool& image) {
  Walk w = walk(html, true);
  image |= w.image;
  return std::move(w.out);  // a long text is not copied
}

std::u32string html_to_text(std::u32string&& html, bool& image) {
  if (needs_parser(html, true)) return html_to_text(std::u32string_view(html), image);
  join_line_ends(html);
  return std::move(html);
}

std::u32string decode_entities(std::u32string_view html) { return walk(html, false).out; }

}  // namespace testbank
