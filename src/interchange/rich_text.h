#pragma once
// Question text as the interchange files carry it, and as the bank keeps it.
// Inside the readers a text is Unicode with three marks beyond Unicode's
// range: an explicit line break, an answer block's place, and a space that
// is kept as it is (HTML's &nbsp;, which runs of white space do not swallow).
#include <string>
#include <string_view>

namespace testbank {

inline constexpr char32_t kBreakMark = 0x110000;
inline constexpr char32_t kBlockMark = 0x110001;
inline constexpr char32_t kHardSpace = 0x110002;

bool is_white_space(char32_t c);

// HTML to text, as a browser shows it: tags removed (<br>, and the end of a
// paragraph, a div or a list item, are line breaks; scripts and styles show
// nothing), every entity decoded, white space left for collapse_white_space.
// Empty paragraphs, and line breaks, before the text and empty paragraphs
// after it make no line. image is set when the HTML holds an <img>.
std::u32string html_to_text(std::u32string_view html, bool& image);
std::u32string html_to_text(std::u32string_view html);
// The same, taking the text over: text without markup is then its own result.
std::u32string html_to_text(std::u32string&& html, bool& image);
// The entities alone decoded (&amp; &lt; &#233; ...).
std::u32string decode_entities(std::u32string_view html);

// Runs of white space become one space; spaces at the ends and next to a
// line break go; line breaks at the end go, several in a row become one;
// hard spaces become plain spaces.
std::u32string collapse_white_space(std::u32string_view text);
// Whether collapse_white_space leaves nothing of the text.
bool shows_nothing(std::u32string_view text);

// The format prefix a GIFT text starts with ("[html]", "[plain]",
// "[markdown]" or "[moodle]", in any case), or an empty view.
std::u32string_view gift_format_prefix(std::u32string_view text);

// An empty choice as the writers write it: a kept space, which fills the
// field as the empty choice does, for an empty answer is no choice.
inline constexpr const char* kEmptyChoice = "&nbsp;";

// For writing: text as HTML that shows it (& < > escaped).
std::string html_escaped(std::u32string_view text);
// For writing: a line's text as HTML (& < > escaped) in which every space
// that collapse_white_space would take away is &nbsp;.
std::string html_line(std::u32string_view line);
// Whether a line loses spaces to collapse_white_space unless it is HTML.
bool needs_hard_spaces(std::u32string_view line);

}  // namespace testbank
