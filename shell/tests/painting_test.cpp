#include "gtk/painting.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(PaintingTest, OnlyARenderNodeCountsAsAGpu) {
  char tmpl[] = "/tmp/shell-dri-XXXXXX";
  const fs::path base(mkdtemp(tmpl));
  struct Case {
    std::vector<std::string> entries;
    bool gpu;
  };
  // A display-only device (card0, as virtual machines and simple framebuffers have) renders nothing.
  const std::vector<Case> cases = {
      {{}, false},
      {{"card0"}, false},
      {{"by-path", "card0"}, false},
      {{"card0", "renderD128"}, true},
      {{"renderD129"}, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    const fs::path dri = base / std::to_string(n++);
    fs::create_directory(dri);
    for (const auto& entry : c.entries) std::ofstream(dri / entry);
    EXPECT_EQ(shell::gtk::has_render_node(dri), c.gpu) << dri;
  }
  EXPECT_FALSE(shell::gtk::has_render_node(base / "missing"));
  fs::remove_all(base);
}

}  // namespace
