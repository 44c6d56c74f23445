// The band picture of the main window: a vertical colour gradient painted band by band.

#include "mainwindow/MainView.h"

#include "base/ErrorHandling.h"
#include "base/RunTimeErrors.h"
#include "state/ViewState.h"

#include <QPainter>

#include <array>
#include <cmath>
#include <limits>

namespace MainView {

using ViewState::BandPicture;
using ViewState::BandPictureScale;

namespace {

// A colour component of the running sum: the nearest integer, halves to the even one.
int component(float value)
{
    return qBound(0, int(std::nearbyint(value)), 255);
}

} // namespace

void DrawBackGround(QImage& hCanvas, QSizeF scale, qint32 lRedStart, qint32 lGreenStart, qint32 lBlueStart,
                    qint32 lRedEnd, qint32 lGreenEnd, qint32 lBlueEnd, qint32 lBandHeight)
{
    ErrScope err("MainView.DrawBackGround(hCanvas,lRedStart,lGreenStart,lBlueStart,lRedEnd,lGreenEnd,lBlueEnd,"
                 "lBandHeight)",
                 lRedStart, lGreenStart, lBlueStart, lRedEnd, lGreenEnd, lBlueEnd, lBandHeight);
    const double H = scale.height();
    const double W = scale.width();
    if (H <= 0 || lBandHeight < 1)
        RunTimeError::raise(RunTimeError::InvalidCall, QStringLiteral("canvas height or band height"));
    const std::array<qint32, 3> start{lRedStart, lGreenStart, lBlueStart};
    const std::array<qint32, 3> end{lRedEnd, lGreenEnd, lBlueEnd};
    std::array<float, 3> step{};
    std::array<float, 3> running{};
    for (size_t c = 0; c < 3; ++c) {
        const qint64 product = (qint64(end[c]) - start[c]) * lBandHeight;
        if (product > std::numeric_limits<qint32>::max() || product < std::numeric_limits<qint32>::min())
            RunTimeError::raise(RunTimeError::Overflow);
        step[c] = float(double(product) / H);
        running[c] = float(start[c]);
    }
    // Scale units to the image's pixels.
    const double sx = hCanvas.width() / W;
    const double sy = hCanvas.height() / H;
    QPainter painter(&hCanvas);
    painter.setPen(Qt::NoPen);
    for (qint64 y = 0; y <= H; y += lBandHeight) {
        const QColor colour(component(running[0]), component(running[1]), component(running[2]));
        const QPointF topLeft(-1 * sx, double(y - 1) * sy);
        const QPointF bottomRight(W * sx, double(y + lBandHeight) * sy);
        painter.fillRect(QRectF(topLeft, bottomRight), colour);
        for (size_t c = 0; c < 3; ++c)
            running[c] += step[c];
    }
}

void PrepareDeaw()
{
    ErrScope err("MainView.PrepareDeaw");
    BandPicture = QImage(int(BandPictureScale.width() / 15), int(BandPictureScale.height() / 15), QImage::Format_RGB32);
    BandPicture.fill(Qt::white);
    ERR_LINE;
    DrawBackGround(BandPicture, BandPictureScale, 80, 150, 240, 40, 86, 146, 400);
}

} // namespace MainView
