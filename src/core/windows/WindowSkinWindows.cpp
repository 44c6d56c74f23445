#include "core/windows/WindowSkinWindows.h"

#include "core/WindowSkin.h"

#include <QWidget>

namespace WindowSkin {

void applySkin(QWidget* frm)
{
    frm->setStyleSheet(loadedSkin());
}

void removeSkin(QWidget* frm)
{
    frm->setStyleSheet(QString());
}

} // namespace WindowSkin
