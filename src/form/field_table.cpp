#include "form/field_table.h"

#include <array>

#include "store/question_record.h"

namespace testbank {

namespace {

std::string underscores(int n) { return std::string(static_cast<size_t>(n), '_'); }
std::string spaces(int n) { return std::string(static_cast<size_t>(n), ' '); }

// The kind's back-up target and mask position are its own: the mask starts
// one column left of the input. The answer backs up to field 8, or to field
// 5 for a true-and-false question (decided in the answer's step).
const std::array<FieldSpec, kLastField + 1> kFields = {{
    {},
    {{3, 46}, kSearchKeyLength, underscores(kSearchKeyLength) + spaces(2), "", {3, 46}, 0, 2, 10, {3, 46}},
    {{6, 6}, 0, "", "___", {6, 5}, 1, 3, 0, {6, 5}},
    {{9, 5}, 72, underscores(70) + spaces(5), underscores(72), {9, 5}, 2, 4, 72, {9, 5}},
    {{14, 5}, 72, underscores(72) + spaces(4), underscores(72), {14, 5}, 3, 5, 72, {14, 5}},
    {{15, 5}, 72, underscores(72) + spaces(4), underscores(72), {15, 5}, 4, 6, 72, {15, 5}},
    {{19, 8}, 20, underscores(20) + spaces(1), underscores(20), {19, 8}, 5, 7, 20, {19, 8}},
    {{19, 32}, 20, underscores(20) + spaces(1), underscores(20), {19, 32}, 6, 8, 20, {19, 32}},
    {{19, 56}, 20, underscores(20) + spaces(1), underscores(20), {19, 56}, 7, 9, 20, {19, 56}},
    {{21, 70}, 2, "___" + spaces(7), "___", {21, 70}, 8, 10, 4, {21, 69}},
    {{23, 8}, 20, underscores(20) + spaces(1), underscores(20), {23, 8}, 5, 11, 20, {23, 8}},
    {{23, 32}, 20, underscores(20) + spaces(1), underscores(20), {23, 32}, 10, 12, 20, {23, 32}},
    {{23, 56}, 20, underscores(20) + spaces(1), underscores(20), {23, 56}, 11, kSavePromptStep, 20,
     {23, 56}},
}};

}  // namespace

const FieldSpec& field_spec(int n) { return kFields.at(static_cast<size_t>(n)); }

}  // namespace testbank
