/*
 * Checks that the number's highest byte, 0xF4, becomes the blue.
 */
#include "platform/report/ReportColor.h"

#include <gtest/gtest.h>

namespace {

TEST(FromTColor, BlueByteFirst) {
    EXPECT_EQ(rpt::fromTColor(0xF4F3F3), QColor(0xF3, 0xF3, 0xF4));
}

} // namespace
