#include "support/windows/MouseDrags.h"

#include "support/ChildTest.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace MouseDrags {

bool dragsRun()
{
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

int runWhereDragsRun(const QString& testName)
{
    return ChildTest::run(testName, QStringLiteral("drag"), {QStringLiteral("QT_QPA_PLATFORM=minimal")});
}

void dragThroughWindow(QWidget* on, QPoint from, QPoint to)
{
    QWindow* window = on->window()->windowHandle();
    const QPoint a = on->mapTo(on->window(), from);
    const QPoint b = on->mapTo(on->window(), to);
    QTest::mouseMove(window, a);
    QTest::qWait(5);
    QTest::mousePress(window, Qt::LeftButton, {}, a);
    QTest::qWait(5);
    QTest::mouseMove(window, a + (b - a) / 2);
    QTest::qWait(10);
    QTest::mouseMove(window, b);
    QTest::qWait(10);
    QTest::mouseRelease(window, Qt::LeftButton, {}, b);
    QTest::qWait(10);
}

void dragWithMouse(QWidget* source, QPoint start, QWidget* target, const std::function<QPoint()>& end)
{
    const int step = QApplication::startDragDistance() + 1;
    QTest::mousePress(source, Qt::LeftButton, {}, start);
    // The first move arms the view's drag, the second one past the distance starts it.
    QTest::mouseMove(source, start + QPoint(0, 1));
    QTimer::singleShot(0, target, [target, end] {
        const QPoint to = end();
        QTest::mouseMove(target, to + QPoint(0, 1));
        QTest::mouseMove(target, to);
        QTest::mouseRelease(target, Qt::LeftButton, {}, to);
    });
    QTest::mouseMove(source, start + QPoint(step, step));
    // Without a drag the pointer reaches the target and the button comes up only now.
    QTest::qWait(20);
}

} // namespace MouseDrags
