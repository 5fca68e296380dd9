#include "platform/qt/ProgramIcon.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QWindow>

#include <future>

namespace {
std::future<QList<QImage>>& Decoding()
{
    static std::future<QList<QImage>> decoding;
    return decoding;
}

QList<QImage> DecodePictures()
{
    QList<QImage> pictures;
    for (const QFileInfo& file : QDir(QStringLiteral(":/icons")).entryInfoList(QDir::Files))
        if (QImage picture(file.filePath()); !picture.isNull())
            pictures.append(picture);
    return pictures;
}

// Gives the application the icon, waiting for the pictures if they are still being decoded; once.
void ApplyIcon()
{
    std::future<QList<QImage>>& decoding = Decoding();
    if (!decoding.valid())
        return;
    QIcon icon;
    for (const QImage& picture : decoding.get())
        icon.addPixmap(QPixmap::fromImage(picture));
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
}

// Gives the application its icon as the first window is about to show, then leaves.
class FirstShowWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A window's show event comes before the window system is asked to map it.
        if (event->type() == QEvent::Show && qobject_cast<QWindow*>(watched)) {
            ApplyIcon();
            qApp->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};
} // namespace

namespace ProgramIcon {

void StartLoading()
{
    Decoding() = std::async(std::launch::async, DecodePictures);
    qApp->installEventFilter(new FirstShowWatch(qApp));
}

void AwaitDecoded()
{
    if (std::future<QList<QImage>>& decoding = Decoding(); decoding.valid())
        decoding.wait();
}

} // namespace ProgramIcon
