#include "core/WindowSkin.h"

#include <QFile>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcSkin, "tarnwick.skin")

QString& loaded()
{
    static QString styleSheet;
    return styleSheet;
}

} // namespace

namespace WindowSkin {

void LoadSkin(const QString& skinFile)
{
    loaded().clear();
    if (skinFile.isEmpty())
        return;
    QFile file(skinFile);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSkin).noquote() << QStringLiteral(
                                           "The skin \"%1\" cannot be read (%2); windows keep the desktop style.")
                                           .arg(skinFile, file.errorString());
        return;
    }
    loaded() = QString::fromUtf8(file.readAll());
}

QString loadedSkin()
{
    return loaded();
}

} // namespace WindowSkin
