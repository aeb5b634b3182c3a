// The bar's moves over a menu with lines that cannot be selected.
#include "menu.h"

#include <gtest/gtest.h>

#include "keys.h"

namespace cork::screen {
namespace {

TEST(MenuMove, SkipsLinesThatCannotBeSelectedAndWraps) {
  BarMenu menu;
  menu.items = {{0, 0, "a", 'A', 1, true},  {1, 0, "-", 'X', 2, false}, {2, 0, "b", 'B', 3, true},
                {3, 0, "-", 'X', 4, false}, {4, 0, "c", 'C', 5, true}};
  const struct {
    int from, key, to;
  } cases[] = {
      {1, kDown, 3}, {3, kDown, 5}, {5, kDown, 1}, {1, kUp, 5}, {3, kUp, 1},
      {3, kHome, 1}, {3, kEnd, 5},  {3, kLeft, -1}, {3, kEsc, -1},
  };
  for (const auto& c : cases) {
    menu.current_tag = c.from;
    EXPECT_EQ(MenuMove(menu, c.key), c.to) << c.from << " key " << c.key;
  }
}

}  // namespace
}  // namespace cork::screen
