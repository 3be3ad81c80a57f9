#include "printer/paged/pdf_font.h"

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include "base/runtime_failure.h"
#include "base/cp437.h"

#ifndef TESTBANK_PDF_FONT
#define TESTBANK_PDF_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
#endif

namespace testbank {

namespace {

RuntimeFailure font_failure() {
  return RuntimeFailure("File not found", std::string("render_pdf ") + pdf_font_file());
}

// A big-endian signed 16-bit number of a font table.
int table_int16(const char* data, unsigned at) {
  auto high = static_cast<unsigned char>(data[at]), low = static_cast<unsigned char>(data[at + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(high << 8 | low));
}

// The character a CP437 byte is drawn as; NUL, blank on paper, as a space.
char32_t drawn_character(int byte) {
  return byte == 0 ? U' ' : cp437_to_unicode(static_cast<std::uint8_t>(byte));
}

}  // namespace

const char* pdf_font_file() { return TESTBANK_PDF_FONT; }

const PdfFont& PdfFont::get() {
  static const PdfFont font;
  return font;
}

PdfFont::PdfFont() {
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(pdf_font_file());
  if (!blob) throw font_failure();
  face_ = hb_face_create(blob, 0);
  hb_blob_destroy(blob);
  double upem = hb_face_get_upem(face_);
  if (hb_face_get_glyph_count(face_) == 0 || upem <= 0) {
    hb_face_destroy(face_);
    throw font_failure();
  }
  auto in_text_units = [upem](double units) { return units * 1000 / upem; };
  hb_font_t* font = hb_font_create(face_);
  for (int byte = 0; byte < 256; ++byte) {
    hb_codepoint_t glyph = 0;
    hb_font_get_nominal_glyph(font, drawn_character(byte), &glyph);
    glyph_[byte] = glyph;
  }
  advance = in_text_units(hb_font_get_glyph_h_advance(font, glyph_['M']));
  hb_font_extents_t extents{};
  hb_font_get_h_extents(font, &extents);
  ascent = in_text_units(extents.ascender);
  descent = in_text_units(extents.descender);
  hb_glyph_extents_t capital{};
  hb_font_get_glyph_extents(font, glyph_['H'], &capital);
  cap_height = in_text_units(capital.y_bearing);
  hb_font_destroy(font);

  hb_blob_t* head = hb_face_reference_table(face_, HB_TAG('h', 'e', 'a', 'd'));
  unsigned length = 0;
  const char* data = hb_blob_get_data(head, &length);
  if (length >= 44)
    for (unsigned i = 0; i < 4; ++i) bbox[i] = in_text_units(table_int16(data, 36 + 2 * i));
  hb_blob_destroy(head);

  char postscript[128] = "";
  unsigned size = sizeof postscript;
  hb_ot_name_get_utf8(face_, HB_OT_NAME_ID_POSTSCRIPT_NAME, hb_language_from_string("en", -1), &size,
                      postscript);
  name = postscript[0] ? postscript : "DejaVuSansMono";
}

PdfFont::~PdfFont() { hb_face_destroy(face_); }

PdfFont::Subset PdfFont::subset(const std::array<bool, 256>& used) const {
  hb_subset_input_t* input = hb_subset_input_create_or_fail();
  if (!input) throw font_failure();
  hb_set_t* glyphs = hb_subset_input_glyph_set(input);
  for (int byte = 0; byte < 256; ++byte)
    if (used[byte]) hb_set_add(glyphs, glyph_[byte]);
  // Hinting is for screens; paper and PDF viewers scale the outlines.
  hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_NO_HINTING);
  hb_subset_plan_t* plan = hb_subset_plan_create_or_fail(face_, input);
  hb_subset_input_destroy(input);
  if (!plan) throw font_failure();
  hb_face_t* cut = hb_subset_plan_execute_or_fail(plan);
  Subset subset;
  const hb_map_t* renumbered = hb_subset_plan_old_to_new_glyph_mapping(plan);
  for (int byte = 0; byte < 256; ++byte)
    if (used[byte]) subset.glyph[byte] = static_cast<std::uint16_t>(hb_map_get(renumbered, glyph_[byte]));
  hb_subset_plan_destroy(plan);
  if (!cut) throw font_failure();
  hb_blob_t* program = hb_face_reference_blob(cut);
  unsigned length = 0;
  const char* data = hb_blob_get_data(program, &length);
  subset.program.assign(data, length);
  hb_blob_destroy(program);
  hb_face_destroy(cut);
  return subset;
}

}  // namespace testbank
