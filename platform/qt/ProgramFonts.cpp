#include "platform/qt/ProgramFonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QMutex>
#include <QStringList>

#include <atomic>
#include <future>

namespace {
struct LoadingState {
    std::shared_future<QStringList> Loaded;
    // Set once the loading is known to have ended, so that the many font look-ups after it skip the wait.
    std::atomic<bool> Done{true};
    QMutex Lock;
};

LoadingState& State()
{
    static LoadingState state;
    return state;
}

QStringList LoadFiles(const QString& folder)
{
    QStringList loaded;
    for (const char* file : {"tahoma.ttf", "tahomabd.ttf"}) {
        const QString name = QString::fromLatin1(file);
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo::exists(path) && QFontDatabase::addApplicationFont(path) >= 0)
            loaded.append(name);
    }
    // The database lists every family once it is filled, which takes longer than adding the files: it is
    // filled here too, so that the first text measured on the program's thread finds it ready.
    QFontDatabase::families();
    return loaded;
}
} // namespace

namespace ProgramFonts {

void StartLoading(const QString& folder)
{
    // A family the database lacks is looked up in its list of stand-ins, in order.
    QFont::removeSubstitutions(QStringLiteral("MS Sans Serif"));
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    for (const char* family : {"Tahoma", "Verdana"}) {
        QFont::removeSubstitutions(QString::fromLatin1(family));
        QFont::insertSubstitution(QString::fromLatin1(family), QStringLiteral("DejaVu Sans"));
    }
    LoadingState& state = State();
    AwaitLoaded();
    QMutexLocker locker(&state.Lock);
    state.Loaded = std::async(std::launch::async, LoadFiles, folder).share();
    state.Done = false;
}

void AwaitLoaded()
{
    LoadingState& state = State();
    if (state.Done.load(std::memory_order_acquire))
        return;
    std::shared_future<QStringList> loaded;
    {
        QMutexLocker locker(&state.Lock);
        loaded = state.Loaded;
    }
    loaded.wait();
    state.Done.store(true, std::memory_order_release);
}

QStringList LoadedFiles()
{
    AwaitLoaded();
    LoadingState& state = State();
    QMutexLocker locker(&state.Lock);
    return state.Loaded.valid() ? state.Loaded.get() : QStringList();
}

} // namespace ProgramFonts
