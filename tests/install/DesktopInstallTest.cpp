// The program installed as a package would install it: into a private folder given as DESTDIR, with the
// prefix /usr. A desktop finds the program through its desktop entry, and the entry's icon through the
// hicolor icon theme; a software centre finds its description under metainfo/. Each must be where the
// desktop looks and say what the desktop reads.

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace {

const QString DesktopId = QStringLiteral(SETTINGS_DESKTOP_ID);

struct ProcessResult {
    int ExitCode = -1;
    QString Output;
};

ProcessResult RunTool(const QString& program, const QStringList& arguments,
                      const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, QStringLiteral("%1 did not finish: %2").arg(program, process.errorString())};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAll())};
}

class DesktopInstall : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Stage = std::make_unique<QTemporaryDir>(QStringLiteral(SETTINGS_BUILD_DIR "/install-stage-XXXXXX"));
        ASSERT_TRUE(Stage->isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DESTDIR"), Stage->path());
        const ProcessResult install = RunTool(QStringLiteral(CMAKE_PROGRAM),
                                              {QStringLiteral("--install"), QStringLiteral(SETTINGS_BUILD_DIR),
                                               QStringLiteral("--prefix"), QStringLiteral("/usr")},
                                              environment);
        ASSERT_EQ(install.ExitCode, 0) << install.Output.toStdString();
    }

    static void TearDownTestSuite() { Stage.reset(); }

    static QString Installed(const QString& path) { return Stage->filePath(QStringLiteral("usr/") + path); }
    static QString DesktopFile() { return Installed(QStringLiteral("share/applications/%1.desktop").arg(DesktopId)); }
    static QString MetainfoFile() { return Installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(DesktopId)); }

    static std::unique_ptr<QTemporaryDir> Stage;
};

std::unique_ptr<QTemporaryDir> DesktopInstall::Stage;

TEST_F(DesktopInstall, TheProgramIsAnExecutableOnThePath)
{
    const QFileInfo program(Installed(QStringLiteral("bin/Settings")));
    ASSERT_TRUE(program.isFile());
    EXPECT_TRUE(program.isExecutable());
}

TEST_F(DesktopInstall, TheDesktopEntryPassesTheValidator)
{
    ASSERT_TRUE(QFileInfo(DesktopFile()).isFile());
    const ProcessResult validation
        = RunTool(QStringLiteral("desktop-file-validate"), {DesktopFile()}, QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(validation.ExitCode, 0) << validation.Output.toStdString();
    EXPECT_EQ(validation.Output.trimmed(), QString()) << "not even a warning";
}

TEST_F(DesktopInstall, TheDesktopEntryStartsTheInstalledProgramWithItsOwnIcon)
{
    QSettings entry(DesktopFile(), QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    EXPECT_EQ(entry.value(QStringLiteral("Type")).toString(), QStringLiteral("Application"));
    const QString exec = entry.value(QStringLiteral("Exec")).toString();
    EXPECT_TRUE(QFileInfo(Installed(QStringLiteral("bin/") + exec)).isExecutable()) << exec.toStdString();
    EXPECT_EQ(entry.value(QStringLiteral("Icon")).toString(), DesktopId) << "the icon is found by the entry's name";
    // The window system names the program's windows by the program's name; the desktop matches the
    // windows to the entry (and its icon) by it.
    EXPECT_EQ(entry.value(QStringLiteral("StartupWMClass")).toString(), exec);
}

// The hicolor theme files an icon under its size; a picture of another size there is drawn scaled.
class HicolorIcon : public DesktopInstall, public testing::WithParamInterface<int> {};

TEST_P(HicolorIcon, LiesInTheFolderOfItsSize)
{
    const int size = GetParam();
    const QString path = Installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(DesktopId));
    QImageReader reader(path);
    ASSERT_TRUE(reader.canRead()) << path.toStdString();
    EXPECT_EQ(reader.format(), QByteArray("png"));
    EXPECT_EQ(reader.size(), QSize(size, size));
}

INSTANTIATE_TEST_SUITE_P(Sizes, HicolorIcon, testing::Values(32, 128));

// The validator reads the description as a software centre does, together with the menu entry it
// names, and warns of what a software centre would show wrongly or not at all. It runs without the
// network: the screenshots' addresses are not fetched.
TEST_F(DesktopInstall, TheSoftwareCentreDescriptionPassesTheValidator)
{
    ASSERT_TRUE(QFileInfo(MetainfoFile()).isFile());
    const ProcessResult validation
        = RunTool(QStringLiteral("appstreamcli"), {QStringLiteral("validate-tree"), QStringLiteral("--no-net"), Stage->path()},
                  QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(validation.ExitCode, 0) << validation.Output.toStdString();
    static const QRegularExpression errorOrWarning(QStringLiteral("^\\s*[EW]: "), QRegularExpression::MultilineOption);
    EXPECT_FALSE(validation.Output.contains(errorOrWarning)) << validation.Output.toStdString();
}

// A picture with its caption, as the README shows it and as the software centre is told of it.
struct Screenshot {
    QString File;
    QString Caption;
    QSize Size;
    bool operator==(const Screenshot&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const Screenshot& shot)
{
    return stream << shot.File.toStdString() << " " << shot.Size.width() << "x" << shot.Size.height() << " \""
                  << shot.Caption.toStdString() << "\"";
}

// The README's pictures in their order: each one's alternative text is its caption.
std::vector<Screenshot> ReadmeScreenshots()
{
    QFile readme(QStringLiteral(SETTINGS_SOURCE_DIR "/README.md"));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression picture(QStringLiteral("!\\[([^\\]]+)\\]\\(docs/([^)]+\\.png)\\)"));
    std::vector<Screenshot> shots;
    for (const QRegularExpressionMatch& match : picture.globalMatch(QString::fromUtf8(readme.readAll()))) {
        const QString file = match.captured(2);
        shots.push_back({file, match.captured(1), QImageReader(QStringLiteral(SETTINGS_SOURCE_DIR "/docs/") + file).size()});
    }
    return shots;
}

struct Description {
    QString Id;
    QString Launchable;
    std::vector<Screenshot> Screenshots;
    QStringList Addresses;
};

Description ReadDescription(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Description description;
    QXmlStreamReader xml(&file);
    Screenshot shot;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (name == u"id") {
            description.Id = xml.readElementText();
        } else if (name == u"launchable") {
            description.Launchable = xml.readElementText();
        } else if (name == u"caption") {
            shot.Caption = xml.readElementText();
        } else if (name == u"image") {
            shot.Size = QSize(xml.attributes().value(QLatin1StringView("width")).toInt(), xml.attributes().value(QLatin1StringView("height")).toInt());
            const QUrl address(xml.readElementText());
            description.Addresses << address.toString();
            shot.File = address.fileName();
            description.Screenshots.push_back(shot);
            shot = {};
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return description;
}

TEST_F(DesktopInstall, TheSoftwareCentreDescriptionBelongsToTheMenuEntry)
{
    const Description description = ReadDescription(MetainfoFile());
    EXPECT_EQ(description.Id, DesktopId);
    EXPECT_EQ(description.Launchable, QFileInfo(DesktopFile()).fileName());
}

// The software centre shows the README's pictures, in the README's order, with its captions; the sizes
// it is told are the pictures' own.
TEST_F(DesktopInstall, TheSoftwareCentreShowsTheReadmePictures)
{
    const std::vector<Screenshot> readme = ReadmeScreenshots();
    ASSERT_FALSE(readme.empty()) << "no picture found in README.md";
    const Description description = ReadDescription(MetainfoFile());
    EXPECT_EQ(description.Screenshots, readme);
    for (const QString& address : description.Addresses)
        EXPECT_TRUE(address.startsWith(QStringLiteral("https://"))) << address.toStdString();
}

} // namespace
