#include <gtest/gtest.h>

#include "platform/qt/ProgramFonts.h"
#include "platform/qt/ProgramIcon.h"

#include <QDir>

namespace {
// The threads of this process, as the system lists them.
qsizetype ThreadsOfProcess()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}
} // namespace

// The work the start hands to other threads (the fonts' loading, the icon's decoding; the test main starts
// both) has ended to the last once it is waited for: a thread still ending when the process ends leaves
// the toolkit's record of it behind.
TEST(StartWork, LeavesNoThreadBehindOnceWaitedFor)
{
    ProgramFonts::AwaitLoaded();
    ProgramIcon::AwaitDecoded();

    EXPECT_EQ(ThreadsOfProcess(), 1);
}
