// The dialog's scroll bar follows the index view: range 0..MaxTopRow at
// TopRow, hidden when there is nothing to scroll.
#include <gtest/gtest.h>

#include "index/index_dialog_state.h"
#include "index/index_view.h"
#include "platform/testing.h"
#include "tests/platform/window_fixture.h"

namespace {

class IndexScrollBar : public RecordingWindow {
 protected:
  void TearDown() override {
    ClearIndexDialogState();
    RecordingWindow::TearDown();
  }
};

TEST_F(IndexScrollBar, FollowsTheTreeAndHidesWithNothingToScroll) {
  Create(WS_VISIBLE | WS_VSCROLL);
  Pump();
  IndexView tree{};
  tree.MaxTopRow = 4;
  tree.TopRow = 2;
  ClearIndexDialogState();
  UpdateIndexScrollBar();  // no dialog yet: nothing happens
  IndexDialog = window_;
  IndexTree = &tree;
  UpdateIndexScrollBar();
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, -1, -1, 99, -1, 0};
  GetScrollInfo(window_, SB_VERT, &info);
  EXPECT_EQ(info.nMin, 0);
  EXPECT_EQ(info.nMax, 4);
  EXPECT_EQ(info.nPos, 2);
  EXPECT_TRUE(TestScrollBarShown(window_));

  tree.MaxTopRow = 0;
  tree.TopRow = 0;
  UpdateIndexScrollBar();
  EXPECT_FALSE(TestScrollBarShown(window_));
}

}  // namespace
