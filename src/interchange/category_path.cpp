#include "interchange/category_path.h"

#include "interchange/rich_text.h"

namespace testbank {

// A run of slashes is a separator when it is odd, then slashes doubled: the
// separator first, so a name that begins with '/' is read back whole.
std::u32string last_category_component(std::u32string_view path) {
  while (!path.empty() && is_white_space(path.back())) path.remove_suffix(1);
  std::u32string component, last;
  auto names_something = [](const std::u32string& c) {
    return c.find_first_not_of(U' ') != std::u32string::npos;
  };
  for (size_t i = 0; i < path.size();) {
    if (path[i] != U'/') {
      component += path[i++];
      continue;
    }
    size_t run = 0;
    while (i < path.size() && path[i] == U'/') ++run, ++i;
    if (run % 2) {
      if (names_something(component)) last = component;
      component.clear();
    }
    component.append(run / 2, U'/');
  }
  return names_something(component) ? component : last;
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
