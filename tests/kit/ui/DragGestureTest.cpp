#include <gtest/gtest.h>

#include "kit/ui/DragGesture.h"

namespace {

using kit::DragGesture;

TEST(DragGesture, staysATapUpToTheThresholdAndDragsFromWhereItCrossedIt) {
    DragGesture drag;
    drag.follow(7, 100, 40);
    EXPECT_FALSE(drag.moveTo(100 + DragGesture::MINIMUM_DISTANCE, 40));
    EXPECT_FALSE(drag.isDragging());

    EXPECT_TRUE(drag.moveTo(120, 40));
    EXPECT_FALSE(drag.moveTo(150, 40)) << "only the crossing move starts the drag";
    // Measured from the threshold's edge, not from where the touch began (no jump by the threshold) nor from the
    // crossing move (a coarse step keeps what it went past the edge).
    EXPECT_DOUBLE_EQ(drag.scrollFor(100 + DragGesture::MINIMUM_DISTANCE), 40);
    EXPECT_DOUBLE_EQ(drag.scrollFor(120), 40 - (20 - DragGesture::MINIMUM_DISTANCE));
    EXPECT_DOUBLE_EQ(drag.scrollFor(150), 40 - (50 - DragGesture::MINIMUM_DISTANCE));
    EXPECT_TRUE(drag.release());

    // The same leftwards.
    drag.follow(8, 100, 40);
    EXPECT_TRUE(drag.moveTo(60, 40));
    EXPECT_DOUBLE_EQ(drag.scrollFor(60), 40 + (40 - DragGesture::MINIMUM_DISTANCE));
    EXPECT_TRUE(drag.release());
    EXPECT_FALSE(drag.isFollowing());
}

TEST(DragGesture, aTapReleasesAsNoDragAndAStartedDragCountsFromTheBeginning) {
    DragGesture drag;
    drag.follow(1, 50, 0);
    drag.moveTo(45, 0);
    EXPECT_FALSE(drag.release());

    drag.follow(2, 50, 200);
    drag.startDrag();
    // Started by hand, the drag counts from the press at 50: 200 - (60 - 50) = 190.
    EXPECT_DOUBLE_EQ(drag.scrollFor(60), 190);
    EXPECT_TRUE(drag.release());
}

}  // namespace
