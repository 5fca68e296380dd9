#include <gtest/gtest.h>

#include "platform/Graphics.h"
#include "platform/qt/ProgramFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTemporaryDir>

#include <iostream>

namespace {
struct Resolution {
    const char* Family;
    bool Bold;
    const char* Face;
};

// The families the descriptions name, as the program asks for them (TFont), and the face each gets.
const Resolution DesignedFaces[] = {
    {"MS Sans Serif", false, "Tahoma"}, {"MS Sans Serif", true, "Tahoma"}, {"Tahoma", false, "Tahoma"},
    {"Tahoma", true, "Tahoma"},         {"Verdana", false, "DejaVu Sans"}, {"Verdana", true, "DejaVu Sans"},
};

QFont ProgramFont(const Resolution& resolution)
{
    TFont font;
    font.SetName(QString::fromLatin1(resolution.Family));
    font.SetStyle(resolution.Bold ? TFontStyles(fsBold) : TFontStyles());
    return font.ToQFont();
}

class ProgramFontsTest : public testing::Test {
protected:
    // Every test leaves the program's own faces loaded, as the other tests of the process expect them.
    void TearDown() override
    {
        QFontDatabase::removeAllApplicationFonts();
        ProgramFonts::StartLoading();
        ProgramFonts::AwaitLoaded();
    }
};
} // namespace

// Prints what each family resolves to: ProgramFontsTest --gtest_filter=*EachFamily*
TEST_F(ProgramFontsTest, EachFamilyResolvesToItsDesignedFace)
{
    EXPECT_EQ(ProgramFonts::LoadedFiles(), QStringList({"tahoma.ttf", "tahomabd.ttf"}));
    for (const Resolution& resolution : DesignedFaces) {
        const QFontInfo info(ProgramFont(resolution));
        std::cout << resolution.Family << (resolution.Bold ? " bold" : "") << " -> " << qPrintable(info.family())
                  << (info.bold() ? " bold" : "") << ", \"Buffer Enabling\" "
                  << QFontMetrics(ProgramFont(resolution)).horizontalAdvance(QStringLiteral("Buffer Enabling"))
                  << " px wide at 11 px\n";
        EXPECT_EQ(info.family().toStdString(), resolution.Face) << resolution.Family;
        EXPECT_EQ(info.bold(), resolution.Bold) << resolution.Family;
    }
    // The bold weight comes from its own file, not from emboldening the regular one.
    EXPECT_TRUE(QFontDatabase::styles(QStringLiteral("Tahoma")).contains(QStringLiteral("Bold")));
}

// Without the Tahoma files (another system, a partial install) every family falls back to DejaVu Sans and
// the program goes on.
TEST_F(ProgramFontsTest, MissingFilesFallBackToDejaVuSans)
{
    QFontDatabase::removeAllApplicationFonts();
    const QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    ProgramFonts::StartLoading(empty.path());
    EXPECT_TRUE(ProgramFonts::LoadedFiles().isEmpty());
    for (const Resolution& resolution : DesignedFaces)
        EXPECT_EQ(QFontInfo(ProgramFont(resolution)).family().toStdString(), "DejaVu Sans") << resolution.Family;
}
