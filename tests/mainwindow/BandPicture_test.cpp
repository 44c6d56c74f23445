// The band picture: a vertical gradient painted in overlapping bands whose colours follow the
// running sum of the step, halves rounded to the even integer.

#include "base/ErrorHandling.h"
#include "base/RunTimeErrors.h"
#include "mainwindow/MainView.h"
#include "state/ViewState.h"
#include "support/TestCatalog.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// A canvas of one pixel per unit, white, painted from red component start to end (green and
// blue stay 0); returns the red component of every row.
QList<int> paintRows(int height, int start, int end, int band)
{
    QImage canvas(4, height, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    MainView::DrawBackGround(canvas, QSizeF(4, height), start, 0, 0, end, 0, 0, band);
    QList<int> rows;
    for (int y = 0; y < height; ++y)
        rows << qRed(canvas.pixel(2, y));
    return rows;
}

} // namespace

TEST(BandPicture, BandsOverlapTheOneAboveAndTheLastStartsAtTheBottomEdge)
{
    // Steps of 25 from 0 to 100 in bands of 25 rows: the band starting at row 25 covers rows 24
    // to 48 (the next one takes row 49), and the band starting at row 100 takes row 99.
    const QList<int> rows = paintRows(100, 0, 100, 25);
    EXPECT_EQ(rows[0], 0);
    EXPECT_EQ(rows[23], 0);
    EXPECT_EQ(rows[24], 25);
    EXPECT_EQ(rows[48], 25);
    EXPECT_EQ(rows[49], 50);
    EXPECT_EQ(rows[98], 75);
    EXPECT_EQ(rows[99], 100);
}

TEST(BandPicture, ColoursFollowTheRunningSumWithHalvesToEven)
{
    // Steps of 0.5: 1, 1.5, 2 give 1, 2, 2; and 2, 2.5, 3 give 2, 2, 3.
    QList<int> rows = paintRows(10, 1, 2, 5);
    EXPECT_EQ((QList<int>{rows[0], rows[5], rows[9]}), (QList<int>{1, 2, 2}));
    rows = paintRows(10, 2, 3, 5);
    EXPECT_EQ((QList<int>{rows[0], rows[5], rows[9]}), (QList<int>{2, 2, 3}));
    // Equal colours: one colour throughout; a canvas lower than one band: the start colour.
    rows = paintRows(30, 77, 77, 7);
    EXPECT_EQ(rows.count(77), 30);
    rows = paintRows(20, 10, 200, 400);
    EXPECT_EQ(rows.count(10), 20);
}

TEST(BandPicture, TheMainWindowsPictureIsOneBandOfItsBlue)
{
    MainView::PrepareDeaw();
    ASSERT_EQ(ViewState::BandPicture.size(), QSize(505, 25));
    EXPECT_EQ(ViewState::BandPicture.pixel(0, 0), qRgb(80, 150, 240));
    EXPECT_EQ(ViewState::BandPicture.pixel(504, 24), qRgb(80, 150, 240));
}

TEST(BandPicture, AFlatCanvasOrAnOverflowingStepRaisesAndLeavesTheCanvas)
{
    ErrorHandling::resetState();
    QImage canvas(4, 4, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    EXPECT_EQ(TestCatalog::errorNumber([&] { MainView::DrawBackGround(canvas, QSizeF(4, 0), 0, 0, 0, 9, 9, 9, 2); }),
              RunTimeError::InvalidCall);
    EXPECT_EQ(TestCatalog::errorNumber(
                  [&] { MainView::DrawBackGround(canvas, QSizeF(4, 4), 0, 0, 0, 255, 0, 0, 100000000); }),
              RunTimeError::Overflow);
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(255, 255, 255));
    ErrorHandling::resetState();
}
