#pragma once
// A data base name and the category path that stands for it in GIFT and
// Moodle XML.
#include <string>
#include <string_view>

namespace testbank {

// The last component of a category path that is not empty or all spaces
// ("$course$/top/MATH/" gives "MATH"; "//" is a slash inside a component);
// empty when there is none.
std::u32string last_category_component(std::u32string_view path);

// The text a category path has for a data base name (its inverse).
std::u32string category_path(std::u32string_view name);

}  // namespace testbank
