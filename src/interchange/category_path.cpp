#include <string_view>

#include "interchange/import_item.h"
#include "interchange/rich_text.h"

namespace testbank {

std::u32string last_category_component(std::u32string_view path) {
  while (!path.empty() && is_white_space(path.back())) path.remove_suffix(1);
  std::u32string component;
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] != U'/') {
      component += path[i];
    } else if (i + 1 < path.size() && path[i + 1] == U'/') {
      component += U'/';
      ++i;
    } else {
      component.clear();
    }
  }
  return component;
}

std::u32string category_path(std::u32string_view name) {
  std::u32string path = U"$course$/top/";
  for (char32_t c : name) {
    path += c;
    if (c == U'/') path += U'/';
  }
  return path;
}

}  // namespace testbank
